// The device API records of iSNS discovery: a port's iSNS settings, in the API's form and in the
// driver's, and the walk over the attributes of an iSNS response. `ISNS_DISCOVERED_TARGET` is in
// base/api_records.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/api_records.h"

/// A port's iSNS discovery settings.
struct RVX_ISNS_CONFIG {
  uint8_t performiSNSDiscovery;  ///< 1: the port uses iSNS
  uint8_t AutomaticiSNSDiscovery;
  uint8_t iSNSNotSupported;    ///< from the adapter; 0 when it serves iSNS
  uint8_t iSNSConnectionOpen;  ///< from the adapter; valid with kIsnsConnectionValid
  uint8_t initiatorName[256];  ///< at most kIsnsNameChars carried
  ISCSIIPADDR ipAddr;          ///< the server
  uint16_t PortNumber;         ///< 0 or kIsnsPortUnset: kIsnsDefaultPort
  uint8_t RequestFlags;        ///< sent with every read and write
  uint8_t StatusFlags;         ///< kIsnsNoResetNeeded, kIsnsConnectionValid
  uint8_t Reserved2[2];
};
static_assert(sizeof(RVX_ISNS_CONFIG) == 286);
static_assert(offsetof(RVX_ISNS_CONFIG, initiatorName) == 4);
static_assert(offsetof(RVX_ISNS_CONFIG, ipAddr) == 260);
static_assert(offsetof(RVX_ISNS_CONFIG, PortNumber) == 280);
static_assert(offsetof(RVX_ISNS_CONFIG, RequestFlags) == 282);
static_assert(offsetof(RVX_ISNS_CONFIG, StatusFlags) == 283);

/// `RequestFlags` the adapter model sets before a read, and the bit a write adds.
inline constexpr uint8_t kIsnsReadFlags = 3;
inline constexpr uint8_t kIsnsWriteFlag = 0x4;
/// `StatusFlags`: a change of the settings needs no reset; `iSNSConnectionOpen` is valid.
inline constexpr uint8_t kIsnsNoResetNeeded = 0x1;
inline constexpr uint8_t kIsnsConnectionValid = 0x2;
inline constexpr uint16_t kIsnsDefaultPort = 3205;
inline constexpr uint16_t kIsnsPortUnset = 0xCCCC;
inline constexpr uint32_t kIsnsNameChars = 224;

/// The driver's and the closed library's iSNS settings record (288 bytes).
namespace IsnsServerRecord {
enum Offset : uint32_t {
  kPerform = 0,
  kAutomatic = 1,
  kNotSupported = 2,
  kConnectionOpen = 3,
  kAddress = 4,  ///< 16 bytes
  kAddressType = 20,
  kPort = 24,
  kRequestFlags = 26,
  kStatusFlags = 27,
  kInitiatorName = 28,  ///< 256 bytes; a write carries kIsnsNameChars and a zero byte
};
inline constexpr uint32_t kSize = 288;
}  // namespace IsnsServerRecord

/// The wait after a settings write through the driver.
inline constexpr uint32_t kIsnsWriteSettleMs = 10500;
/// An IP address state that counts as active.
inline constexpr uint8_t kAddressStateValid = 5;

/// The first-version list's loop: the pause between replies and its bounds.
inline constexpr uint32_t kIsnsReplyPauseMs = 10;
inline constexpr uint32_t kIsnsEmptyTargetsMax = 10;
inline constexpr uint32_t kIsnsDeliveredMax = 512;
/// The portals taken from one first-version target.
inline constexpr uint32_t kIsnsV1PortalsMax = 4;
/// The record count the adapter model passes.
inline constexpr uint32_t kIsnsModelRecords = 512;

/// One attribute of an iSNS response: a big-endian tag and length, then the value.
inline constexpr uint32_t kIsnsAttributeHeader = 8;
