// The device table: one record for each device handle, and the readers that only consult it.
#pragma once

#include <cstdint>

#include "access/event_ring.h"
#include "base/status.h"

inline constexpr uint32_t kDeviceTableSize = 130;
/// Scans and lookups use records 0 to kDeviceSlots - 1 only.
inline constexpr uint32_t kDeviceSlots = 128;
inline constexpr uint8_t kNoDriverInstance = 255;
inline constexpr uint32_t kPhysPathSize = 256;

/// One adapter port. "First open" values are set in every record by the first open of the
/// process; the rest of the table is zero until then.
struct GLOBAL_DEVICE {
  char phys_path[kPhysPathSize];  ///< driver node path; empty marks a free slot
  int32_t handle;                 ///< descriptor of the opened node; 0 when closed
  AenContext aenContext;          ///< first open: cleared, reader slot -1
  char OSDeviceName[32];          ///< SCSI host path, from the closed library
  uint32_t DriverVersion;         ///< first open: -1
  uint32_t DeviceInstance;        ///< first open: -1; nothing sets it later
  char model[32];  ///< during a scan the driver name it was found under; then the model text
  char OEMModelStr[32];
  char SerialNum[16];
  char SerialNumV2[48];  ///< from the VPD; else the first 15 characters of SerialNum
  uint8_t mac_addr[6];
  uint8_t drvr_inst;  ///< kNoDriverInstance for none
  uint8_t stale;      ///< 1 while a rescan has not confirmed the slot
  int32_t hbaModel;   ///< model code (base/ids.h); first open: -1
  uint32_t acbNotSupported;
  int32_t iSNS_V2_Supported;  ///< -1 unknown, 1 supported, 0 not; first open: -1
  uint8_t hbaCount;
  // Limits and identity; first open: -1 each.
  uint32_t maxFlashDDBs;
  uint32_t maxRamDDBs;
  uint32_t maxCHAPEntries;
  uint32_t physicalPortNum;
  uint32_t pciFunctionNum;
  uint32_t DeviceID;
  uint32_t VendorID;
  uint32_t SubVendorID;
  uint32_t SubSystemID;
  uint32_t chipVersion;
  uint32_t PhysPortCount;
  uint32_t NumIscsiPciFuncs;
  uint32_t maxReserved;
  uint32_t isHybridMode;  ///< nothing sets it
  uint32_t isOPXAPIMode;  ///< 1 once opened through the closed library; never cleared
  int32_t OPXHandle;      ///< the closed library's handle; first open: -1
  uint32_t fwVersion[4];  ///< running firmware major, minor, sub, build
  char PCI_ID[32];
  char DevicePath[32];  ///< SCSI host name
};

inline constexpr uint32_t kUnknownWord = 0xFFFFFFFF;

extern GLOBAL_DEVICE globalDevice[kDeviceTableSize];

/// Whether `device` names a record of the table that scans and lookups use.
constexpr bool isDeviceHandle(RVXGT_HANDLE device) { return device < kDeviceSlots; }

/// Whether `device` names a port that is open: through the closed library, or with a descriptor
/// of its driver node (never 0, which a closed record holds).
inline bool isOpenPort(RVXGT_HANDLE device) {
  return isDeviceHandle(device) &&
         (globalDevice[device].isOPXAPIMode != 0 || globalDevice[device].handle > 0);
}

// Process-wide flags of the device table.
/// The result of the closed library's initialisation at the first open; `RVXGT_FEATURE_DISABLED`
/// when the closed library is not enabled.
extern RVXGT_STATUS g_RC_IFOPXInit;
extern int32_t g_bGlobalDeviceInit2;  ///< the host check has run
extern int32_t bGlobalDeviceInit;     ///< the table is initialised
extern uint32_t g_IsVMwareOS;

/// Copies the RAM, flash and CHAP limits; 0 into the reserved word. Any pointer may be null. No
/// lock. Returns 0.
RVXGT_STATUS RVGetMaxDDBsCHAP(RVXGT_HANDLE device, uint32_t* ramDDBs, uint32_t* flashDDBs,
                              uint32_t* chapEntries, uint32_t* reserved);

/// Fills five words: flash and RAM target limits, CHAP limit, physical port, iSCSI functions.
/// `RVXGT_INVALID_PARAMETER` for a null array or a handle outside the table.
RVXGT_STATUS RVGetiDeviceLimits(RVXGT_HANDLE device, uint32_t limits[5]);

uint32_t RVIsVMwareOS();
RVXGT_STATUS RVSetIsVMwareOS(uint32_t flag);

/// The first record 0 to 127 whose `OPXHandle` is `opxHandle`: 0 and its index, else 1 and -1.
int UtilGetIRVXDeviceFromOPXDevice(int32_t* device, uint32_t opxHandle);
/// That record's `hbaModel`; `model` is left alone when none matches. Returns the lookup's result.
int UtilGetModelFromOPXDevice(int32_t* model, uint32_t opxHandle);
/// 1 when no record holds the handle or its model is converged, else 0; `lookupStatus` gets the
/// lookup's result.
int UtilIsiSCSIGen2OPXChipSupported(uint32_t opxHandle, int32_t* lookupStatus);

/// Writes the record into the trace, one line per field, and sets its `DevicePath`.
void hbaPortToLog(uint32_t traceDevice, RVXGT_HANDLE device);
