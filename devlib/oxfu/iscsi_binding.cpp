// The device library's side of the binding: it registers itself for the iSCSI function of each
// converged chip family, and its callbacks reach the port whose device number the context points
// to through the flash region access, the flash layout cache and the portal properties.
#include <cstdio>
#include <cstring>

#include "access/flash_layout.h"
#include "access/identity.h"
#include "base/api_records.h"
#include "base/text.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_utils.h"

namespace {

constexpr uint32_t kCallbackOk = 0;
constexpr uint32_t kCallbackFailed = 1;
constexpr uint32_t kVerbose = 1;
constexpr uint32_t kFromRegionStart = 0;
constexpr uint32_t kPortalZero = 0;
constexpr int kVersionNumbers = 3;

/// Whether a registration for `deviceId` exists; unlike the library's lookup it leaves the log
/// callback alone.
bool isRegistered(uint32_t deviceId) {
  for (int32_t entry = 0; entry < gDeviceUpdateFunctionCount && entry < kDeviceUpdateSlots;
       ++entry) {
    if (gDeviceUpdateFunctions[entry].deviceId == deviceId) return true;
  }
  return false;
}

/// The device number behind a context, or false for none.
bool deviceOf(void* context, RVXGT_HANDLE* device) {
  if (context == nullptr) return false;
  *device = *static_cast<const uint32_t*>(context);
  return true;
}

uint32_t traceLevelOf(uint32_t level) {
  for (const LogLevelRow& row : kLogLevelMap) {
    if (row.oxfuLevel == level) return row.traceLevel;
  }
  return kDevTrace;
}

}  // namespace

void oxfuISCSIInit() {
  for (const uint32_t deviceId : kIscsiBindingDeviceIds) {
    if (isRegistered(deviceId) || gDeviceUpdateFunctionCount >= kDeviceUpdateSlots) continue;
    gDeviceUpdateFunctions[gDeviceUpdateFunctionCount++] = DeviceUpdateFunctions_t{
        deviceId,
        oxfuISCSIReadFlashRegion,
        oxfuISCSIWriteFlashRegion,
        oxfuISCSIGetFlashLayoutTable,
        oxfuISCSILogMessage,
        oxfuISCSIGetRunningFirmwareVersion,
    };
  }
}

uint32_t oxfuISCSIReadFlashRegion(void* context, uint32_t code, uint32_t size, uint8_t* buffer) {
  RVXGT_HANDLE device = 0;
  if (!deviceOf(context, &device) || buffer == nullptr) return kCallbackFailed;
  const RVXGT_STATUS status =
      oxutil_GetFlashInRegionV2(device, code, size, kFromRegionStart, kVerbose, buffer);
  return status == RVXGT_NONE ? kCallbackOk : kCallbackFailed;
}

uint32_t oxfuISCSIWriteFlashRegion(void* context, uint32_t code, uint32_t size,
                                   const uint8_t* buffer) {
  RVXGT_HANDLE device = 0;
  if (!deviceOf(context, &device)) return kCallbackFailed;
  const RVXGT_STATUS status =
      oxutil_setFlashInRegionV2(device, code, size, kFromRegionStart, kVerbose, buffer);
  if (status == RVXGT_NONE) return kCallbackOk;
  oxfuLogMessage(kOxfuDetail,
                 "oxfuISCSIWriteFlashRegion: ***Error: Unable to Update Flash, Region=0x%x, Buff "
                 "Size=0x%x, ReturnCode=0x%X, ErrorMessage=%s\n",
                 code, size, status, RVGetErrorStringiSCSI(status));
  return kCallbackFailed;
}

uint32_t oxfuISCSIGetFlashLayoutTable(void* context, OXFU_FLT_LIST** list, uint32_t* size) {
  if (list != nullptr) *list = nullptr;
  if (size != nullptr) *size = 0;
  RVXGT_HANDLE device = 0;
  if (list == nullptr || size == nullptr || !deviceOf(context, &device)) return kCallbackFailed;

  Gen2FlashLayoutEntry table[kFltEntries] = {};
  uint32_t entries = 0;
  if (GetGen2FlashLayoutTable(device, sizeof table, reinterpret_cast<uint8_t*>(table), &entries,
                              0) != RVXGT_NONE) {
    return kCallbackFailed;
  }
  // A region the adapter lacks keeps length 0 in the cache; it is not handed out, so that the
  // library never finds it by its code.
  uint32_t present = 0;
  for (uint32_t n = 0; n < entries; ++n) present += table[n].length != 0 ? 1 : 0;

  const uint32_t bytes = fltListBytes(present);
  OwnedFltList built(static_cast<OXFU_FLT_LIST*>(oxfuZMalloc(bytes)));
  if (!built) {
    oxfuLogMessage(kOxfuDetail,
                   "oxfuISCSIGetFlashLayoutTable: ***Error: Unable to allocate memory or NULL FLT "
                   "data\n");
    return kCallbackFailed;
  }
  built->totalSize = bytes;
  built->count = present;
  std::span<OxfuFltRegion> regions = fltRegions(*built);
  uint32_t next = 0;
  for (uint32_t n = 0; n < entries; ++n) {
    if (table[n].length != 0) regions[next++] = OxfuFltRegion{table[n].code, table[n].length};
  }
  *size = bytes;
  *list = built.release();
  return kCallbackOk;
}

uint32_t oxfuISCSIGetRunningFirmwareVersion(void* context, uint32_t* major, uint32_t* minor,
                                            uint32_t* sub) {
  if (major == nullptr || minor == nullptr || sub == nullptr) return kCallbackFailed;
  *major = *minor = *sub = 0;
  RVXGT_HANDLE device = 0;
  if (!deviceOf(context, &device)) return kCallbackFailed;
  HBAISCSIPORTAL portal{};
  if (RVGetHbaDevicePortalPropertyiSCSI(device, kPortalZero, &portal) != RVXGT_NONE) {
    return kCallbackFailed;
  }
  const std::string version = stringOf(portal.FWVersion);
  const int read = sscanf(version.c_str(), "%u.%u.%u", major, minor, sub);
  return read == kVersionNumbers ? kCallbackOk : kCallbackFailed;
}

void oxfuISCSILogMessage(uint32_t level, const char* text) {
  if (text == nullptr) return;
  const uint32_t traceLevel = traceLevelOf(level);
  const int length = int(strnlen(text, kLogTextMax));
  RVfprintf(RVGetTraceDevice(), kBindingTraceSource, __LINE__, traceLevel, "%.*s", length, text);
  RVfprintf(RVGetTraceDevice(), kBindingTraceSource, __LINE__, traceLevel, "\n");
}
