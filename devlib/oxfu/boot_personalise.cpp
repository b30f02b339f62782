// The personalisation of one expansion-ROM image for the adapter it is written to, the BIOS
// checksum, and the checks of an image against the adapter's chip number. Device IDs are compared
// as text: they use the digits 0 to 9 only.
#include "oxfu/boot_personalise.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "oxfu/oxfu_utils.h"
#include "oxfu/pci_rom.h"

namespace {

/// The header bytes a BIOS personalisation writes end with the model text's NUL.
constexpr uint32_t kBiosHeaderEnd =
    BiosHeader::kModelText + BiosHeader::kModelChars + BiosHeader::kModelTrailingBlanks + 1;
/// The BIOS checksum leaves out byte S - 2 and is stored in byte S - 1.
constexpr uint32_t kChecksumTail = 2;
constexpr uint32_t kSizeByteEnd = BiosHeader::kSizeUnits + 1;
constexpr uint32_t kChipTextChars = 4;  ///< "%02x%02x" of a device ID

struct BiosPersonalisation {
  const char* name;  ///< the prefix of the messages
  bool iscsiOnly;
  size_t chipLimit;  ///< characters of the chip number kept
};
constexpr BiosPersonalisation kBiosUpdate{"oxfuUpdateImage", false, SIZE_MAX};
constexpr BiosPersonalisation kIscsiBiosUpdate{"UpdateiSCSIImage", true, kIscsiChipNumberLimit};

/// The chip number of a chip label: the text after "OXC" when it holds one, else the label.
std::string_view chipNumberOf(const char* label, size_t limit) {
  std::string_view number = label ? label : "";
  const size_t prefix = number.find(kChipPrefix);
  if (prefix != std::string_view::npos) number.remove_prefix(prefix + strlen(kChipPrefix));
  return number.substr(0, limit);
}

/// The chip number read as a hexadecimal number.
uint16_t deviceIdOf(std::string_view number) {
  const std::string text(number);
  return static_cast<uint16_t>(strtoul(text.c_str(), nullptr, 16));
}

/// The lower-case "%02x%02x" text of the device ID in an image's data structure.
bool imageDeviceText(Bytes image, char text[kChipTextChars + 1]) {
  const auto headers = readPciHeaders(image, 0);
  if (!headers) return false;
  snprintf(text, kChipTextChars + 1, "%02x%02x", headers->data.deviceId >> 8,
           headers->data.deviceId & 0xFF);
  return true;
}

void logDeviceIdBytes(const char* name, Bytes header) {
  for (const uint32_t at : {uint32_t{BiosHeader::kDeviceId}, uint32_t{BiosHeader::kDeviceId} + 1}) {
    oxfuLogMessage(kOxfuDetail, "%s: ssdid[0x%x]=0x%02x", name, at, header[at]);
  }
}

uint32_t personaliseBios(const BiosPersonalisation& kind, uint32_t subsystemVendorId,
                         MutableBytes buffer, const char* modelText, const char* chipLabel,
                         uint32_t offset) {
  const MutableBytes header = clip(buffer, offset, kBiosHeaderEnd);
  if (header.size() < kBiosHeaderEnd) return kBiosNotForAdapter;  // no room for the fields
  ByteWriter writer(header);

  std::fill_n(header.begin() + BiosHeader::kModelText, BiosHeader::kModelClearedBytes, 0);
  const std::string_view model =
      std::string_view(modelText ? modelText : "").substr(0, BiosHeader::kModelChars);
  std::string stamped(model);
  stamped.append(BiosHeader::kModelTrailingBlanks, ' ');
  stamped.push_back('\0');
  writer.bytes(BiosHeader::kModelText,
               Bytes(reinterpret_cast<const uint8_t*>(stamped.data()), stamped.size()));

  const std::string_view number = chipNumberOf(chipLabel, kind.chipLimit);
  char chipField[kChipNumberChars] = {};
  memcpy(chipField, number.data(), std::min<size_t>(number.size(), kChipNumberChars));
  writer.bytes(BiosHeader::kChipNumber, bytesOf(chipField));

  uint32_t status = kPersonaliseOk;
  const KnownChip* chip = findKnownChip(number, kind.iscsiOnly);
  const std::string numberText(number);
  if (!chip) {
    oxfuLogMessage(kOxfuError, "%s: Unknown hardware type (%s)!", kind.name, numberText.c_str());
    status = kUnknownBiosChip;
  } else if (!chip->keepsTypeCode) {
    writer.u8(BiosHeader::kAdapterType, chip->adapterTypeCode);
  }

  writer.le16(BiosHeader::kSubsystemVendor, static_cast<uint16_t>(subsystemVendorId));

  logDeviceIdBytes(kind.name, header);
  if (chip) {
    writer.le16(BiosHeader::kDeviceId, deviceIdOf(number));
  } else {
    oxfuLogMessage(kOxfuError, "%s: Unknown hardware type (%s)!", kind.name, numberText.c_str());
  }
  logDeviceIdBytes(kind.name, header);
  return status;
}

/// Writes the chip's device ID into the data structure of an EFI or FCode image.
uint32_t personaliseDataStructure(const char* name, MutableBytes buffer, const char* chipLabel,
                                  uint32_t offset, bool logUnknown) {
  const MutableBytes image = clip(buffer, offset);
  const auto headers = readPciHeaders(image, 0);
  if (!headers) return kMissingRomSignature;
  const std::string_view number = chipNumberOf(chipLabel, SIZE_MAX);
  if (!findKnownChip(number, false)) {
    if (logUnknown) {
      const std::string numberText(number);
      oxfuLogMessage(kOxfuError, "%s: Unknown hardware type (%s)!", name, numberText.c_str());
    }
    return kUnknownEfiFcodeChip;
  }
  const uint64_t deviceAt =
      uint64_t{headers->rom.dataOffset} + offsetof(PciDataStructure, deviceId);
  oxfuLogMessage(kOxfuDetail, "%s: device id [0x%x]=0x%02x [0x%x]=0x%02x", name, 7,
                 image[deviceAt + 1], 6, image[deviceAt]);
  ByteWriter(image).le16(deviceAt, deviceIdOf(number));
  oxfuLogMessage(kOxfuDetail, "%s: device id [0x%x]=0x%02x [0x%x]=0x%02x", name, 7,
                 image[deviceAt + 1], 6, image[deviceAt]);
  return kPersonaliseOk;
}

}  // namespace

uint32_t oxfuUpdateImage(uint32_t, uint32_t subsystemVendorId, MutableBytes buffer,
                         const char* modelText, const char* chipLabel, uint32_t offset) {
  return personaliseBios(kBiosUpdate, subsystemVendorId, buffer, modelText, chipLabel, offset);
}

uint32_t oxfuUpdateiSCSIImage(uint32_t, uint32_t subsystemVendorId, MutableBytes buffer,
                              const char* modelText, const char* chipLabel, uint32_t offset) {
  return personaliseBios(kIscsiBiosUpdate, subsystemVendorId, buffer, modelText, chipLabel, offset);
}

uint32_t oxfuUpdateImageEFI(uint32_t, uint32_t, MutableBytes buffer, const char* chipLabel,
                            uint32_t offset) {
  return personaliseDataStructure("oxfuUpdateImageEFI", buffer, chipLabel, offset, false);
}

uint32_t oxfuUpdateImageFCode(uint32_t, uint32_t, MutableBytes buffer, const char* chipLabel,
                              uint32_t offset) {
  return personaliseDataStructure("oxfuUpdateImageFCode", buffer, chipLabel, offset, true);
}

uint32_t oxfuComputeChecksum(uint32_t update, MutableBytes buffer, uint32_t offset) {
  const MutableBytes image = clip(buffer, offset);
  if (image.size() < kSizeByteEnd) return 0;
  const uint64_t size = uint64_t{image[BiosHeader::kSizeUnits]} * kRomUnit;
  if (size <= kChecksumTail || size > image.size()) return 0;
  uint8_t sum = 0;
  for (uint64_t at = 0; at < size - kChecksumTail; ++at)
    sum = static_cast<uint8_t>(sum + image[at]);
  const uint8_t checksum = static_cast<uint8_t>(0 - sum);
  if (update) image[size - 1] = checksum;
  return image[size - 1] == checksum ? 1 : 0;
}

uint32_t oxfuIsCommonBIOSImage(Bytes buffer, uint32_t offset) {
  return oxfuCompareSignature(buffer, uint64_t{offset} + BiosHeader::kCommonMark, kCommonBiosMark)
             ? 1
             : 0;
}

uint32_t oxfuValidate(MutableBytes buffer, const char* chipNumber, uint32_t offset) {
  const std::string_view chip = chipNumber ? chipNumber : "";
  const Bytes image = clip(Bytes(buffer), offset);
  if (!oxfuIsCommonBIOSImage(buffer, offset)) {
    const Bytes field = clip(image, BiosHeader::kChipNumber, kChipNumberChars);
    const bool same = field.size() == kChipNumberChars && chip.size() >= kChipNumberChars &&
                      memcmp(field.data(), chip.data(), kChipNumberChars) == 0;
    return same ? kPersonaliseOk : kBiosNotForAdapter;
  }
  const uint8_t typeCode = image[BiosHeader::kAdapterType];
  oxfuLogMessage(kOxfuDetail, "Validate: Common BIOS file detected (hw=%s hba_code=%X",
                 std::string(chip).c_str(), typeCode);
  const CommonBiosRule* rule = findCommonBiosRule(chip);
  if (!rule) return kBiosNotForAdapter;
  for (uint32_t i = 0; i < rule->refusedCount && i < std::size(rule->refused); ++i) {
    if (rule->refused[i] == 0) break;
    if (rule->refused[i] == typeCode) {
      oxfuLogMessage(kOxfuDetail, "Validate: ERROR_INVALID_SSID %s ADAPTER_TYPE_CODE_OFFSET 0X%X",
                     std::string(chip).c_str(), typeCode);
      return kBiosNotForAdapter;
    }
  }
  return oxfuComputeChecksum(0, buffer, offset) == 1 ? kPersonaliseOk : kBiosChecksumWrong;
}

uint32_t oxfuValidateEFI(Bytes buffer, const char* chipNumber, uint32_t offset) {
  const std::string_view chip = chipNumber ? chipNumber : "";
  char found[kChipTextChars + 1];
  if (!imageDeviceText(clip(buffer, offset), found)) return kMissingRomSignature;
  if (chip.size() > 1 && found[1] == chip[1]) return kPersonaliseOk;
  // A second digit 5 marks an image for every chip of the maker.
  return found[1] == '5' ? kPersonaliseOk : kImageNotForAdapter;
}

uint32_t oxfuValidateFCode(Bytes buffer, const char* chipNumber, uint32_t busKind,
                           uint32_t offset) {
  const std::string_view chip = chipNumber ? chipNumber : "";
  const Bytes image = clip(buffer, offset);
  if (busKind != kBusPci) {
    if (image.empty() || image[0] != kSbusMarker) return kMissingRomSignature;
    const Bytes field = clip(image, kSbusChipOffset, 2);
    const bool same =
        field.size() == 2 && chip.size() >= 2 && memcmp(field.data(), chip.data(), 2) == 0;
    return same ? kPersonaliseOk : kImageNotForAdapter;
  }
  char found[kChipTextChars + 1];
  if (!imageDeviceText(image, found)) return kMissingRomSignature;
  const KnownChip* known = findKnownChip(chip, false);
  if (known && known->olderFcChip) {
    return chip == found ? kPersonaliseOk : kImageNotForAdapter;
  }
  return chip.size() > 1 && found[1] == chip[1] ? kPersonaliseOk : kImageNotForAdapter;
}

uint32_t oxfuIsCommonEFIImage(Bytes, const char* chipNumber) {
  return chipNumber && findKnownChip(chipNumber, false) ? 1 : 0;
}

uint32_t oxfuIsCommonFCodeImage(Bytes, const char* chipNumber) {
  return chipNumber && findKnownChip(chipNumber, false) ? 1 : 0;
}
