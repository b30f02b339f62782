// Parsing of discovery replies: the iSNS messages the driver returns and the SendTargets Text
// Response, into the device API's records; and the Text Request and IOCB that ask for the latter.
// Every parser reads its input through bounds and answers a malformed reply with a status.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/api_records.h"
#include "base/status.h"

/// The driver's older iSNS target record (392 bytes).
struct DriverIsnsPortal {
  ISCSIIPADDR Address;
  uint16_t Port;
  uint16_t Reserved;
};
struct DriverIsnsTarget {
  uint32_t PortalCount;  ///< read as at most kIsnsPortals
  DriverIsnsPortal Portals[kIsnsPortals];
  uint32_t DDID;
  char iSCSIName[256];
  char Alias[32];
};
static_assert(sizeof(DriverIsnsTarget) == 392);
static_assert(offsetof(DriverIsnsTarget, DDID) == 100);
static_assert(offsetof(DriverIsnsTarget, iSCSIName) == 104);
static_assert(offsetof(DriverIsnsTarget, Alias) == 360);

/// The older request's reply: two words, then 32 records.
inline constexpr uint32_t kIsnsListHeader = 8;
inline constexpr uint32_t kIsnsListTargets = 32;
inline constexpr uint32_t kIsnsListSize = 12552;

/// The newer request's buffer; the iSNS message starts at kIsnsMessageOffset.
inline constexpr uint32_t kIsnsBufferSize = 16672;
inline constexpr uint32_t kIsnsMessageOffset = 288;
inline constexpr uint32_t kIsnsHeaderSize = 12;
inline constexpr uint32_t kIsnsDiscoveryDomainTag = 2065;

// The Text Request and its IOCB.
inline constexpr uint32_t kTextPduWithData = 64;
inline constexpr uint32_t kTextPduHeaderOnly = 48;
inline constexpr uint32_t kFirstTargetTransferTag = 0xFFFFFFFF;
inline constexpr uint16_t kTextControl = 0x1200;
inline constexpr uint16_t kTextControlContinue = 0x1208;
inline constexpr uint16_t kTextTimeout = 10;

/// Parses one iSNS response of `length` bytes into the records from `*position` on, one for each
/// distinct portal, while `*count` is below `capacity`; `*count` counts them across the responses
/// of one query, stored or not. 0, -1 for a malformed or failed response, `RVXGT_BUFFER_TOO_SMALL`,
/// `RVXGT_OUT_OF_MEMORY`, or `RVXGT_INVALID_PARAMETER` for a missing pointer.
RVXGT_STATUS oxutil_parseiSNSBuffer(RVXGT_HANDLE device, ISNS_DISCOVERED_TARGET** position,
                                    const uint8_t* buffer, uint32_t* count, uint32_t capacity,
                                    uint32_t length);
/// One whole target, with at most kIsnsPortals portals (and that portal count).
void oxutil_copyiSNSTarget(ISNS_DISCOVERED_TARGET* destination, const DriverIsnsTarget* source);
/// One target with only portal `index`; an index outside 0 to kIsnsPortals - 1 writes nothing.
void oxutil_iSNSTargetOnePortal(ISNS_DISCOVERED_TARGET* destination, const DriverIsnsTarget* source,
                                int32_t index);

/// Builds the Text Request into `pdu` (kTextPduWithData bytes, zeroed by the caller); returns its
/// length: kTextPduWithData with the data asking for all targets when `targetTransferTag` is
/// kFirstTargetTransferTag, else kTextPduHeaderOnly.
uint32_t oxutil_BuildTextCmdPdu(uint8_t* pdu, uint32_t initiatorTaskTag,
                                uint32_t targetTransferTag);
/// Builds the 64-byte pass-through IOCB that carries the PDU.
void oxutil_buildPTIOCB(uint8_t* iocb, uint16_t ddbIndex, uint16_t control, uint32_t pduLength,
                        uint16_t timeout);

/// Parses a Text Response into at most `*count` targets; `*count` gets the number found. A
/// target without an address takes `defaultAddress` and `defaultPort`; a TargetName after it
/// starts the next target. An address must be four decimal numbers of 0 to 255 or an IPv6 text in
/// brackets, a port and a tag decimal numbers of 16 bits. 0, `RVXGT_BUFFER_TOO_SMALL` (the count
/// then tells how many there are), `RVXGT_UNKNOWN` for a malformed string (what came before it is
/// kept), or `RVXGT_INVALID_PARAMETER` for a missing pointer.
RVXGT_STATUS oxutil_ParseTextCommandPDU(RVXGT_HANDLE device, DISCOVERED_TARGET* targets,
                                        const uint8_t* data, uint32_t length, uint32_t* count,
                                        uint16_t defaultPort, ISCSIIPADDR defaultAddress);

/// Splits `text` in place at dots and reads at most `parts` numbers; returns how many.
int32_t oxutil_parseIPAddress(char* text, uint8_t* bytes, int32_t parts);
/// The 16 bytes of an address of eight groups; 0, or -1.
int32_t oxutil_inet6_addr(const char* text, uint8_t address[16]);
