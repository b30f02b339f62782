// Small services of the whole device library: model derivation and family tests, memory, the MAC
// lookup, address checks and texts, and the trace of SCSI pass-throughs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/status.h"

struct GLOBAL_DEVICE;
struct ScsiAddress;

/// One row of the model derivation: a board text (the four characters after the first three of
/// `BoardType`) or a PCI device ID, and the model it means.
struct BoardModelRow {
  const char* boardText;  ///< null for a device-ID row
  uint16_t deviceId;
  int32_t model;
};
/// The rows in the order they are tried.
extern const BoardModelRow kBoardModels[];
extern const size_t kBoardModelCount;

/// The model of the port from its chip properties; `RVXGT_UNSUPPORTED_VERSION` when none matches,
/// or for a Y734 without API feature bitmask2 bit 0x1 (the model is stored all the same).
RVXGT_STATUS oxutil_GetHbaModel(RVXGT_HANDLE device, int32_t* model);
/// The same texts without device IDs; "J340" and "J342" give their own codes.
RVXGT_STATUS oxutil_GetHbaType(RVXGT_HANDLE device, int32_t* type);

/// 1 for the converged models; Gen3 Y623 and Y734; Gen4 Y734.
int oxutil_IsiSCSIGen2ChipSupported(int32_t model);
int oxutil_IsiSCSIGen3ChipSupported(int32_t model);
int oxutil_IsiSCSIGen4ChipSupported(int32_t model);
/// Sets `isJxxx` for J315, J327 and J339. Returns 0; `RVXGT_INVALID_HANDLE` (flag 0) for a handle
/// outside the table.
RVXGT_STATUS oxutil_IsOXJxxxCard(const RVXGT_HANDLE* device, uint32_t* isJxxx);

/// 1 and the first record 0 to 127 with that MAC, else 0.
int oxutil_MACInTable(const GLOBAL_DEVICE* table, const uint8_t mac[6], uint32_t* index);
/// Another open port of the same adapter, when there is one: the same VPD serial number when the
/// port has one, else the same driver serial number. Returns 0, or `RVXGT_INVALID_HANDLE`.
RVXGT_STATUS oxutil_GetOtherPortDevice(RVXGT_HANDLE device, RVXGT_HANDLE* other, uint32_t* found);

/// The memory of the device library. Null (traced) for 0 bytes or no memory; the caller frees.
void* ioxutil_Malloc(size_t size);
void* ioxutil_ZMalloc(size_t size);
void ioxutil_Free(void* pointer);
/// Frees and clears the variable; a null or uninitialised one is only traced.
void ioxutil_PtrFree(void** pointer);

/// READ CAPACITY(16) through `RVSendScsiPassThruiSCSI`.
RVXGT_STATUS oxutil_SendScsiReadCapacity16(RVXGT_HANDLE device, const ScsiAddress* address,
                                           uint8_t* data, uint32_t dataLength, uint8_t* sense,
                                           uint32_t senseLength);

/// byte0 << 24 | byte1 << 16 | byte2 << 8 | byte3.
uint32_t oxutil_getPackedLongIPAddress(const uint8_t address[4]);
/// 0 or `RVXGT_INVALID_PARAMETER` for an address unusable beside the port's.
RVXGT_STATUS oxutil_IsIPv4AddressValid(const uint8_t port[4], const uint8_t mask[4],
                                       const uint8_t address[4], uint32_t check);
/// The text of address state `state` (0 to 6) into a cleared buffer of `size` bytes.
RVXGT_STATUS oxutil_PortIPAddrString(uint32_t state, uint32_t size, char* buffer);
/// The SCSI host part ("hostN") of an OS device path, terminated within `size`.
RVXGT_STATUS oxutil_ExtractHostDevice(const char* path, uint32_t size, char* buffer);
/// major * 10000 + minor * 100 + patch of a version text of at most 31 characters.
uint32_t oxutil_GetDriverVersion(const char* text);
/// Does nothing; returns 0.
RVXGT_STATUS oxutil_DMGetLogicalDriveStringsForHarddisk();
int32_t oxutil_GetPhysicalDeviceIndex(RVXGT_HANDLE device);
