// PCI expansion-ROM images, the chains of them that boot-code components are, and the one walker
// of such a chain. Everything works on the bytes of the chain (the component, or the flash region
// it lands in) and never reads past them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "base/bytes.h"
#include "oxfu/image_layout.h"

inline constexpr uint8_t kRomSignature[2] = {0x55, 0xAA};
extern const char kPciDataSignature[5];  ///< "PCIR"
inline constexpr uint32_t kRomUnit = 512;
inline constexpr uint8_t kLastImageBit = 0x80;

/// The ROM header's fields the library reads (bytes 3 onward belong to the image's maker).
struct PciRomHeader {
  uint8_t signature[2];
  uint8_t sizeUnits;  ///< image size in kRomUnit units (BIOS images)
  uint8_t Reserved[21];
  uint16_t dataOffset;  ///< offset of the PCI data structure from the image start
};
static_assert(sizeof(PciRomHeader) == 26);
static_assert(offsetof(PciRomHeader, dataOffset) == 0x18);

/// The PCI data structure.
struct PciDataStructure {
  char signature[4];  ///< "PCIR"
  uint16_t vendorId;
  uint16_t deviceId;
  uint16_t Reserved0;
  uint16_t dataLength;
  uint8_t Reserved1[4];
  uint16_t imageLength;   ///< in kRomUnit units
  uint16_t codeRevision;  ///< high byte major, low byte minor
  uint8_t codeType;
  uint8_t indicator;  ///< kLastImageBit on the chain's last image
  uint8_t Reserved2[2];
};
static_assert(sizeof(PciDataStructure) == 24);
static_assert(offsetof(PciDataStructure, deviceId) == 6);
static_assert(offsetof(PciDataStructure, dataLength) == 10);
static_assert(offsetof(PciDataStructure, imageLength) == 16);
static_assert(offsetof(PciDataStructure, codeRevision) == 18);
static_assert(offsetof(PciDataStructure, codeType) == 20);
static_assert(offsetof(PciDataStructure, indicator) == 21);

enum PciCodeType : uint8_t {
  kCodeBios = 0,   ///< PC-compatible; counts as PXE too
  kCodeFCode = 1,  ///< open firmware
  kCodePxe = 2,
  kCodeEfi = 3,
};
/// Device IDs 1 to 3 mark pseudo images: VPD data, and the firmware of two older chips.
enum PseudoImageId : uint16_t {
  kPseudoVpd = 1,
  kPseudoOlderChipA = 2,
  kPseudoOlderChipB = 3,
};

// Kind tests on a data structure.
int oxfuIsBIOSImage(const PciDataStructure& data);
int oxfuIsBiosImage(const PciDataStructure& data);  ///< the same test
int oxfuIsFcodeImage(const PciDataStructure& data);
int oxfuIsPXEImage(const PciDataStructure& data);  ///< code type 2, or 0
int oxfuIsEfiImage(const PciDataStructure& data);
int oxfuIsLastImage(const PciDataStructure& data);
int oxfuIsDriverImage(const PciDataStructure& data);  ///< device ID other than 1, 2 and 3
int oxfuIsVendorImage(const PciDataStructure& data);  ///< the maker's vendor ID
uint16_t oxfuGetDataOffset(const PciRomHeader& header);
uint16_t oxfuGetDataLength(const PciDataStructure& data);
uint32_t oxfuGetImageLength(const PciDataStructure& data);  ///< in bytes

/// Byte-by-byte comparison over the length of the expected text; false past the end of `bytes`.
bool oxfuCompareSignature(Bytes bytes, uint64_t offset, const char* expected);

/// An image's header and data structure, read from its start inside the chain.
struct PciImageHeaders {
  PciRomHeader rom;
  PciDataStructure data;
};
/// Both records when the bytes at `offset` start with the ROM signature and the data structure
/// (inside `chain`) with "PCIR"; none otherwise.
std::optional<PciImageHeaders> readPciHeaders(Bytes chain, uint64_t offset);

// Kind tests on an image start; 0 when either signature is missing.
int oxfuIsThisBIOSImage(Bytes image);
int oxfuIsThisBiosImage(Bytes image);
int oxfuIsThisFcodeImage(Bytes image);
int oxfuIsThisEFIImage(Bytes image);
int oxfuIsThisPXEImage(Bytes image);
int oxfuIsThisLastImage(Bytes image);
/// Both signatures, a driver image, code type 0 to 3.
int oxfuIsThisPciImage(Bytes image);
/// 512 × the image length when both signatures are present, else 0.
uint32_t ImageSectorLength(Bytes image);
/// 1 for a PCI image, filling the headers; 0 otherwise.
int oxfuGetHeaderAndData(Bytes image, PciImageHeaders* headers);

/// What IdentityString prints for the pseudo images 2 and 3: the firmware of the chips of the older
/// FC generation (kOlderFcGeneration), "(4010 firmware)" and "(4020 firmware)".
extern const char* const kOlderChipFirmwareNames[2];
/// The texts printed beside a device ID and a code type; empty for the others.
const char* IdentityString(uint16_t deviceId);
const char* TypeString(uint8_t codeType);
/// Logs an image's data structure at level 0.
void oxfuPrintDataStructure(const PciDataStructure& data, uint32_t imageNumber);

/// One image as the walker hands it to its visitor.
struct PciChainImage {
  uint32_t number;  ///< 0 for the first
  uint32_t offset;  ///< of its start within the chain
  uint32_t length;  ///< its sector length; the image lies wholly inside the chain
  PciImageHeaders headers;
};

enum class ChainStep { kContinue, kStop };

enum class ChainEnd : uint8_t {
  kLastImage,  ///< the image marked last was visited (and not stopped at before that)
  kStopped,    ///< the visitor stopped the walk
  kBroken,     ///< an image that is no PCI image, of length 0, or that leaves the chain
};

struct ChainWalk {
  ChainEnd end;
  uint32_t images;     ///< images visited
  uint32_t endOffset;  ///< just past the last image visited
};

/// The one walker of a chain: from offset 0, each image must be a PCI image (oxfuIsThisPciImage)
/// lying wholly inside `chain`; the visitor sees it and may stop; the walk ends after the image
/// marked last, else moves on by its sector length.
ChainWalk walkPciChain(Bytes chain, const std::function<ChainStep(const PciChainImage&)>& visit);

/// The offset just past the last image, or none for a broken chain.
std::optional<uint32_t> oxfuGetBootCodeEnd(Bytes chain);

/// The flash layout locator right after the chain, when "OXFT" lies there inside `chain`.
std::optional<FLTDS> chainLocator(Bytes chain);

/// 0 when the image's data structure carries `deviceId`, else 1 (also for a missing signature).
int ValidateBIOS(Bytes image, uint16_t deviceId);
/// 1 when the image's device ID differs from `deviceId` as four lower-case hexadecimal digits,
/// else 0 (also when the ROM signature is missing).
int ValidateNicFCode(Bytes image, uint16_t deviceId);

// Header checks: 1 for a valid chain, 0 otherwise. Every non-zero result of an image check makes
// the chain invalid.
int oxfuValidateiSCSIPciHeaders(Bytes chain, uint16_t deviceId);
int oxfuValidateFCoEPciHeaders(Bytes chain, uint16_t deviceId);
int oxfuValidateNICPciHeaders(Bytes chain, uint16_t deviceId);
int oxfuValidateNICPartitionPciHeaders(Bytes chain, uint16_t deviceId);  ///< no caller

// Update walks: personalise every image for the adapter; a flash-update status. The chip label is
// "OXC%04X" of `deviceId`.
uint32_t oxfuUpdateiSCSIPciHeaders(MutableBytes chain, uint32_t subsystemVendorId,
                                   uint32_t subsystemDeviceId, uint16_t deviceId,
                                   const char* modelText);
uint32_t oxfuUpdateAllPciHeaders(MutableBytes chain, uint32_t subsystemVendorId,
                                 uint32_t subsystemDeviceId, uint16_t deviceId,
                                 const char* modelText);

// Without callers.
/// Reads a ROM header and its data structure (32 bytes each) at `offset` of an open file; 1 when
/// both signatures match.
int oxfuGetFileImageHeader(int descriptor, uint8_t header[32], uint8_t data[32], uint32_t offset);
uint16_t oxfu_oxpci_chg_endian(Bytes bytes);
