// The identity of the adapter that boot-code components are personalised with.
#include <cstring>

#include "oxfu/oxfu_records.h"

namespace {
constexpr uint32_t kLow16 = 0xFFFF;
}  // namespace

void oxfuMakeAdapterIdentity(uint32_t subsystemVendorId, uint32_t subsystemDeviceId,
                             uint16_t deviceId, uint16_t chipRevision, const char* modelText,
                             OXFU_ADAPTER_IDENTITY* identity) {
  if (identity == nullptr) return;
  memset(identity, 0, sizeof *identity);
  identity->subsystemVendorId = subsystemVendorId & kLow16;
  identity->subsystemDeviceId = subsystemDeviceId & kLow16;
  identity->markerWord = kIdentityMarkerWord;
  identity->deviceId = deviceId;
  identity->chipRevision = chipRevision;
  if (modelText != nullptr) {
    // The field is far larger than what it receives, so the copy always stays terminated.
    static_assert(kIdentityModelChars < kIdentityModelSize);
    memcpy(identity->modelText, modelText, strnlen(modelText, kIdentityModelChars));
  }
}
