// Opening and closing a port, on the closed library's path or the driver's.
#include "access/device_open.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "access/device_call.h"
#include "access/device_scan.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "access/vpd.h"
#include "base/bytes.h"
#include "base/ids.h"
#include "base/text.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/access_lock.h"
#include "osdep/driver_nodes.h"

// The lookup falls back to the last row by its position, so the row for other models must stay
// last and a new model goes before it.
const PortLimits kPortLimits[4] = {
    {kModelJ315, 64, 512, 128},
    {kModelJ327, 64, 256, 128},
    {kModelJ339, 64, 256, 128},
    {0, 512, 512, 512},
};

// The open writes every line at one level, for the device that was current when it began.
#define OPEN_TRACE(device, ...)    \
  (testDoTrace(kDevTrace) ? void() \
                          : void(RVfprintf(device, __FILE__, __LINE__, kDevTrace, __VA_ARGS__)))

namespace {

constexpr uint32_t kMacSize = 6;
constexpr uint32_t kNoReaderSlot = kUnknownWord;

/// The values of every record at the first open of the process.
void initialiseDeviceTable() {
  for (GLOBAL_DEVICE& port : globalDevice) {
    port = GLOBAL_DEVICE{};
    port.aenContext.readerSlot = kNoReaderSlot;
    port.DriverVersion = kUnknownWord;
    port.DeviceInstance = kUnknownWord;
    port.hbaModel = -1;
    port.iSNS_V2_Supported = -1;
    for (uint32_t* word : {&port.maxFlashDDBs, &port.maxRamDDBs, &port.maxCHAPEntries,
                           &port.physicalPortNum, &port.pciFunctionNum, &port.DeviceID,
                           &port.VendorID, &port.SubVendorID, &port.SubSystemID, &port.chipVersion,
                           &port.PhysPortCount, &port.NumIscsiPciFuncs, &port.maxReserved}) {
      *word = kUnknownWord;
    }
    port.OPXHandle = -1;
  }
}

/// Initialises the closed library when the first API feature mask asks for it.
void initialiseClosedLibrary(uint32_t traceDevice) {
  // The result is stored on every path, because `closedLibraryEnabled` goes by it at each later
  // open. Without the mask bit it becomes a failure and the library is not called at all.
  if (!(g_IRVApiFeatures.bitmask1 & kM1UseClosedLibrary)) {
    g_RC_IFOPXInit = RVXGT_FEATURE_DISABLED;
    return;
  }
  uint8_t init[kOpxInitSize] = {};
  g_RC_IFOPXInit = IFOPXInit(init);
  if (g_RC_IFOPXInit != RVXGT_NONE) {
    OPEN_TRACE(traceDevice, "IFOPXInit() returned failed status = 0x%x\n", g_RC_IFOPXInit);
    return;
  }
  // The extra zero byte ends the text even when the library fills all kOpxVersionTextSize
  // characters.
  char version[kOpxVersionTextSize + 1] = {};
  IFOPXGetVersion(version, kOpxVersionTextSize);
  OPEN_TRACE(traceDevice, "OPXAPI Library Version=%s\n", version);
}

// The mask is tested again at each open, so a bit cleared after a successful initialisation sends
// later opens to the driver.
bool closedLibraryEnabled() {
  return g_RC_IFOPXInit == RVXGT_NONE && (g_IRVApiFeatures.bitmask1 & kM1UseClosedLibrary);
}

/// Closes the driver node the record holds, if any; never descriptor 0.
void closeDescriptor(GLOBAL_DEVICE& port) {
  if (port.handle > 0 && close(port.handle) != 0) {
    DEV_ERROR("Error: RVCloseDeviceiSCSI, errno = %d\n", errno);
  }
  // Reset even when `close` fails, so that the same number, which the system may hand out again
  // for another file, is not closed a second time.
  port.handle = 0;
}

/// The closed library's path: 0 and the handle, else the library's failure, after which the
/// driver's path is tried, or `RVXGT_UNSUPPORTED_VERSION` with `refused` set for a port that the
/// library opened but that is not served.
RVXGT_STATUS openThroughLibrary(uint32_t instance, RVXGT_HANDLE* device, uint32_t traceDevice,
                                bool& refused) {
  // `refused` separates two outcomes that the status alone cannot: RVXGT_UNSUPPORTED_VERSION from
  // the library's own open still leads to the driver's path, while the same value set further down
  // ends the whole open.
  refused = false;
  uint8_t info[kOpxDeviceInfoSize] = {};
  uint32_t opxHandle = 0;
  RVXGT_STATUS status = IFOPXOpenDeviceiSCSI(instance, &opxHandle, info);
  if (status != RVXGT_NONE) return status;
  // The library's handle becomes the index into `globalDevice`, so it has to be checked before the
  // record is touched.
  if (!isDeviceHandle(opxHandle)) {
    // The table has no record for it; the port is reached through the driver instead.
    OPEN_TRACE(traceDevice, "RVOpenDeviceiSCSI - OPXAPI handle %u out of range\n", opxHandle);
    IFOPXCloseDeviceiSCSI(opxHandle);
    return RVXGT_INVALID_HANDLE;
  }

  const Bytes record(info, sizeof info);
  ByteReader reader(record);
  GLOBAL_DEVICE& port = globalDevice[opxHandle];
  // `closePort` reads the mode to choose its path and `OPXHandle` to name the port to the library,
  // so both are stored as soon as the library has opened it.
  port.isOPXAPIMode = 1;
  port.OPXHandle = int32_t(opxHandle);
  port.drvr_inst = reader.u8(kOpxDeviceInfoInstanceOffset);
  port.stale = reader.u8(kOpxDeviceInfoStaleOffset);
  port.DriverVersion = reader.le32(kOpxDeviceInfoDriverVersionOffset);
  closeDescriptor(port);  // a node left open by an earlier open of the record

  const bool modelKnown = oxutil_GetHbaModel(opxHandle, &port.hbaModel) == RVXGT_NONE;
  const Bytes mac = reader.bytes(kOpxDeviceInfoMacOffset, kMacSize);
  // A port is refused when its model lookup fails or its MAC address is all zero. The library has
  // it open by now, so it is closed here; the caller returns at once.
  if (!modelKnown || allBytesAre(mac, 0)) {
    memset(port.mac_addr, 0, sizeof port.mac_addr);
    IFOPXCloseDeviceiSCSI(opxHandle);
    refused = true;
    return RVXGT_UNSUPPORTED_VERSION;
  }
  copyText(port.model, textOf(reader.bytes(kOpxDeviceInfoModelOffset, kOpxDeviceInfoModelSize)));
  copyBytes(port.mac_addr, mac);
  copyText(port.SerialNum,
           textOf(reader.bytes(kOpxDeviceInfoSerialOffset, kOpxDeviceInfoSerialSize)));
  const Bytes osName = reader.bytes(kOpxDeviceInfoOsNameOffset, kOpxDeviceInfoOsNameSize);
  // An empty name leaves the one already in the record, unlike the model and the serial number,
  // which are copied in any case.
  if (osName[0] != 0) copyText(port.OSDeviceName, textOf(osName));
  copyText(port.phys_path,
           textOf(reader.bytes(kOpxDeviceInfoPhysPathOffset, kOpxDeviceInfoPhysPathSize)));
  *device = opxHandle;
  return RVXGT_NONE;
}

/// The driver's path: 0 and the handle (the instance), or the node open's failure with nothing
/// left open, or `RVXGT_UNSUPPORTED_VERSION` with `refused` set for a node whose model is not
/// known.
RVXGT_STATUS openThroughDriver(uint32_t instance, RVXGT_HANDLE* device, uint32_t traceDevice,
                               bool& refused) {
  refused = false;
  RVXGT_STATUS status = OSD_OpenDevice(instance, device);
  OPEN_TRACE(traceDevice,
             "Returned from Calling: OSD_OpenDevice, dwInstance=%x, DeviceHandle=%x, Ret=0x%x, "
             "Message=%s\n",
             instance, *device, status, RVGetErrorStringiSCSI(status));
  if (status != RVXGT_NONE) {
    // The node open closes a node it refuses; this closes whatever else the record still holds.
    if (isDeviceHandle(instance)) closeDescriptor(globalDevice[instance]);
    return status;
  }
  GLOBAL_DEVICE& port = globalDevice[*device];
  port.isOPXAPIMode = 0;  // the record may last have served the closed library
  if (oxutil_GetHbaModel(*device, &port.hbaModel) != RVXGT_NONE) {
    memset(port.mac_addr, 0, sizeof port.mac_addr);
    closeDescriptor(port);
    refused = true;
    return RVXGT_UNSUPPORTED_VERSION;
  }
  return RVXGT_NONE;
}

/// Whether the model of an opened port is served.
bool acceptModel(RVXGT_HANDLE device, uint32_t instance, uint32_t traceDevice) {
  const GLOBAL_DEVICE& port = globalDevice[device];
  const int32_t model = port.hbaModel;
  uint32_t isJxxx = 0;
  oxutil_IsOXJxxxCard(&device, &isJxxx);
  const bool disabledCorra = model == kModelY734 && !(g_IRVApiFeatures.bitmask2 & kM2AcceptY734);
  // The same card on the driver's path passes without the kM1JxxxViaLibrary bit, as this test also
  // needs `isOPXAPIMode`.
  const bool disabledJxxxLibrary =
      isJxxx && port.isOPXAPIMode && !(g_IRVApiFeatures.bitmask1 & kM1JxxxViaLibrary);
  const bool lowerModel = !isJxxx && model < kModelY512;
  OPEN_TRACE(traceDevice,
             "RVOpenDeviceiSCSI - isJxxxModel=%d, isDisabledCorra=%d, isDisabledJxxxOPXAPI=%d, "
             "isNonValidLowerModelNum=%d\n",
             isJxxx, disabledCorra, disabledJxxxLibrary, lowerModel);
  // Model 0 needs a test of its own, because a Jxxx card is exempt from the lower bound
  // kModelY512.
  if (model != 0 && !disabledCorra && !disabledJxxxLibrary && !lowerModel) return true;
  OPEN_TRACE(traceDevice,
             "RVOpenDeviceiSCSI - ****RVOpenDeviceiSCSI()-Either bad model or Feature set to "
             "Disable HBA Model=0x%x, instance=%d\n",
             model, instance);
  return false;
}

// kModelJ327 gives 64 flash entries, 256 RAM entries and 128 CHAP entries; a model that is not in
// the table gives 512 of each.
const PortLimits& limitsOf(int32_t model) {
  for (const PortLimits& row : kPortLimits) {
    if (row.model == model) return row;
  }
  return kPortLimits[std::size(kPortLimits) - 1];
}

void traceSummary(uint32_t traceDevice, uint32_t instance, RVXGT_HANDLE device) {
  const GLOBAL_DEVICE& port = globalDevice[device];
  const uint8_t* mac = port.mac_addr;
  OPEN_TRACE(traceDevice, "RVOpenDeviceiSCSI(), dwInstance=%x, DeviceHandle=%x, Ret=0x%x\n",
             instance, device, 0);
  OPEN_TRACE(traceDevice,
             "   *** OSDevName=%s, MAC_ADDR=%x:%x:%x:%x:%x:%x, SN=%s, Model=%s, HBAModel=0x%x, "
             "DriverVersion=%d\n",
             stringOf(port.OSDeviceName).c_str(), mac[0], mac[1], mac[2], mac[3], mac[4], mac[5],
             stringOf(port.SerialNum).c_str(), stringOf(port.model).c_str(), port.hbaModel,
             port.DriverVersion);
  OPEN_TRACE(traceDevice, "   *** physPath=%s, unixInternalHandle=%d\n",
             stringOf(port.phys_path).c_str(), port.handle);
  OPEN_TRACE(traceDevice,
             "   *** driver_inst=%d, maxFlashDDB=%d, maxRamDDBs=%d, maxCHAPEntries=%d\n",
             port.drvr_inst, port.maxFlashDDBs, port.maxRamDDBs, port.maxCHAPEntries);
  hbaPortToLog(traceDevice, device);
}

}  // namespace

void fillSerialNumV2(RVXGT_HANDLE device) {
  if (!isDeviceHandle(device)) return;
  GLOBAL_DEVICE& port = globalDevice[device];
  // A text found once is kept: closing leaves it in the record, so a later open of the port does
  // not read the VPD again.
  if (!textOf(port.SerialNumV2).empty()) return;
  // A VPD that cannot be read, or has no serial number, gives an empty text; the driver's serial
  // number then keeps ports of different adapters apart.
  const RVXGT_STATUS status = RVGetFlashSerialNum_V2(device, kSerialNumV2Size, port.SerialNumV2);
  if ((status != RVXGT_NONE || textOf(port.SerialNumV2).empty()) &&
      !textOf(port.SerialNum).empty()) {
    // Cleared in full, so that nothing the VPD read left in the field stays behind the shorter
    // text.
    memset(port.SerialNumV2, 0, sizeof port.SerialNumV2);
    // The span is 16 bytes, 15 characters and a terminator, so a serial number of 20 characters is
    // cut to its first 15.
    copyText(std::span(port.SerialNumV2, kShortSerialChars + 1), textOf(port.SerialNum));
  }
}

RVXGT_STATUS RVOpenDeviceiSCSI(uint32_t instance, RVXGT_HANDLE* device) {
  // A failed creation leaves -1 in the global, so the next open tries again instead of going on
  // without a lock set.
  if (g_AccessMutexHandle == -1) {
    g_AccessMutexHandle = CreateiRVXAccessMutex(g_AccessMutexKey);
    if (g_AccessMutexHandle == -1) return RVXGT_CANNOT_RESERVE_MUTEX;
  }
  const uint32_t traceDevice = RVGetTraceDevice();
  OPEN_TRACE(traceDevice, "RVOpenDeviceiSCSI - Entered\n");
  if (!g_bGlobalDeviceInit2) {
    OSD_InitialOSCheck(kDriverName);
    g_bGlobalDeviceInit2 = 1;
  }

  RVXGT_STATUS status = RVXGT_NONE;
  {
    // Held to the end of this block, so each return inside it releases the lock, and the last exit
    // line is written after the release.
    AccessLock lock;
    if (!lock.held()) return RVXGT_CANNOT_RESERVE_MUTEX;
    // Both steps run once and ahead of the pointer check, so even an open with a null pointer
    // prepares the table. A failed library initialisation is not repeated; its stored status keeps
    // later opens on the driver's path.
    if (!bGlobalDeviceInit) {
      initialiseClosedLibrary(traceDevice);
      initialiseDeviceTable();
      bGlobalDeviceInit = 1;
    }
    if (device == nullptr) {
      OPEN_TRACE(traceDevice, "RVOpenDeviceiSCSI Exit - Null Device Handle \n");
      return RVXGT_INVALID_PARAMETER;
    }

    *device = 0;
    bool openedByLibrary = false;
    bool refused = false;
    if (closedLibraryEnabled()) {
      // Any failure of the library's own open leaves the port to the driver.
      status = openThroughLibrary(instance, device, traceDevice, refused);
      // The driver is not tried for a port that the library opened and this code refused.
      // `*device` is still 0, since the library's path stores the handle only on success.
      if (refused) return status;
      openedByLibrary = status == RVXGT_NONE;
    } else {
      OPEN_TRACE(traceDevice,
                 "RVOpenDeviceiSCSI()-OPXAPI Mode Disabled: RC_OPXInit=0x%x, "
                 "IRVApiFeatures.bitmask1=0x%x, \n",
                 g_RC_IFOPXInit, g_IRVApiFeatures.bitmask1);
    }
    // The driver's result replaces the library's failure, so the caller sees only the status of
    // the path tried last.
    if (!openedByLibrary) {
      status = openThroughDriver(instance, device, traceDevice, refused);
      if (refused) return status;
    }
    if (status != RVXGT_NONE) {
      *device = 0;
      OPEN_TRACE(traceDevice, " Exit RVOpenDeviceiSCSI(),  dwInstance=%d\n", instance);
      return status;
    }

    const RVXGT_HANDLE opened = *device;
    GLOBAL_DEVICE& port = globalDevice[opened];
    if (!acceptModel(opened, instance, traceDevice)) {
      memset(port.mac_addr, 0, sizeof port.mac_addr);
      closePort(opened);
      *device = 0;
      return RVXGT_UNSUPPORTED_VERSION;
    }

    // This status is acted on only at the end. After a failure the serial number and the limits
    // are still stored in the record, then the port is closed and the caller gets this status with
    // a handle of 0.
    status = RVGetACBNotSupported(opened, &port.acbNotSupported);
    OPEN_TRACE(traceDevice, "RVOpenDeviceiSCSI - isACBNotSupported=%d\n", port.acbNotSupported);
    fillSerialNumV2(opened);

    // These values replace the unknown marks of the first initialisation; from here on the entry
    // translation bounds its CHAP index by `maxCHAPEntries`.
    const PortLimits& limits = limitsOf(port.hbaModel);
    port.maxFlashDDBs = limits.maxFlashDDBs;
    port.maxRamDDBs = limits.maxRamDDBs;
    port.maxCHAPEntries = limits.maxCHAPEntries;
    OPEN_TRACE(traceDevice,
               "RVOpenDeviceiSCSI - instance=%d, Handle=%d, MaxFlashDDB=%d, MaxRamDDBs=%d, "
               "MaxCHAPEntries=%d\n",
               instance, opened, port.maxFlashDDBs, port.maxRamDDBs, port.maxCHAPEntries);

    if (status == RVXGT_NONE) {
      traceSummary(traceDevice, instance, opened);
    } else {
      closePort(opened);
      *device = 0;
    }
  }
  OPEN_TRACE(traceDevice, " Exit RVOpenDeviceiSCSI(),  dwInstance=%d\n", instance);
  return status;
}

void closePort(RVXGT_HANDLE device) {
  if (!isDeviceHandle(device)) return;
  GLOBAL_DEVICE& port = globalDevice[device];
  if (port.isOPXAPIMode) {
    // A failure of the library's close is only logged. This function has no result, so
    // `RVCloseDeviceiSCSI` returns 0 all the same.
    const RVXGT_STATUS status = IFOPXCloseDeviceiSCSI(uint32_t(port.OPXHandle));
    if (status != RVXGT_NONE) {
      DEV_ERROR("Error: RVCloseDeviceiSCSI.OPXCloseDeviceiSCSI(), err = 0x%x\n", status);
    }
    // Setting 0 without a `close` loses no descriptor, because the library's open already closed
    // one that the record still held.
    port.handle = 0;
    return;
  }
  closeDescriptor(port);
}

// Checks the range of the handle, not whether the port is open. On the driver's path a second
// close finds `handle` at 0, closes nothing and returns 0.
RVXGT_STATUS RVCloseDeviceiSCSI(RVXGT_HANDLE device) {
  if (!isDeviceHandle(device)) return RVXGT_INVALID_HANDLE;
  AccessLock lock;
  if (!lock.held()) return RVXGT_CANNOT_RESERVE_MUTEX;
  DEV_ENTER(device, "Enter: RVCloseDeviceiSCSI\n");
  closePort(device);
  DEV_TRACE("Exit: RVCloseDeviceiSCSI\n");
  return RVXGT_NONE;
}

RVXGT_STATUS RVGetHBACount(RVXGT_HANDLE device, uint32_t* count) {
  // The frame demands an open port, so the count cannot be asked for before one has been opened. A
  // bad handle is reported ahead of a null `count`.
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (count == nullptr) {
    DEV_REFUSAL("RVGetHBACount: Null parameter\n");
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  return call.finish(OSD_GetHBACount(device, count));
}
