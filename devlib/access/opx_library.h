// The binding of the closed driver-interface library: loads it at run time, binds its entry points
// by name, reads the driver's feature mask once, and offers one wrapper for each entry point
// (`IF` and the entry point's name). A wrapper never calls a missing entry point: it answers
// `OPXMGT_COMMAND_NOT_SUPPORTED` when the library, the entry point or the driver's feature bit is
// missing, and passes the library's own status through unchanged otherwise. The callers hold the
// access lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "access/opx_entry_points.h"
#include "base/api_records.h"
#include "base/status.h"

static_assert(sizeof(OPXAPIFeatures) == kOpxFeaturesSize);
static_assert(offsetof(OPXAPIFeatures, DriverSupported1) == kOpxFeaturesSupported1Offset);
static_assert(sizeof(DISCOVERED_TARGET) == kOpxDiscoveredTargetSize);

/// The library's file name; it is looked for in the install directory, then in kOpxLibraryPath.
/// The current directory is never tried.
inline constexpr const char* kOpxLibraryName = "libopxapi.so";
inline constexpr const char* kOpxLibraryPath = "/usr/lib64/libopxapi.so";

enum OpxLoadState : uint32_t { kOpxNotLoaded = 0, kOpxLoaded = 1, kOpxLoadFailed = 2 };

extern uint32_t g_OPXAPILibInitStatus;  ///< OpxLoadState
extern void* g_OPXLibHandle;            ///< the loader's handle; null when not loaded
/// The bound entry points in `OpxSlot` order; a slot the library does not export stays null.
extern void* g_OPXAPILIB_ptrs[kOpxEntryPointCount];
inline constexpr uint32_t kInstallDirectorySize = 256;
extern char g_installDirectory[kInstallDirectorySize];  ///< set by SetInstallDir; nothing reads it

// The adapter model keeps state of the same names; these are the binding's.
namespace opxbinding {
/// What the driver reported at initialisation; not refreshed afterwards.
extern OPXAPIFeatures g_OPXAPIFeatures;
/// 1 when the driver reported its feature mask; while 0 no wrapper tests a feature bit.
extern uint32_t g_DriverMaskActive;
}  // namespace opxbinding

/// The install directory recorded by `RVIRVXAPIInit`; the library is looked for there first.
extern char g_IRVXInstallDirectory[kInstallDirectorySize];
/// Records at most 255 characters of the install directory text at byte 8 of `init` (the
/// application's 272-byte start-up record); a null record leaves it empty. Returns 0.
RVXGT_STATUS RVIRVXAPIInit(const void* init);

/// Loads and binds the library; 0, or `RVXGT_COMMAND_NOT_SUPPORTED` when no file loaded.
RVXGT_STATUS openOPXAPILibrary();
/// Unloads a loaded library and clears the table; returns 0.
RVXGT_STATUS closeOPXAPILibrary();
/// "Error Message Returned: " and the loader's last error, terminated within `length`. Returns 0.
RVXGT_STATUS GetLastErrorStr(uint32_t length, char* buffer);
/// Copies at most kInstallDirectorySize characters into g_installDirectory. Returns 0.
RVXGT_STATUS SetInstallDir(const char* directory);

/// Allocation of the binding: null (traced) for 0 bytes or no memory. The caller frees with
/// `opxif_PtrFree`, which also clears its variable.
void* opxif_Malloc(size_t size);
void* opxif_ZMalloc(size_t size);
void opxif_PtrFree(void** pointer);

/// Writes the install directory into the record (kOpxInitSize bytes, cleared by the caller), loads
/// the library, calls OPXInit and reads the feature record. Returns the load's or OPXInit's status.
RVXGT_STATUS IFOPXInit(void* init);

/// What a wrapper answers when the driver lacks its feature bit.
enum class OpxOffAnswer : uint8_t {
  kRefuse,               ///< `OPXMGT_COMMAND_NOT_SUPPORTED`, the library not called
  kClearedSuccess,       ///< its record cleared, 0
  kClearedNotForDriver,  ///< its record cleared, `RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION`
  kDefaultFwDetail,      ///< a cleared firmware detail record of iSCSI version 0.20, 0
};

/// The adapters a wrapper serves, for a handle whose device record is found.
enum class OpxModelGate : uint8_t { kAnyModel, kFirstGenerationOnly, kConvergedOnly };

/// The gates of one wrapper: the bit of DriverSupported1 tested while g_DriverMaskActive is set
/// (0 for none), whether API feature bitmask1 bit 0x10 is needed (without it the wrapper clears
/// its record and answers 0), the answer when the driver lacks the bit, and the model gate.
struct OpxWrapperGate {
  OpxSlot slot;
  uint32_t featureBit;
  bool needsLibraryExtras = false;
  OpxOffAnswer offAnswer = OpxOffAnswer::kRefuse;
  OpxModelGate modelGate = OpxModelGate::kAnyModel;
  bool gateBeforeEntry = false;  ///< the feature gate runs before the entry line
  bool tracesCall = false;       ///< a "Calling:" line before the library is called
};
/// The gate of every entry point, in slot order.
extern const OpxWrapperGate kOpxWrapperGates[kOpxEntryPointCount];

/// The record of an `IFOPXGetFWDetailInfo` whose feature is off: iSCSI version 0.20.
inline constexpr uint16_t kDefaultIscsiMinor = 20;

// The wrappers, in the binding's table order. Arguments are those of the entry points.
RVXGT_STATUS IFOPXCleanUp(void* argument);
RVXGT_STATUS IFOPXOpenDeviceiSCSI(uint32_t instance, uint32_t* handle, void* deviceInfo);
RVXGT_STATUS IFOPXCloseDeviceiSCSI(uint32_t handle);
RVXGT_STATUS IFOPXGetAPIFeatures(void* features);
RVXGT_STATUS IFOPXSetAPIFeatures(void* features);
RVXGT_STATUS IFOPXGetVersion(char* text, uint32_t length);
RVXGT_STATUS IFOPXGetRawFlashData(uint32_t handle, uint32_t options, uint32_t typeAndOffset,
                                  uint32_t length, uint32_t* bytesReturned, uint8_t* buffer);
RVXGT_STATUS IFOPXSetRawFlashData(uint32_t handle, uint32_t options, uint32_t typeAndOffset,
                                  uint32_t length, uint8_t* buffer);
RVXGT_STATUS IFOPXGetJxxxNVRamData(uint32_t handle, uint32_t options, uint32_t offset,
                                   uint32_t length, uint32_t* bytesReturned, uint8_t* buffer);
RVXGT_STATUS IFOPXSetJxxxNVRamData(uint32_t handle, uint32_t options, uint32_t offset,
                                   uint32_t length, uint8_t* buffer);
RVXGT_STATUS IFOPXHBAReset(uint32_t handle, void* reset);
RVXGT_STATUS IFOPXGetISCSIHBANode(uint32_t handle, void* node);
RVXGT_STATUS IFOPXHBAGetSysInfo(uint32_t handle, void* sysInfo);
RVXGT_STATUS IFOPXGetFWSysInfo(uint32_t handle, void* sysInfo);
RVXGT_STATUS IFOPXGetFWState(uint32_t handle, void* state);
RVXGT_STATUS IFOPXGetFWDetailInfo(uint32_t handle, void* detail);
RVXGT_STATUS IFOPXGetISCSIHBAPortal(uint32_t handle, void* portal);
RVXGT_STATUS IFOPXGetDriverInfo(uint32_t handle, void* driverInfo);
RVXGT_STATUS IFOPXGetChipInfo(uint32_t handle, void* chipInfo);
RVXGT_STATUS IFOPXGetIPState(uint32_t handle, uint32_t addressIndex, void* ipState);
RVXGT_STATUS IFOPXGetDCBXInfo(uint32_t handle, void* dcbx);
RVXGT_STATUS IFOPXGetStatistics(uint32_t handle, void* statistics);
RVXGT_STATUS IFOPXGetRamInitFW(uint32_t handle, void* initFw);
RVXGT_STATUS IFOPXDisableACB(uint32_t handle, uint32_t index);
RVXGT_STATUS IFOPXSetACB(uint32_t handle, uint32_t index, void* acb);
RVXGT_STATUS IFOPXGetACB(uint32_t handle, uint32_t index, void* acb);
RVXGT_STATUS IFOPXGetRamDDB(uint32_t handle, uint32_t index, void* ddb);
RVXGT_STATUS IFOPXSetRamDDB(uint32_t handle, uint32_t index, void* ddb);
RVXGT_STATUS IFOPXGetPersistDDB(uint32_t handle, uint32_t targetId, uint32_t mode, void* ddb);
RVXGT_STATUS IFOPXSetPersistDDB(uint32_t handle, uint32_t targetId, uint32_t mode, void* ddb);
RVXGT_STATUS IFOPXSetDDBBootTgt(uint32_t handle, void* bootTarget);
RVXGT_STATUS IFOPXDeleteDDB(uint32_t handle, void* request);
RVXGT_STATUS IFOPXGetTargetList(uint32_t handle, void* targetList);
RVXGT_STATUS IFOPXGetDefaultDDB(uint32_t handle, void* ddb);
/// Runs one SendTargets discovery and copies the complete 304-byte results that fit into `buffer`
/// field by field; `RVXGT_BUFFER_TOO_SMALL` when more were found, `OPXMGT_INVALID_PARAMETER` for a
/// null pointer, and a failure (never 0) when its own buffer cannot be had. State 255 on entry
/// returns 0 with 0 bytes.
RVXGT_STATUS IFOPXSetInteractiveSendTarget(uint32_t handle, void* request, uint32_t bufferSize,
                                           uint32_t* bytesReturned, uint32_t* state,
                                           uint8_t* buffer);
RVXGT_STATUS IFOPXLogOutDDB(uint32_t handle, void* logout);
RVXGT_STATUS IFOPXGetCurrentDDBIP(uint32_t handle, uint32_t targetId, void* address);
RVXGT_STATUS IFOPXGetISCSIHBADiscPortal(uint32_t handle, uint32_t index, void* portal);
RVXGT_STATUS IFOPXGetISCSIDiscNode(uint32_t handle, uint32_t index, void* node);
RVXGT_STATUS IFOPXSendSCSIPassThru(uint32_t handle, void* record, uint32_t recordLength,
                                   uint8_t* data, uint32_t dataLength, uint32_t* bytesReturned);
RVXGT_STATUS IFOPXRefreshCHAP(uint32_t handle);
RVXGT_STATUS IFOPXDiagPing(uint32_t handle, void* ping);
RVXGT_STATUS IFOPXDiagTest(uint32_t handle, void* test);
RVXGT_STATUS IFOPXGetCoreDump(uint32_t handle, void* dump);
RVXGT_STATUS IFOPXGetMiniDumpConfig(uint32_t handle, void* config);
RVXGT_STATUS IFOPXSetMiniDumpConfig(uint32_t handle, void* config);
RVXGT_STATUS IFOPXCmdMiniDump(uint32_t handle, void* command);
RVXGT_STATUS IFOPXRestoreFactorDefaults(uint32_t handle, void* mask);
RVXGT_STATUS IFOPXGetNeighborCache(uint32_t handle, uint32_t reserved, uint32_t bufferSize,
                                   uint8_t* buffer);
RVXGT_STATUS IFOPXGetDestinationCache(uint32_t handle, uint32_t reserved, uint32_t bufferSize,
                                      uint8_t* buffer);
RVXGT_STATUS IFOPXGetDefaultRouter(uint32_t handle, uint32_t reserved, uint32_t bufferSize,
                                   uint8_t* buffer);
RVXGT_STATUS IFOPXGetLocalPrefixList(uint32_t handle, uint32_t reserved, uint32_t bufferSize,
                                     uint8_t* buffer);
RVXGT_STATUS IFOPXGetConnErrorTable(uint32_t handle, uint32_t bufferSize, uint32_t* entriesWritten,
                                    uint8_t* buffer);
RVXGT_STATUS IFOPXGetARPTable(uint32_t handle, uint32_t firstIndex, uint32_t bufferSize,
                              uint8_t* buffer);
RVXGT_STATUS IFOPXRegisterAEN(uint32_t handle, void* registration);
RVXGT_STATUS IFOPXGetAEN(uint32_t handle, uint32_t bufferSize, uint8_t* buffer, uint32_t* count);
RVXGT_STATUS IFOPXSetISNSServer(uint32_t handle, void* server);
RVXGT_STATUS IFOPXGetISNSServer(uint32_t handle, void* server);
RVXGT_STATUS IFOPXGetISNSTargetBuffer(uint32_t handle, uint32_t bufferSize, uint32_t* bytesReturned,
                                      uint8_t* buffer);
RVXGT_STATUS IFOPXGetISNSDiscoveredTargetsV1(uint32_t handle, uint32_t bufferSize,
                                             uint32_t* bytesReturned, uint8_t* buffer);
