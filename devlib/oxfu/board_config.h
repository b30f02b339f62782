// The patcher of a card's board-configuration region (code 0x71) from a small text format: lines
// "ID [0-MAX] = VALUE", items laid one after another from byte 0, bit 0. Nothing in the library
// calls the two patchers.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr uint32_t kBoardItemTextSize = 64;  ///< at most 63 characters used

/// One parsed item.
struct BoardConfigItem {
  char name[kBoardItemTextSize];
  char range[kBoardItemTextSize];
  uint32_t width;  ///< in bits
  uint32_t byteOffset;
  uint32_t bitOffset;
  uint32_t value;
};

// Item names with a meaning of their own.
extern const char kMacAddressItem[];    ///< "MAC_ADDRESS_", never stored
extern const char kSubsystemIdsItem[];  ///< "SUBVEND_SUBDEV_": vendor << 16 | device
extern const char kDeviceIdItem[];      ///< "DEVICE_ID_"
extern const char kChecksumItem[];      ///< "CHECKSUM": the u32 that balances the region

/// Parses `length` - 1 characters of `text` (line feeds end lines; comments start with ";"):
/// 0 and the items, 27 for no text or output, 4 without memory, 9 at the first bad line (logged at
/// level 3, nothing kept).
uint32_t parseBoardConfigBuffer(uint32_t length, const char* text,
                                std::vector<BoardConfigItem>* items);

/// Patches region 0x71 after checking that the items name the adapter's subsystem IDs and device
/// ID; writes the region only when every item was stored and the checksum set. 27, 2, 5, 9, or a
/// callback's status.
uint32_t oxfuUpdateBoardConfigData(void* context, uint32_t deviceId, uint32_t subsystemVendorId,
                                   uint32_t subsystemDeviceId, uint32_t length, const char* text);
/// The same without the identity check, storing only 32-bit items at bit 0.
uint32_t oxfuReplaceBoardConfigData(void* context, uint32_t deviceId, uint32_t length,
                                    const char* text);
