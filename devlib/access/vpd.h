// The VPD of a converged adapter (flash layout entry 20): its raw bytes, the parsed record, the
// serial number and the flash package version. The four device calls take the access lock and
// refuse first-generation adapters.
#pragma once

#include <cstdint>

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

/// The parsed VPD.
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

/// The first kVpdSize bytes of the VPD.
RVXGT_STATUS RVGetVPDInfoV2Raw(RVXGT_HANDLE device, uint8_t* buffer);
/// The package version as "04.01.12" into `text` (at least kPackageVersionText bytes).
RVXGT_STATUS RVGetFlashImageVerV2(RVXGT_HANDLE device, char* text);
/// The VPD serial number, terminated within `length`. A VPD without one gives an empty text.
RVXGT_STATUS RVGetFlashSerialNum_V2(RVXGT_HANDLE device, uint32_t length, char* buffer);
/// The parsed VPD; a truncated or malformed VPD gives `RVXGT_VPD_CORRUPTED`.
RVXGT_STATUS RVGetVPDInfoV2(RVXGT_HANDLE device, VPDINFOV2* info);

/// Finds `keyword` in the read-only area; 0, the value (terminated, at most kVpdValueMin - 1
/// characters) and its offset, else `RVXGT_UNKNOWN`. Never reads past `length`.
RVXGT_STATUS GetVpdFieldFromBuf(const uint8_t* buffer, uint32_t length, const char* keyword,
                                char* value, uint32_t* offset);
RVXGT_STATUS VerifyVpdStartTag(const uint8_t* buffer, uint32_t length);
RVXGT_STATUS VerifyVpdEndTag(uint32_t length, uint32_t* position, const uint8_t* buffer);
RVXGT_STATUS VerifyVpdChecksum(const uint8_t* buffer, uint32_t length);
/// 1 when every byte is 0xFF, or every byte 0x00, else 0.
int isBlankVpd(const uint8_t* buffer, uint32_t length);
/// The description of a keyword; "UNKNOWN" for one the table lacks. Never null.
const char* RVGetVPDFieldDescripton(const char* keyword);

int oxutil_IsVPDTagAlreadyDiscovered(const VPDINFOV2* info, const char* keyword);
RVXGT_STATUS oxutil_ManualVpdSearchIfNeeded(VPDINFOV2* info, const uint8_t* vpd,
                                            const char* keyword);
/// Whether `value` holds an embedded package version ("FFV..."); its keyword and offset.
int oxutil_isEmbeddedFlashVersionField(const uint8_t* vpd, const char* value, char* keyword,
                                       uint32_t* offset, const char* candidate);
RVXGT_STATUS oxutil_GetVPDEmbeddedFlashPackageVersion(const uint8_t* vpd, char version[6]);
