// The field routines of the VPD format: tags, keyword search, checksum, descriptions and the
// package version hidden in a vendor field. They work on caller buffers only.
#include <cstring>
#include <string_view>

#include "access/vpd.h"
#include "base/bytes.h"
#include "base/text.h"
#include "base/trace.h"

const VpdKeyword kVpdKeywords[] = {
    {"PN", "Part Number"},
    {"00", "Description"},
    {"CC", "Custom Card Identification"},
    {"EC", "Engineering Date Code"},
    {"SN", "Serial Number"},
    {"V0", "Misc. Information"},
    {"V2", "Manufacturing Date Code"},
    {"MN", "Manufacturing Id"},
    {"RV", "Checksum & Reserved"},
    {"V1", "EFI Driver Version"},
    {"V3", "Firmware Version"},
    {"V4", "BIOS Version"},
    {"V5", "FCode Version"},
    {"YA", "Asset Tag"},
    {"RW", "Remaining RW Data"},
    {"RM", "Flash Image Version"},
    {"FF", "Flash Image Version"},  // the start of "FFV"
    {"V9", "Flash Image Version"},
    {"FN", "FRU Number"},
    {"FC", "FC Code"},
};
const uint32_t kVpdKeywordCount = std::size(kVpdKeywords);

const char* const kVpdVendorKeywords[] = {"VV", "VA", "VB", "VC", "VD", "VE", "VF", "VG", "VH",
                                          "VI", "VJ", "VK", "VL", "VM", "VN", "VO", "VP", "VQ",
                                          "VR", "VS", "VT", "VU", "VX", "VY", "VZ"};
const uint32_t kVpdVendorKeywordCount = std::size(kVpdVendorKeywords);

namespace {

constexpr uint8_t kVpdStartTag = 0x82;
constexpr std::string_view kUnknownField = "UNKNOWN";
constexpr std::string_view kChecksumKeyword = "RV";
/// The byte after a keyword holds the value's length.
constexpr uint32_t kKeywordChars = 2;
constexpr uint32_t kFieldHeader = 3;

bool sameKeyword(const char* a, std::string_view b) {
  return a != nullptr && b.size() >= kKeywordChars && strncmp(a, b.data(), kKeywordChars) == 0;
}

/// The offset of the first `byte` at or after `from` in the `length` bytes of `buffer`; `length`
/// when there is none. The searches below run over every byte of the VPD for each keyword, so
/// they skip to the next candidate at once rather than test each byte.
uint32_t nextByte(const uint8_t* buffer, uint32_t from, uint32_t length, uint8_t byte) {
  if (from >= length) return length;
  const void* at = memchr(buffer + from, byte, length - from);
  return at != nullptr ? uint32_t(static_cast<const uint8_t*>(at) - buffer) : length;
}

}  // namespace

const char* RVGetVPDFieldDescripton(const char* keyword) {
  for (const VpdKeyword& row : kVpdKeywords) {
    if (sameKeyword(keyword, row.keyword)) return row.description;
  }
  return kUnknownField.data();
}

bool embeddedPackageVersion(std::string_view value, char version[kPackageVersionChars]) {
  // "FFV04.02.07": the pairs at 3, 6 and 9.
  constexpr std::string_view kMarker = "FFV";
  constexpr uint32_t kPairs[] = {3, 6, 9};
  if (!value.starts_with(kMarker)) return false;
  char* next = version;
  for (uint32_t pair : kPairs) {
    for (uint32_t i = pair; i < pair + 2; ++i) *next++ = i < value.size() ? value[i] : '\0';
  }
  return true;
}

RVXGT_STATUS VerifyVpdStartTag(const uint8_t* buffer, uint32_t length) {
  if (buffer == nullptr || memchr(buffer, kVpdStartTag, length) == nullptr) {
    return RVXGT_VPD_CORRUPTED;
  }
  return RVXGT_NONE;
}

RVXGT_STATUS VerifyVpdEndTag(uint32_t length, uint32_t* position, const uint8_t* buffer) {
  uint32_t last = 0;
  bool found = false;
  const uint32_t first = buffer != nullptr ? nextByte(buffer, 0, length, kVpdEndTag) : length;
  for (uint32_t i = first; i < length; i = nextByte(buffer, i + 1, length, kVpdEndTag)) {
    DEV_BULK("**VerifyVpdEndTag:End Tag Found Location:%d::%d\n", i, length);
    last = i;
    found = true;
  }
  if (position != nullptr) *position = last;
  return found ? RVXGT_NONE : RVXGT_VPD_CORRUPTED;
}

RVXGT_STATUS VerifyVpdChecksum(const uint8_t* buffer, uint32_t length) {
  uint32_t end = 0;
  if (VerifyVpdEndTag(length, &end, buffer) != RVXGT_NONE) {
    DEV_WARNING("verifyVpdChecksum: No end tag found\n");
    return RVXGT_VPD_CORRUPTED;
  }
  const std::string_view text(reinterpret_cast<const char*>(buffer), length);
  const size_t field = text.find(kChecksumKeyword);
  if (field == std::string_view::npos || field + kFieldHeader >= length) {
    DEV_WARNING("verifyVpdChecksum: no checksum tag found\n");
    return RVXGT_VPD_CORRUPTED;
  }
  uint8_t sum = 0;
  for (size_t i = 0; i <= field + kFieldHeader; ++i) sum = uint8_t(sum + buffer[i]);
  if (sum != 0) {
    DEV_WARNING("verifyVpdChecksum: checksum verification failed, chk_sum=0x%x \n", sum);
    return RVXGT_VPD_BAD_CHECKSUM;
  }
  return RVXGT_NONE;
}

int isBlankVpd(const uint8_t* buffer, uint32_t length) {
  constexpr uint8_t kErased = 0xFF;
  if (buffer == nullptr || length == 0) return 0;
  const Bytes bytes(buffer, length);
  if (buffer[0] != kErased && buffer[0] != 0) return 0;
  return allBytesAre(bytes, buffer[0]) ? 1 : 0;
}

RVXGT_STATUS GetVpdFieldFromBuf(const uint8_t* buffer, uint32_t length, const char* keyword,
                                char* value, uint32_t* offset) {
  if (offset != nullptr) *offset = 0;
  if (buffer == nullptr || keyword == nullptr || value == nullptr) return RVXGT_INVALID_PARAMETER;
  uint32_t end = 0;
  if (VerifyVpdStartTag(buffer, length) != RVXGT_NONE) {
    DEV_WARNING("GetVpdFieldFromBuf: No start tag found\n");
    return RVXGT_UNKNOWN;
  }
  if (VerifyVpdEndTag(length, &end, buffer) != RVXGT_NONE) {
    DEV_WARNING("GetVpdFieldFromBuf: No end tag found\n");
    return RVXGT_UNKNOWN;
  }

  // The whole buffer is scanned, values included, and the last valid match wins. Each match
  // replaces the whole value, so a shorter later value leaves nothing of an earlier one behind.
  const Bytes bytes(buffer, length);
  bool found = false;
  const auto lead = uint8_t(keyword[0]);
  for (uint32_t i = nextByte(buffer, 0, length, lead); i + 1 < length;) {
    if (buffer[i + 1] != uint8_t(keyword[1]) || i + kKeywordChars >= length) {
      i = nextByte(buffer, i + 1, length, lead);
      continue;
    }
    const uint32_t size = buffer[i + kKeywordChars];
    if (size >= kVpdValueMin) {
      DEV_WARNING("** GetVpdFieldFromBuf Matched Tag, but length too long- Tag:%.2s, Length:0x%x\n",
                  keyword, size);
      i = nextByte(buffer, i + 1, length, lead);
      continue;
    }
    memset(value, 0, kVpdValueMin);
    copyBytes(MutableBytes(reinterpret_cast<uint8_t*>(value), size),
              clip(bytes, i + kFieldHeader, size));
    if (offset != nullptr) *offset = i + kFieldHeader;
    found = true;
    i = nextByte(buffer, i + kFieldHeader, length, lead);
  }
  if (!found) {
    DEV_BULK("GetVpdFieldFromBuf: Unable to Find VPD data! Field:%.2s\n", keyword);
    return RVXGT_UNKNOWN;
  }
  DEV_TRACE("GetVpdFieldFromBuf: Exit, status=%d\n", 0);
  return RVXGT_NONE;
}

int oxutil_isEmbeddedFlashVersionField(const uint8_t* vpd, char* value, char* keyword,
                                       uint32_t* offset, const char* candidate) {
  if (value == nullptr || candidate == nullptr) return 0;
  memset(value, 0, kVpdValueMin);
  if (GetVpdFieldFromBuf(vpd, kVpdSize, candidate, value, offset) != RVXGT_NONE) return 0;
  if (!textOf(std::span<const char>(value, kVpdValueMin)).starts_with("FFV")) return 0;
  if (keyword != nullptr) copyText(std::span<char>(keyword, kKeywordChars + 1), candidate);
  return 1;
}

RVXGT_STATUS oxutil_GetVPDEmbeddedFlashPackageVersion(const uint8_t* vpd,
                                                      char version[kPackageVersionChars]) {
  for (uint32_t index = 0; index < kVpdVendorKeywordCount; ++index) {
    char value[kVpdValueMin] = {};
    char keyword[kKeywordChars + 1] = {};
    uint32_t offset = 0;
    if (!oxutil_isEmbeddedFlashVersionField(vpd, value, keyword, &offset,
                                            kVpdVendorKeywords[index])) {
      continue;
    }
    embeddedPackageVersion(textOf(std::span<const char>(value)), version);
    DEV_TRACE(
        "**Embedded Flash Package Version Found ThisOuterTag=%s, BeforeStr=%s, TrimStr=%.6s, "
        "VPDOffSet=0x%x, fieldIdx=%d\n",
        keyword, value, version, offset, index);
    return 0;
  }
  DEV_TRACE("Did NOT Find Embedded Flash Package Version\n");
  return 1;
}
