// The checks of a boot-code chain against the adapter before an update, and the personalisation of
// every image of a chain during one. Both go over the chain with the one walker.
#include <cstdio>
#include <cstring>

#include "oxfu/boot_personalise.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"
#include "oxfu/pci_rom.h"

namespace {

/// "%04X" of a device ID, and the chip label "OXC%04X".
struct ChipTexts {
  char number[8];
  char label[12];
};
ChipTexts chipTexts(uint16_t deviceId) {
  ChipTexts texts{};
  snprintf(texts.number, sizeof texts.number, "%04X", deviceId);
  snprintf(texts.label, sizeof texts.label, "%s%04X", kChipPrefix, deviceId);
  return texts;
}

Bytes imageBytes(Bytes chain, const PciChainImage& image) {
  return chain.subspan(image.offset, image.length);
}
MutableBytes imageBytes(MutableBytes chain, const PciChainImage& image) {
  return chain.subspan(image.offset, image.length);
}

// -- Header checks --------------------------------------------------------------------------------

/// What one check does with an image kind: nothing, or a check whose non-zero results stop the
/// walk. Every non-zero result makes the chain invalid, not only those the messages name.
enum class ImageCheck : uint8_t { kNone, kEfi, kFcode, kNicBios, kNicFcode };

struct KindStep {
  ImageCheck check;
  const char* entered;  ///< logged before the check; null for none
  const char* passed;   ///< logged on result 0
  const char* failed;   ///< logged on a non-zero result but `namedResult`
  uint32_t namedResult;
  const char* namedFailed;
};

struct HeaderCheck {
  const char* name;  ///< the prefix of every message
  KindStep bios;
  KindStep pxe;  ///< code type 2
  KindStep efi;
  KindStep fcode;
};

constexpr const char* kInvalidSsid = "[ERROR] ERROR_INVALID_SSID";
constexpr const char* kMismatchChecksum = "[ERROR] ERROR_MISMATCH_CHECKSUM";
constexpr const char* kNicInvalidSsid = "Invalid SSID";

constexpr KindStep kNoCheck{ImageCheck::kNone};
constexpr KindStep kBiosDone{ImageCheck::kNone, nullptr, "Validate BIOS Image Done"};
constexpr KindStep kEfiStep{ImageCheck::kEfi, "Validate EFI Image", "Validate EFI Image Done",
                            kInvalidSsid,     kBiosChecksumWrong,   kMismatchChecksum};
constexpr KindStep kFcodeStep{ImageCheck::kFcode,          "Validate FCODE Image",
                              "Validate FCODE Image Done", kInvalidSsid,
                              kBiosChecksumWrong,          kMismatchChecksum};

constexpr HeaderCheck kIscsiCheck{"ValidateiSCSIPciHeaders", kBiosDone, kNoCheck, kEfiStep,
                                  kFcodeStep};
/// The FCoE check says nothing when an FCode image passes.
constexpr KindStep kFcoeFcodeStep{ImageCheck::kFcode, "Validate FCODE Image", nullptr,
                                  kInvalidSsid,       kBiosChecksumWrong,     kMismatchChecksum};
constexpr HeaderCheck kFcoeCheck{"ValidateFCoEPciHeaders", kBiosDone, kNoCheck, kEfiStep,
                                 kFcoeFcodeStep};
constexpr HeaderCheck kNicCheck{
    "ValidateNICPciHeaders",
    {ImageCheck::kNicBios, "Validate NIC/BIOS Image...", "NIC/BIOS Image OK",
     "Invalid BIOS Boot code", kBiosNotForAdapter, kNicInvalidSsid},
    {ImageCheck::kNicBios, "Validating NIC/PXE Image...", "NIC/PXE Image OK",
     "Invalid BIOS Boot code", kBiosNotForAdapter, kNicInvalidSsid},
    {ImageCheck::kEfi, "Validate NIC/EFI Image...", "NIC/EFI Image OK", kNicInvalidSsid},
    {ImageCheck::kNicFcode, "Validate NIC/FCODE Image...", "NIC/FCODE Image OK", kNicInvalidSsid},
};
constexpr HeaderCheck kNicPartitionCheck{"ValidateNICPartitionHeaders", kNoCheck, kNoCheck,
                                         kNoCheck, kNoCheck};

const KindStep& stepFor(const HeaderCheck& check, const PciDataStructure& data) {
  if (oxfuIsBIOSImage(data)) return check.bios;
  if (oxfuIsEfiImage(data)) return check.efi;
  if (oxfuIsFcodeImage(data)) return check.fcode;
  return check.pxe;
}

uint32_t runCheck(ImageCheck check, Bytes image, uint16_t deviceId, const char* number) {
  switch (check) {
    case ImageCheck::kNone:
      return 0;
    case ImageCheck::kEfi:
      return oxfuValidateEFI(image, number, 0);
    case ImageCheck::kFcode:
      return oxfuValidateFCode(image, number, kBusPci, 0);
    case ImageCheck::kNicBios:
      return static_cast<uint32_t>(ValidateBIOS(image, deviceId));
    case ImageCheck::kNicFcode:
      return static_cast<uint32_t>(ValidateNicFCode(image, deviceId));
  }
  return 0;
}

int validateHeaders(const HeaderCheck& check, Bytes chain, uint16_t deviceId) {
  const ChipTexts texts = chipTexts(deviceId);
  oxfuLogMessage(kOxfuDetail, "%s: Entry for %s!", check.name, texts.number);
  const ChainWalk walk = walkPciChain(chain, [&](const PciChainImage& image) {
    const KindStep& step = stepFor(check, image.headers.data);
    // The EFI and FCode texts of the iSCSI and FCoE checks have no message for PXE images, and
    // the NIC partition check looks at nothing but the chain.
    if (step.entered) oxfuLogMessage(kOxfuDetail, "%s: %s", check.name, step.entered);
    const uint32_t result = runCheck(step.check, imageBytes(chain, image), deviceId, texts.number);
    if (result != 0) {
      const bool named = step.namedFailed && result == step.namedResult;
      oxfuLogMessage(kOxfuDetail, "%s: %s", check.name, named ? step.namedFailed : step.failed);
      return ChainStep::kStop;
    }
    if (step.passed) oxfuLogMessage(kOxfuDetail, "%s: %s", check.name, step.passed);
    return ChainStep::kContinue;
  });
  if (walk.end == ChainEnd::kLastImage) return 1;
  oxfuLogMessage(kOxfuDetail, "%s: Last Image not found\n", check.name);
  return 0;
}

// -- Update walks ---------------------------------------------------------------------------------

struct UpdateWalk {
  const char* name;
  uint32_t startStatus;
  bool iscsi;  ///< the iSCSI BIOS personalisation, and its own texts
  const char* biosFailed;
  const char* efiFailed;
  const char* efiDone;
  const char* fcodeFailed;
  const char* fcodeDone;
  const char* brokenChain;  ///< null: the exit line says it
  const char* exitLine;     ///< whole; null for "return %d"
};

constexpr UpdateWalk kIscsiWalk{
    "UpdateiSCSIPciHeaders",
    OXFU_STATUS_ERROR_UPDATE_ISCSI_BOOT_CODE_REGION,
    true,
    "[ERROR] ERROR_UNKNOWN_HBA",
    "[ERROR] ERROR_UNKNOWN_HBA",
    "Updating EFI Image Done",
    "[ERROR] ERROR_UNKNOWN_HBA",
    "Updating FCODE Image Done",
    "Invalid PCI header!",
    nullptr,
};
constexpr UpdateWalk kAllWalk{
    "UpdateAllPciHeaders",
    OXFU_STATUS_SUCCESS,
    false,
    "Unable to update BIOS boot code",
    "Unable to update EFI boot code",
    "EFI image header updated successfully.",
    "Unable to update FCode boot code",
    "FCode image header updated successfully.",
    nullptr,
    "UpdateAllPciHeaders:.......Exit!",
};

/// Personalises, re-checksums and checks one BIOS image; 0 or the status that ends the walk.
uint32_t updateBiosImage(const UpdateWalk& walk, MutableBytes image, const PciImageHeaders& before,
                         uint32_t subsystemVendorId, uint32_t subsystemDeviceId,
                         const char* modelText, const ChipTexts& texts) {
  oxfuLogMessage(kOxfuDetail, "%s: Updating BIOS Image", walk.name);
  const uint32_t personalised =
      walk.iscsi
          ? oxfuUpdateiSCSIImage(subsystemDeviceId, subsystemVendorId, image, modelText,
                                 texts.label, 0)
          : oxfuUpdateImage(subsystemDeviceId, subsystemVendorId, image, modelText, texts.label, 0);
  if (personalised != 0) {
    oxfuLogMessage(kOxfuDetail, "%s: %s", walk.name, walk.biosFailed);
    return personalised;
  }
  // A checksum that cannot be placed (the size byte reaches past the image) fails the walk; so does
  // a data structure that the stamped header bytes overwrote, since the chain would be broken.
  if (oxfuComputeChecksum(1, image, 0) != 1) {
    oxfuLogMessage(kOxfuDetail, "%s: Unable to Compute Checksum for BIOS", walk.name);
    return OXFU_STATUS_ERROR_UPDATE_BOOT_CODE;
  }
  const auto after = readPciHeaders(image, 0);
  if (!after || memcmp(&after->data, &before.data, sizeof before.data) != 0) {
    oxfuLogMessage(kOxfuDetail, "%s: Unable to Validate for BIOS", walk.name);
    return OXFU_STATUS_ERROR_UPDATE_BOOT_CODE;
  }
  const uint32_t valid = oxfuValidate(image, texts.number, 0);
  if (valid != 0) {
    oxfuLogMessage(kOxfuDetail, "%s: Unable to Validate for BIOS", walk.name);
    return valid;
  }
  if (!walk.iscsi) {
    oxfuLogMessage(kOxfuDetail, "%s: BIOS image header/data updated successfully.", walk.name);
  }
  return 0;
}

uint32_t updateHeaders(const UpdateWalk& walk, MutableBytes chain, uint32_t subsystemVendorId,
                       uint32_t subsystemDeviceId, uint16_t deviceId, const char* modelText) {
  const ChipTexts texts = chipTexts(deviceId);
  oxfuLogMessage(kOxfuDetail, "%s: Entry for %s!", walk.name, texts.label);
  uint32_t status = walk.startStatus;
  const ChainWalk walked = walkPciChain(chain, [&](const PciChainImage& found) {
    const MutableBytes image = imageBytes(chain, found);
    const PciDataStructure& data = found.headers.data;
    if (!walk.iscsi) oxfuLogMessage(kOxfuDetail, "%s: iOffset=0x%x (%d)", walk.name, 0, 0);
    // A PXE image is left as it is and keeps the status of the image before it: an iSCSI walk
    // still gives 22 for a chain of PXE images only, yet goes on to the images after one.
    bool worked = true;
    if (oxfuIsBIOSImage(data)) {
      status = updateBiosImage(walk, image, found.headers, subsystemVendorId, subsystemDeviceId,
                               modelText, texts);
    } else if (oxfuIsEfiImage(data) || oxfuIsFcodeImage(data)) {
      const bool efi = oxfuIsEfiImage(data);
      oxfuLogMessage(kOxfuDetail, "%s: Updating %s Image", walk.name, efi ? "EFI" : "FCODE");
      status =
          efi ? oxfuUpdateImageEFI(subsystemDeviceId, subsystemVendorId, image, texts.label, 0)
              : oxfuUpdateImageFCode(subsystemDeviceId, subsystemVendorId, image, texts.label, 0);
      const char* text = status != 0 ? (efi ? walk.efiFailed : walk.fcodeFailed)
                                     : (efi ? walk.efiDone : walk.fcodeDone);
      // The general walk's EFI failure text carries a doubled first letter.
      oxfuLogMessage(kOxfuDetail, "%s%s: %s", status != 0 && efi && !walk.iscsi ? "U" : "",
                     walk.name, text);
    } else {
      worked = false;
      if (!walk.iscsi) oxfuLogMessage(kOxfuDetail, "%s: Not Updating PXE Image", walk.name);
    }
    if (worked && status != 0) return ChainStep::kStop;
    if (oxfuIsLastImage(data)) oxfuLogMessage(kOxfuDetail, "%s: Last Image Udpated", walk.name);
    return ChainStep::kContinue;
  });
  if (walked.end == ChainEnd::kBroken) {
    if (walk.brokenChain) oxfuLogMessage(kOxfuDetail, "%s: %s", walk.name, walk.brokenChain);
    status = OXFU_STATUS_ERROR_UPDATE_ISCSI_BOOT_CODE_REGION;
  }
  if (walk.exitLine) {
    oxfuLogMessage(kOxfuDetail, "%s", walk.exitLine);
  } else {
    oxfuLogMessage(kOxfuDetail, "%s: return %d", walk.name, static_cast<int>(status));
  }
  return status;
}

}  // namespace

int ValidateBIOS(Bytes image, uint16_t deviceId) {
  const auto headers = readPciHeaders(image, 0);
  return headers && headers->data.deviceId == deviceId ? 0 : 1;
}

int ValidateNicFCode(Bytes image, uint16_t deviceId) {
  const auto headers = readPciHeaders(image, 0);
  if (!headers) return 0;
  char wanted[8];
  char found[8];
  snprintf(wanted, sizeof wanted, "%04x", deviceId);
  snprintf(found, sizeof found, "%02x%02x", headers->data.deviceId >> 8,
           headers->data.deviceId & 0xFF);
  return strcmp(wanted, found) != 0 ? 1 : 0;
}

int oxfuValidateiSCSIPciHeaders(Bytes chain, uint16_t deviceId) {
  return validateHeaders(kIscsiCheck, chain, deviceId);
}
int oxfuValidateFCoEPciHeaders(Bytes chain, uint16_t deviceId) {
  return validateHeaders(kFcoeCheck, chain, deviceId);
}
int oxfuValidateNICPciHeaders(Bytes chain, uint16_t deviceId) {
  return validateHeaders(kNicCheck, chain, deviceId);
}
int oxfuValidateNICPartitionPciHeaders(Bytes chain, uint16_t deviceId) {
  return validateHeaders(kNicPartitionCheck, chain, deviceId);
}

uint32_t oxfuUpdateiSCSIPciHeaders(MutableBytes chain, uint32_t subsystemVendorId,
                                   uint32_t subsystemDeviceId, uint16_t deviceId,
                                   const char* modelText) {
  return updateHeaders(kIscsiWalk, chain, subsystemVendorId, subsystemDeviceId, deviceId,
                       modelText);
}

uint32_t oxfuUpdateAllPciHeaders(MutableBytes chain, uint32_t subsystemVendorId,
                                 uint32_t subsystemDeviceId, uint16_t deviceId,
                                 const char* modelText) {
  return updateHeaders(kAllWalk, chain, subsystemVendorId, subsystemDeviceId, deviceId, modelText);
}
