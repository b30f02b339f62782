#include "access/device_table.h"

#include <span>
#include <string>

#include "base/text.h"
#include "base/trace.h"
#include "base/utilities.h"

GLOBAL_DEVICE globalDevice[kDeviceTableSize];

RVXGT_STATUS g_RC_IFOPXInit = RVXGT_FEATURE_DISABLED;
int32_t g_bGlobalDeviceInit2 = 0;
int32_t bGlobalDeviceInit = 0;
uint32_t g_IsVMwareOS = 0;

namespace {

constexpr uint32_t kLimitCount = 5;
/// The SCSI host name taken out of `OSDeviceName`, and the part of it `DevicePath` keeps.
constexpr uint32_t kHostDeviceSize = 30;
constexpr uint32_t kDevicePathChars = 29;

/// The lines of one record's dump, all on one trace device.
class RecordDump {
 public:
  explicit RecordDump(uint32_t traceDevice) : traceDevice_(traceDevice) {}

  void text(const char* label, std::span<const char> field) const {
    RVfprintf(traceDevice_, __FILE__, __LINE__, kDevTrace, "globalDevice[].%s=%s    \n", label,
              stringOf(field).c_str());
  }
  void number(const char* label, int64_t value) const {
    RVfprintf(traceDevice_, __FILE__, __LINE__, kDevTrace, "globalDevice[].%s=%d    \n", label,
              int(value));
  }
  void hex(const char* label, uint32_t value) const {
    RVfprintf(traceDevice_, __FILE__, __LINE__, kDevTrace, "globalDevice[].%s=0x%x    \n", label,
              value);
  }
  void mac(const uint8_t (&mac)[6]) const {
    RVfprintf(traceDevice_, __FILE__, __LINE__, kDevTrace,
              "globalDevice[].mac_addr=%.2x:%.2x:%.2x:%.2x:%.2x:%.2x    \n", mac[0], mac[1], mac[2],
              mac[3], mac[4], mac[5]);
  }

 private:
  uint32_t traceDevice_;
};

}  // namespace

RVXGT_STATUS RVGetMaxDDBsCHAP(RVXGT_HANDLE device, uint32_t* ramDDBs, uint32_t* flashDDBs,
                              uint32_t* chapEntries, uint32_t* reserved) {
  if (!isDeviceHandle(device)) {
    DEV_REFUSAL("RVGetMaxDDBsCHAP: NonValid Device Handle = 0x%x\n", device);
    return RVXGT_INVALID_HANDLE;
  }
  const GLOBAL_DEVICE& port = globalDevice[device];
  if (ramDDBs != nullptr) *ramDDBs = port.maxRamDDBs;
  if (flashDDBs != nullptr) *flashDDBs = port.maxFlashDDBs;
  if (chapEntries != nullptr) *chapEntries = port.maxCHAPEntries;
  if (reserved != nullptr) *reserved = 0;
  return RVXGT_NONE;
}

RVXGT_STATUS RVGetiDeviceLimits(RVXGT_HANDLE device, uint32_t limits[kLimitCount]) {
  if (limits == nullptr) {
    DEV_REFUSAL("RVGetiDeviceLimits: Null Input Buffer\n");
    return RVXGT_INVALID_PARAMETER;
  }
  if (!isDeviceHandle(device)) {
    DEV_REFUSAL("RVGetiDeviceLimits: NonValid Device Handle = 0x%x\n", device);
    return RVXGT_INVALID_PARAMETER;
  }
  const GLOBAL_DEVICE& port = globalDevice[device];
  limits[0] = port.maxFlashDDBs;
  limits[1] = port.maxRamDDBs;
  limits[2] = port.maxCHAPEntries;
  limits[3] = port.physicalPortNum;
  limits[4] = port.NumIscsiPciFuncs;
  DEV_TRACE("RVGetiDeviceLimits-MaxFlashDDBsPerPort=%d\n", int(limits[0]));
  DEV_TRACE("RVGetiDeviceLimits-MaxRAMDDBsPerPort=%d\n", int(limits[1]));
  DEV_TRACE("RVGetiDeviceLimits-MaxCHAPPerPort=%d\n", int(limits[2]));
  DEV_TRACE("RVGetiDeviceLimits-NumPhysPorts=%d\n", int(limits[3]));
  DEV_TRACE("RVGetiDeviceLimits-NumIscsiPciFunctions=%d\n", int(limits[4]));
  return RVXGT_NONE;
}

uint32_t RVIsVMwareOS() { return g_IsVMwareOS; }

RVXGT_STATUS RVSetIsVMwareOS(uint32_t flag) {
  g_IsVMwareOS = flag;
  return RVXGT_NONE;
}

int UtilGetIRVXDeviceFromOPXDevice(int32_t* device, uint32_t opxHandle) {
  for (uint32_t index = 0; index < kDeviceSlots; ++index) {
    if (globalDevice[index].OPXHandle == int32_t(opxHandle)) {
      *device = int32_t(index);
      return 0;
    }
  }
  *device = -1;
  return 1;
}

int UtilGetModelFromOPXDevice(int32_t* model, uint32_t opxHandle) {
  int32_t device = -1;
  const int result = UtilGetIRVXDeviceFromOPXDevice(&device, opxHandle);
  if (result == 0) *model = globalDevice[device].hbaModel;
  return result;
}

int UtilIsiSCSIGen2OPXChipSupported(uint32_t opxHandle, int32_t* lookupStatus) {
  int32_t model = 0;
  const int found = UtilGetModelFromOPXDevice(&model, opxHandle);
  if (lookupStatus != nullptr) *lookupStatus = found;
  if (model == 0) return 1;
  return found == 0 ? oxutil_IsiSCSIGen2ChipSupported(model) : 0;
}

void hbaPortToLog(uint32_t traceDevice, RVXGT_HANDLE device) {
  if (!isDeviceHandle(device)) return;
  GLOBAL_DEVICE& port = globalDevice[device];
  const RecordDump dump(traceDevice);
  dump.text("phys_path[MAX_PATH]", port.phys_path);
  dump.number("handle", port.handle);
  dump.text("OSDeviceName", port.OSDeviceName);

  char hostDevice[kHostDeviceSize] = "";
  const std::string deviceName = stringOf(port.OSDeviceName);
  oxutil_ExtractHostDevice(deviceName.c_str(), sizeof hostDevice, hostDevice);
  copyText(port.DevicePath, textOf(hostDevice).substr(0, kDevicePathChars));
  RVfprintf(traceDevice, __FILE__, __LINE__, kDevTrace, "ExtractHostDevice=%s\n", hostDevice);

  dump.text("DevicePath", port.DevicePath);
  dump.number("DriverVersion", int32_t(port.DriverVersion));
  dump.number("DeviceInstance", int32_t(port.DeviceInstance));
  dump.text("model", port.model);
  dump.text("OEMModelStr", port.OEMModelStr);
  dump.text("SerialNum", port.SerialNum);
  dump.text("SerialNumV2", port.SerialNumV2);
  dump.mac(port.mac_addr);
  dump.number("drvr_inst", port.drvr_inst);
  dump.number("stale", port.stale);
  dump.hex("hbaModel", uint32_t(port.hbaModel));
  dump.number("acbNotSupported", int32_t(port.acbNotSupported));
  dump.number("iSNS_V2_Supported", port.iSNS_V2_Supported);
  dump.number("hbaCount", port.hbaCount);
  dump.number("maxFlashDDBs", int32_t(port.maxFlashDDBs));
  dump.number("maxRamDDBs", int32_t(port.maxRamDDBs));
  dump.number("maxCHAPEntries", int32_t(port.maxCHAPEntries));
  dump.number("physicalPortNum", int32_t(port.physicalPortNum));
  dump.number("pciFunctionNum", int32_t(port.pciFunctionNum));
  dump.hex("DeviceID", port.DeviceID);
  dump.hex("VendorID", port.VendorID);
  dump.hex("SubVendorID", port.SubVendorID);
  dump.hex("SubSystemID", port.SubSystemID);
  dump.number("chipVersion", int32_t(port.chipVersion));
  dump.number("PhysPortCount", int32_t(port.PhysPortCount));
  dump.number("NumIscsiPciFuncs", int32_t(port.NumIscsiPciFuncs));
  dump.number("maxReserved", int32_t(port.maxReserved));
  dump.number("isHybridMode", int32_t(port.isHybridMode));
  dump.number("isOPXAPIMode", int32_t(port.isOPXAPIMode));
  dump.number("OPXHandle", port.OPXHandle);
}
