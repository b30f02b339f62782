// The device calls that read a port's target entries: the initial entry (RAM with its flash copy
// laid over it), the same merge from lists, the map of target IDs, all RAM and all flash entries;
// and the logout and rescan forwarders.
#include "api/target_api.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "access/device_call.h"
#include "access/device_scan.h"
#include "access/flash_ddb.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "access/record_translation.h"
#include "api/target_flash.h"
#include "base/firmware_records.h"
#include "base/trace.h"
#include "osdep/driver_nodes.h"

namespace {

constexpr uint32_t kMapRowIds = 10;
constexpr uint32_t kIPv4Bytes = 4;

bool isNoLink(uint16_t link) {
  return std::find(kDdbNoLinkValues.begin(), kDdbNoLinkValues.end(), link) !=
         kDdbNoLinkValues.end();
}

/// The flash index of a RAM entry read from `index`, and whether it is linked.
struct FlashSlot {
  uint32_t index;
  bool linked;
};

FlashSlot flashSlotOf(const DEVICEENTRYISCSI& entry, uint32_t index) {
  if (isNoLink(entry.DDBLink)) return {index, false};
  return {entry.DDBLink, true};
}

uint32_t flashMode() {
  return (g_IRVApiFeatures.bitmask1 & kM1FlashDdbMode3) != 0 ? kFlashMode3 : kFlashMode1;
}

/// Lays the 464 entry bytes of a closed-library record over `entry`.
void translateLibraryRecord(RVXGT_HANDLE device, const uint8_t* record, DEVICEENTRYISCSI* entry) {
  uint8_t block[DdbBlock::kSize] = {};
  memcpy(block, record + DRIVER_DDB_RECORD::kEntry, DRIVER_DDB_RECORD::kEntryData);
  translatePassthruDDB(device, kToApi, entry, block, 0);
}

void traceEntry(uint32_t count, const DEVICEENTRYISCSI& entry) {
  const uint8_t* ip = entry.EntryInfo.IPAddr.IPAddress;
  DEV_TRACE(
      "Count=%.3d : TID=%.3d, State=%d, TypeIP=%d "
      "IP=%d.%d.%d.%d.%d.%d.%d.%d.%d.%d.%d.%d.%d.%d.%d.%d : iSCSI Name=%s\n",
      count, entry.TargetID, entry.DeviceState, entry.EntryInfo.IPAddr.Type, ip[0], ip[1], ip[2],
      ip[3], ip[4], ip[5], ip[6], ip[7], ip[8], ip[9], ip[10], ip[11], ip[12], ip[13], ip[14],
      ip[15], reinterpret_cast<const char*>(entry.EntryInfo.iSCSIName));
}

/// Walks the assigned RAM entries from index 0 along `NextValid`, at most `reads` reads, until
/// the firmware's number of valid entries (or `stopAt`) is reached. `visit(entry)` sees each
/// assigned entry and says whether it counts. A failed read is traced with `failureLine` and
/// returned.
template <typename Visit>
RVXGT_STATUS walkRam(RVXGT_HANDLE device, uint32_t reads, uint32_t stopAt, const char* failureLine,
                     Visit visit) {
  uint32_t index = 0;
  uint32_t counted = 0;
  for (uint32_t read = 0; read < reads; ++read) {
    DEVICEENTRYISCSI entry{};
    uint32_t valid = 0;
    const RVXGT_STATUS status = oxutil_GetDDBEntryPassthru(device, &entry, index, &valid, 0);
    if (status != RVXGT_NONE) {
      DEV_ERROR(failureLine, index, status, RVGetErrorStringiSCSI(status));
      return status;
    }
    if (entry.DeviceState != kDeviceUnassigned && visit(entry)) ++counted;
    if (counted >= valid || counted >= stopAt) break;
    if (entry.NextValid <= index) break;  // a table that does not move on ends the walk
    index = entry.NextValid;
  }
  return RVXGT_NONE;
}

}  // namespace

RVXGT_STATUS RVGetInitialDDBEntry(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t index,
                                  uint32_t) {
  DeviceCall call(device, __func__, kBareExitLines);
  if (call.failed()) return call.status();
  if (entry == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  RVXGT_STATUS status = RVGetDDBEntry(device, entry, index);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetInitialDDBEntry: get ddb entry failed, ret = %x.\n", status);
    return call.finish(status);
  }
  const FlashSlot slot = flashSlotOf(*entry, index);
  if (static_cast<int32_t>(slot.index) >= static_cast<int32_t>(call.port().maxFlashDDBs)) {
    DEV_ERROR("RVGetInitialDDBEntry: max ddbs exceeded.\n");
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  if (call.viaLibrary() && (g_IRVApiFeatures.bitmask1 & kM1PersistentDdbViaLibrary) != 0) {
    uint8_t record[DRIVER_DDB_RECORD::kSize] = {};
    status = IFOPXGetPersistDDB(call.port().OPXHandle, index, flashMode(), record);
    if (status == RVXGT_NONE) {
      const uint32_t targetId = entry->TargetID;
      translateLibraryRecord(device, record, entry);
      entry->TargetID = targetId;
      return call.finish(RVXGT_NONE);
    }
    DEV_ERROR("Error Returned from IFOPXGetPersistDDB(), TID=%d useFlash=%d , status=0x%x\n", index,
              flashMode(), status);
  }
  uint8_t block[DdbBlock::kSize] = {};
  if (call.isConverged() && (g_IRVApiFeatures.bitmask1 & kM1RelativeFlashDdb) == 0) {
    uint32_t address = 0;
    status = flashDdbAddress(device, slot.index, &address);
    if (status == RVXGT_NONE) {
      status = RVGetDataPassthru(device, passthruType(kPassthruRawFlash), DdbBlock::kSize, 0,
                                 address, block);
    }
    if (status != RVXGT_NONE) {
      DEV_ERROR("Error Reading RVGetInitialDDBEntry() DDBs in Flash, status=0x%x\n", status);
      return call.finish(status);
    }
    if (flashDdbValid(block)) {
      translatePassthruDDB(device, kToApi, entry, block, 0);
      entry->TargetID = slot.index;
    }
  } else if (!call.viaLibrary()) {
    status = oxutil_GetSpecifiedFLASHDDBs(device, block, slot.index, 1);
    if (status != RVXGT_NONE) {
      DEV_ERROR("RVGetInitialDDBEntry: get passthru failed.\n");
      return call.finish(status);
    }
    if (flashDdbValid(block)) translatePassthruDDB(device, kToApi, entry, block, slot.linked);
  }
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVGetInitialDDBEntryV2(RVXGT_HANDLE device, DEVICEENTRYISCSI* ramCopy,
                                    DEVICEENTRYISCSI* merged, uint32_t* targetId, uint32_t ramCount,
                                    uint32_t flashCount, const DEVICEENTRYISCSI* ramList,
                                    const DEVICEENTRYISCSI* flashList) {
  if (!isOpenPort(device)) return RVXGT_INVALID_HANDLE;  // its flash limit is the port's
  if (ramList == nullptr || flashList == nullptr || ramCount == 0 || flashCount == 0 ||
      ramCopy == nullptr || merged == nullptr || targetId == nullptr) {
    DEV_ERROR("RVGetInitialDDBEntryV2: Null Input DDB Lists or Size specified as zero.\n");
    return RVXGT_INVALID_PARAMETER;
  }
  *ramCopy = {};
  *merged = {};
  // The first record with the ID; past an unassigned one, the next record by position.
  uint32_t at = 0;
  while (at < ramCount && ramList[at].TargetID != *targetId) ++at;
  if (at == ramCount) {
    DEV_ERROR(
        "RVGetInitialDDBEntryV2:*** Unable to find matching RAM ddb entry for TID=%d, try "
        "next.\n",
        *targetId);
    return RVXGT_DEV_NOT_FOUND;
  }
  while (ramList[at].DeviceState == kDeviceUnassigned) {
    if (at + 1 == ramCount) {
      DEV_ERROR(
          "RVGetInitialDDBEntryV2:*** RAM ddb entry for TID=%d, last entry available is "
          "UnAssigned.\n",
          *targetId);
      return RVXGT_DEV_NOT_FOUND;
    }
    *targetId = ramList[++at].TargetID;
  }
  DEVICEENTRYISCSI entry = ramList[at];
  ISCSIIPADDR& address = entry.EntryInfo.IPAddr;
  if ((entry.Options & kEntryIPv6) == 0 && address.Type == kAddressIPv4) {
    memset(address.IPAddress + kIPv4Bytes, 0, sizeof address.IPAddress - kIPv4Bytes);
  } else {
    address.Type = kAddressIPv6;
  }
  *ramCopy = entry;
  *merged = entry;
  const FlashSlot slot = flashSlotOf(entry, *targetId);
  if (slot.index >= globalDevice[device].maxFlashDDBs) {
    DEV_ERROR("RVGetInitialDDBEntryV2: max ddbs exceeded.\n");
    return RVXGT_INVALID_PARAMETER;
  }
  for (uint32_t each = 0; each < flashCount; ++each) {
    if (flashList[each].TargetID != *targetId) continue;
    mergeFlashAndRAMDDB(device, merged, &flashList[each], slot.linked);
    break;
  }
  return RVXGT_NONE;
}

RVXGT_STATUS RVGetTargetIDList(RVXGT_HANDLE device, TARGET_LIST_INFO* list) {
  DEV_ENTER(device, "Enter: %s\n", __func__);
  DeviceCall call(device, __func__, kLateLines);
  if (call.failed()) return call.status();
  if (!call.isConverged()) {
    DEV_ERROR("RVGetTargetIDList: Model not supported (Must be OXEY5xx or newer), model = %#x\n",
              call.port().hbaModel);
    return call.finish(RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  }
  if (list == nullptr || list->Size == 0) {
    DEV_ERROR("RVGetTargetIDList: Null Target List Info Structure\n");
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  const uint32_t size = std::min(list->Size, kTargetListIds);
  memset(list->Map, 0, size);
  uint32_t ramTargets = 0;
  walkRam(device, std::max(call.port().maxRamDDBs, size), UINT32_MAX,
          "RVGetTargetIDList - Error Getting Ram DDB ID=%d, Error=0x%x (%s)\n",
          [&](const DEVICEENTRYISCSI& entry) {
            if (entry.TargetID >= size) return false;
            list->Map[entry.TargetID] |= kTargetInRam;
            ++ramTargets;
            return true;
          });
  uint32_t flashTargets = 0;
  const RVXGT_STATUS status =
      scanFlashDdbs(device, call.port().maxFlashDDBs / kDdbChunkEntries,
                    "Error Reading RVGetTargetIDList() DDBs in Flash, status=0x%x\n",
                    [&](uint32_t index, const uint8_t*) {
                      if (index >= size) return;
                      list->Map[index] |= kTargetInFlash;
                      ++flashTargets;
                    });
  DEV_TRACE("RVGetTargetIDList - Discovered  %d RAM Tgts, %d Flash Tgts\n", ramTargets,
            flashTargets);
  for (uint32_t row = 0; row + kMapRowIds <= size; row += kMapRowIds) {
    const uint8_t* m = list->Map + row;
    DEV_TRACE("TID=%.3d : %x : %x : %x : %x : %x : %x : %x : %x : %x : %x\n", row, m[0], m[1], m[2],
              m[3], m[4], m[5], m[6], m[7], m[8], m[9]);
  }
  return call.finish(status);
}

RVXGT_STATUS RVGetRamDDBs(RVXGT_HANDLE device, uint32_t* count, uint32_t size,
                          DEVICEENTRYISCSI* buffer) {
  DEV_ENTER(device, "Enter: %s\n", __func__);
  DeviceCall call(device, __func__, kLateLines);
  if (call.failed()) return call.status();
  if (buffer == nullptr || count == nullptr || size < sizeof(DEVICEENTRYISCSI)) {
    DEV_ERROR("RVGetRamDDBs: Null Target List Info Structure or buffer size too small\n");
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  memset(buffer, 0, size);
  const uint32_t capacity = size / sizeof(DEVICEENTRYISCSI);
  *count = 0;
  const RVXGT_STATUS status =
      walkRam(device, call.port().maxRamDDBs, capacity,
              "RVGetRamDDBs - Error Getting Ram DDB ID=%d, Error=0x%x (%s)\n",
              [&](const DEVICEENTRYISCSI& entry) {
                buffer[(*count)++] = entry;
                return true;
              });
  DEV_TRACE("RVGetRamDDBs - Discovered  %d RAM Tgts\n", *count);
  for (uint32_t each = 0; each < *count; ++each) traceEntry(each, buffer[each]);
  return call.finish(status);
}

RVXGT_STATUS RVGetFlashDDBs(RVXGT_HANDLE device, uint32_t* count, uint32_t size,
                            DEVICEENTRYISCSI* buffer) {
  DEV_ENTER(device, "Enter: %s\n", __func__);
  DeviceCall call(device, __func__, kLateLines);
  if (call.failed()) return call.status();
  if (!call.isConverged()) {
    DEV_ERROR("RVGetFlashDDBs: Model not supported (Must be OXEY5xx or newer), model = %#x\n",
              call.port().hbaModel);
    return call.finish(RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  }
  if (buffer == nullptr || count == nullptr || size < sizeof(DEVICEENTRYISCSI)) {
    DEV_ERROR("RVGetFlashDDBs: Null Target List Info Structure or buffer size too small\n");
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  memset(buffer, 0, size);
  const uint32_t capacity = size / sizeof(DEVICEENTRYISCSI);
  const uint32_t maxFlash = call.port().maxFlashDDBs;
  *count = 0;
  bool done = false;
  if (call.viaLibrary() && (g_IRVApiFeatures.bitmask1 & kM1PersistentDdbViaLibrary) != 0) {
    const uint32_t mode = flashMode();
    DEV_TRACE("RVGetFlashDDBs (via OPXAPI) useFlash=0x%x, featureMask1=0x%x\n", mode,
              g_IRVApiFeatures.bitmask1);
    TARGET_LIST_INFO targets{};
    // The map is walked over the IDs asked for, whatever size the library writes back.
    const uint32_t ids = std::min(maxFlash, kTargetListIds);
    targets.Size = ids;
    const RVXGT_STATUS listed = IFOPXGetTargetList(call.port().OPXHandle, &targets);
    if (listed != RVXGT_NONE) {
      DEV_ERROR(
          "Error Returned from IFOPXGetTargetList(), will attempt to used standard flash DDB "
          "methods, status=0x%x\n",
          listed);
    } else {
      done = true;
      const uint8_t bits =
          mode == kFlashMode3 ? (kTargetInFlash | kTargetInFlash2) : kTargetInFlash;
      for (uint32_t id = 0; id < ids; ++id) {
        if ((targets.Map[id] & bits) == 0) continue;
        uint8_t record[DRIVER_DDB_RECORD::kSize] = {};
        const RVXGT_STATUS read = IFOPXGetPersistDDB(call.port().OPXHandle, id, mode, record);
        if (read != RVXGT_NONE) {
          DEV_ERROR("Error Returned from IFOPXGetPersistDDB(), TID=%d useFlash=%d , status=0x%x\n",
                    id, mode, read);
          continue;
        }
        if (*count == capacity) {
          DEV_WARNING(
              "RVGetFlashDDBs (via OPXAPI)***NOTE: Discovered  %d Flash DDBs, but buffer Only "
              "Allocated for %d DDBs. **RETURNED DDB LIST TRUNCATED\n",
              *count + 1, capacity);
          break;
        }
        translateLibraryRecord(device, record, &buffer[*count]);
        buffer[(*count)++].TargetID = id;
      }
    }
  }
  RVXGT_STATUS status = RVXGT_NONE;
  if (!done) {
    status = scanFlashDdbs(device, maxFlash / kDdbChunkEntries,
                           "Error Reading RVGetFlashDDBs() DDBs in Flash, status=0x%x\n",
                           [&](uint32_t index, const uint8_t* entry) {
                             if (*count < capacity) {
                               uint8_t block[DdbBlock::kSize];
                               memcpy(block, entry, sizeof block);
                               translatePassthruDDB(device, kToApi, &buffer[*count], block, 0);
                               buffer[*count].TargetID = index;
                             }
                             ++*count;
                           });
    if (*count > capacity) {
      DEV_WARNING(
          "RVGetFlashDDBs ***NOTE: Discovered  %d Flash DDBs, but buffer Only Allocated for %d "
          "DDBs. **RETURNED DDB LIST TRUNCATED\n",
          *count, capacity);
    }
  }
  for (uint32_t each = 0; each < std::min(*count, capacity); ++each) traceEntry(each, buffer[each]);
  return call.finish(status);
}

RVXGT_STATUS RVSendiSCSILogout(RVXGT_HANDLE device, const DDB_LOGOUT* logout) {
  if (logout == nullptr) return RVXGT_INVALID_PARAMETER;
  return OSD_SendiSCSILogout(device, logout);
}

RVXGT_STATUS RVScanForNewTgts() { return OSD_RVScanForNewTgts(); }
