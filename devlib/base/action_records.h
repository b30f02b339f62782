// The device API records of requests that make an adapter act rather than report: a ping, a
// loopback test or beaconing switch, a reset, an IPv6 router solicitation and a restore of factory
// defaults, and the forms in which they go to the driver or the closed library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/api_records.h"

/// The caller's ping (`RVDiagPing`).
struct PingRecord {
  ISCSIIPADDR Address;  ///< type kAddressIPv6 for IPv6
  uint16_t PacketSize;
};
static_assert(offsetof(PingRecord, PacketSize) == 20);

/// The ping request sent (24 bytes): for IPv4 only the first 4 address bytes and option 0.
struct PingRequest {
  uint8_t Address[16];
  uint16_t AddressType;
  uint16_t Reserved;
  uint16_t PacketSize;
  uint16_t IPv6Options;  ///< kPingIPv6 | the caller's source-address choice
};
static_assert(sizeof(PingRequest) == 24);
static_assert(offsetof(PingRequest, PacketSize) == 20);

inline constexpr uint16_t kPingIPv6 = 1;
// The caller's source-address choices of an IPv6 ping.
inline constexpr uint32_t kPingSourceAny = 0;
inline constexpr uint32_t kPingSourceLinkLocal = 4;
inline constexpr uint32_t kPingSourceAddress0 = 8;
inline constexpr uint32_t kPingSourceAddress1 = 0xC;

/// The diagnostic-test request (128 bytes of u32 words); the reply lands in the same buffer.
struct DiagTestRequest {
  uint32_t command[8];  ///< [0] the command, [1] the test type, [4] the sub-command
  uint32_t status[8];   ///< [0] kMailboxDone on success, [1] the failure or detail word
  uint8_t Reserved[64];
};
static_assert(sizeof(DiagTestRequest) == 128);
static_assert(offsetof(DiagTestRequest, status) == 32);

inline constexpr uint32_t kDiagLoopback = 0x75;
inline constexpr uint32_t kDiagBeacon = 0x125;
inline constexpr uint32_t kBeaconOn = 14;
inline constexpr uint32_t kBeaconOff = 13;
inline constexpr uint32_t kDiagDone = 0x4000;

/// Loopback test types; kLoopbackOption is an option of the external test on first-generation
/// adapters (word 7 of their mailbox request).
inline constexpr uint32_t kLoopbackInternal = 7;
inline constexpr uint32_t kLoopbackExternal = 8;
inline constexpr uint32_t kLoopbackOption = 0x10000;
/// The pause after an internal test on the converged path, with the lock held.
inline constexpr uint32_t kInternalLoopbackPauseMs = 10100;

/// The failure types a loopback reports, and the beaconing mailbox statuses.
inline constexpr std::array<const char*, 5> kLoopbackFailureNames{
    "No Error", "No Data Received", "Data Compare Error", "DMA Error", "System Resource Error"};
inline constexpr uint32_t kBeaconUnknownFailure = 0x4003;
inline constexpr uint32_t kBeaconCommandFailure = 0x4005;
inline constexpr uint32_t kBeaconParameterFailure = 0x4006;

/// The reset (8 bytes).
struct ResetRecord {
  uint32_t ResetOptions;  ///< RVXGT_DEF_PORT_FUNCTION_RESET or RVXGT_DEF_HBA_CHIP_RESET
  uint32_t Reserved;
};
static_assert(sizeof(ResetRecord) == 8);

inline constexpr uint32_t RVXGT_DEF_PORT_FUNCTION_RESET = 0;
inline constexpr uint32_t RVXGT_DEF_HBA_CHIP_RESET = 1;

/// The router solicitation: the caller's 32 bytes, passed on unchanged.
inline constexpr uint32_t kRouterSolicitationSize = 32;

/// The restore-defaults request (32 bytes).
struct RestoreDefaultsRequest {
  uint32_t BlockMask;
  uint32_t FieldMask1;
  uint32_t FieldMask2;  ///< 0 from `RVRestoreDefaults`
  uint8_t Reserved[20];
};
static_assert(sizeof(RestoreDefaultsRequest) == 32);
