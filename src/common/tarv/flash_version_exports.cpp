// The component versions of flash images and converged cards, passed through from the device
// library with its status.
#include <cstring>

#include "api/flash_api.h"
#include "base/image_records.h"
#include "export_frame.h"
#include "ports/port_table.h"

namespace {

static_assert(sizeof(TARV_SUBCOMPONENT_VERSIONS) == sizeof(SUBCOMPONENT_VERSIONS));
static_assert(offsetof(TARV_SUBCOMPONENT_VERSIONS, BootLoader) ==
              offsetof(SUBCOMPONENT_VERSIONS, BootLoader));

/// Runs `read` into a device record and hands what it holds to the caller's record, whatever the
/// status; a missing caller's record goes to the device library as missing.
template <typename Read>
uint32_t versionsInto(TARV_SUBCOMPONENT_VERSIONS* versions, Read read) {
  return guarded(uint32_t{RVXGT_OUT_OF_MEMORY}, [&] {
    SUBCOMPONENT_VERSIONS record{};
    const RVXGT_STATUS status = read(versions != nullptr ? &record : nullptr);
    if (versions != nullptr) memcpy(versions, &record, sizeof record);
    return status;
  });
}

}  // namespace

uint32_t tarv_GetFileFlashVersions(TARV_SUBCOMPONENT_VERSIONS* versions, const char* path) {
  return versionsInto(versions, [&](SUBCOMPONENT_VERSIONS* record) {
    return RVGetFileFlashVersions(record, path);
  });
}

uint32_t tarv_GetBufferFlashVersions(uint32_t length, const uint8_t* image,
                                     TARV_SUBCOMPONENT_VERSIONS* versions) {
  return versionsInto(versions, [&](SUBCOMPONENT_VERSIONS* record) {
    return RVGetBufferFlashVersions(length, image, record);
  });
}

uint32_t tarv_GetCNACardVersions(uint32_t device, TARV_SUBCOMPONENT_VERSIONS* versions) {
  return versionsInto(versions, [&](SUBCOMPONENT_VERSIONS* record) {
    return RVGetCNACardVersions(device, record);
  });
}

uint32_t tarv_GetCNACardVersions_4Inst(uint32_t instance, TARV_SUBCOMPONENT_VERSIONS* versions) {
  return guarded(uint32_t{RVXGT_OUT_OF_MEMORY}, [&] {
    exportSelectPort(instance);
    // The handle of an empty slot, 0, may be another port's open device: never ask with it.
    if (HBA_getHBA(static_cast<int32_t>(instance)) == nullptr)
      return uint32_t{RVXGT_INVALID_HANDLE};
    return tarv_GetCNACardVersions(HBA_GetDevice(static_cast<int32_t>(instance)), versions);
  });
}
