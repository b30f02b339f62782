// The operations that move one component: the copies into the combined buffer (personalising boot
// codes on the way), the K7K option-ROM writers, the read of a card's region by code, and the
// carrying of the card's OXC defaults into new boot code.
#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "oxfu/image_combination.h"
#include "oxfu/image_layout.h"
#include "oxfu/oxfu_records.h"

/// The marker after which a maker's BIOS image holds the adapter's OXC defaults.
extern const char kOxcDefaultsMarker[7];  ///< "MEOXC "
inline constexpr uint32_t kOxcMarkerSize = 6;
/// The defaults copied: this many bytes from two bytes into the marker. A marker too close to its
/// buffer's end for them is treated as absent.
inline constexpr uint32_t kOxcSkip = 2;
inline constexpr uint32_t kOxcDefaultsSize = 512;
/// "SVID" at bytes 28 to 31 of a BIOS image, the subsystem vendor ID at 32 and 33.
extern const char kSvidMark[5];
inline constexpr uint32_t kSvidMarkOffset = 28;
inline constexpr uint32_t kSvidOffset = 32;

// Copy operations: the component's bytes from the image to the same offset of the destination,
// then the operation's own step; 1 when placed, 0 on failure (also for a component outside either
// buffer). The locator checks run only where "OXFT" follows the chain inside the component.
int oxfuUpdateK7KFirmware(MutableBytes destination, Bytes image, const ILT_Region_t& region);
int oxfuUpdateGeneric(MutableBytes destination, Bytes image, const ILT_Region_t& region);
int oxfuUpdateK7KCRBInitRegion(MutableBytes destination, Bytes image, const ILT_Region_t& region);
int oxfuUpdateK7KPegTuneRegion(MutableBytes destination, Bytes image, const ILT_Region_t& region);
int oxfuUpdateK7KBoardConfigRegion(MutableBytes destination, Bytes image,
                                   const ILT_Region_t& region);
int oxfuUpdateK7KBootLoaderRegion(MutableBytes destination, Bytes image,
                                  const ILT_Region_t& region);
int oxfuUpdateK7KFCoEBootCode(MutableBytes destination, Bytes image, const ILT_Region_t& region,
                              const OXFU_ADAPTER_IDENTITY& identity, uint16_t deviceId);
int oxfuUpdateBrisaFCoEBootCode(MutableBytes destination, Bytes image, const ILT_Region_t& region,
                                const OXFU_ADAPTER_IDENTITY& identity, uint16_t deviceId);
int oxfuUpdateK7KiSCSIBootCode(MutableBytes destination, Bytes image, const ILT_Region_t& region,
                               const OXFU_ADAPTER_IDENTITY& identity, uint16_t deviceId);
int oxfuUpdateBrisaiSCSIBootCode(MutableBytes destination, Bytes image, const ILT_Region_t& region,
                                 const OXFU_ADAPTER_IDENTITY& identity, uint16_t deviceId);
int oxfuUpdateK7KNICBootCode(MutableBytes destination, Bytes image, const ILT_Region_t& region);
int oxfuUpdateBrisaNICBootCode(MutableBytes destination, Bytes image, const ILT_Region_t& region);
int oxfuUpdateK7KNICPartition(MutableBytes destination, Bytes image, const ILT_Region_t& region);
/// The one routine behind the copy operations: places the component and runs the step of `copy`
/// on it; `identity` and `deviceId` serve the personalising steps only. 1 or 0 as above.
int copyComponent(ComponentCopy copy, MutableBytes destination, Bytes image,
                  const ILT_Region_t& region, const OXFU_ADAPTER_IDENTITY& identity,
                  uint16_t deviceId);

/// The K7K driver's writer: 1 for no buffer or a code not its own (0x72, 0x70, the revision's
/// firmware code, 0x73, 0x07, 0x4F, 0x81), else the entry's WriteFlashRegion result.
uint32_t oxfuFCUpdateK7KOptionRom(void* context, int32_t entry, uint16_t chipRevision, Bytes buffer,
                                  uint32_t code);
/// The K7K driver's writer for 0x2E, 0x7A and 0x7B; 0 without writing for any other code.
uint32_t oxfuEthernetUpdateK7KOptionRom(void* context, int32_t entry, Bytes buffer, uint32_t code);
/// Like oxfuFCUpdateK7KOptionRom; no caller.
uint32_t oxfuFCUpdateBrisaOptionRom(void* context, int32_t entry, uint16_t chipRevision,
                                    Bytes buffer, uint32_t code);

/// Reads every flash region of `code` into `buffer` through the entry's callbacks. 1 for a failed
/// layout list or read, 37 for a list without regions, 0 for a code the list lacks (buffer
/// untouched); a region larger than `buffer` gives 1 and is not read.
uint32_t oxfuGetHBAOptionROMInfos(void* context, int32_t entry, MutableBytes buffer, uint32_t code);

/// Carries the subsystem vendor ID and the OXC defaults of the card's first BIOS image into every
/// BIOS image of the new chain, fixing each changed image's checksum. 0, or -1 (as u32) when an
/// image of the new chain has size 0 or is larger than `next`. Never reads or writes past either
/// buffer.
uint32_t oxfuPreserveOXCDefaults(Bytes previous, MutableBytes next);
inline constexpr uint32_t kPreserveFailed = 0xFFFFFFFF;
