// Finding ports in the device table: by MAC, and the other port of the same adapter.
#include <cstring>

#include "access/device_table.h"
#include "base/text.h"
#include "base/trace.h"
#include "base/utilities.h"

namespace {

bool isOpenRecord(const GLOBAL_DEVICE& record) {
  return record.handle > 0 || record.isOPXAPIMode != 0;
}

/// Whether `record` carries the serial number of `port`: the VPD's when the port has one, else
/// the driver's.
bool sameAdapter(const GLOBAL_DEVICE& port, const GLOBAL_DEVICE& record) {
  const std::string_view serialV2 = textOf(port.SerialNumV2);
  if (!serialV2.empty()) return textOf(record.SerialNumV2) == serialV2;
  const std::string_view serial = textOf(port.SerialNum);
  return !serial.empty() && textOf(record.SerialNum) == serial;
}

}  // namespace

int oxutil_MACInTable(const GLOBAL_DEVICE* table, const uint8_t mac[6], uint32_t* index) {
  if (table == nullptr || mac == nullptr) return 0;
  for (uint32_t slot = 0; slot < kDeviceSlots; ++slot) {
    if (memcmp(table[slot].mac_addr, mac, sizeof table[slot].mac_addr) == 0) {
      if (index != nullptr) *index = slot;
      return 1;
    }
  }
  return 0;
}

RVXGT_STATUS oxutil_GetOtherPortDevice(RVXGT_HANDLE device, RVXGT_HANDLE* other, uint32_t* found) {
  if (found == nullptr || other == nullptr) return RVXGT_INVALID_PARAMETER;
  *found = 0;
  if (!isDeviceHandle(device)) return RVXGT_INVALID_HANDLE;
  const GLOBAL_DEVICE& port = globalDevice[device];
  for (uint32_t slot = 0; slot < kDeviceSlots; ++slot) {
    const GLOBAL_DEVICE& record = globalDevice[slot];
    if (slot == device || !isOpenRecord(record) || !sameAdapter(port, record)) continue;
    *other = slot;
    *found = 1;
    DEV_TRACE(
        "Exit-oxutil_GetOtherPortDevice() - alternate HBA port device=%u, drvr_inst=%d, "
        "SerialNum=%s, SerialNumV2=%s\n",
        slot, record.drvr_inst, stringOf(record.SerialNum).c_str(),
        stringOf(record.SerialNumV2).c_str());
    return RVXGT_NONE;
  }
  DEV_TRACE("Exit-oxutil_GetOtherPortDevice() - No alternate HBA port defince found\n");
  return RVXGT_NONE;
}
