// The update of a card's VPD regions after a flash update: the version fields it already holds are
// rewritten in place with the versions of the image just written (same length only) and the RV
// checksum recomputed; everything else stays as the card had it. Also the flash-update library's
// VPD parser and small VPD tests.
#pragma once

#include <cstdint>
#include <span>

#include "access/vpd.h"
#include "base/bytes.h"
#include "oxfu/oxfu_records.h"

inline constexpr uint8_t kVpdIdentifierTag = 0x82;
inline constexpr uint8_t kVpdReadOnlyTag = 0x90;
/// The tag position of the read-only area is 3 plus the identifier string's length.
inline constexpr uint32_t kVpdTagHeaderSize = 3;
inline constexpr uint32_t kVpdFieldHeaderSize = 3;  ///< keyword and length byte
/// The parser uses at most this many characters of the identifier string.
inline constexpr uint32_t kVpdIdentifierChars = 255;
extern const char kEmbeddedVersionPrefix[4];  ///< "FFV"

/// Which version entry a VPD field takes; see kVpdVersionFields.
enum class VpdVersionSource : uint8_t {
  kFcEfi,     ///< V1
  kFirmware,  ///< V3: the FC firmware entry, else the FCoE firmware entry
  kBios,      ///< V4: FCoE BIOS; FC BIOS on the Brisa FC device ID
  kFCode,     ///< V5: FCoE FCode; FC FCode on the Brisa FC device ID
};

/// One version field of the update, in update order.
struct VpdVersionField {
  const char* keyword;
  VpdVersionSource source;
  const char* newText;   ///< "UpdateK7KVpdRegion: New FCoE EFI Version=%s" and so on
  const char* notFound;  ///< logged for status 16
  const char* failed;    ///< logged, with the status, for any other failure
};
extern const VpdVersionField kVpdVersionFields[4];

/// The version entry a field takes, or null when the image lacked that component (its field is
/// then left as the card has it).
const OxfuBootVersion* vpdBootVersion(const OXFU_COMPONENT_VERSIONS& versions,
                                      VpdVersionSource source, uint32_t deviceId);
const OxfuComponentVersion* vpdFirmwareVersion(const OXFU_COMPONENT_VERSIONS& versions);

/// Updates region 0x81; used by all three drivers.
uint32_t oxfuUpdateAndRestoreK7KVPD(void* context, int32_t entry, uint32_t deviceId,
                                    const OXFU_COMPONENT_VERSIONS& versions, uint32_t regionSize);
/// Updates region 0x81, 0x14 or 0x16; the Brisa driver's FC port VPDs.
uint32_t oxfuUpdateAndRestoreBrisaVPD(void* context, int32_t entry, uint32_t deviceId,
                                      const OXFU_COMPONENT_VERSIONS& versions, uint32_t code,
                                      uint32_t regionSize);
/// Reads the region, rewrites the version fields the image supplies, writes it back whole; a
/// failure before the write leaves the card's VPD untouched. `copy` (may be null) gets the written
/// bytes. 36 for another region code, 4, 13, 14, 15, or the read's or write's status.
uint32_t oxfuUpdateK7KVpdRegion(void* context, int32_t entry, uint32_t deviceId,
                                const OXFU_COMPONENT_VERSIONS& versions, uint32_t code,
                                uint32_t regionSize, ByteBuffer* copy);

/// Overwrites every read-only field `keyword` whose length equals the data's and recomputes RV.
/// 0; 15 no tags or too small; 16 nothing updated; 13 updated without an RV field.
uint32_t oxfuUpdateVpdField(MutableBytes vpd, const char* keyword, const char* data,
                            uint32_t dataLength);
/// The vendor field V[A-Z] whose data begins with "FFV": 0 and its keyword (3 bytes with the
/// terminator), else 15.
uint32_t oxfuFindEmbeddedFFVTag(Bytes vpd, char keyword[3]);

/// 1 when every byte is 0xFF or every byte 0x00.
int oxfuIsBlankVpd(Bytes buffer);
/// 0 when a byte 0x82 occurs anywhere, else 13.
uint32_t oxfuVerifyVpdStartTag(Bytes buffer);
/// 0 and the position of the first 0x78, else 13; `position` may be null.
uint32_t oxfuVerifyVpdEndTag(Bytes buffer, uint32_t* position);

/// A keyword's description, by its first two characters; "UNKNOWN" for others. Never null.
const char* oxfuGetVPDFieldDescripton(const char* keyword);
struct VpdDescription {
  const char* keyword;
  const char* description;
};
std::span<const VpdDescription> vpdDescriptions();

/// 1 when one of the record's entries carries `keyword` (up to four characters compared).
int oxfuIsVPDTagAlreadyDiscovered(const VPDINFOV2& info, const char* keyword);
/// Parses a raw VPD region into the record (at most kVpdEntries entries, never past `raw`); 0, or
/// 13 without start or end tag.
uint32_t oxfuGetVPDInfoFromBuf(Bytes raw, VPDINFOV2* info);
