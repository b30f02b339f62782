// The device calls of a port's boot from SAN: the boot parameter block, the boot code present and
// its version, the DHCP boot settings, the erase and dump of a first-generation boot-code area,
// and the versions of a converged adapter's boot images. `BootcodeData` and `BootcodeDhcpData` are
// in base/firmware_records.h, their values in base/boot_records.h, the boot parameter block's
// form in BootBlock.
//
// Frame: access/device_call.h, the handle tested first. The block lives in the parameter region
// (converged, ParamRegion) or in NVRAM (first generation, JxxxNvram; through the closed library
// at kBootBlockJ315 on a J315, read and written alike); a write reads the 2048-byte block, places
// the port's block and a fresh checksum, and writes it back. A flash region the adapter lacks
// fails the call; an image of length 0 in a walk ends it with `RVXGT_UNKNOWN`.
#pragma once

#include <cstdint>

#include "base/boot_records.h"
#include "base/firmware_records.h"
#include "base/status.h"

/// The boot settings, the boot code's kind and version and the FCoE boot ports into `data`
/// (cleared); the parameter block read's status. kStatusRetLines.
RVXGT_STATUS RVGetBootcodeInfo(RVXGT_HANDLE device, BootcodeData* data);
/// RVGetBootcodeInfo into a local record copied to the kBiosInfoSize-byte `buffer`.
RVXGT_STATUS RVGetBIOSInfo(RVXGT_HANDLE device, uint8_t* buffer);

/// Writes the boot parameter block when `data` differs from what the adapter holds (no write and
/// 0 when it does not); a failed read of what it holds is returned and nothing is written.
/// Converged and closed-library ports: physical port 0 or 1 only (`RVXGT_INVALID_PARAMETER`). A
/// failed mailbox completion: `RVXGT_FW_MAILBOX`. kWriteLines.
RVXGT_STATUS RVSetBootcodeInfo(RVXGT_HANDLE device, BootcodeData* data);
/// RVSetBootcodeInfo of the kBiosInfoSize-byte `buffer`, copied back afterwards.
RVXGT_STATUS RVSetBIOSInfo(RVXGT_HANDLE device, uint8_t* buffer);

/// The DHCP boot settings from the flash initialise-firmware block.
RVXGT_STATUS RVGetBootcodeDhcp(RVXGT_HANDLE device, BootcodeDhcpData* dhcp);
/// Writes them into that block. J315: `RVXGT_COMMAND_NOT_SUPPORTED`. kWriteLines.
RVXGT_STATUS RVSetBootcodeDhcp(RVXGT_HANDLE device, const BootcodeDhcpData* dhcp);

/// Overwrites the first kBootEraseSize bytes of a first-generation boot-code area with zeros;
/// converged ports are refused before the lock. kStatusRetLines.
RVXGT_STATUS RVEraseBootCode(RVXGT_HANDLE device);

/// Writes kBootDumpChunks chunks of the boot-code area to the file "%s%d.dl" of kBootDumpBase and
/// kBootDumpNumber: 0, a device status, or 1 when the file cannot be made. kBareExitLines.
RVXGT_STATUS RVdumpBootcode(RVXGT_HANDLE device);

/// The BIOS, FCode and EFI versions of a converged adapter's boot region, kBootVersionNone for a
/// kind not found. First generation: `RVXGT_UNKNOWN`.
RVXGT_STATUS RVGetiSCSIBootVersions(RVXGT_HANDLE device, BootVersions* versions);

/// 1 when an expansion-ROM image with its PCI data structure starts at `image`, both lying inside
/// its `remaining` bytes; then the two outs point at them. Else 0.
int GetPCIHeaderAndData(const uint8_t* image, uint32_t remaining, const uint8_t** header,
                        const uint8_t** data);
