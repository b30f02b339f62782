// PCI expansion-ROM images: their two headers, their kinds, the one walker of a chain of them, and
// the dump of a data structure. Every read goes through a bounded reader over the chain.
#include "oxfu/pci_rom.h"

#include <unistd.h>

#include <cstring>

#include "base/ids.h"
#include "oxfu/oxfu_utils.h"

namespace {

constexpr uint32_t kRomSignatureSize = sizeof kRomSignature;
constexpr uint32_t kCodeTypeLimit = kCodeEfi;  ///< code types 0 to 3 are PCI images
/// What oxfuGetFileImageHeader reads of each header.
constexpr uint32_t kFileHeaderSize = 32;

bool hasRomSignature(Bytes bytes, uint64_t offset) {
  return fits(bytes, offset, kRomSignatureSize) && bytes[offset] == kRomSignature[0] &&
         bytes[offset + 1] == kRomSignature[1];
}

bool isPciImage(const PciDataStructure& data) {
  return oxfuIsDriverImage(data) && data.codeType <= kCodeTypeLimit;
}

}  // namespace

int oxfuIsBIOSImage(const PciDataStructure& data) { return data.codeType == kCodeBios; }
int oxfuIsBiosImage(const PciDataStructure& data) { return oxfuIsBIOSImage(data); }
int oxfuIsFcodeImage(const PciDataStructure& data) { return data.codeType == kCodeFCode; }
int oxfuIsPXEImage(const PciDataStructure& data) {
  return data.codeType == kCodePxe || data.codeType == kCodeBios;
}
int oxfuIsEfiImage(const PciDataStructure& data) { return data.codeType == kCodeEfi; }
int oxfuIsLastImage(const PciDataStructure& data) { return (data.indicator & kLastImageBit) != 0; }
int oxfuIsDriverImage(const PciDataStructure& data) {
  return data.deviceId != kPseudoVpd && data.deviceId != kPseudoOlderChipA &&
         data.deviceId != kPseudoOlderChipB;
}
int oxfuIsVendorImage(const PciDataStructure& data) { return data.vendorId == kVendorId; }
uint16_t oxfuGetDataOffset(const PciRomHeader& header) { return header.dataOffset; }
uint16_t oxfuGetDataLength(const PciDataStructure& data) { return data.dataLength; }
uint32_t oxfuGetImageLength(const PciDataStructure& data) {
  return uint32_t{data.imageLength} * kRomUnit;
}

bool oxfuCompareSignature(Bytes bytes, uint64_t offset, const char* expected) {
  const size_t length = strlen(expected);
  return fits(bytes, offset, length) && memcmp(bytes.data() + offset, expected, length) == 0;
}

std::optional<PciImageHeaders> readPciHeaders(Bytes chain, uint64_t offset) {
  if (!hasRomSignature(chain, offset)) return std::nullopt;
  ByteReader reader(chain);
  PciImageHeaders headers{};
  headers.rom = reader.record<PciRomHeader>(offset);
  const uint64_t dataAt = offset + headers.rom.dataOffset;
  headers.data = reader.record<PciDataStructure>(dataAt);
  if (!reader.ok() || !oxfuCompareSignature(chain, dataAt, kPciDataSignature)) return std::nullopt;
  return headers;
}

int oxfuIsThisBIOSImage(Bytes image) {
  const auto headers = readPciHeaders(image, 0);
  return headers && oxfuIsBIOSImage(headers->data);
}
int oxfuIsThisBiosImage(Bytes image) { return oxfuIsThisBIOSImage(image); }
int oxfuIsThisFcodeImage(Bytes image) {
  const auto headers = readPciHeaders(image, 0);
  return headers && oxfuIsFcodeImage(headers->data);
}
int oxfuIsThisEFIImage(Bytes image) {
  const auto headers = readPciHeaders(image, 0);
  return headers && oxfuIsEfiImage(headers->data);
}
int oxfuIsThisPXEImage(Bytes image) {
  const auto headers = readPciHeaders(image, 0);
  return headers && oxfuIsPXEImage(headers->data);
}
int oxfuIsThisLastImage(Bytes image) {
  const auto headers = readPciHeaders(image, 0);
  return headers && oxfuIsLastImage(headers->data);
}
int oxfuIsThisPciImage(Bytes image) {
  const auto headers = readPciHeaders(image, 0);
  return headers && isPciImage(headers->data);
}
uint32_t ImageSectorLength(Bytes image) {
  const auto headers = readPciHeaders(image, 0);
  return headers ? oxfuGetImageLength(headers->data) : 0;
}

int oxfuGetHeaderAndData(Bytes image, PciImageHeaders* headers) {
  const auto found = readPciHeaders(image, 0);
  if (found && headers) *headers = *found;
  return found && isPciImage(found->data);
}

const char* IdentityString(uint16_t deviceId) {
  switch (deviceId) {
    case kPseudoVpd:
      return "(VPD data)";
    case kPseudoOlderChipA:
      return kOlderChipFirmwareNames[0];
    case kPseudoOlderChipB:
      return kOlderChipFirmwareNames[1];
    default:
      return "";
  }
}

const char* TypeString(uint8_t codeType) {
  static constexpr const char* kTypeNames[] = {"(Intel X86 PC compatible)", "(PCI Open firmware)",
                                               "(HP PA RISC)", "(EFI driver)"};
  return codeType <= kCodeTypeLimit ? kTypeNames[codeType] : "";
}

void oxfuPrintDataStructure(const PciDataStructure& data, uint32_t imageNumber) {
  oxfuLogMessage(kOxfuDetail, "Image %d  %s", static_cast<int>(imageNumber),
                 oxfuIsLastImage(data) ? "(Last)" : "(More)");
  oxfuLogMessage(kOxfuDetail, "Signature %.4s", data.signature);
  oxfuLogMessage(kOxfuDetail, "Vendor Id %04X", data.vendorId);
  oxfuLogMessage(kOxfuDetail, "Device Id %04X %s", data.deviceId, IdentityString(data.deviceId));
  oxfuLogMessage(kOxfuDetail, "Revision  %02d.%02d", data.codeRevision >> 8,
                 data.codeRevision & 0xFF);
  oxfuLogMessage(kOxfuDetail, "Length    %ld bytes", static_cast<long>(oxfuGetImageLength(data)));
  oxfuLogMessage(kOxfuDetail, "Code Type %02X  %s", data.codeType, TypeString(data.codeType));
}

ChainWalk walkPciChain(Bytes chain, const std::function<ChainStep(const PciChainImage&)>& visit) {
  ChainWalk walk{ChainEnd::kBroken, 0, 0};
  uint64_t offset = 0;
  for (;;) {
    const auto headers = readPciHeaders(chain, offset);
    if (!headers || !isPciImage(headers->data)) return walk;
    const uint32_t length = oxfuGetImageLength(headers->data);
    // An image must hold its own data structure; a length of 0 would never move the walk on.
    const uint64_t headersEnd = uint64_t{headers->rom.dataOffset} + sizeof(PciDataStructure);
    if (length < headersEnd || !fits(chain, offset, length)) return walk;
    const PciChainImage image{walk.images, static_cast<uint32_t>(offset), length, *headers};
    ++walk.images;
    walk.endOffset = static_cast<uint32_t>(offset + length);
    if (visit && visit(image) == ChainStep::kStop) {
      walk.end = ChainEnd::kStopped;
      return walk;
    }
    if (oxfuIsLastImage(headers->data)) {
      walk.end = ChainEnd::kLastImage;
      return walk;
    }
    offset += length;
  }
}

std::optional<uint32_t> oxfuGetBootCodeEnd(Bytes chain) {
  const ChainWalk walk = walkPciChain(chain, nullptr);
  if (walk.end != ChainEnd::kLastImage) return std::nullopt;
  return walk.endOffset;
}

std::optional<FLTDS> chainLocator(Bytes chain) {
  const auto end = oxfuGetBootCodeEnd(chain);
  if (!end || !oxfuCompareSignature(chain, *end, kFltLocatorSignature)) return std::nullopt;
  ByteReader reader(chain);
  const FLTDS locator = reader.record<FLTDS>(*end);
  if (!reader.ok()) return std::nullopt;
  return locator;
}

int oxfuGetFileImageHeader(int descriptor, uint8_t header[32], uint8_t data[32], uint32_t offset) {
  if (lseek(descriptor, offset, SEEK_SET) != static_cast<off_t>(offset)) {
    oxfuLogMessage(kOxfuDetail, "Failed to wind file to header!");
    return 0;
  }
  if (read(descriptor, header, kFileHeaderSize) != kFileHeaderSize) {
    oxfuLogMessage(kOxfuDetail, "Failed to read header from file!");
    return 0;
  }
  const Bytes headerBytes(header, kFileHeaderSize);
  if (!hasRomSignature(headerBytes, 0)) {
    oxfuLogMessage(kOxfuDetail, "Failed to recognize header signature!");
    return 0;
  }
  const off_t dataAt =
      off_t{offset} + ByteReader(headerBytes).le16(offsetof(PciRomHeader, dataOffset));
  if (lseek(descriptor, dataAt, SEEK_SET) != dataAt) {
    oxfuLogMessage(kOxfuDetail, "Failed to wind file to data!");
    return 0;
  }
  if (read(descriptor, data, kFileHeaderSize) != kFileHeaderSize) {
    oxfuLogMessage(kOxfuDetail, "Failed to read data from file!");
    return 0;
  }
  if (!oxfuCompareSignature(Bytes(data, kFileHeaderSize), 0, kPciDataSignature)) {
    oxfuLogMessage(kOxfuDetail, "Failed to recognize data signature!");
    return 0;
  }
  return 1;
}

uint16_t oxfu_oxpci_chg_endian(Bytes bytes) { return ByteReader(bytes).le16(0); }
