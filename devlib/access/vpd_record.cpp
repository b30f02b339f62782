// The parsed VPD record: the walk over the read-only area, the known keywords found elsewhere in
// the bytes, the package version taken from a vendor field, and its trace.
#include <cstring>
#include <string_view>

#include "access/vpd.h"
#include "base/bytes.h"
#include "base/text.h"
#include "base/trace.h"

namespace {

// Where the lengths lie: the identifier string's at 1, the read-only area's right behind it.
constexpr uint32_t kIdLengthOffset = 1;
constexpr uint32_t kIdStringOffset = 3;
constexpr uint32_t kAreaHeader = 3;
/// An identifier string this long leaves no room for the read-only area.
constexpr uint32_t kIdLengthLimit = 1015;
constexpr uint32_t kIdCharsRead = 255;
/// The walk reads no field header past this position, and no value into the last byte.
constexpr uint32_t kLastFieldStart = 1020;
constexpr uint32_t kValueEnd = 1023;
constexpr uint32_t kFieldHeader = 3;
constexpr const char* kIdentifierTag = "00";
constexpr const char* kVersionTag = "RM";

/// The fields sought outside the walk, in this order; the vendor fields follow.
constexpr const char* kSearchedKeywords[] = {"PN", "EC", "MN", "RM", "V2", "V0", "CC", "SN", "V1",
                                             "V3", "V4", "V5", "V9", "YA", "RW", "FN", "FC"};

uint32_t heldEntries(const VPDINFOV2& info) {
  return info.NumEntries + 1 < kVpdEntries ? info.NumEntries + 1 : kVpdEntries;
}

bool hasRoom(const VPDINFOV2& info) { return info.NumEntries + 1 < kVpdEntries; }

void setEntry(VpdEntry& entry, std::string_view tag, std::string_view data) {
  copyText(entry.Tag, tag);
  copyText(entry.Data, data);
  copyText(entry.Description, RVGetVPDFieldDescripton(entry.Tag));
}

/// Appends an entry; the caller has checked the room.
VpdEntry& append(VPDINFOV2& info, std::string_view tag, std::string_view data) {
  VpdEntry& entry = info.Entries[++info.NumEntries];
  setEntry(entry, tag, data);
  return entry;
}

void walkReadOnlyArea(Bytes raw, uint32_t idLength, uint32_t endTag, VPDINFOV2& info) {
  ByteReader reader(raw);
  const uint32_t start = idLength + kIdStringOffset + kAreaHeader;
  const uint32_t areaLength = reader.le16(idLength + kIdStringOffset + kIdLengthOffset);
  for (uint32_t i = start;
       i < start + areaLength && i < endTag + start && i <= kLastFieldStart && hasRoom(info);) {
    const std::string_view keyword = textOf(reader.bytes(i, 2));
    uint32_t length = reader.u8(i + 2);
    i += kFieldHeader;
    if (i + length > kValueEnd) length = kValueEnd - i;
    const std::string_view value = textOf(clip(Bytes(raw), i, length));
    const VpdEntry& entry = append(info, keyword, value);
    DEV_TRACE("RVGetVPDInfoV2: i=%d len=%d Tag:%s, Field:%.255s\n", i, length, entry.Tag,
              entry.Data);
    i += length;
  }
}

/// The walked fields are all there is when no "RM" was found: a vendor field with "FFV..." then
/// gives the version entry.
void addEmbeddedVersion(VPDINFOV2& info, uint32_t walked) {
  if (oxutil_IsVPDTagAlreadyDiscovered(&info, kVersionTag)) return;
  for (uint32_t index = 1; index <= walked && hasRoom(info); ++index) {
    const VpdEntry& field = info.Entries[index];
    char version[kPackageVersionChars] = {};
    if (field.Tag[0] != 'V' || !embeddedPackageVersion(textOf(field.Data), version)) continue;
    append(info, kVersionTag, textOf(std::span<const char>(version)));
    DEV_TRACE("ThisTag=%s, BeforeStr=%s, TrimStr=%.6s \n", field.Tag, field.Data, version);
    return;
  }
}

}  // namespace

int oxutil_IsVPDTagAlreadyDiscovered(const VPDINFOV2* info, const char* keyword) {
  if (info == nullptr || keyword == nullptr) return 0;
  char tag[sizeof(VpdEntry::Tag)] = {};
  copyText(tag, keyword);
  for (uint32_t i = 0; i < heldEntries(*info); ++i) {
    if (memcmp(info->Entries[i].Tag, tag, sizeof tag) == 0) return 1;
  }
  return 0;
}

RVXGT_STATUS oxutil_ManualVpdSearchIfNeeded(VPDINFOV2* info, const uint8_t* vpd,
                                            const char* keyword) {
  if (info == nullptr || vpd == nullptr || keyword == nullptr) return RVXGT_INVALID_PARAMETER;
  if (!hasRoom(*info) || oxutil_IsVPDTagAlreadyDiscovered(info, keyword)) return 1;
  char value[kVpdValueMin] = {};
  uint32_t offset = 0;
  if (GetVpdFieldFromBuf(vpd, kVpdSize, keyword, value, &offset) != RVXGT_NONE) return 1;
  const VpdEntry& entry = append(*info, keyword, textOf(std::span<const char>(value)));
  DEV_TRACE("** Added Entry: Tag=%s; Field=%s\n", entry.Tag, entry.Data);
  return RVXGT_NONE;
}

RVXGT_STATUS parseVpdInfo(std::span<const uint8_t, kVpdSize> raw, VPDINFOV2* info) {
  if (info == nullptr) return RVXGT_INVALID_PARAMETER;
  uint32_t endTag = 0;
  const RVXGT_STATUS status = VerifyVpdEndTag(kVpdSize, &endTag, raw.data());
  *info = VPDINFOV2{};

  ByteReader reader(raw);
  const uint32_t idLength = reader.le16(kIdLengthOffset);
  if (idLength >= kIdLengthLimit) {
    DEV_ERROR("RVGetVPDInfoV2() - Error NON-VALID VPD Data: fieldLen=0x%x, rc=0x%x \n", idLength,
              RVXGT_UNKNOWN);
    return RVXGT_UNKNOWN;
  }
  const uint32_t idChars = idLength < kIdCharsRead ? idLength : kIdCharsRead;
  setEntry(info->Entries[0], kIdentifierTag, textOf(clip(Bytes(raw), kIdStringOffset, idChars)));

  walkReadOnlyArea(raw, idLength, endTag, *info);
  const uint32_t walked = info->NumEntries;
  for (const char* keyword : kSearchedKeywords) {
    oxutil_ManualVpdSearchIfNeeded(info, raw.data(), keyword);
  }
  for (uint32_t i = 0; i < kVpdVendorKeywordCount; ++i) {
    oxutil_ManualVpdSearchIfNeeded(info, raw.data(), kVpdVendorKeywords[i]);
  }
  addEmbeddedVersion(*info, walked);
  return status;
}

void traceVpdInfo(const VPDINFOV2& info, std::span<const uint8_t, kVpdSize> raw) {
  constexpr uint32_t kBytesPerLine = 16;
  constexpr uint32_t kBytesPerGroup = 4;
  constexpr uint8_t kErased = 0xFF;
  DEV_TRACE("RVGetVPDInfoV2: Num VPD Entries Total=%d\n", info.NumEntries);
  for (uint32_t i = 0; i < heldEntries(info); ++i) {
    const VpdEntry& entry = info.Entries[i];
    DEV_TRACE("Tag: %.3s=Descripion: %sData: %s \n", entry.Tag, entry.Description, entry.Data);
  }
  if (testDoTrace(kDevBulk)) return;
  // Every field of a dump line is a trace line of its own, with its own prefix.
  DEV_BULK("\n**************\nRAW Data:\n**********\n");
  for (uint32_t line = 0; line < kVpdSize; line += kBytesPerLine) {
    DEV_BULK("%04d: ", line);
    for (uint32_t group = line; group < line + kBytesPerLine; group += kBytesPerGroup) {
      DEV_BULK("%02x%02x%02x%02x ", raw[group], raw[group + 1], raw[group + 2], raw[group + 3]);
    }
    DEV_BULK("##");
    for (uint32_t group = line; group < line + kBytesPerLine; group += kBytesPerGroup) {
      if (raw[group] == kErased || raw[group] == 0) continue;
      DEV_BULK("%c%c%c%c", raw[group], raw[group + 1], raw[group + 2], raw[group + 3]);
    }
    DEV_BULK("\n");
  }
  DEV_BULK("\n**********\n End RAW Data:\n**************\n");
}
