// The device calls of a port's initialise-firmware block (in flash, in use, and the firmware's
// defaults) and of its address control block. The reads of the block in use and of the address
// control block itself are in access/identity.h.
//
// Frame: access/device_call.h; the handle is tested first. Writes read first, change only the
// fields the record carries and write nothing when nothing changed; a failed read ends the write
// with its status.
#pragma once

#include <cstdint>

#include "base/firmware_records.h"
#include "base/status.h"

/// `RVSetACB` write modes.
inline constexpr uint32_t kAcbWriteInUse = 0x1;
inline constexpr uint32_t kAcbWriteFlash = 0x2;
/// The boot-code DHCP bits of the IP options word, which only the flash copy carries.
inline constexpr uint16_t kBootDhcpBits = 0x0FC0;
/// The flash initialise-firmware block's pass-through options: a converged read, and a write.
inline constexpr uint32_t kInitFwReadConverged = 3;
inline constexpr uint32_t kInitFwWrite = 2;
inline constexpr uint32_t kDefaultNameSize = 225;
/// The IPv6 bit of an IP options word that spares J339 and converged ports the address test.
inline constexpr uint16_t kIPv6Enabled = 0x8000;

/// The block in use into `fw`, with the DHCP bits of the flash copy (a converged port whose flash
/// read fails gets them cleared and 0). Own entry line with the path flags and bitmask1;
/// kBareExitLines.
RVXGT_STATUS RVGetInitFW(RVXGT_HANDLE device, FW* fw);

/// The flash copy translated over `fw`, which is not cleared first. Entry as RVGetInitFW;
/// kBareExitLines.
RVXGT_STATUS RVGetInitFWFlash(RVXGT_HANDLE device, FW* fw);

/// The driver's defaults. A closed-library port returns 0 and leaves `fw` alone, with its own
/// exit line at kDevEntry. kRetLines.
RVXGT_STATUS RVGetFWDefaults(RVXGT_HANDLE device, FW* fw);

/// The default iSCSI name into `name` (kDefaultNameSize bytes), empty through the closed library.
/// No lock of its own (RVGetFWDefaults takes it); writes its own exit line.
RVXGT_STATUS RVGetDefaultiSCSIName(RVXGT_HANDLE device, char* name);

/// Writes `fw` into the flash block when it changes it. Null record: `RVXGT_INVALID_REQUEST`. The
/// address test may set an all-zero DHCP address to all 0xFF in `fw`. kBareExitLines.
RVXGT_STATUS RVSetInitFW(RVXGT_HANDLE device, FW* fw);

/// RVGetFWDefaults into `fw`, then RVSetInitFW of it; the first failure. No lock of its own.
RVXGT_STATUS RVSetFWDefaults(RVXGT_HANDLE device, FW* fw);

/// Writes `acb` into the block in use (kAcbWriteInUse) and then the flash block (kAcbWriteFlash),
/// each only when it changes it; an unchanged block in use does not spare the flash copy. Not
/// J315. Null record: `RVXGT_INVALID_REQUEST`. kWriteLines.
RVXGT_STATUS RVSetACB(RVXGT_HANDLE device, ACB* acb, uint32_t mode);

/// Disables the address control block. Not J315. kWriteLines.
RVXGT_STATUS RVDisableACB(RVXGT_HANDLE device);
