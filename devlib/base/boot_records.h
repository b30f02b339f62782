// The values of a port's boot settings (`BootcodeData` and `BootcodeDhcpData`, in
// base/firmware_records.h, and the adapter model's `HBABOOTCODE`), the boot parameter block's
// places, and the boot versions text set.
#pragma once

#include <cstddef>
#include <cstdint>

// Bits of `BootcodeData::Flags`.
inline constexpr uint16_t BIOS_DISABLED = 0x2;
inline constexpr uint16_t BIOS_BOOT_ENABLED = 0x8;
inline constexpr uint16_t kBootFlagDhcp = 0x10;
inline constexpr uint16_t kBootFlagUxtOem = 0x80;  ///< read only
inline constexpr uint16_t REVB_BOOTCODE_MODE_BITS = 0xFF00;
inline constexpr uint32_t kBootModeShift = 8;

/// Boot modes of the DHCP-capable boot code (`Flags` >> kBootModeShift).
enum BootMode : uint8_t {
  VALUE_OF_BOOT__MODE_DISABLE = 0,
  kBootModeManual = 1,
  kBootModeDhcp = 2,
  kBootModeSystem = 3,
  kBootModeAuto = 4,
};

/// Values of `BootcodeData::BootcodeValid`: the kind of boot code found (as the boot-code version
/// read reports it), or why none is reported (set by the adapter model).
inline constexpr uint8_t RVXGT_BIOSCODE_VALID = 1;
inline constexpr uint8_t RVXGT_FCODE_VALID = 2;
inline constexpr uint8_t RVXGT_UEFI_VALID = 3;
inline constexpr uint8_t BOOTCODE_HW_NOT_SUPPORTED = 13;
inline constexpr uint8_t BOOTCODE_FW_NOT_PERMITTED = 14;
inline constexpr uint8_t BOOTCODE_VERSION_NOT_SUPPORTED = 15;

/// `PriID` and `SecID`: bit 7 a target is configured, bits 0 to 6 its slot in the target table.
inline constexpr uint8_t kBootTargetSet = 0x80;
inline constexpr uint8_t kBootTargetSlotMask = 0x7F;

/// The boot parameter block in a first-generation adapter's NVRAM by mailbox: its address on the
/// J315 and on the J327 and J339.
inline constexpr uint32_t kBootMailboxJ315 = 0x80;
inline constexpr uint32_t kBootMailboxJxxx = 0x81B0;
inline constexpr uint32_t kBootMailboxRequestSize = 84;
/// The physical ports whose block the writer places.
inline constexpr uint32_t kBootWritablePorts = 2;
/// The most ports the FCoE boot query asks, and the count taken when the record claims more.
inline constexpr uint32_t kBootPortsMax = 4;
inline constexpr uint32_t kBootPortsFallback = 2;

/// The legacy BIOS-info buffer of `RVGetBIOSInfo` and `RVSetBIOSInfo`.
inline constexpr uint32_t kBiosInfoSize = 152;

/// The versions of the boot images of a converged adapter's boot region (`RVGetiSCSIBootVersions`):
/// "%.2d.%.2d" or kBootVersionNone each.
inline constexpr uint32_t kBootVersionText = 16;
struct BootVersions {
  char Bios[kBootVersionText];
  char FCode[kBootVersionText];
  char Efi[kBootVersionText];
};
static_assert(sizeof(BootVersions) == 48);
inline constexpr const char* kBootVersionNone = "NA";

/// The part of the boot region the version walk reads, and of the boot-code area the erase clears
/// and the dump writes.
inline constexpr uint32_t kBootVersionWalkMax = 0x20000;
inline constexpr uint32_t kBootEraseSize = 0x10000;
inline constexpr uint32_t kBootDumpChunks = 8;
/// The first image kind of the request of a boot-code area write.
inline constexpr uint32_t kBootImageKind = 6;
/// The file `RVdumpBootcode` writes: kBootDumpBase and the number kBootDumpNumber, "%s%d.dl".
inline constexpr const char* kBootDumpBase = "c:/temp/bootcode.dl";
inline constexpr int kBootDumpNumber = 0;
/// `GetPCIHeaderAndData`: the least bytes a ROM header and a PCI data structure take.
inline constexpr uint32_t kPciHeaderMin = 32;
