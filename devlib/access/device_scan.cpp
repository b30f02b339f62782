// The scan that fills the device table from the driver's nodes, the open of a port's node, and the
// few questions asked of a port before or beside its identity.
#include "access/device_scan.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "access/device_request.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "base/text.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/access_lock.h"
#include "osdep/busy_retry.h"
#include "osdep/driver_nodes.h"
#include "osdep/ext_ioctl.h"
#include "osdep/file.h"

int g_fd[kDeviceTableSize];
int64_t updatedLast = 0;

namespace {

constexpr size_t kMacSize = sizeof(GLOBAL_DEVICE::mac_addr);
/// The answer of the adapter-count request.
using HbaCountAnswer = uint16_t;

std::string oldKernelPath(const char* name) { return formatText(kOldNodeFormat, name); }

void clearSlot(GLOBAL_DEVICE& slot) {
  slot.phys_path[0] = '\0';
  slot.model[0] = '\0';
  memset(slot.mac_addr, 0, sizeof slot.mac_addr);
  slot.drvr_inst = kNoDriverInstance;
  slot.stale = 0;
}

/// A record of a port opened through the closed library belongs to that path; the node scan
/// neither clears nor purges it.
bool ownedByLibrary(const GLOBAL_DEVICE& slot) { return slot.isOPXAPIMode != 0; }

int64_t wallSeconds() { return static_cast<int64_t>(time(nullptr)); }

/// Records the port `driverInstance` of node `path`, found under `driverName` with `mac`.
/// `RVXGT_OUT_OF_MEMORY` when it is new and no slot is free.
RVXGT_STATUS recordPort(const char* driverName, const char* path, uint32_t driverInstance,
                        const uint8_t* mac, uint8_t adapterCount) {
  uint32_t index = 0;
  if (oxutil_MACInTable(globalDevice, mac, &index)) {
    GLOBAL_DEVICE& known = globalDevice[index];
    // A port the driver now numbers differently takes its new number from whichever slot held it.
    if (known.drvr_inst != driverInstance) {
      for (uint32_t other = 0; other < kDeviceSlots; ++other) {
        if (other != index && globalDevice[other].drvr_inst == driverInstance) {
          globalDevice[other].drvr_inst = kNoDriverInstance;
        }
      }
      known.drvr_inst = static_cast<uint8_t>(driverInstance);
    }
  } else if (GetFreeInstEntry(globalDevice, &index)) {
    GLOBAL_DEVICE& slot = globalDevice[index];
    copyText(slot.phys_path, path);
    copyText(slot.model, driverName);
    memcpy(slot.mac_addr, mac, kMacSize);
    slot.drvr_inst = static_cast<uint8_t>(driverInstance);
  } else {
    return RVXGT_OUT_OF_MEMORY;
  }
  globalDevice[index].stale = 0;
  globalDevice[index].hbaCount = adapterCount;
  return RVXGT_NONE;
}

/// The node path of `driverName`, made if need be; empty when there is none.
std::string findNodePath(const char* driverName) {
  const int current = OSD_Is2_4();
  if (current == 0) return oldKernelPath(driverName);
  if (current != 1) return {};
  std::string path = std::string(kNodeDirectory) + driverName;
  if (oxapi_charnode_exist(path.c_str(), driverName)) return path;
  DEV_TRACE("Enter: OSD_FindAllInstances, NO DRIVER PATH TO=%s\n", path.c_str());
  path = std::string(kVMwareNodeDirectory) + driverName;
  if (oxapi_charnode_exist(path.c_str(), driverName)) return path;
  DEV_TRACE("Enter: OSD_FindAllInstances, NO DRIVER PATH TO VMWARE=%s\n", path.c_str());
  return {};
}

}  // namespace

RVXGT_STATUS OSD_InitialOSCheck(const char* driverName) {
  const int current = OSD_Is2_4();
  DEV_TRACE("OSD_InitialOSCheck - KernalVersionIs_2.4=%d\n", current);
  if (current == 1 && driverName) {
    const std::string path = std::string(kVMwareNodeDirectory) + driverName;
    if (oxapi_charnode_exist(path.c_str(), driverName)) {
      RVDisableAENSupport(1);
      RVSetIsVMwareOS(1);
      DEV_TRACE("OSD_InitialOSCheck - Detected VMware OS, Disabling AENs, Threads, and Mutexes\n");
    }
  }
  return RVXGT_NONE;
}

RVXGT_STATUS OSD_LoadLib() {
  if (updatedLast == 0) {
    for (uint32_t slot = 0; slot < kDeviceSlots; ++slot) {
      if (!ownedByLibrary(globalDevice[slot])) clearSlot(globalDevice[slot]);
    }
  } else {
    if (std::llabs(wallSeconds() - updatedLast) <= kRescanSeconds) return RVXGT_NONE;
    for (uint32_t slot = 0; slot < kDeviceSlots; ++slot) globalDevice[slot].stale = 1;
  }

  bool anySucceeded = false;
  RVXGT_STATUS first = RVXGT_NONE;
  bool haveFirst = false;
  for (const char* name : kDriverNames) {
    const RVXGT_STATUS result = OSD_FindAllInstances(name, nullptr);
    if (result == RVXGT_NONE) anySucceeded = true;
    if (!haveFirst) first = result, haveFirst = true;
  }
  updatedLast = wallSeconds();
  return anySucceeded ? RVXGT_NONE : first;
}

RVXGT_STATUS OSD_FindAllInstances(const char* driverName, void* /*scratch*/) {
  const std::string path = findNodePath(driverName);
  if (path.empty()) return RVXGT_NONE;

  int descriptor = 0;
  uint8_t adapterCount = 0;
  int probe = 1;
  for (uint32_t instance = 0; instance < kDeviceSlots && descriptor == 0; ++instance) {
    probe = OSD_OpenPhysDevice(instance, &descriptor, path.c_str(), &adapterCount);
    if (probe == 0 && descriptor == 0) return RVXGT_NONE;  // the node does not open
  }

  RVXGT_STATUS result = static_cast<RVXGT_STATUS>(probe);
  if (descriptor != 0) {
    const UniqueFd node(descriptor);
    uint32_t found = 0;
    for (uint32_t instance = 0; instance < kDeviceSlots && found < adapterCount; ++instance) {
      uint8_t mac[kMacSize] = {};
      const RVXGT_STATUS status =
          OSD_RVGetHbaDevicePortalMAC(node.get(), instance, mac, sizeof mac);
      DEV_TRACE(
          "INITIAL MAC: OSD_FindAllInstances, fildes=0x%x, inst=%d, ret=0x%x "
          "MACAddr=%x:%x:%x:%x:%x:%x\n",
          node.get(), instance, status, mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
      // A port without an address could not be told from a free slot.
      if (status != RVXGT_NONE || allBytesAre(mac, 0)) continue;
      result = recordPort(driverName, path.c_str(), instance, mac, adapterCount);
      if (result != RVXGT_NONE) break;
      ++found;
    }
  }

  for (uint32_t slot = 0; slot < kDeviceSlots; ++slot) {
    GLOBAL_DEVICE& record = globalDevice[slot];
    if (record.stale == 1 && record.phys_path[0] != '\0' && !ownedByLibrary(record) &&
        textOf(record.model) == driverName) {
      clearSlot(record);
    }
  }
  return result;
}

int OSD_OpenPhysDevice(uint32_t driverInstance, int* descriptor, const char* path,
                       uint8_t* adapterCount) {
  *descriptor = 0;
  *adapterCount = 0;
  UniqueFd node(openDriverNode(path));
  if (!node) return 0;

  HbaCountAnswer count = 0;
  ExtIoctl request;
  RV_init_ext_ioctl(0, nullptr, 0, &count, sizeof count, &request, 0,
                    static_cast<uint16_t>(driverInstance), kResponseOnly);
  const DriverAnswer answer =
      sendWithBusyRetry(kUnknownWord, node.get(), INT_CC_GET_HBA_COUNT, request,
                        mutableBytesOf(count), {"OSD_OpenPhysDevice"});
  DEV_TRACE(
      "OSD_OpenPhysDevice: Path=%s, fildes=0x%x, rc=0x%x, Status=0x%x, Instance=%d, "
      "DetailStatus=0x%x, HbaCount=%d\n",
      path, node.get(), answer.ioctlResult, static_cast<uint32_t>(answer.record.Status),
      driverInstance, static_cast<uint32_t>(answer.record.DetailStatus), count);
  if (answer.record.Status != kDriverSuccess || answer.ioctlResult != 0 ||
      count <= driverInstance) {
    return 1;
  }
  *adapterCount = static_cast<uint8_t>(std::min<uint32_t>(count, UINT8_MAX));
  *descriptor = node.release();
  return 0;
}

RVXGT_STATUS OSD_RVGetHbaDevicePortalMAC(int descriptor, uint32_t driverInstance, uint8_t* mac,
                                         uint32_t length) {
  const AccessLock lock;
  if (!lock.held()) return RVXGT_CANNOT_RESERVE_MUTEX;

  uint8_t portal[PortalReply::kSize];
  ExtIoctl request;
  RV_init_ext_ioctl(kQueryPortal, nullptr, 0, portal, sizeof portal, &request, 0,
                    static_cast<uint16_t>(driverInstance), kResponseOnly);
  const DriverAnswer answer = sendWithBusyRetry(kUnknownWord, descriptor, EXT_CC_QUERY, request,
                                                portal, {"OSD_RVGetHbaDevicePortalMAC"});
  const RVXGT_STATUS status = answerStatus(answer);
  if (status != RVXGT_NONE) {
    DEV_TRACE("OSD_RVGetHbaDevicePortalMAC: inst=%d, Status=0x%x, rc=0x%x\n", driverInstance,
              static_cast<uint32_t>(answer.record.Status), status);
    return status;
  }
  memcpy(mac, portal + PortalReply::kMac, std::min<size_t>(length, kMacSize));
  return RVXGT_NONE;
}

int FindDrvInst(const GLOBAL_DEVICE* table, uint8_t driverInstance, uint32_t* slot) {
  for (uint32_t index = 0; index < kDeviceSlots; ++index) {
    if (table[index].drvr_inst == driverInstance) return *slot = index, 1;
  }
  return 0;
}

int FindPathInst(const GLOBAL_DEVICE* table, const char* path, uint32_t* slot) {
  for (uint32_t index = 0; index < kDeviceSlots; ++index) {
    if (textOf(table[index].phys_path) == path) return *slot = index, 1;
  }
  return 0;
}

int GetFreeInstEntry(const GLOBAL_DEVICE* table, uint32_t* slot) {
  for (uint32_t index = 0; index < kDeviceSlots; ++index) {
    if (table[index].phys_path[0] == '\0') return *slot = index, 1;
  }
  return 0;
}

int oxapi_unload_lib() {
  globalDevice[0].phys_path[0] = '\0';
  return 0;
}

RVXGT_STATUS OSD_OpenDevice(uint32_t slot, RVXGT_HANDLE* device) {
  if (!isDeviceHandle(slot)) return RVXGT_DEV_NOT_FOUND;
  if (OSD_LoadLib() != RVXGT_NONE) return RVXGT_UNKNOWN;
  GLOBAL_DEVICE& record = globalDevice[slot];
  if (record.phys_path[0] == '\0') return RVXGT_DEV_NOT_FOUND;

  *device = slot;
  // A reopen replaces the descriptor the record holds.
  if (record.handle > 0) {
    close(record.handle);
    record.handle = 0;
  }
  const std::string path = stringOf(record.phys_path);
  const int fd = openDriverNode(path.c_str());
  g_fd[slot] = fd;
  if (fd < 1) return static_cast<RVXGT_STATUS>(errno);
  record.handle = fd;

  RVXGT_STATUS status = RVXGT_NONE;
  if (oxutil_GetHbaModel(slot, &record.hbaModel) != RVXGT_NONE) status = RVXGT_INVALID_HANDLE;

  HBAISCSIPORTAL portal{};
  if (RVGetHbaDevicePortalPropertyiSCSI(slot, 0, &portal) == RVXGT_NONE) {
    memset(record.SerialNum, 0, sizeof record.SerialNum);
    memcpy(record.SerialNum, portal.SerialNum,
           std::min(textOf(portal.SerialNum).size(), sizeof record.SerialNum));
    memset(record.model, 0, sizeof record.model);
    memcpy(record.model, portal.Model, std::min(textOf(portal.Model).size(), sizeof record.model));
  }
  DEV_TRACE("OSD_OpenDevice.RVGetHbaDevicePortalPropertieiSCSI: Instance:%d, SerialNumber:%s\n",
            slot, stringOf(record.SerialNum).c_str());

  // The open refuses a port whose model is unknown; its descriptor goes with the refusal.
  if (status != RVXGT_NONE) {
    close(record.handle);
    record.handle = 0;
  }
  return status;
}

RVXGT_STATUS OSD_GetHBACount(RVXGT_HANDLE device, uint32_t* count) {
  HbaCountAnswer answer = 0;
  uint32_t bytes = 0;
  const RVXGT_STATUS status = OSD_ioctl(device, INT_CC_GET_HBA_COUNT, 0, nullptr, 0, &answer,
                                        sizeof answer, &bytes, 0, 0, kResponseOnly, nullptr);
  *count = status == RVXGT_NONE ? answer : kUnknownWord;
  return status;
}

RVXGT_STATUS OSD_GetVMWareOSDevName(RVXGT_HANDLE device, char* name) {
  // How long to keep asking, by the first failure of each kind.
  struct RetryRule {
    RVXGT_STATUS result;  ///< 0 for any other
    int32_t tries;
    uint32_t pauseMs;
  };
  static constexpr RetryRule kRules[] = {
      {kDriverHbaNotReady, 30, 1000}, {kDriverBusy, 3000, 10}, {0, 15, 200}};
  bool seen[std::size(kRules)] = {};
  int32_t remaining = 0;
  uint32_t pauseMs = 0;

  for (;;) {
    char answer[kVMwareNameSize] = {};
    uint32_t bytes = 0;
    const RVXGT_STATUS status =
        OSD_ioctl(device, INT_CC_GET_VMWARE_OS_DEVNAME, 0, nullptr, 0, answer, sizeof answer,
                  &bytes, 0, 0, kResponseOnly, nullptr);
    if (status == RVXGT_NONE) {
      copyText(std::span(name, kVMwareNameSize), textOf(answer));
      return RVXGT_NONE;
    }
    name[0] = '\0';
    size_t kind = std::size(kRules) - 1;
    for (size_t row = 0; row + 1 < std::size(kRules); ++row) {
      if (kRules[row].result == status) kind = row;
    }
    if (!seen[kind]) {
      seen[kind] = true;
      remaining = kRules[kind].tries;
      pauseMs = kRules[kind].pauseMs;
    }
    if (--remaining < 0) return status;
    OSD_SleepMillis(pauseMs);
  }
}

int32_t OSD_GetPhysicalDeviceIndex(RVXGT_HANDLE device) {
  constexpr uint32_t kReplySize = 516;
  constexpr uint32_t kInUseOffset = 476;
  for (uint32_t index = 0; index < kDeviceSlots; ++index) {
    uint8_t reply[kReplySize] = {};
    uint32_t bytes = 0;
    if (OSD_ioctl(device, EXT_CC_GET_DATA, kGetPhysicalDeviceIndex, nullptr, 0, reply, sizeof reply,
                  &bytes, static_cast<uint16_t>(index), 0, kResponseOnly, nullptr) != RVXGT_NONE) {
      return -1;
    }
    if (ByteReader(reply).le32(kInUseOffset) == 0) return static_cast<int32_t>(index);
  }
  return -1;
}

RVXGT_STATUS OSD_RVScanForNewTgts() { return RVXGT_API_UNSUPORTED_ON_OS; }
