// The VPD of a converged adapter (flash layout entry 20): its raw bytes, the parsed record, the
// serial number and the flash package version. The four device calls take the access lock and
// refuse first-generation adapters.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/status.h"

inline constexpr uint32_t kVpdSize = 1024;
inline constexpr uint32_t kVpdEntries = 30;
inline constexpr uint8_t kVpdEndTag = 0x78;
inline constexpr uint32_t kVpdValueMin = 32;  ///< room for a value found by keyword
inline constexpr uint32_t kPackageVersionChars = 6;
inline constexpr uint32_t kPackageVersionText = 9;  ///< "%.2s.%.2s.%.2s" and its terminator

struct VpdEntry {
  char Tag[4];           ///< the keyword; "00" for the identifier string
  char Data[128];        ///< at most 127 characters
  char Description[81];  ///< at most 80 characters
};
static_assert(sizeof(VpdEntry) == 213);

/// The parsed VPD. Entries 0 to `NumEntries` are held: the identifier string, then `NumEntries`
/// fields.
struct VPDINFOV2 {
  uint32_t NumEntries;
  VpdEntry Entries[kVpdEntries];
};
static_assert(sizeof(VPDINFOV2) == 6396);

/// A keyword and its description.
struct VpdKeyword {
  const char* keyword;
  const char* description;
};
/// Every keyword the library knows, as shown.
extern const VpdKeyword kVpdKeywords[];
extern const uint32_t kVpdKeywordCount;
/// The vendor fields that may hide the package version, in the order they are tried.
extern const char* const kVpdVendorKeywords[];
extern const uint32_t kVpdVendorKeywordCount;

/// The first kVpdSize bytes of the VPD.
RVXGT_STATUS RVGetVPDInfoV2Raw(RVXGT_HANDLE device, uint8_t* buffer);
/// The package version as "04.01.12" into `text` (at least kPackageVersionText bytes).
RVXGT_STATUS RVGetFlashImageVerV2(RVXGT_HANDLE device, char* text);
/// The VPD serial number, terminated within `length`. A VPD without one gives an empty text.
RVXGT_STATUS RVGetFlashSerialNum_V2(RVXGT_HANDLE device, uint32_t length, char* buffer);
/// The parsed VPD; a VPD without an end tag gives `RVXGT_VPD_CORRUPTED`, one whose identifier
/// string is too long `RVXGT_UNKNOWN`.
RVXGT_STATUS RVGetVPDInfoV2(RVXGT_HANDLE device, VPDINFOV2* info);

/// The parse of `RVGetVPDInfoV2` on bytes read already; `info` is cleared first. Never reads
/// outside `raw`.
RVXGT_STATUS parseVpdInfo(std::span<const uint8_t, kVpdSize> raw, VPDINFOV2* info);
/// Writes the parsed record and a dump of the raw bytes into the trace.
void traceVpdInfo(const VPDINFOV2& info, std::span<const uint8_t, kVpdSize> raw);

/// Finds `keyword` anywhere in the buffer, values included; the last match whose length is below
/// kVpdValueMin wins. 0, the value (terminated in the kVpdValueMin bytes of `value`) and its
/// offset, else `RVXGT_UNKNOWN`, also for a buffer without start or end tag. Never reads past
/// `length`.
RVXGT_STATUS GetVpdFieldFromBuf(const uint8_t* buffer, uint32_t length, const char* keyword,
                                char* value, uint32_t* offset);
RVXGT_STATUS VerifyVpdStartTag(const uint8_t* buffer, uint32_t length);
RVXGT_STATUS VerifyVpdEndTag(uint32_t length, uint32_t* position, const uint8_t* buffer);
RVXGT_STATUS VerifyVpdChecksum(const uint8_t* buffer, uint32_t length);
/// 1 when every byte is 0xFF, or every byte 0x00, else 0.
int isBlankVpd(const uint8_t* buffer, uint32_t length);
/// The description of a keyword; "UNKNOWN" for one the table lacks. Never null.
const char* RVGetVPDFieldDescripton(const char* keyword);

/// 1 when one of the entries held has the tag `keyword`, else 0.
int oxutil_IsVPDTagAlreadyDiscovered(const VPDINFOV2* info, const char* keyword);
/// Appends the field `keyword` of the kVpdSize bytes of `vpd` when the record lacks it and has
/// room. 0 when appended, else 1.
RVXGT_STATUS oxutil_ManualVpdSearchIfNeeded(VPDINFOV2* info, const uint8_t* vpd,
                                            const char* keyword);
/// Searches `candidate` in the kVpdSize bytes of `vpd` into `value` (kVpdValueMin bytes): 1 with
/// the keyword (3 bytes) and offset when its value begins with "FFV", else 0.
int oxutil_isEmbeddedFlashVersionField(const uint8_t* vpd, char* value, char* keyword,
                                       uint32_t* offset, const char* candidate);
/// The six characters of the first vendor field holding "FFV..": 0, else 1 and `version` as it
/// was.
RVXGT_STATUS oxutil_GetVPDEmbeddedFlashPackageVersion(const uint8_t* vpd,
                                                      char version[kPackageVersionChars]);
/// The six characters of "FFV04.02.07" ("040207"); false when `value` does not begin with "FFV".
bool embeddedPackageVersion(std::string_view value, char version[kPackageVersionChars]);
