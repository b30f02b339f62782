// Boot code: the chain of PCI expansion-ROM images in a first-generation adapter's boot-code area
// or a converged adapter's iSCSI boot region. Its headers, the suitability of an image for the
// adapter, the one rewriter of a boot-code file before it is written, the 8-bit checksums in a
// file and in flash, one image read back from flash, the boot code's version, and the 16-bit
// checksum of the device library's parameter regions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/status.h"

/// Offsets the library reads or rewrites. The ROM header's come from the image start, the others
/// from the start of its PCI data structure.
namespace BootRom {
enum Offset : uint32_t {
  kSignature = 0,        ///< 0x55 0xAA
  kConvertDigit = 0x0B,  ///< becomes '3' when a J327 BIOS image is converted for a J339
  kConvertDash = 0x14,   ///< becomes '-' in the same conversion
  kDataOffset = 0x18,    ///< u16: where the PCI data structure lies
  kVendorId = 0x20,      ///< u16: the vendor a BIOS image is personalised for
};
}  // namespace BootRom
namespace BootData {
enum Offset : uint32_t {
  kVendorId = 4,
  kDeviceId = 6,
  kImageLength = 0x10,  ///< in kBootUnit units
  kMinor = 0x12,
  kMajor = 0x13,
  kCodeType = 0x14,
  kIndicator = 0x15,
  kBoardModel = 0x20,  ///< board model text of BIOS images
  kBootLevel = 0x3C,   ///< a J327 BIOS image's boot-code level
};
}  // namespace BootData
inline constexpr uint32_t kBootUnit = 512;
inline constexpr uint8_t kBootLastImage = 0x80;
/// A J327 BIOS image at this boot-code level or above can serve a J339.
inline constexpr uint8_t kJ339BootLevel = 0x68;
inline constexpr uint32_t kBoardModelChars = 3;
extern const char kBoardModelSuffix[3];  ///< "MC", after the board type's first three characters
inline constexpr uint16_t kBoardIdNeedsModel = 4;

/// Boot-code kinds reported to the device API (its BootcodeValid values), by code type.
enum BootcodeKind : uint8_t {
  kBootcodeNone = 0,
  kBootcodeBios = 1,   ///< code type 0
  kBootcodeFCode = 2,  ///< code type 1
  kBootcodeEfi = 3,    ///< code type 3
};
enum BootCodeType : uint8_t {
  kBootTypeBios = 0,
  kBootTypeFCode = 1,
  kBootTypeEfi = 3,
};
/// "Any" as a code type or a position.
inline constexpr int32_t kAnyBootImage = -1;

/// The header values of one image. They are copies, read inside the bytes given, and hold no view
/// of them.
struct BootcodeHeaderVals {
  bool romSignature;    ///< the image starts with 0x55 0xAA
  uint32_t dataOffset;  ///< of its PCI data structure, from the image start
  uint32_t length;      ///< kBootUnit × the length field
  uint16_t vendorId;
  uint16_t deviceId;
  uint8_t codeType;
  uint8_t major;
  uint8_t minor;
  uint8_t indicator;
  uint8_t bootLevel;  ///< the byte at BootData::kBootLevel; 0 when it lies outside the bytes read
};

/// How much of an image the walks read first, and of a flash image's head.
inline constexpr uint32_t kBootWalkChunk = 0x10000;
inline constexpr uint32_t kBootHeadSize = 120;
/// The marker before a BIOS image's full version text, and the text's limit.
extern const char kBootVersionMarker[10];  ///< "$$OXVER$$"
inline constexpr uint32_t kBootVersionChars = 79;
inline constexpr uint32_t kBootVersionTextSize = 80;
/// The access lock budget of the two calls that take it themselves.
inline constexpr uint32_t kBootLockBudgetMs = 180000;
/// The result of oxutil_GetBootCodeImage for the chain's last image.
inline constexpr RVXGT_STATUS kLastBootImage = 0x100;
/// The results of the rewriting stages.
inline constexpr int kRewriteChanged = 1;
inline constexpr int kRewriteUnchanged = 0;
inline constexpr int kRewriteFailed = -1;

/// 0 and the values; RVXGT_INVALID_PARAMETER for no bytes, -1 without the ROM signature or when
/// the data structure does not lie in `image`. The device serves the trace only.
RVXGT_STATUS oxutil_getBootcodeHeaderVals(RVXGT_HANDLE device, Bytes image,
                                          BootcodeHeaderVals* values);

/// 0 when the image may be written to the device, RVXGT_WRONG_BOOT_IMAGE_TYPE otherwise, -1 for
/// values of no boot-code image.
RVXGT_STATUS oxutil_checkBootcodeHeaderVals(RVXGT_HANDLE device, const BootcodeHeaderVals& values,
                                            bool checkDevice);

/// A rewriting stage's rule: changes one image of the chain in place (its bytes and values given);
/// kRewriteChanged, kRewriteUnchanged or kRewriteFailed. A changed image gets its checksum fixed.
using BootImageRule = std::function<int(MutableBytes image, const BootcodeHeaderVals& values)>;

/// The one rewriter of a boot-code file: walks the chain of `input` (every read bounded by the
/// file; an image that passes its end fails the walk), applies `rule` to each image and writes the
/// chain to `output`, a file of its caller's that is never followed as a link. kRewriteChanged,
/// kRewriteUnchanged or kRewriteFailed. `operation` names the messages.
int rewriteBootFile(RVXGT_HANDLE device, const char* operation, const std::string& input,
                    const std::string& output, const BootImageRule& rule);

/// The rewriting stages. 1 when something changed, 0 when the output equals the input, -1 on
/// failure; the vendor stage also gives RVXGT_WRONG_IMAGE_TYPE when no image suits the device.
int oxutil_modifyVendorID(RVXGT_HANDLE device, const std::string& input, const std::string& output,
                          uint16_t vendorId);
int oxutil_modifyBoardModel(RVXGT_HANDLE device, const std::string& input,
                            const std::string& output, const char* modelText);
int oxutil_modifyForNewBootcode(RVXGT_HANDLE device, const std::string& input,
                                const std::string& output, const char* boardType);

/// The temporary files of a boot-code update: each created new and exclusively, mode 0600, in the
/// system's temporary directory, named "tempBootcodeFile" and a unique part. Every file made is
/// removed when the set goes.
extern const char kBootTempPrefix[];
class BootTempFiles {
 public:
  BootTempFiles() = default;
  BootTempFiles(const BootTempFiles&) = delete;
  BootTempFiles& operator=(const BootTempFiles&) = delete;
  ~BootTempFiles();
  /// A new empty file's path; 0 or the system error number.
  int create(std::string* path);
  /// Removes one file now (a stage that changed nothing).
  void remove(const std::string& path);

 private:
  std::vector<std::string> paths_;
};

/// 0 when the first `length` bytes of the file sum to 0 modulo 256. A file whose sum is wrong
/// gives RVXGT_INVALID_PARAMETER (nothing was written, and the boot code in flash is good);
/// RVXGT_BAD_FILENAME, RVXGT_OUT_OF_MEMORY.
RVXGT_STATUS oxutil_bootCodeCheckSumFile(RVXGT_HANDLE device, const char* path, uint32_t length);

/// 0 when the image's bytes sum to 0; RVXGT_INVALID_PARAMETER for no bytes,
/// RVXGT_BAD_BOOTCODE_CHECKSUM otherwise (also for an image that leaves `image`).
RVXGT_STATUS oxutil_bootCodeCheckSum(RVXGT_HANDLE device, Bytes image);

/// 0 when the file's chain from `offset` holds an image that suits the device;
/// RVXGT_WRONG_BOOT_IMAGE_TYPE when none does, -1 or RVXGT_INVALID_PARAMETER otherwise.
RVXGT_STATUS oxutil_ValidateBootcodeHeader(RVXGT_HANDLE device, const char* path, uint32_t offset);

/// Finds an image in flash by code type (either of two) or by position: 0 and its offset in the
/// boot-code area, 1 when not found, a device status when the flash cannot be read.
RVXGT_STATUS oxutil_GetBootcodeHeaderByTypeOrPosition(RVXGT_HANDLE device,
                                                      BootcodeHeaderVals* values, int32_t codeType,
                                                      int32_t secondCodeType, int32_t position,
                                                      uint32_t* offset);

/// Reads one image from flash into `image`: 0 when more follow, kLastBootImage for the last, -1
/// or a device status on failure (`image` then empty).
RVXGT_STATUS oxutil_GetBootCodeImage(RVXGT_HANDLE device, ByteBuffer* image, int32_t codeType,
                                     int32_t secondCodeType, int32_t position);

/// The boot code's kind and version, and a BIOS image's full version text when `text` (of
/// kBootVersionTextSize bytes) is given. Takes the access lock.
RVXGT_STATUS oxutil_GetBootcodeVersion(RVXGT_HANDLE device, uint8_t* kind, uint8_t* major,
                                       uint8_t* minor, char* text);

/// Checks the 8-bit sum of every image of the boot code in flash; the last checksum status, or the
/// failure of reading the first image. Takes the access lock.
RVXGT_STATUS RVChecksumBootCode(RVXGT_HANDLE device);

/// The 16-bit word that makes the `size` / 2 little-endian words of a parameter region sum to zero;
/// RVXGT_INVALID_PARAMETER for no buffer, size 0 or an odd size.
RVXGT_STATUS oxutil_bufferCheckSum(const uint8_t* buffer, uint32_t size, uint16_t* checksum);

/// Builds the text "FFV" and the version's characters 1-2, '.', 3-4, '.', 5-6 for the vendor field
/// that embeds the package version, and logs it; 0, or 1 when the VPD has no such field. Writes
/// nothing back; no caller.
RVXGT_STATUS oxutil_UpdateVPDEmbeddedFlashPackageVersion(const uint8_t* vpd, const char version[6]);
