// The two patchers of a card's board-configuration region: parse the text, check it against the
// adapter where asked, store every item into a copy of the card's region, balance the region's
// checksum and write it back. The card's region is either unchanged or fully patched.
#include "oxfu/board_config.h"

#include <cstring>
#include <string_view>

#include "base/text.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"

namespace {

constexpr uint32_t kBitsPerByte = 8;
constexpr uint32_t kBitsPerHalfWord = 16;
constexpr uint32_t kBitsPerWord = 32;
constexpr uint32_t kLow16 = 0xFFFF;
constexpr uint32_t kSubsystemVendorShift = 16;
constexpr uint32_t kMaxPartialBits = 4;

/// Which stores a patcher makes.
enum class StoreRule : uint8_t {
  kAnyWidth,   ///< 32, 16 and 8 bits at bit 0, and 1 to 4 bits inside one byte
  kWordsOnly,  ///< 32 bits at bit 0 only
};

/// What sets one patcher apart from the other.
struct Patcher {
  const char* name;
  bool checksIdentity;
  StoreRule stores;
  const char* unknownDevice;  ///< the format of the missing-entry message
  const char* skipped;
  const char* noChecksum;
};

constexpr Patcher kUpdate{
    "oxfuUpdateBoardConfigData",
    true,
    StoreRule::kAnyWidth,
    "oxfuUpdateFirmwareImage2: deviceID %4.4x not found in OXFU",
    "oxfuUpdateBoardConfigData: skip overwrite past end of region buffer",
    "oxfuUpdateBoardConfigData: CHECKSUM entry not found",
};
constexpr Patcher kReplace{
    "oxfuReplaceBoardConfigData",
    false,
    StoreRule::kWordsOnly,
    "oxfuReplaceBoardConfigData: deviceID %4.4x not found in OXFU",
    "oxfuReplaceBoardConfigData: skip overwrite past end of region buffer",
    "oxfuReplaceBoardConfigData: CHECKSUM entry not found",
};

bool named(const BoardConfigItem& item, const char* prefix) {
  return textOf(item.name).starts_with(prefix);
}

void printItems(const std::vector<BoardConfigItem>& items) {
  oxfuLogMessage(
      kOxfuInfo,
      "ID                            Range           Bits  ByteOffset  BitOffset  Value");
  oxfuLogMessage(kOxfuInfo,
                 "============================  ==============  ====  ==========  =========  "
                 "================");
  for (const BoardConfigItem& item : items) {
    const std::string offset = formatText("0x%X", item.byteOffset);
    oxfuLogMessage(kOxfuInfo, "%-28.28s  %-14.14s  %4u  %10s        0x%1X  %16X",
                   stringOf(item.name).c_str(), stringOf(item.range).c_str(), item.width,
                   offset.c_str(), item.bitOffset, item.value);
  }
}

/// Whether the items name the adapter: subsystem IDs and device ID.
bool namesAdapter(const std::vector<BoardConfigItem>& items, uint32_t deviceId,
                  uint32_t subsystemVendorId, uint32_t subsystemDeviceId) {
  const uint32_t subsystemIds =
      (subsystemVendorId & kLow16) << kSubsystemVendorShift | (subsystemDeviceId & kLow16);
  bool idsMatched = false;
  bool deviceMatched = false;
  for (const BoardConfigItem& item : items) {
    const std::string name = stringOf(item.name);
    if (!idsMatched && named(item, kSubsystemIdsItem)) {
      idsMatched = item.value == subsystemIds;
      if (idsMatched) {
        oxfuLogMessage(kOxfuInfo, "oxfuUpdateBoardConfigData() - match ssidsvid 0x%X for %s",
                       item.value, name.c_str());
      } else {
        oxfuLogMessage(kOxfuInfo,
                       "oxfuUpdateBoardConfigData() - mismatch ssidsvid 0x%X for %s entry=0x%X",
                       subsystemIds, name.c_str(), item.value);
      }
    } else if (!deviceMatched && named(item, kDeviceIdItem)) {
      deviceMatched = item.value == deviceId;
      if (deviceMatched) {
        oxfuLogMessage(kOxfuInfo, "oxfuUpdateBoardConfigData() - match deviceID 0x%4X for %s",
                       item.value, name.c_str());
      } else {
        oxfuLogMessage(kOxfuInfo,
                       "oxfuUpdateBoardConfigData() - mismatch deviceID 0x%X for %s entry=0x%X",
                       deviceId, name.c_str(), item.value);
      }
    }
    if (idsMatched && deviceMatched) return true;
  }
  oxfuLogMessage(kOxfuError, "oxfuUpdateBoardConfigData() ssid/svid/deviceid match failed");
  return false;
}

/// Stores one item into the region copy; false when its width and place allow no store or it
/// would pass the region's end.
bool storeItem(const BoardConfigItem& item, StoreRule rule, MutableBytes region) {
  ByteWriter writer(region);
  const bool atBitZero = item.bitOffset == 0;
  if (atBitZero && item.width == kBitsPerWord) {
    writer.le32(item.byteOffset, item.value);
  } else if (rule == StoreRule::kWordsOnly) {
    return false;
  } else if (atBitZero && item.width == kBitsPerHalfWord) {
    writer.le16(item.byteOffset, uint16_t(item.value));
  } else if (atBitZero && item.width == kBitsPerByte) {
    writer.u8(item.byteOffset, uint8_t(item.value));
  } else if (item.width >= 1 && item.width <= kMaxPartialBits &&
             item.bitOffset + item.width <= kBitsPerByte) {
    if (!fits(region, item.byteOffset, 1)) return false;
    const uint8_t mask = uint8_t(((1u << item.width) - 1) << item.bitOffset);
    uint8_t& byte = region[item.byteOffset];
    byte = uint8_t((byte & ~mask) | ((item.value << item.bitOffset) & mask));
  } else {
    return false;
  }
  return writer.ok();
}

/// Makes the region's u32 words sum to zero through the checksum item's word; false when that item
/// is not a whole, aligned word of the region, where the sum could not balance or the word would
/// overwrite its neighbours.
bool balanceChecksum(MutableBytes region, const BoardConfigItem& checksum) {
  const size_t wholeWords = region.size() / sizeof(uint32_t) * sizeof(uint32_t);
  const uint32_t offset = checksum.byteOffset;
  if (checksum.width != kBitsPerWord || checksum.bitOffset != 0 || offset % sizeof(uint32_t) != 0 ||
      !fits(region.first(wholeWords), offset, sizeof(uint32_t))) {
    return false;
  }
  ByteWriter writer(region);
  writer.le32(offset, 0);
  writer.le32(offset, uint32_t(0) - sumOfWords<uint32_t>(region));
  return writer.ok();
}

uint32_t patchBoardConfig(const Patcher& patcher, void* context, uint32_t deviceId,
                          uint32_t subsystemVendorId, uint32_t subsystemDeviceId, uint32_t length,
                          const char* text) {
  if (context == nullptr || text == nullptr) return OXFU_STATUS_INVALID_INPUT_PARAMETER;
  const int32_t entry = oxfuFindDeviceEntry(deviceId);
  if (entry < 0) {
    oxfuLogMessage(kOxfuError, patcher.unknownDevice, deviceId);
    return OXFU_STATUS_UNKNOWN_DEVICE;
  }
  const DeviceUpdateFunctions_t& functions = gDeviceUpdateFunctions[entry];

  std::vector<BoardConfigItem> items;
  uint32_t status = parseBoardConfigBuffer(length, text, &items);
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuError, "%s() parseBoardConfigBuffer() failed with error %u", patcher.name,
                   status);
    return status;
  }
  if (items.empty()) {
    oxfuLogMessage(kOxfuError, patcher.unknownDevice, deviceId);
    return OXFU_STATUS_VALIDATE_FLASH_IMAGE;
  }
  printItems(items);
  if (patcher.checksIdentity &&
      !namesAdapter(items, deviceId, subsystemVendorId, subsystemDeviceId)) {
    return OXFU_STATUS_INCORRECT_FLASH_IMAGE;
  }

  ByteBuffer region;
  status = oxfuMakeFlashRegionBuffer(context, deviceId, kRegionBoardConfig, &region);
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuError, "%s: oxfuMakeFlashRegionBuffer(BOARD_CONFIG) failed with error %u",
                   patcher.name, status);
    return status;
  }
  oxfuLogMessage(kOxfuDetail, "%s: oxfuMakeFlashRegionBuffer(BOARD_CONFIG) success with %u bytes",
                 patcher.name, uint32_t(region.size()));
  if (functions.ReadFlashRegion == nullptr) return OXFU_STATUS_FAIL;
  status = functions.ReadFlashRegion(context, kRegionBoardConfig, uint32_t(region.size()),
                                     region.data());
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuError, "%s() oxfuReadFlashRegion( 0x71 ) failed with status=%u",
                   patcher.name, status);
    return status;
  }
  oxfuLogMessage(kOxfuDetail, "%s: oxfuReadFlashRegion(BOARD_CONFIG) success", patcher.name);

  const BoardConfigItem* checksum = nullptr;
  for (BoardConfigItem& item : items) {
    if (named(item, kMacAddressItem) || named(item, kSubsystemIdsItem) ||
        named(item, kDeviceIdItem)) {
      continue;
    }
    if (named(item, kChecksumItem)) {
      item.value = 0;
      checksum = &item;
    }
    if (!storeItem(item, patcher.stores, region)) {
      oxfuLogMessage(kOxfuError, "%s", patcher.skipped);
      status = OXFU_STATUS_VALIDATE_FLASH_IMAGE;
    }
  }
  if (checksum == nullptr) {
    oxfuLogMessage(kOxfuError, "%s", patcher.noChecksum);
    return OXFU_STATUS_VALIDATE_FLASH_IMAGE;
  }
  if (!balanceChecksum(region, *checksum)) {
    oxfuLogMessage(kOxfuError,
                   "%s: CHECKSUM at 0x%X is no aligned 32-bit word of the %u-byte region",
                   patcher.name, checksum->byteOffset, uint32_t(region.size()));
    return OXFU_STATUS_VALIDATE_FLASH_IMAGE;
  }
  if (status != OXFU_STATUS_SUCCESS) return status;

  if (functions.WriteFlashRegion == nullptr) return OXFU_STATUS_FAIL;
  status = functions.WriteFlashRegion(context, kRegionBoardConfig, uint32_t(region.size()),
                                      region.data());
  if (status != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuError, "%s() oxfuWriteFlashRegion( 0x71 ) failed with status=%u",
                   patcher.name, status);
    return status;
  }
  oxfuLogMessage(kOxfuInfo, "%s() oxfuWriteFlashRegion sucess", patcher.name);
  return OXFU_STATUS_SUCCESS;
}

}  // namespace

uint32_t oxfuUpdateBoardConfigData(void* context, uint32_t deviceId, uint32_t subsystemVendorId,
                                   uint32_t subsystemDeviceId, uint32_t length, const char* text) {
  return patchBoardConfig(kUpdate, context, deviceId, subsystemVendorId, subsystemDeviceId, length,
                          text);
}

uint32_t oxfuReplaceBoardConfigData(void* context, uint32_t deviceId, uint32_t length,
                                    const char* text) {
  return patchBoardConfig(kReplace, context, deviceId, 0, 0, length, text);
}
