// A stand-in for the closed driver-interface library that counts the calls of each entry point and
// answers as a test sets it. It exports every entry point but OPXDiagPing.
#pragma once

#include <cstdint>

#include "access/opx_entry_points.h"

inline constexpr uint32_t kStubSendTargetsSize = 4096;
inline constexpr uint8_t kStubFill = 0xA5;  ///< what the stub writes into a record it fills

struct OpxStubState {
  uint32_t calls[kOpxEntryPointCount];
  uint32_t features[kOpxFeaturesSize / 4];  ///< what OPXGetAPIFeatures reports
  uint8_t initRecord[kOpxInitSize];         ///< what OPXInit was handed
  uint32_t openStatus;                      ///< what OPXOpenDeviceiSCSI answers
  // The answer of OPXSetInteractiveSendTarget.
  uint32_t sendTargetsState;
  uint32_t sendTargetsBytes;
  uint8_t sendTargets[kStubSendTargetsSize];
};

/// The stub's state, found by name in the loaded stub.
inline constexpr const char* kStubStateName = "opxStubState";
extern "C" OpxStubState* opxStubState();
