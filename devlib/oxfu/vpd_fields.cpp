// The small VPD operations of the flash update: the blank and tag tests, the in-place rewrite of a
// read-only field with its RV checksum, and the search for the vendor field that embeds the flash
// image version.
#include <cstring>
#include <optional>
#include <string>

#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"
#include "oxfu/vpd_update.h"

namespace {

constexpr uint32_t kIdLengthOffset = 1;  ///< the identifier string's length, and the area's
constexpr uint32_t kKeywordSize = 2;
constexpr uint32_t kLengthByte = 2;  ///< of a field, after the keyword
constexpr char kChecksumKeyword[] = "RV";
/// An embedded version field has data longer than this.
constexpr uint8_t kEmbeddedLengthAbove = 2;

bool keywordIs(Bytes vpd, uint64_t at, const char* keyword) {
  return fits(vpd, at, kKeywordSize) &&
         strncmp(reinterpret_cast<const char*>(vpd.data() + at), keyword, kKeywordSize) == 0;
}

}  // namespace

int oxfuIsBlankVpd(Bytes buffer) {
  return allBytesAre(buffer, 0xFF) || allBytesAre(buffer, 0x00) ? 1 : 0;
}

uint32_t oxfuVerifyVpdStartTag(Bytes buffer) {
  if (buffer.data() == nullptr) return OXFU_STATUS_CORRUPTED_VPD;
  return memchr(buffer.data(), kVpdIdentifierTag, buffer.size()) != nullptr
             ? OXFU_STATUS_SUCCESS
             : OXFU_STATUS_CORRUPTED_VPD;
}

uint32_t oxfuVerifyVpdEndTag(Bytes buffer, uint32_t* position) {
  if (buffer.data() == nullptr) return OXFU_STATUS_CORRUPTED_VPD;
  const void* found = memchr(buffer.data(), kVpdEndTag, buffer.size());
  if (found == nullptr) return OXFU_STATUS_CORRUPTED_VPD;
  if (position != nullptr) {
    *position = static_cast<uint32_t>(static_cast<const uint8_t*>(found) - buffer.data());
  }
  return OXFU_STATUS_SUCCESS;
}

uint32_t oxfuUpdateVpdField(MutableBytes vpd, const char* keyword, const char* data,
                            uint32_t dataLength) {
  const std::string text(data, strnlen(data, dataLength));
  oxfuLogMessage(kOxfuDetail, "UpdateVpdField: Enter opcode=%s, Field data=%s", keyword,
                 text.c_str());
  if (oxfuVerifyVpdStartTag(vpd) != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuDetail, "UpdateVpdField: No start tag found");
    return OXFU_STATUS_INVALID_VPD_DATA;
  }
  if (oxfuVerifyVpdEndTag(vpd, nullptr) != OXFU_STATUS_SUCCESS) {
    oxfuLogMessage(kOxfuDetail, "UpdateVpdField: No end tag found");
    return OXFU_STATUS_INVALID_VPD_DATA;
  }
  ByteReader reader(vpd);
  const uint64_t size = vpd.size();
  const uint64_t tag = kVpdTagHeaderSize + uint64_t{reader.le16(kIdLengthOffset)};
  const uint64_t areaLength = reader.le16(tag + kIdLengthOffset);
  const uint64_t areaEnd = tag + kVpdTagHeaderSize + areaLength;
  if (size < kVpdTagHeaderSize || tag > size - kVpdTagHeaderSize || areaEnd >= size) {
    oxfuLogMessage(kOxfuDetail, "UpdateVpdField: VPD Buffer too small");
    return OXFU_STATUS_INVALID_VPD_DATA;
  }

  bool updated = false;
  std::optional<uint64_t> checksum;
  for (uint64_t at = tag + kVpdTagHeaderSize; at + kVpdFieldHeaderSize < areaEnd;) {
    const uint8_t length = vpd[at + kLengthByte];
    if (keywordIs(vpd, at, keyword)) {
      if (length != dataLength) {
        oxfuLogMessage(kOxfuDetail,
                       "UpdateVpdField: tag [%s] FOUND but not updated as field size may not "
                       "change (without fixing code)",
                       keyword);
      } else if (at + kVpdFieldHeaderSize + length >= size) {
        oxfuLogMessage(kOxfuDetail, "UpdateVpdField: tag [%s] VPD Buffer too small", keyword);
        return OXFU_STATUS_INVALID_VPD_DATA;
      } else {
        memcpy(vpd.data() + at + kVpdFieldHeaderSize, data, length);
        updated = true;
      }
    } else if (keywordIs(vpd, at, kChecksumKeyword)) {
      oxfuLogMessage(kOxfuDetail, "UpdateVpdField: tag [%s] found tag RV", keyword);
      checksum = at + kVpdFieldHeaderSize;
    } else {
      oxfuLogMessage(kOxfuDetail, "UpdateVpdField: tag [%s] Skipping tag [%2.2s] vpdFieldLen=0x%x",
                     keyword, reinterpret_cast<const char*>(vpd.data() + at), length);
    }
    at += kVpdFieldHeaderSize + length;
  }
  if (!updated) {
    oxfuLogMessage(kOxfuDetail, "UpdateVpdField: Unable to find and update VPD data!");
    return OXFU_STATUS_ERROR_RETRIEVE_VPD;
  }
  if (!checksum) {
    oxfuLogMessage(kOxfuDetail, "UpdateVpdField: Unable to find and update VPD checksum!");
    return OXFU_STATUS_CORRUPTED_VPD;
  }
  uint8_t sum = 0;
  for (uint64_t at = 0; at < *checksum; ++at) sum = static_cast<uint8_t>(sum + vpd[at]);
  oxfuLogMessage(kOxfuDetail, "UpdateVpdField: Computing checksum..., ichecksum=0x%x", sum);
  oxfuLogMessage(kOxfuDetail, "UpdateVpdField: Checksum before compute=%x", vpd[*checksum]);
  vpd[*checksum] = static_cast<uint8_t>(-sum);
  oxfuLogMessage(kOxfuDetail, "UpdateVpdField: Checksum after compute=%x", vpd[*checksum]);
  oxfuLogMessage(kOxfuDetail, "UpdateVpdField: Exit, status=%d", 0);
  return OXFU_STATUS_SUCCESS;
}

uint32_t oxfuFindEmbeddedFFVTag(Bytes vpd, char keyword[3]) {
  oxfuLogMessage(kOxfuDetail, "oxfuFindEmbeddedFFVTag() searching for FFV in %d bytes",
                 int(vpd.size()));
  const size_t prefix = strlen(kEmbeddedVersionPrefix);
  for (size_t at = kVpdFieldHeaderSize; at + prefix <= vpd.size(); ++at) {
    if (memcmp(vpd.data() + at, kEmbeddedVersionPrefix, prefix) != 0) continue;
    oxfuLogMessage(kOxfuDetail, "oxfuFindEmbeddedFFVTag() FFV found");
    const uint8_t letter = vpd[at - 2];
    if (vpd[at - 1] > kEmbeddedLengthAbove && vpd[at - 3] == 'V' && letter >= 'A' &&
        letter <= 'Z') {
      keyword[0] = 'V';
      keyword[1] = static_cast<char>(letter);
      keyword[2] = '\0';
      oxfuLogMessage(kOxfuDetail, "oxfuFindEmbeddedFFVTag() returns [%s]", keyword);
      return OXFU_STATUS_SUCCESS;
    }
  }
  return OXFU_STATUS_INVALID_VPD_DATA;
}
