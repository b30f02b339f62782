// The flash update's parse of a raw VPD region into the parsed record that the version report
// reads, and the descriptions of the VPD keywords.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "base/text.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"
#include "oxfu/vpd_update.h"

namespace {

constexpr uint32_t kIdLengthOffset = 1;
constexpr uint32_t kKeywordCompared = 2;
/// oxfuIsVPDTagAlreadyDiscovered compares this many characters.
constexpr uint32_t kTagCompared = 4;
constexpr char kIdentifierKeyword[] = "00";
constexpr char kImageVersionKeyword[] = "RM";
constexpr char kAlternateVersionKeyword[] = "V9";
constexpr char kUnknownDescription[] = "UNKNOWN";
/// The digits of "FFV05.04.03" that make the version entry "050403".
constexpr uint32_t kEmbeddedDigits[] = {3, 4, 6, 7, 9, 10};

/// The entries a record holds: the identifier string and NumEntries fields, at most kVpdEntries.
uint32_t heldEntries(const VPDINFOV2& info) {
  return info.NumEntries + 1 < kVpdEntries ? info.NumEntries + 1 : kVpdEntries;
}

void setEntry(VpdEntry& entry, std::string_view keyword, std::string_view data) {
  copyText(entry.Tag, keyword);
  copyText(entry.Data, data);
  copyText(entry.Description, oxfuGetVPDFieldDescripton(entry.Tag));
}

/// The version entry that a vendor field "FFV.." gives a record without RM and V9.
void addEmbeddedVersion(VPDINFOV2& info) {
  if (oxfuIsVPDTagAlreadyDiscovered(info, kImageVersionKeyword) ||
      oxfuIsVPDTagAlreadyDiscovered(info, kAlternateVersionKeyword) ||
      info.NumEntries + 1 >= kVpdEntries) {
    return;
  }
  const uint32_t held = heldEntries(info);
  for (uint32_t index = 0; index < held; ++index) {
    const VpdEntry& field = info.Entries[index];
    if (field.Tag[0] != 'V' ||
        strncmp(field.Data, kEmbeddedVersionPrefix, strlen(kEmbeddedVersionPrefix)) != 0) {
      continue;
    }
    char digits[std::size(kEmbeddedDigits) + 1] = {};
    for (size_t i = 0; i < std::size(kEmbeddedDigits); ++i) {
      digits[i] = field.Data[kEmbeddedDigits[i]];
    }
    setEntry(info.Entries[++info.NumEntries], kImageVersionKeyword, textOf(std::span(digits)));
    return;
  }
}

}  // namespace

const char* oxfuGetVPDFieldDescripton(const char* keyword) {
  if (keyword == nullptr) return kUnknownDescription;
  for (const VpdDescription& row : vpdDescriptions()) {
    if (strncmp(keyword, row.keyword, kKeywordCompared) == 0) return row.description;
  }
  return kUnknownDescription;
}

int oxfuIsVPDTagAlreadyDiscovered(const VPDINFOV2& info, const char* keyword) {
  const uint32_t held = heldEntries(info);
  for (uint32_t index = 0; index < held; ++index) {
    if (strncmp(info.Entries[index].Tag, keyword, kTagCompared) == 0) return 1;
  }
  return 0;
}

uint32_t oxfuGetVPDInfoFromBuf(Bytes raw, VPDINFOV2* info) {
  uint32_t endTag = 0;
  if (oxfuVerifyVpdStartTag(raw) != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuError, "oxfuGetVPDInfoFromBuf() : No start tag found");
    return OXFU_STATUS_CORRUPTED_VPD;
  }
  if (oxfuVerifyVpdEndTag(raw, &endTag) != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuError, "oxfuGetVPDInfoFromBuf() : No end tag found");
    return OXFU_STATUS_CORRUPTED_VPD;
  }
  oxfuLogMessage(kOxfuDetail, "oxfuGetVPDInfoFromBuf: End tag at %u", endTag);
  if (info == nullptr) return OXFU_STATUS_INVALID_INPUT_PARAMETER;
  *info = VPDINFOV2{};

  ByteReader reader(raw);
  const uint64_t idLength = reader.le16(kIdLengthOffset);
  const uint64_t idChars = std::min<uint64_t>(idLength, kVpdIdentifierChars);
  setEntry(info->Entries[0], kIdentifierKeyword, textOf(clip(raw, kVpdTagHeaderSize, idChars)));

  const uint64_t areaTag = kVpdTagHeaderSize + idLength;
  const uint64_t areaEnd = areaTag + kVpdTagHeaderSize + reader.le16(areaTag + kIdLengthOffset);
  for (uint64_t at = areaTag + kVpdTagHeaderSize;
       at < areaEnd && fits(raw, at, kVpdFieldHeaderSize) && raw[at] != kVpdEndTag &&
       info->NumEntries + 1 < kVpdEntries;) {
    const uint8_t length = raw[at + kVpdFieldHeaderSize - 1];
    setEntry(info->Entries[++info->NumEntries], textOf(raw.subspan(at, kKeywordCompared)),
             textOf(clip(raw, at + kVpdFieldHeaderSize, length)));
    at += kVpdFieldHeaderSize + length;
  }
  addEmbeddedVersion(*info);

  const uint32_t held = heldEntries(*info);
  oxfuLogMessage(kOxfuDetail, "oxfuGetVPDInfoFromBuf: Num VPD Entries Total=%d", int(held));
  for (uint32_t index = 0; index < held; ++index) {
    const VpdEntry& entry = info->Entries[index];
    oxfuLogMessage(kOxfuDetail, "Tag: %.3s=Descripion: %sData: %s \n", entry.Tag, entry.Description,
                   entry.Data);
  }
  return OXFU_STATUS_SUCCESS;
}
