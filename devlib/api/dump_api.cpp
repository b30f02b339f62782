// The calls that get diagnostic data out of a port into files, other than the core dump
// (core_dump.cpp) and the model of an image file (image_model.cpp): the J315 crash record, the
// NVRAM and flash dump, the flash write test, the mini-dump capture settings and the mini-dump
// request.
#include "api/dump_api.h"

#include <cstring>
#include <memory>
#include <new>

#include "access/device_call.h"
#include "access/device_request.h"
#include "access/dump_file.h"
#include "access/flash_layout.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "api/port_api.h"
#include "base/bytes.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/driver_nodes.h"
#include "osdep/ext_ioctl.h"
#include "osdep/private_file.h"

namespace {

/// Region codes from this one on are not tested.
constexpr uint8_t kFirstUntestedRegion = 0xFF;
constexpr uint32_t kLayoutBufferSize = kFltEntries * sizeof(Gen2FlashLayoutEntry);
static_assert(kLayoutBufferSize == 832);
constexpr uint32_t kRefreshLayout = 1;

using Buffer = std::unique_ptr<uint8_t[]>;
Buffer newBuffer(size_t size) { return Buffer(new (std::nothrow) uint8_t[size]()); }

uint32_t libraryHandle(const DeviceCall& call) {
  return static_cast<uint32_t>(call.port().OPXHandle);
}

/// The handle test of the calls that take no lock of their own; traced as the frame traces it.
bool refusesHandle(RVXGT_HANDLE device, const char* name) {
  if (isOpenPort(device)) return false;
  DEV_REFUSAL("%s: no open port for device handle %u\n", name, device);
  return true;
}

/// Rewrites one region with its own content. The region is not written when it cannot be read.
RVXGT_STATUS rewriteRegion(RVXGT_HANDLE device, const Gen2FlashLayoutEntry& entry) {
  const Buffer region = newBuffer(entry.length);
  if (!region) {
    DEV_ERROR("RVTestNVRAMFlashWrite: malloc error\n");
    return RVXGT_OUT_OF_MEMORY;
  }
  RVXGT_STATUS status = oxutil_GetFlashRegion(device, entry.code, entry.length, region.get());
  if (status != RVXGT_NONE) {
    DEV_ERROR(
        "RVTestNVRAMFlashWrite: Unable to Read Flash, Region=0x%x, Buff Size=0x%x, "
        "ReturnCode=0x%X, ErrorMessage=%s\n",
        entry.code, entry.length, status, RVGetErrorStringiSCSI(status));
    return RVXGT_FAILED;
  }
  status = oxutil_setFlashRegion(device, entry.code, entry.length, region.get());
  if (status != RVXGT_NONE) {
    DEV_ERROR(
        "RVTestNVRAMFlashWrite: Unable to Update Flash, Region=0x%x, Buff Size=0x%x, "
        "ReturnCode=0x%X, ErrorMessage=%s\n",
        entry.code, entry.length, status, RVGetErrorStringiSCSI(status));
    return status;
  }
  DEV_TRACE("RVTestNVRAMFlashWrite: Updated Flash, Region=0x%x, Buff Size=0x%x\n", entry.code,
            entry.length);
  return RVXGT_NONE;
}

/// The model gate and the null test of the mini-dump settings calls, and the closed library's gate.
RVXGT_STATUS miniDumpRefusal(const DeviceCall& call, const void* config) {
  if (!call.isConverged()) return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  if (config == nullptr) return RVXGT_INVALID_PARAMETER;
  if (call.viaLibrary() && (g_IRVApiFeatures.bitmask1 & kM1LibraryExtras) == 0) {
    // The library's wrappers would answer success without asking the adapter: a write would be
    // lost and a read would report capture off.
    DEV_REFUSAL("%s: the closed library's mini-dump calls are not enabled\n", call.name());
    return RVXGT_COMMAND_NOT_SUPPORTED;
  }
  return RVXGT_NONE;
}

/// One mini-dump settings request. The driver answers in the request buffer (mode 2).
RVXGT_STATUS sendMiniDumpConfig(const DeviceCall& call, uint32_t code, uint16_t subCode,
                                MINIDUMPCONFIG& request) {
  uint32_t returned = 0;
  return OSD_ioctl(call.device(), code, subCode, &request, sizeof request, &request, sizeof request,
                   &returned, 0, 0, kRequestOnly, nullptr);
}

}  // namespace

RVXGT_STATUS RVGetCrashRecord(RVXGT_HANDLE device, const char* path) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (!call.isJ315()) {
    DEV_TRACE("***Exit: RVGetCrashRecord is only supported for OXAJ315\n");
    return RVXGT_NO_CRASH_RECORD_AVAILABLE;
  }
  if (path == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  uint8_t record[kCrashRecordSize] = {};
  if (RVGetDataPassthru(device, passthruType(kPassthruCrashRecord), sizeof record, 0, 0, record) !=
      RVXGT_NONE) {
    DEV_TRACE("RVGetCrashRecord: No crash record.\n");
    return RVXGT_NO_CRASH_RECORD_AVAILABLE;
  }
  UniqueFd file;
  if (openPrivateFile(path, file) != 0) {
    DEV_ERROR("RVGetCrashRecord: Could not open crash rec file - %s !\n", path);
    return RVXGT_PERSISTENT_STORAGE_ERROR;
  }
  if (writeAll(file.get(), Bytes(record, sizeof record)) != 0 || file.close() != 0) {
    DEV_ERROR("Error writing %s !\n", path);
    return RVXGT_PERSISTENT_STORAGE_ERROR;
  }
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVDumpNVRAMFlash(RVXGT_HANDLE device, const char* path) {
  if (refusesHandle(device, __func__)) return RVXGT_INVALID_HANDLE;
  DEV_ENTER(device, "Enter: %s\n", __func__);
  if (path == nullptr) return RVXGT_INVALID_PARAMETER;
  // The dump takes the lock itself and gives it up now and then during a long read.
  const RVXGT_STATUS status =
      oxutil_DumpNVRAMFlashDetail(device, path, kDumpFlashFirst, kDumpFlashLast);
  DEV_TRACE("Exit: %s, rc = %#x\n", __func__, status);
  return status;
}

RVXGT_STATUS RVTestNVRAMFlashWrite(RVXGT_HANDLE device, uint8_t region) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (region >= kFirstUntestedRegion) {
    DEV_ERROR("RVTestNVRAMFlashWrite: region=0xFF not supported YET..\n");
    return call.finish(RVXGT_COMMAND_NOT_SUPPORTED);
  }
  if (!call.isConverged()) {
    DEV_ERROR("RVTestNVRAMFlashWrite: not supported prior to k7k\n");
    return call.finish(RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  }
  Gen2FlashLayoutEntry entries[kFltEntries] = {};
  RVXGT_STATUS status = GetGen2FlashLayoutTable(
      device, sizeof entries, reinterpret_cast<uint8_t*>(entries), nullptr, kRefreshLayout);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVTestNVRAMFlashWrite: Get FLT failed with error %u\n", status);
    return call.finish(status);
  }
  for (const Gen2FlashLayoutEntry& entry : entries) {
    if (region != 0 && entry.code != region) {
      DEV_ERROR(
          "RVTestNVRAMFlashWrite: Totally unexpected error finding Region by regionIndex=%u\n",
          region);
      continue;
    }
    // A region the adapter lacks has nothing to rewrite.
    if (entry.length == 0) continue;
    // The first failure ends the test: nothing more is written into a flash that just failed.
    status = rewriteRegion(device, entry);
    if (status != RVXGT_NONE) return call.finish(status);
  }
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVIGetMiniDumpConfig(RVXGT_HANDLE device, MINIDUMPCONFIG* config) {
  DeviceCall call(device, __func__, kErrorTextLines);
  if (call.failed()) return call.status();
  if (const RVXGT_STATUS refused = miniDumpRefusal(call, config)) return call.finish(refused);
  *config = MINIDUMPCONFIG{};
  MINIDUMPCONFIG request{};
  const RVXGT_STATUS status =
      call.viaLibrary() ? IFOPXGetMiniDumpConfig(libraryHandle(call), &request)
                        : sendMiniDumpConfig(call, INT_CC_GET_DATA, kIntMiniDumpConfig, request);
  config->MiniDumpSupportState = request.MiniDumpSupportState;
  config->CaptureMaskLevel = request.CaptureMaskLevel;
  return call.finish(status);
}

RVXGT_STATUS RVISetMiniDumpConfig(RVXGT_HANDLE device, const MINIDUMPCONFIG* config) {
  DeviceCall call(device, __func__, kErrorTextLines);
  if (call.failed()) return call.status();
  if (const RVXGT_STATUS refused = miniDumpRefusal(call, config)) return call.finish(refused);
  MINIDUMPCONFIG request{};
  request.MiniDumpSupportState = config->MiniDumpSupportState;
  request.CaptureMaskLevel = config->CaptureMaskLevel;
  const RVXGT_STATUS status =
      call.viaLibrary() ? IFOPXSetMiniDumpConfig(libraryHandle(call), &request)
                        : sendMiniDumpConfig(call, INT_CC_SET_MINIDUMP_CONFIG, 0, request);
  return call.finish(status);
}

RVXGT_STATUS RVInternalCmdHbaMiniDump(RVXGT_HANDLE device) {
  if (refusesHandle(device, __func__)) return RVXGT_INVALID_HANDLE;
  DEV_ENTER(device, "Enter: %s\n", __func__);
  if (oxutil_IsiSCSIGen2ChipSupported(globalDevice[device].hbaModel) == 0) {
    DEV_TRACE("Exit: %s, rc = %#x\n", __func__, RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
    return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  }
  HBAISCSINODE node{};
  RVXGT_STATUS status = RVGetHbaDeviceNodePropertyiSCSI(device, &node);
  // Without the node the SCSI host is unknown: nothing is asked of the driver.
  if (status == RVXGT_NONE) status = OSD_CmdMiniDumpNoIoctl(node.DevicePath);
  DEV_TRACE("Exit: %s, rc = %#x\n", __func__, status);
  return status;
}
