// The personalisation of one PCI expansion-ROM image for the adapter it is written to (model text,
// chip number, subsystem vendor ID and device ID in a BIOS image; the device ID in an EFI or FCode
// image), the BIOS checksum, and the checks of an image against the adapter's chip. Each operation
// works on an image at `offset` of the caller's buffer and stays inside that buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/bytes.h"

/// The chip-name prefix of a chip label ("OXC" and four upper-case hexadecimal digits).
extern const char kChipPrefix[4];
inline constexpr uint32_t kChipNumberChars = 4;
/// oxfuUpdateiSCSIImage copies the chip number with this limit.
inline constexpr uint32_t kIscsiChipNumberLimit = 8;

/// The maker's part of a BIOS image header, offsets from the image start.
namespace BiosHeader {
enum Offset : uint32_t {
  kSizeUnits = 2,         ///< image length in 512-byte units
  kChipNumber = 9,        ///< four characters
  kAdapterType = 20,      ///< the chip's adapter-type code
  kSubsystemVendor = 32,  ///< little-endian
  kDeviceId = 42,         ///< little-endian
  kCommonMark = 64,       ///< "MODL" in a common BIOS image
  kModelText = 68,        ///< at most kModelChars, four blanks and a NUL
};
inline constexpr uint32_t kModelChars = 17;
inline constexpr uint32_t kModelTrailingBlanks = 4;
/// Bytes 68 to 86 are cleared before the model text is written.
inline constexpr uint32_t kModelClearedBytes = 19;
}  // namespace BiosHeader
extern const char kCommonBiosMark[5];  ///< "MODL"

/// One of the maker's chips that the personalisation and the checks know.
struct KnownChip {
  const char* number;       ///< four upper-case hexadecimal digits, the PCI device ID
  uint8_t adapterTypeCode;  ///< written at byte 20 of a BIOS image
  bool keepsTypeCode;       ///< byte 20 stays as it is
  bool olderFcChip;         ///< the FCode check compares all four characters
  bool iscsiFunction;       ///< known to the iSCSI BIOS personalisation
};
/// The chip list, and the row of a chip number (null when unknown; `iscsiOnly` restricts the
/// search to the iSCSI functions).
std::span<const KnownChip> knownChips();
const KnownChip* findKnownChip(std::string_view number, bool iscsiOnly);

/// The adapter-type codes a common BIOS image may not carry on a chip, keyed by the whole chip
/// number or by its first two digits (a whole-number row wins).
struct CommonBiosRule {
  const char* key;
  uint8_t refused[4];  ///< 0 ends the list early
  uint32_t refusedCount;
};
std::span<const CommonBiosRule> commonBiosRules();
/// The rule for a chip number, or null when the list does not know the chip.
const CommonBiosRule* findCommonBiosRule(std::string_view number);

/// Status numbers of this file's operations.
enum PersonaliseStatus : uint32_t {
  kPersonaliseOk = 0,
  kUnknownEfiFcodeChip = 1,
  kMissingRomSignature = 7,
  kUnknownBiosChip = 9,
  kBiosNotForAdapter = 10,
  kImageNotForAdapter = 11,
  kBiosChecksumWrong = 12,
};

/// Personalises a BIOS image; the subsystem device ID is not written. 9 for a chip not in the
/// list, the other steps still done.
uint32_t oxfuUpdateImage(uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                         MutableBytes buffer, const char* modelText, const char* chipLabel,
                         uint32_t offset);
/// The same for the BIOS images of iSCSI boot code, with the iSCSI chips only.
uint32_t oxfuUpdateiSCSIImage(uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                              MutableBytes buffer, const char* modelText, const char* chipLabel,
                              uint32_t offset);
/// Writes the chip's device ID into the image's PCI data structure; 1 for a chip not in the list
/// (nothing written). The two words are not used.
uint32_t oxfuUpdateImageEFI(uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                            MutableBytes buffer, const char* chipLabel, uint32_t offset);
uint32_t oxfuUpdateImageFCode(uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                              MutableBytes buffer, const char* chipLabel, uint32_t offset);

/// The BIOS checksum: byte S - 1 balances bytes 0 to S - 3 (byte S - 2 is not counted), S being
/// byte 2 × 512. Writes it when `update` is non-zero; 1 when byte S - 1 is right, 0 otherwise (also
/// for an image that leaves the buffer).
uint32_t oxfuComputeChecksum(uint32_t update, MutableBytes buffer, uint32_t offset);

/// 1 when bytes 64 to 67 read "MODL".
uint32_t oxfuIsCommonBIOSImage(Bytes buffer, uint32_t offset);

/// Checks a BIOS image against the chip-number text: 0, 10, or 12 for a common image's checksum.
uint32_t oxfuValidate(MutableBytes buffer, const char* chipNumber, uint32_t offset);
/// Checks an EFI image: 0, 7, 11.
uint32_t oxfuValidateEFI(Bytes buffer, const char* chipNumber, uint32_t offset);
/// Checks an FCode image: 0, 7, 11. Every caller passes bus kind kBusPci; the SBUS form is reached
/// by none.
inline constexpr uint32_t kBusPci = 0;
uint32_t oxfuValidateFCode(Bytes buffer, const char* chipNumber, uint32_t busKind, uint32_t offset);
/// The SBUS form: the image starts with kSbusMarker and carries the chip number's first two
/// characters at kSbusChipOffset.
inline constexpr uint8_t kSbusMarker = 0xF1;
inline constexpr uint32_t kSbusChipOffset = 0x18000 + 56;

/// 1 when the chip number is one of the maker's chips; no caller.
uint32_t oxfuIsCommonEFIImage(Bytes buffer, const char* chipNumber);
uint32_t oxfuIsCommonFCodeImage(Bytes buffer, const char* chipNumber);
