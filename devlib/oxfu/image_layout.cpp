// Reading the image layout table of a combined image: its parts, its bounds, the checks of an image
// against an adapter and its chip revision, the time stamp refresh and the copy of one component.
#include "oxfu/image_layout.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"

namespace {

// The entry count a header states, 0 for an image too short for one.
uint32_t entryCount(Bytes image) { return oxfuILT_Header_GetNumOfRegionEntries(image); }

template <typename Record>
std::optional<Record> recordAt(Bytes image, uint64_t offset) {
  ByteReader reader(image);
  const Record record = reader.record<Record>(offset);
  if (!reader.ok()) return std::nullopt;
  return record;
}

// The region entries in table order, as many as lie in the image.
template <typename Visit>
void forEachRegion(Bytes image, Visit visit) {
  const uint32_t n = entryCount(image);
  for (uint32_t i = 1; i < n; ++i) {
    const std::optional<ILT_Region_t> region = recordAt<ILT_Region_t>(image, kIltEntrySize * i);
    if (!region) return;
    visit(i - 1, *region);
  }
}

}  // namespace

uint32_t oxfuHLPR_GetDoubleWord(uint16_t low, uint16_t high) { return uint32_t{high} << 16 | low; }

std::optional<Bytes> iltComponent(Bytes image, const ILT_Region_t& region) {
  const uint32_t offset = iltRegionOffset(region);
  const uint32_t size = iltRegionSize(region);
  if (!fits(image, offset, size)) return std::nullopt;
  return image.subspan(offset, size);
}

uint32_t oxfuILT_Header_GetImageHeaderSize() { return sizeof(ILT_Header_t); }

std::optional<ILT_Header_t> oxfuILT_Header_Get(Bytes image) {
  return recordAt<ILT_Header_t>(image, 0);
}

uint16_t oxfuILT_Header_GetTableVersion(Bytes image) {
  return ByteReader(image).le16(offsetof(ILT_Header_t, tableVersion));
}

uint16_t oxfuILT_Header_GetTableLength(Bytes image) {
  return ByteReader(image).le16(offsetof(ILT_Header_t, tableLength));
}

uint16_t oxfuILT_Header_GetTableCheckSum(Bytes image) {
  return ByteReader(image).le16(offsetof(ILT_Header_t, tableCheckSum));
}

uint16_t oxfuILT_Header_GetNumOfRegionEntries(Bytes image) {
  return ByteReader(image).le16(offsetof(ILT_Header_t, numEntries));
}

std::optional<ILT_Timestamp_t> oxfuILT_Region_GetTimeStampEntry(Bytes image) {
  if (image.size() < sizeof(ILT_Header_t)) return std::nullopt;
  return recordAt<ILT_Timestamp_t>(image, iltTimestampOffset(entryCount(image)));
}

std::optional<ILT_Region_t> oxfuILT_Region_GetRegionByIndex(Bytes image, int32_t index) {
  const int64_t n = entryCount(image);
  if (index < 0 || index > n - 2) {
    oxfuLogMessage(kOxfuDetail, "oxfuILT_Region_GetRegionByIndex: invalid index %d", index);
    return std::nullopt;
  }
  return recordAt<ILT_Region_t>(image, kIltEntrySize * (uint64_t(index) + 1));
}

std::optional<ILT_CardTypeHeader_t> oxfuILT_CardType_Header_GetCardListHeader(Bytes image) {
  if (image.size() < sizeof(ILT_Header_t)) return std::nullopt;
  return recordAt<ILT_CardTypeHeader_t>(image, iltCardTypeHeaderOffset(entryCount(image)));
}

uint16_t oxfuILT_CardType_Header_GetNumOfCardTypeList(Bytes image) {
  const std::optional<ILT_CardTypeHeader_t> header =
      oxfuILT_CardType_Header_GetCardListHeader(image);
  return header ? header->NumberOfCardTypeList : 0;
}

CardListRead iltWalkCardLists(
    Bytes image, const std::function<bool(uint32_t index, const IltCardList&)>& visit) {
  if (image.size() < sizeof(ILT_Header_t)) return CardListRead::kNoHead;
  const uint32_t count = oxfuILT_CardType_Header_GetNumOfCardTypeList(image);
  uint64_t offset = iltFirstListOffset(entryCount(image));
  for (uint32_t index = 0; index < count; ++index) {
    const std::optional<ILT_CardTypeList_t> head = recordAt<ILT_CardTypeList_t>(image, offset);
    if (!head) return CardListRead::kNoHead;
    if (head->noEntriesInList > kIltMaxListEntries) return CardListRead::kTooManyEntries;
    const uint64_t entriesOffset = offset + sizeof(ILT_CardTypeList_t);
    const uint64_t entriesSize = uint64_t{head->noEntriesInList} * sizeof(ILT_CardTypeList_Entry_t);
    if (!fits(image, entriesOffset, entriesSize)) return CardListRead::kNoEntries;
    const IltCardList list{offset, *head, image.subspan(entriesOffset, entriesSize)};
    if (!visit(index, list)) break;
    offset = entriesOffset + entriesSize;
  }
  return CardListRead::kRead;
}

std::optional<IltCardList> oxfuILT_CardTypeList_GetCardTypeListByIndex(Bytes image,
                                                                       uint32_t index) {
  std::optional<IltCardList> found;
  iltWalkCardLists(image, [&](uint32_t at, const IltCardList& list) {
    if (at == index) found = list;
    return at < index;
  });
  return found;
}

int oxfuILT_Header_CompareSignature(Bytes image) {
  if (!fits(image, 0, kIltSignatureSize)) return 0;
  return memcmp(image.data(), ILT_HEADER, kIltSignatureSize) == 0 ||
         memcmp(image.data(), ILT_HEADER2, kIltSignatureSize) == 0;
}

char* oxfuILT_Header_GetImageVersion(const ILT_Header_t& header, char* text) {
  snprintf(text, kImageVersionText, "%02d.%02d.%02d", header.imageVerMajor, header.imageVerMinor,
           header.imageVerSubMinor);
  return text;
}

void oxfuILT_Header_GetImageVersionNoSeparator(const ILT_Header_t& header, char text[6]) {
  char digits[kImageVersionText];
  snprintf(digits, sizeof digits, "%02d%02d%02d", header.imageVerMajor, header.imageVerMinor,
           header.imageVerSubMinor);
  memcpy(text, digits, 6);
}

int oxfuILT_ValidateILTHeader(Bytes image) {
  if (image.data() == nullptr || image.size() < sizeof(ILT_Header_t)) {
    oxfuLogMessage(kOxfuInfo, "oxfuILT_ValidateILTHeader buffer is too small - no ILT_Header_t");
    return 0;
  }
  const uint32_t n = entryCount(image);
  if (n == 0 || n > kIltMaxEntries) {
    oxfuLogMessage(kOxfuInfo, "oxfuILT_ValidateILTHeader invalid ILT Region count");
    return 0;
  }
  if (image.size() < uint64_t{kIltEntrySize} * n) {
    oxfuLogMessage(kOxfuInfo,
                   "oxfuILT_ValidateILTHeader buffer is too small - missing ILT_Region_t");
    return 0;
  }
  if (image.size() < iltCardTypeHeaderOffset(n)) {
    oxfuLogMessage(kOxfuInfo, "oxfuILT_ValidateILTHeader buffer is too small - no ILT_Timestamp_t");
    return 0;
  }
  if (image.size() < iltFirstListOffset(n)) {
    oxfuLogMessage(kOxfuInfo,
                   "oxfuILT_ValidateILTHeader buffer is too small - no ILT_CardTypeHeader_t");
    return 0;
  }
  switch (iltWalkCardLists(image, [](uint32_t, const IltCardList&) { return true; })) {
    case CardListRead::kRead:
      break;
    case CardListRead::kNoHead:
      oxfuLogMessage(
          kOxfuInfo,
          "oxfuILT_ValidateILTHeader buffer is too small - no ILT_CardTypeList_t header");
      return 0;
    case CardListRead::kTooManyEntries:
      oxfuLogMessage(kOxfuInfo, "oxfuILT_ValidateILTHeader invalid ILT Region count");
      return 0;
    case CardListRead::kNoEntries:
      oxfuLogMessage(
          kOxfuInfo,
          "oxfuILT_ValidateILTHeader buffer is too small - missing ILT_CardTypeList_Entry_t");
      return 0;
  }
  // The checksum and every copy of the table (into the combined image, after a region's
  // component) take tableLength bytes, so they must lie in the image as well.
  const uint32_t tableLength = oxfuILT_Header_GetTableLength(image);
  if (tableLength > image.size()) {
    oxfuLogMessage(kOxfuInfo,
                   "oxfuILT_ValidateILTHeader buffer is too small - tableLength %u past its end",
                   tableLength);
    return 0;
  }
  return 1;
}

uint8_t firmwareRegionForRevision(uint16_t chipRevision) {
  if (chipRevision == 0) return 0;
  return chipRevision == kChipRevisionFirmware74 ? kRegionFirmwareK7K84 : kRegionFirmware;
}

uint32_t oxfuValidateILTImageHeader(uint32_t deviceId, uint32_t subsystemDeviceId,
                                    uint32_t subsystemVendorId, Bytes image) {
  if (image.size() < sizeof(ILT_Header_t)) {
    oxfuLogMessage(kOxfuDetail, "oxfuValidateILTImageHeader: Image buffer too small");
    return OXFU_STATUS_INCORRECT_FLASH_IMAGE;
  }
  if (!oxfuILT_Header_CompareSignature(image)) {
    oxfuLogMessage(kOxfuDetail, "oxfuValidateILTImageHeader: ILT signature not match!");
    return OXFU_STATUS_ILT_SIGNATURE_MISMATCH;
  }
  const ILT_Header_t header = oxfuILT_Header_Get(image).value_or(ILT_Header_t{});
  if (header.tableVersion != kIltVersion1 && header.tableVersion != kIltVersion2) {
    oxfuLogMessage(kOxfuDetail, "oxfuValidateILTImageHeader: Unsupported ILT tableVersion=0x%hx",
                   header.tableVersion);
    return OXFU_STATUS_CORRUPT_ILT;
  }
  if (!oxfuILT_ValidateILTHeader(image)) return OXFU_STATUS_CORRUPT_ILT;

  oxfuLogMessage(kOxfuDetail,
                 "oxfuValidateILTImageHeader: header size=%u version=%u length=%u checksum=0x%x "
                 "entries=%u",
                 oxfuILT_Header_GetImageHeaderSize(), header.tableVersion, header.tableLength,
                 header.tableCheckSum, header.numEntries);
  forEachRegion(image, [](uint32_t index, const ILT_Region_t& region) {
    oxfuLogMessage(kOxfuDetail, "oxfuValidateILTImageHeader: region %u code=0x%x", index,
                   region.RegionType);
  });
  const uint16_t sum = oxfuHLPR_Sum16(image, header.tableLength / 2);
  if (sum != 0) {
    // Images in the field carry wrong sums; a mismatch is noted and the image still taken.
    oxfuLogMessage(kOxfuDetail,
                   "oxfuValidateILTImageHeader: ILT Buffer Checksum is %u, instead of zero", sum);
  }
  iltWalkCardLists(image, [](uint32_t index, const IltCardList& list) {
    oxfuLogMessage(kOxfuDetail, "oxfuValidateILTImageHeader: card list %u type=0x%x entries=%u",
                   index, list.head.cardType, list.head.noEntriesInList);
    return true;
  });

  if (!oxfuILT_CardTypeList_SearchSignatureInDefaultCardList(image, deviceId, subsystemDeviceId,
                                                             subsystemVendorId)) {
    oxfuLogMessage(kOxfuDetail,
                   "oxfuValidateILTImageHeader: No matching card type (Signature not OK)");
    return OXFU_STATUS_INCORRECT_FLASH_IMAGE;
  }
  const uint16_t cardType = oxfuILT_CardTypeList_GetMyCardTypeFromCardList(
      image, deviceId, subsystemDeviceId, subsystemVendorId);
  if (cardType == kNoCardType) {
    oxfuLogMessage(kOxfuDetail, "oxfuValidateILTImageHeader: No matching card type!");
    return OXFU_STATUS_INCORRECT_FLASH_IMAGE;
  }
  oxfuLogMessage(kOxfuDetail, "oxfuValidateILTImageHeader: Current card type=0x%x", cardType);
  char version[kImageVersionText];
  oxfuLogMessage(kOxfuDetail, "oxfuValidateILTImageHeader: Image version=%s",
                 oxfuILT_Header_GetImageVersion(header, version));
  oxfuLogMessage(kOxfuDetail, "oxfuValidateILTImageHeader: returns %u", OXFU_STATUS_SUCCESS);
  return OXFU_STATUS_SUCCESS;
}

uint32_t oxfuValidateILTChipVersion(uint16_t chipRevision, Bytes image) {
  if (image.size() < sizeof(ILT_Header_t)) return OXFU_STATUS_INCORRECT_FLASH_IMAGE;
  if (!oxfuILT_Header_CompareSignature(image)) return OXFU_STATUS_ILT_SIGNATURE_MISMATCH;
  if (!oxfuILT_ValidateILTHeader(image)) return OXFU_STATUS_CORRUPT_ILT;

  const uint8_t firmwareCode = firmwareRegionForRevision(chipRevision);
  bool revisionSpecific = false;
  bool revisionMatched = false;
  bool firmwareFound = false;
  forEachRegion(image, [&](uint32_t, const ILT_Region_t& region) {
    if (region.chipRevision != 0) revisionSpecific = true;
    if (region.chipRevision != 0 && region.chipRevision == chipRevision) revisionMatched = true;
    if (firmwareCode != 0 && region.RegionType == firmwareCode) firmwareFound = true;
  });
  if (!firmwareFound || (revisionSpecific && !revisionMatched)) {
    oxfuLogMessage(kOxfuDetail,
                   "oxfuValidateILTChipVersion: chipRevision 0x%02x not found in image",
                   chipRevision);
    return OXFU_STATUS_INCORRECT_CHIP_VERSION;
  }
  return OXFU_STATUS_SUCCESS;
}

int oxfuUdpateTimeStamp(MutableBytes destination, Bytes source) {
  const uint32_t tableLength = oxfuILT_Header_GetTableLength(source);
  copyBytes(clip(destination, 0, tableLength), clip(source, 0, tableLength));

  const uint64_t stamp = iltTimestampOffset(oxfuILT_Header_GetNumOfRegionEntries(destination));
  ByteWriter writer(destination);
  const time_t now = time(nullptr);
  struct tm local {};
  if (now != time_t(-1) && localtime_r(&now, &local) != nullptr) {
    writer.le16(stamp + offsetof(ILT_Timestamp_t, year), uint16_t(local.tm_year + 1900));
    writer.u8(stamp + offsetof(ILT_Timestamp_t, month), uint8_t(local.tm_mon + 1));
    writer.u8(stamp + offsetof(ILT_Timestamp_t, day), uint8_t(local.tm_mday));
    writer.u8(stamp + offsetof(ILT_Timestamp_t, hour), uint8_t(local.tm_hour));
    writer.u8(stamp + offsetof(ILT_Timestamp_t, minute), uint8_t(local.tm_min));
  }
  writer.u8(stamp + offsetof(ILT_Timestamp_t, zeroByte), kTimestampByte12);
  writer.u8(stamp + offsetof(ILT_Timestamp_t, fourByte), kTimestampByte13);

  writer.le16(offsetof(ILT_Header_t, tableCheckSum), 0);
  writer.le16(offsetof(ILT_Header_t, tableCheckSum), oxfuHLPR_Sum16(destination, tableLength / 2));

  const ILT_Timestamp_t written =
      recordAt<ILT_Timestamp_t>(destination, stamp).value_or(ILT_Timestamp_t{});
  oxfuLogMessage(kOxfuDetail, "UdpateTimeStamp: %02d/%02d/%04d %02d:%02d", written.month,
                 written.day, written.year, written.hour, written.minute);
  return 1;
}

int oxfuGetSpecificImageComponentInBuffer(MutableBytes destination, Bytes image,
                                          const ILT_Region_t& region) {
  oxfuLogMessage(kOxfuDetail, "oxfuGetSpecificImageComponentInBuffer: region 0x%x",
                 region.RegionType);
  oxfuLogMessage(kOxfuDetail, "oxfuGetSpecificImageComponentInBuffer: iOffset=0x%x",
                 iltRegionOffset(region));
  oxfuLogMessage(kOxfuDetail, "oxfuGetSpecificImageComponentInBuffer: regionLen=0x%x",
                 iltRegionSize(region));
  const std::optional<Bytes> component = iltComponent(image, region);
  if (!component || component->size() > destination.size()) return -1;
  copyBytes(destination, *component);
  return 0;
}
