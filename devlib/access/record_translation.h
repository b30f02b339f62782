// Translation between the firmware's device forms and the device API's records (base/
// firmware_records.h). Fields that exist only on IPv6-capable models (J339 and the converged ones)
// are translated only for them. Directions: kToApi fills the API record, kToDevice the block.
#pragma once

#include <cstdint>

#include "base/api_records.h"
#include "base/status.h"

enum TranslateDirection : uint32_t { kToDevice = 0, kToApi = 1 };

/// Whether the model keeps IPv6 settings: the J339 and the converged models.
bool isIPv6CapableModel(int32_t model);
/// The same for the model of a device record; false for a handle outside the table.
bool isIPv6CapablePort(RVXGT_HANDLE device);

/// `FW` and the 768-byte initialise-firmware block. Returns 0.
RVXGT_STATUS translatePassthruInitFW(RVXGT_HANDLE device, uint32_t direction, FW* fw,
                                     uint8_t* block);
/// `ACB` and the same block. Returns 0.
RVXGT_STATUS translatePassthruACB(RVXGT_HANDLE device, uint32_t direction, ACB* acb,
                                  uint8_t* block);
/// A target entry and its 512-byte block. With `keepAddress`, reading leaves the address, names,
/// target address text and session id of `entry` as they are. A CHAP index at or above the port's
/// `maxCHAPEntries` becomes 0. Returns 0.
RVXGT_STATUS translatePassthruDDB(RVXGT_HANDLE device, uint32_t direction, DEVICEENTRYISCSI* entry,
                                  uint8_t* block, uint32_t keepAddress);
/// Lays the connection settings of `source` over `destination`; the same CHAP index rule.
RVXGT_STATUS mergeFlashAndRAMDDB(RVXGT_HANDLE device, DEVICEENTRYISCSI* destination,
                                 const DEVICEENTRYISCSI* source, uint32_t keepAddress);
/// The DHCP boot settings and the initialise-firmware block.
RVXGT_STATUS translatePassthruBootcodeDHCP(uint32_t direction, BootcodeDhcpData* dhcp,
                                           uint8_t* block);
/// Copies `count` bytes into the address; the type becomes IPv6 when `count` is above 15.
void translatePassthruIP(ISCSIIPADDR* address, const uint8_t* source, uint32_t count);
/// Copies the connection settings of a default entry and clears its reserved bytes.
void translateDefaultDDB(DEVICEENTRYISCSI* destination, const DEVICEENTRYISCSI* source);

/// Converts a copy of a port's initialise-firmware record into the address-control-block form.
/// Returns 0.
RVXGT_STATUS initFWToACB(const FW* fw, ACB* acb);
