// The copy operations that place one component of an image into the combined buffer: the bytes
// at the same offset, then, by a table row, the personalisation of a boot code for the adapter and
// the check of the flash layout locator that follows its chain.
#include "oxfu/oxfu_utils.h"
#include "oxfu/pci_rom.h"
#include "oxfu/region_writers.h"

namespace {

enum class Personalise : uint8_t {
  kNone,
  kAllImages,    ///< oxfuUpdateAllPciHeaders, its failure logged
  kIscsiImages,  ///< oxfuUpdateiSCSIPciHeaders, its failure not logged
};

struct CopyStep {
  ComponentCopy copy;
  const char* name;  ///< the first word of the operation's messages
  Personalise personalise;
  bool checksLocator;      ///< where "OXFT" follows the chain, the locator must be valid
  bool finishedOnFailure;  ///< "Finished!" is written whatever the result
};

constexpr CopyStep kSteps[] = {
    {ComponentCopy::kFirmware, "UpdateK7KFirmware", Personalise::kNone, false, false},
    {ComponentCopy::kGeneric, "UpdateK7KFirmware", Personalise::kNone, false, false},
    {ComponentCopy::kCrbInit, "UpdateK7KCRBInitRegion", Personalise::kNone, false, false},
    {ComponentCopy::kPegtune, "UpdateK7KPegTuneRegion", Personalise::kNone, false, false},
    {ComponentCopy::kBoardConfig, "UpdateK7KBoardConfigRegion", Personalise::kNone, false, false},
    {ComponentCopy::kBootLoader, "UpdateK7KBootLoaderRegion", Personalise::kNone, false, false},
    {ComponentCopy::kK7KFcoeBootCode, "UpdateK7KFCoEBootCode", Personalise::kAllImages, true,
     false},
    {ComponentCopy::kBrisaFcoeBootCode, "UpdateK7KFCoEBootCode", Personalise::kAllImages, false,
     false},
    {ComponentCopy::kK7KIscsiBootCode, "UpdateK7KiSCSIBootCode", Personalise::kIscsiImages, true,
     false},
    {ComponentCopy::kBrisaIscsiBootCode, "UpdateK7KiSCSIBootCode", Personalise::kIscsiImages, false,
     true},
    {ComponentCopy::kK7KNicBootCode, "UpdateK7KNICBootCode", Personalise::kNone, true, false},
    {ComponentCopy::kBrisaNicBootCode, "UpdateK7KNICBootCode", Personalise::kNone, false, false},
    {ComponentCopy::kK7KNicPartition, "UpdateK7KNICPartition", Personalise::kNone, false, false},
};

const CopyStep* stepOf(ComponentCopy copy) {
  for (const CopyStep& step : kSteps) {
    if (step.copy == copy) return &step;
  }
  return nullptr;
}

/// The component's bytes in the destination after the copy, or none when it lies outside either
/// buffer (nothing is copied then).
std::optional<MutableBytes> place(MutableBytes destination, Bytes image,
                                  const ILT_Region_t& region) {
  const std::optional<Bytes> component = iltComponent(image, region);
  const uint32_t offset = iltRegionOffset(region);
  if (!component || !fits(destination, offset, component->size())) return std::nullopt;
  const MutableBytes placed = destination.subspan(offset, component->size());
  copyBytes(placed, *component);
  return placed;
}

bool personalise(const CopyStep& step, MutableBytes chain, const OXFU_ADAPTER_IDENTITY& identity,
                 uint16_t deviceId) {
  switch (step.personalise) {
    case Personalise::kAllImages:
      if (oxfuUpdateAllPciHeaders(chain, identity.subsystemVendorId, identity.subsystemDeviceId,
                                  deviceId, identity.modelText) != 0) {
        oxfuLogMessage(kOxfuDetail, "%s: UpdateAllPciHeaders failed!", step.name);
        return false;
      }
      return true;
    case Personalise::kIscsiImages:
      return oxfuUpdateiSCSIPciHeaders(chain, identity.subsystemVendorId,
                                       identity.subsystemDeviceId, deviceId,
                                       identity.modelText) == 0;
    case Personalise::kNone:
      break;
  }
  return true;
}

/// A chain that ends properly and is followed by "OXFT" inside the component must be followed by
/// a valid locator; a component without one passes.
bool locatorHolds(Bytes chain) {
  if (!oxfuGetBootCodeEnd(chain)) return true;
  const std::optional<FLTDS> locator = chainLocator(chain);
  return !locator || oxfuValidateFLTLocator(*locator) != 0;
}

const OXFU_ADAPTER_IDENTITY kNoIdentity{};

}  // namespace

int copyComponent(ComponentCopy copy, MutableBytes destination, Bytes image,
                  const ILT_Region_t& region, const OXFU_ADAPTER_IDENTITY& identity,
                  uint16_t deviceId) {
  const CopyStep* step = stepOf(copy);
  if (step == nullptr) return 0;
  const std::optional<MutableBytes> placed = place(destination, image, region);
  if (!placed) {
    oxfuLogMessage(kOxfuError, "%s: Region 0x%x lies outside the image", step->name,
                   region.RegionType);
    return 0;
  }
  bool done = personalise(*step, *placed, identity, deviceId);
  if (done && step->checksLocator && !locatorHolds(*placed)) {
    oxfuLogMessage(kOxfuDetail, "%s: Unable to validate FLTDS.", step->name);
    done = false;
  }
  if (done || step->finishedOnFailure) oxfuLogMessage(kOxfuDetail, "%s: Finished!", step->name);
  return done ? 1 : 0;
}

int oxfuUpdateK7KFirmware(MutableBytes destination, Bytes image, const ILT_Region_t& region) {
  return copyComponent(ComponentCopy::kFirmware, destination, image, region, kNoIdentity, 0);
}

int oxfuUpdateGeneric(MutableBytes destination, Bytes image, const ILT_Region_t& region) {
  return copyComponent(ComponentCopy::kGeneric, destination, image, region, kNoIdentity, 0);
}

int oxfuUpdateK7KCRBInitRegion(MutableBytes destination, Bytes image, const ILT_Region_t& region) {
  return copyComponent(ComponentCopy::kCrbInit, destination, image, region, kNoIdentity, 0);
}

int oxfuUpdateK7KPegTuneRegion(MutableBytes destination, Bytes image, const ILT_Region_t& region) {
  return copyComponent(ComponentCopy::kPegtune, destination, image, region, kNoIdentity, 0);
}

int oxfuUpdateK7KBoardConfigRegion(MutableBytes destination, Bytes image,
                                   const ILT_Region_t& region) {
  return copyComponent(ComponentCopy::kBoardConfig, destination, image, region, kNoIdentity, 0);
}

int oxfuUpdateK7KBootLoaderRegion(MutableBytes destination, Bytes image,
                                  const ILT_Region_t& region) {
  return copyComponent(ComponentCopy::kBootLoader, destination, image, region, kNoIdentity, 0);
}

int oxfuUpdateK7KFCoEBootCode(MutableBytes destination, Bytes image, const ILT_Region_t& region,
                              const OXFU_ADAPTER_IDENTITY& identity, uint16_t deviceId) {
  return copyComponent(ComponentCopy::kK7KFcoeBootCode, destination, image, region, identity,
                       deviceId);
}

int oxfuUpdateBrisaFCoEBootCode(MutableBytes destination, Bytes image, const ILT_Region_t& region,
                                const OXFU_ADAPTER_IDENTITY& identity, uint16_t deviceId) {
  return copyComponent(ComponentCopy::kBrisaFcoeBootCode, destination, image, region, identity,
                       deviceId);
}

int oxfuUpdateK7KiSCSIBootCode(MutableBytes destination, Bytes image, const ILT_Region_t& region,
                               const OXFU_ADAPTER_IDENTITY& identity, uint16_t deviceId) {
  return copyComponent(ComponentCopy::kK7KIscsiBootCode, destination, image, region, identity,
                       deviceId);
}

int oxfuUpdateBrisaiSCSIBootCode(MutableBytes destination, Bytes image, const ILT_Region_t& region,
                                 const OXFU_ADAPTER_IDENTITY& identity, uint16_t deviceId) {
  return copyComponent(ComponentCopy::kBrisaIscsiBootCode, destination, image, region, identity,
                       deviceId);
}

int oxfuUpdateK7KNICBootCode(MutableBytes destination, Bytes image, const ILT_Region_t& region) {
  return copyComponent(ComponentCopy::kK7KNicBootCode, destination, image, region, kNoIdentity, 0);
}

int oxfuUpdateBrisaNICBootCode(MutableBytes destination, Bytes image, const ILT_Region_t& region) {
  return copyComponent(ComponentCopy::kBrisaNicBootCode, destination, image, region, kNoIdentity,
                       0);
}

int oxfuUpdateK7KNICPartition(MutableBytes destination, Bytes image, const ILT_Region_t& region) {
  return copyComponent(ComponentCopy::kK7KNicPartition, destination, image, region, kNoIdentity, 0);
}
