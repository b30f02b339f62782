// The card types of an image layout table: which list entries name an adapter, which card type an
// adapter has in an image, and which components fit that card type.
#include "base/ids.h"
#include "oxfu/image_layout.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_utils.h"

namespace {

// The name a match gives each family.
const char* familyName(OxfuFamily family) {
  switch (family) {
    case OxfuFamily::kK7K:
      return "K7K";
    case OxfuFamily::kBrisa:
      return "Brisa";
    case OxfuFamily::kCorra:
      return "Corra";
    case OxfuFamily::kDorvan:
      return "Dorvan";
    case OxfuFamily::kNone:
      break;
  }
  return "unknown";
}

bool subsystemFits(uint16_t listed, uint32_t adapter) {
  return listed == kAnyId || adapter == kAnyId || listed == adapter;
}

// Whether an entry of `list` matches the adapter.
bool listMatches(const IltCardList& list, uint32_t deviceId, uint32_t subsystemDeviceId,
                 uint32_t subsystemVendorId) {
  ByteReader reader(list.entries);
  for (uint32_t i = 0; i < list.head.noEntriesInList; ++i) {
    const auto entry =
        reader.record<ILT_CardTypeList_Entry_t>(i * sizeof(ILT_CardTypeList_Entry_t));
    if (!reader.ok()) return false;
    if (oxfuILT_CardTypeList_CompareSignature(entry, deviceId, subsystemDeviceId,
                                              subsystemVendorId)) {
      return true;
    }
  }
  return false;
}

// The card type of the first list with a matching entry; default lists are passed over when
// `skipDefaults`.
uint16_t findCardType(Bytes image, uint32_t deviceId, uint32_t subsystemDeviceId,
                      uint32_t subsystemVendorId, bool skipDefaults) {
  uint16_t cardType = kNoCardType;
  iltWalkCardLists(image, [&](uint32_t, const IltCardList& list) {
    if (skipDefaults && list.head.cardType == kDefaultCardType) return true;
    if (!listMatches(list, deviceId, subsystemDeviceId, subsystemVendorId)) return true;
    cardType = list.head.cardType;
    return false;
  });
  return cardType;
}

}  // namespace

int oxfuILT_CardTypeList_CompareSignature(const ILT_CardTypeList_Entry_t& entry, uint32_t deviceId,
                                          uint32_t subsystemDeviceId, uint32_t subsystemVendorId) {
  oxfuLogMessage(kOxfuDetail,
                 "ILT_CardTypeList_CompareSignature: adapter did=0x%x ssdid=0x%x ssvid=0x%x, entry "
                 "vid=0x%x did=0x%x ssdid=0x%x ssvid=0x%x",
                 deviceId, subsystemDeviceId, subsystemVendorId, entry.vendorId, entry.deviceId,
                 entry.subsystemDeviceId, entry.subsystemVendorId);
  // Any device ID of the adapter's chip family matches: the list names the board, the device ID
  // only its function.
  const OxfuFamily family = oxfuFamilyOf(deviceId);
  if (family == OxfuFamily::kNone || oxfuFamilyOf(entry.deviceId) != family) return 0;
  if (entry.vendorId != kVendorId) return 0;
  if (!subsystemFits(entry.subsystemDeviceId, subsystemDeviceId)) return 0;
  if (!subsystemFits(entry.subsystemVendorId, subsystemVendorId)) return 0;
  oxfuLogMessage(kOxfuDetail, "ILT_CardTypeList_CompareSignature: Matched %s card type",
                 familyName(family));
  return 1;
}

int oxfuILT_CardTypeList_SearchSignatureInDefaultCardList(Bytes image, uint32_t deviceId,
                                                          uint32_t subsystemDeviceId,
                                                          uint32_t subsystemVendorId) {
  bool found = false;
  iltWalkCardLists(image, [&](uint32_t, const IltCardList& list) {
    if (list.head.cardType == kDefaultCardType &&
        listMatches(list, deviceId, subsystemDeviceId, subsystemVendorId)) {
      found = true;
    }
    return !found;
  });
  return found;
}

uint16_t oxfuILT_CardTypeList_GetMyCardTypeFromCardList(Bytes image, uint32_t deviceId,
                                                        uint32_t subsystemDeviceId,
                                                        uint32_t subsystemVendorId) {
  // A table of one list has nothing but its default list to name the adapter by.
  const bool skipDefaults = oxfuILT_CardType_Header_GetNumOfCardTypeList(image) != 1;
  return findCardType(image, deviceId, subsystemDeviceId, subsystemVendorId, skipDefaults);
}

uint16_t oxfuILT_K7KCardTypeList_GetMyCardTypeFromCardList(Bytes image, uint32_t deviceId,
                                                           uint32_t subsystemDeviceId,
                                                           uint32_t subsystemVendorId) {
  return findCardType(image, deviceId, subsystemDeviceId, subsystemVendorId, false);
}

uint16_t oxfuResetSwapBit(uint16_t value) { return value & uint16_t(~kCardTypeSwapBit); }

int oxfuCardTypeCompare(uint16_t mask, uint16_t cardType) {
  const uint16_t bits = oxfuResetSwapBit(mask);
  const uint16_t type = oxfuResetSwapBit(cardType);
  const bool fit = bits == 0 || (bits & type) != 0;
  oxfuLogMessage(kOxfuDetail,
                 fit ? "CardTypeCompare: %d vs %d passed" : "CardTypeCompare: %d vs %d failed",
                 bits, type);
  return fit;
}

bool iltRegionApplies(const ILT_Region_t& region, uint16_t chipRevision, uint16_t cardType) {
  if (region.chipRevision != 0 && region.chipRevision != chipRevision) return false;
  return oxfuCardTypeCompare(region.cardTypeMask, cardType);
}
