// The device calls of iSNS discovery: a port's iSNS settings, and the targets its iSNS client has
// discovered, from the raw iSNS responses or from the driver's first-version list. Records are in
// base/isns_records.h and base/api_records.h; the response parser in access/discovery_replies.h,
// whose message starts at kIsnsMessageOffset.
//
// Frame: access/device_call.h, the handle tested first. Counts and lengths from the network are
// bounded: a first-version reply gives at most kIsnsListTargets targets of at most
// kIsnsV1PortalsMax portals each, and the reply loops end.
#pragma once

#include <cstdint>

#include "access/discovery_replies.h"
#include "base/api_records.h"
#include "base/isns_records.h"
#include "base/status.h"

/// The driver's first-version target list (also the closed library's).
struct ISNS_TARGETS_V1 {
  uint32_t TotalDelivered;  ///< sent back with each request
  uint32_t Count;           ///< targets in this reply
  DriverIsnsTarget Targets[kIsnsListTargets];
};
static_assert(sizeof(ISNS_TARGETS_V1) == kIsnsListSize);

/// Reads the settings, sending `config->RequestFlags`; on a failure `config` is unchanged, on
/// success only the fields from the adapter are written.
RVXGT_STATUS RVGet_iSNSDiscoveryConfig(RVXGT_HANDLE device, RVX_ISNS_CONFIG* config);

/// Writes the settings after the interface and address tests (bitmask2 kM2NoIsnsStateCheck and
/// kM2NoIsnsSubnetCheck); through the driver it waits kIsnsWriteSettleMs afterwards, holding the
/// lock. A closed-library port without bitmask1 kM1LibraryExtras, whose wrapper would drop the
/// write, gets `RVXGT_COMMAND_NOT_SUPPORTED` and nothing is written. kWriteLines.
RVXGT_STATUS RVSet_iSNSDiscoveryConfig(RVXGT_HANDLE device, const RVX_ISNS_CONFIG* config);

/// One record per discovered target portal into `targets` (`size` bytes); `*count` counts also
/// those that did not fit (`RVXGT_BUFFER_TOO_SMALL`), and is 0 after any other failure. A failed
/// second-version request switches the device to the first-version list for good. Its exit line
/// names "RVGetAlliSNSDiscoveredTargets" (kRetLines).
RVXGT_STATUS RVGetAlliSNSDiscoveredTargets_V2(RVXGT_HANDLE device, uint32_t* count,
                                              ISNS_DISCOVERED_TARGET* targets, uint32_t size);

/// One record per target of the first-version list, with all its portals; a reply that would pass
/// the capacity ends the call with `RVXGT_BUFFER_TOO_SMALL` and is left out whole.
RVXGT_STATUS RVGetAlliSNSDiscoveredTargets(RVXGT_HANDLE device, uint32_t* count,
                                           ISNS_DISCOVERED_TARGET* targets, uint32_t size);

/// The attribute after `attribute`: kIsnsAttributeHeader plus its big-endian length further on.
/// Reads the length word only; the caller has validated the attribute.
const uint8_t* NEXT_ATTR(const uint8_t* attribute);

/// 1 when the attribute's header and its whole value lie before `end`, else 0. The length word is
/// read only when the header lies before `end`.
int VALIDATE_ATTR(const uint8_t* attribute, const uint8_t* end);
