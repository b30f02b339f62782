// The keys of the config file: one row each, and where each lives in the settings record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/config.h"

enum class CfgKind : uint8_t {
  kBool,      ///< "true"/"false" in any case, or "1"/"0"
  kNumber,    ///< decimal digits, kept as a signed 32-bit value
  kSwitch,    ///< a text whose active word comes first
  kText,      ///< a file name or extension
  kTime,      ///< decimal digits, kept as 64 bits
  kRevision,  ///< a text of 79 characters
};

struct CfgKey {
  const char* name;
  CfgKind kind;
  const char* field;  ///< the field's name, as the settings are listed
  // The field, by kind: exactly one is set.
  CfgNumber trace_config_values::*number;
  CfgSwitch trace_config_values::*switchText;
  CfgText trace_config_values::*text;
  CfgTime trace_config_values::*time;
  CfgRevision trace_config_values::*revision;
  int32_t defaultNumber;
  const char* defaultText;
  bool zeroMeansNever;  ///< a 0 read from the file is kept as kCfgMaxSizeNever
};

inline constexpr size_t kCfgKeyCount = 70;
/// The keys in the order of the settings record.
extern const std::array<CfgKey, kCfgKeyCount> kCfgKeys;

/// The order in which the settings are listed: all but the two written-back keys.
inline constexpr size_t kCfgListedCount = kCfgKeyCount - 2;
extern const std::array<uint8_t, kCfgListedCount> kCfgListingOrder;

/// The row of `name`, matched exactly; null when there is none.
const CfgKey* cfgFindKey(const char* name);
