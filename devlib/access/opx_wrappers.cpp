// The gates of every closed-library wrapper, the one routine that applies them, and the wrappers
// themselves, each a call of that routine with its entry point's arguments.
#include <cstring>

#include "access/device_table.h"
#include "access/identity.h"
#include "access/opx_calls.h"
#include "access/opx_library.h"
#include "base/bytes.h"
#include "base/trace.h"

namespace {

using enum OpxOffAnswer;
using enum OpxModelGate;

}  // namespace

// Rules that decide, before the closed library is called, whether a wrapper may go ahead and what
// it answers if not. opxAdmit finds a row by using the slot number as the index, then applies the
// model gate, the library extras gate and the driver's feature bit in that order; the first gate
// that refuses settles the answer. The SendTargets wrapper does its own gating and takes only the
// feature bit from its row. The wrappers further down hold no gate logic: a change of policy
// belongs in a row here, together with the record the wrapper names for clearing.
constexpr OpxWrapperGate kOpxWrapperGates[kOpxEntryPointCount] = {
    {.slot = kOpxSlotOPXInit, .featureBit = 0},
    {.slot = kOpxSlotOPXCleanUp, .featureBit = kOpxFeatureBasic},
    {.slot = kOpxSlotOPXOpenDeviceiSCSI, .featureBit = kOpxFeatureBasic},
    {.slot = kOpxSlotOPXCloseDeviceiSCSI, .featureBit = kOpxFeatureBasic},
    {.slot = kOpxSlotOPXGetAPIFeatures, .featureBit = 0},
    {.slot = kOpxSlotOPXSetAPIFeatures, .featureBit = kOpxFeatureBasic},
    {.slot = kOpxSlotOPXGetVersion, .featureBit = 0},
    {.slot = kOpxSlotOPXGetRawFlashData, .featureBit = kOpxFeatureRawData},
    {.slot = kOpxSlotOPXSetRawFlashData, .featureBit = kOpxFeatureRawData},
    {.slot = kOpxSlotOPXGetJxxxNVRamData,
     .featureBit = kOpxFeatureRawData,
     .modelGate = kFirstGenerationOnly},
    {.slot = kOpxSlotOPXSetJxxxNVRamData,
     .featureBit = kOpxFeatureRawData,
     .modelGate = kFirstGenerationOnly},
    {.slot = kOpxSlotOPXHBAReset, .featureBit = kOpxFeatureRawData},
    {.slot = kOpxSlotOPXGetISCSIHBANode, .featureBit = kOpxFeatureBasic},
    {.slot = kOpxSlotOPXHBAGetSysInfo, .featureBit = kOpxFeatureBasic, .modelGate = kConvergedOnly},
    {.slot = kOpxSlotOPXGetFWSysInfo,
     .featureBit = kOpxFeatureBasic,
     .modelGate = kFirstGenerationOnly},
    {.slot = kOpxSlotOPXGetFWState, .featureBit = kOpxFeatureBasic},
    {.slot = kOpxSlotOPXGetFWDetailInfo,
     .featureBit = kOpxFeatureFwDetail,
     .offAnswer = kDefaultFwDetail},
    {.slot = kOpxSlotOPXGetISCSIHBAPortal, .featureBit = kOpxFeatureBasic},
    {.slot = kOpxSlotOPXGetDriverInfo, .featureBit = kOpxFeatureBasic},
    {.slot = kOpxSlotOPXGetChipInfo, .featureBit = kOpxFeatureBasic},
    {.slot = kOpxSlotOPXGetIPState, .featureBit = kOpxFeatureBasic},
    {.slot = kOpxSlotOPXGetDCBXInfo, .featureBit = kOpxFeatureDcbx},
    {.slot = kOpxSlotOPXGetStatistics, .featureBit = kOpxFeatureStatistics},
    {.slot = kOpxSlotOPXGetRamInitFW, .featureBit = kOpxFeatureBasic, .tracesCall = true},
    {.slot = kOpxSlotOPXDisableACB, .featureBit = kOpxFeatureSetAcb},
    {.slot = kOpxSlotOPXSetACB, .featureBit = kOpxFeatureSetAcb},
    {.slot = kOpxSlotOPXGetACB, .featureBit = kOpxFeatureGetAcb, .offAnswer = kClearedNotForDriver},
    {.slot = kOpxSlotOPXGetRamDDB, .featureBit = kOpxFeatureGetDdb, .offAnswer = kClearedSuccess},
    {.slot = kOpxSlotOPXSetRamDDB, .featureBit = kOpxFeatureSetDdb},
    {.slot = kOpxSlotOPXGetPersistDDB, .featureBit = kOpxFeatureGetDdb},
    {.slot = kOpxSlotOPXSetPersistDDB, .featureBit = kOpxFeatureSetDdb},
    {.slot = kOpxSlotOPXSetDDBBootTgt, .featureBit = kOpxFeatureBootTarget},
    {.slot = kOpxSlotOPXDeleteDDB, .featureBit = kOpxFeatureSetDdb},
    {.slot = kOpxSlotOPXGetTargetList, .featureBit = kOpxFeatureGetDdb},
    {.slot = kOpxSlotOPXGetDefaultDDB, .featureBit = kOpxFeatureGetDdb},
    {.slot = kOpxSlotOPXSetInteractiveSendTarget, .featureBit = kOpxFeatureSetDdb},
    {.slot = kOpxSlotOPXLogOutDDB, .featureBit = kOpxFeatureSetDdb},
    {.slot = kOpxSlotOPXGetCurrentDDBIP,
     .featureBit = kOpxFeatureCurrentIp,
     .needsLibraryExtras = true},
    {.slot = kOpxSlotOPXGetISCSIHBADiscPortal, .featureBit = kOpxFeatureDiscProperties},
    {.slot = kOpxSlotOPXGetISCSIDiscNode, .featureBit = kOpxFeatureDiscProperties},
    {.slot = kOpxSlotOPXSendSCSIPassThru, .featureBit = kOpxFeatureBasic},
    {.slot = kOpxSlotOPXRefreshCHAP, .featureBit = 0},
    {.slot = kOpxSlotOPXDiagPing, .featureBit = kOpxFeaturePing},
    {.slot = kOpxSlotOPXDiagTest, .featureBit = kOpxFeatureDiagTest},
    {.slot = kOpxSlotOPXGetCoreDump, .featureBit = kOpxFeatureDumps},
    {.slot = kOpxSlotOPXGetMiniDumpConfig,
     .featureBit = kOpxFeatureDumps,
     .needsLibraryExtras = true},
    {.slot = kOpxSlotOPXSetMiniDumpConfig,
     .featureBit = kOpxFeatureDumps,
     .needsLibraryExtras = true},
    {.slot = kOpxSlotOPXCmdMiniDump, .featureBit = kOpxFeatureDumps, .needsLibraryExtras = true},
    {.slot = kOpxSlotOPXRestoreFactorDefaults,
     .featureBit = kOpxFeatureRawData,
     .gateBeforeEntry = true},
    {.slot = kOpxSlotOPXGetNeighborCache, .featureBit = kOpxFeatureIpv6Tables},
    {.slot = kOpxSlotOPXGetDestinationCache, .featureBit = kOpxFeatureIpv6Tables},
    {.slot = kOpxSlotOPXGetDefaultRouter, .featureBit = kOpxFeatureIpv6Tables},
    {.slot = kOpxSlotOPXGetLocalPrefixList, .featureBit = kOpxFeatureIpv6Tables},
    {.slot = kOpxSlotOPXGetConnErrorTable, .featureBit = kOpxFeatureConnErrors},
    {.slot = kOpxSlotOPXGetARPTable, .featureBit = kOpxFeatureIpv6Tables},
    {.slot = kOpxSlotOPXRegisterAEN, .featureBit = 0, .needsLibraryExtras = true},
    {.slot = kOpxSlotOPXGetAEN, .featureBit = 0, .needsLibraryExtras = true},
    {.slot = kOpxSlotOPXSetISNSServer, .featureBit = 0, .needsLibraryExtras = true},
    {.slot = kOpxSlotOPXGetISNSServer, .featureBit = 0},
    {.slot = kOpxSlotOPXGetISNSTargetBuffer, .featureBit = kOpxFeatureIsnsTargets},
    {.slot = kOpxSlotOPXGetISNSDiscoveredTargetsV1, .featureBit = kOpxFeatureIsnsTargets},
};

namespace {

// Compares each row's own slot with its index, at compile time. A row left out shifts the later
// ones and leaves a zero-filled row at the end, whose slot 0 does not match its index, so the
// build stops instead of one wrapper using another's gate.
constexpr bool rowsInSlotOrder() {
  for (uint32_t slot = 0; slot < kOpxEntryPointCount; ++slot) {
    if (kOpxWrapperGates[slot].slot != slot) return false;
  }
  return true;
}
// This needs the table to be constexpr; the extern declaration in the header still gives it
// external linkage, so other sources can read it.
static_assert(rowsInSlotOrder());

// Does nothing for an empty record, which is what a wrapper passing {} hands over. The size is the
// wrapper's word, so the caller's memory must really hold that many bytes.
void clearRecord(OpxOffRecord off) {
  if (off.bytes != nullptr && off.size != 0) memset(off.bytes, 0, off.size);
}

// Marks in the trace an answer made up by the binding, which a caller cannot tell from the status
// alone when that status is 0.
void traceDisabled(OpxSlot slot, uint32_t handle, RVXGT_STATUS status) {
  RVfprintf(handle, __FILE__, __LINE__, kDevTrace, "Exit: IF%s() rc=0x%x **DISABLED**\n",
            kOpxEntryPointNames[slot], status);
}

/// The model gate of the first-generation and converged wrappers; it applies only to a handle
/// whose device record is found.
bool modelRefuses(const OpxWrapperGate& gate, uint32_t handle) {
  if (gate.modelGate == kAnyModel) return false;
  // Starts as a failure, so only a lookup that reports 0 can lead to a refusal.
  int32_t lookup = 1;
  const bool converged = UtilIsiSCSIGen2OPXChipSupported(handle, &lookup) != 0;
  // An unknown handle is let through, so the remaining gates and the library decide about it.
  if (lookup != 0) return false;
  const bool firstOnly = gate.modelGate == kFirstGenerationOnly;
  // Refuses when both flags are equal: a converged adapter (true) on a first-generation wrapper
  // (true), or a first-generation adapter (false) on a converged wrapper (false). Unequal flags
  // mean that adapter and wrapper match.
  if (converged != firstOnly) return false;
  // The model is fetched for the trace line only and has no part in the decision.
  int32_t model = 0;
  UtilGetModelFromOPXDevice(&model, handle);
  RVfprintf(handle, __FILE__, __LINE__, kDevTrace,
            "Exit: IF%s - Only %s; Unsupported HBA Model %x, InqStatus=0x%x\n",
            kOpxEntryPointNames[gate.slot], firstOnly ? "J3xx cards" : "Gen2 HBAs", uint32_t(model),
            uint32_t(lookup));
  return true;
}

/// The answer of a wrapper whose feature the driver does not report.
RVXGT_STATUS featureOffAnswer(const OpxWrapperGate& gate, uint32_t handle, OpxOffRecord off) {
  switch (gate.offAnswer) {
    // The caller's record is left untouched here, unlike in the other cases, so its content means
    // nothing after this status.
    case kRefuse:
      RVfprintf(handle, __FILE__, __LINE__, kDevTrace,
                "Exit: IF%s() rc=0x%x,  Not Supported Feature, mask=0x%x\n",
                kOpxEntryPointNames[gate.slot], OPXMGT_COMMAND_NOT_SUPPORTED,
                opxbinding::g_OPXAPIFeatures.DriverSupported1);
      return OPXMGT_COMMAND_NOT_SUPPORTED;
    case kClearedSuccess:
      clearRecord(off);
      traceDisabled(gate.slot, handle, RVXGT_NONE);
      return RVXGT_NONE;
    // Clears the record although the status is a failure, so a caller that reads it anyway finds
    // zeros and not stale data.
    case kClearedNotForDriver:
      clearRecord(off);
      traceDisabled(gate.slot, handle, RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION);
      return RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION;
    case kDefaultFwDetail: {
      clearRecord(off);
      // A null record gets a length of 0, so the writer is never given a size without memory
      // behind it.
      ByteWriter detail(MutableBytes(static_cast<uint8_t*>(off.bytes), off.bytes ? off.size : 0));
      // Major 0 and minor 20 together form version 0.20. The writes must follow the clearing,
      // which would otherwise wipe the minor number.
      detail.le16(kOpxFwDetailIscsiMajorOffset, 0);
      detail.le16(kOpxFwDetailIscsiMinorOffset, kDefaultIscsiMinor);
      traceDisabled(gate.slot, handle, RVXGT_NONE);
      return RVXGT_NONE;
    }
  }
  // Reached only by a value outside the enumerators; it keeps a defined return on every path and
  // refuses.
  return OPXMGT_COMMAND_NOT_SUPPORTED;
}

}  // namespace

// True only when a bit is asked for, the driver's mask was reported and the bit is absent from it.
// With a reported mask of 0x5, bit 0x2 is lacking and bit 0x4 is not; with no mask reported,
// neither is lacking. Feature bit 0 is never lacking, which is how a row opts out of this gate.
bool opxDriverLacks(uint32_t featureBit) {
  return featureBit != 0 && opxbinding::g_DriverMaskActive != 0 &&
         (opxbinding::g_OPXAPIFeatures.DriverSupported1 & featureBit) == 0;
}

// Runs the gates of one slot and returns true when the library may be called. The answer is
// written only on false, so the caller must not read it after true. False does not mean failure:
// the answer may be 0 with a cleared record.
bool opxAdmit(OpxSlot slot, uint32_t handle, OpxOffRecord off, RVXGT_STATUS* answer) {
  const OpxWrapperGate& gate = kOpxWrapperGates[slot];
  const char* name = kOpxEntryPointNames[slot];
  // For a row with gateBeforeEntry the entry line waits until the gates have passed, so a refused
  // call leaves an exit line without an entry line.
  if (!gate.gateBeforeEntry) {
    RVfprintf(handle, __FILE__, __LINE__, kDevEntry, "Enter: IF%s() \n", name);
  }
  // Comes first, so on the wrong adapter the caller learns about the model even if the feature bit
  // is missing too. No record is cleared on this path.
  if (modelRefuses(gate, handle)) {
    *answer = RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
    return false;
  }
  // Tested whether or not the driver reported a mask, and ahead of the driver's bit. When both are
  // missing, as can happen for the mini dump wrappers, the caller therefore gets 0 and a cleared
  // record, not a refusal.
  if (gate.needsLibraryExtras && (g_IRVApiFeatures.bitmask1 & kM1LibraryExtras) == 0) {
    clearRecord(off);
    traceDisabled(slot, handle, RVXGT_NONE);
    *answer = RVXGT_NONE;
    return false;
  }
  // The answer depends on the row: a refusal, a cleared record with either status, or the default
  // firmware detail.
  if (opxDriverLacks(gate.featureBit)) {
    *answer = featureOffAnswer(gate, handle, off);
    return false;
  }
  if (gate.gateBeforeEntry) {
    RVfprintf(handle, __FILE__, __LINE__, kDevEntry, "Enter: IF%s() \n", name);
  }
  if (gate.tracesCall) RVfprintf(handle, __FILE__, __LINE__, kDevTrace, "Calling: %s()\n", name);
  return true;
}

// The common exit line for a status that did not come from a closed gate; the SendTargets wrapper
// uses it too, so both kinds of wrapper trace alike.
void opxTraceExit(OpxSlot slot, uint32_t handle, RVXGT_STATUS status) {
  RVfprintf(handle, __FILE__, __LINE__, kDevTrace, "Exit: IF%s() rc=0x%x\n",
            kOpxEntryPointNames[slot], status);
}

// The wrappers in table order. The calls that take no handle trace on the current device.

RVXGT_STATUS IFOPXOpenDeviceiSCSI(uint32_t instance, uint32_t* handle, void* deviceInfo) {
  // The handle is a result of this call, so it cannot name the device to trace on. The arguments
  // after the braces go to the entry point.
  return opxForward<kOpxSlotOPXOpenDeviceiSCSI>(kCurrentTraceDevice, {}, instance, handle,
                                                deviceInfo);
}

RVXGT_STATUS IFOPXCloseDeviceiSCSI(uint32_t handle) {
  // The first handle serves the gates and the trace, the one after the braces is the library's
  // argument. The empty braces mean that no record is cleared when a gate closes.
  return opxForward<kOpxSlotOPXCloseDeviceiSCSI>(handle, {}, handle);
}

RVXGT_STATUS IFOPXSetAPIFeatures(void* features) {
  return opxForward<kOpxSlotOPXSetAPIFeatures>(kCurrentTraceDevice, {}, features);
}

RVXGT_STATUS IFOPXGetVersion(char* text, uint32_t length) {
  // Its row has feature bit 0 and no other gate, so the version can be asked for whatever the
  // driver supports.
  return opxForward<kOpxSlotOPXGetVersion>(kCurrentTraceDevice, {}, text, length);
}

RVXGT_STATUS IFOPXGetRawFlashData(uint32_t handle, uint32_t options, uint32_t typeAndOffset,
                                  uint32_t length, uint32_t* bytesReturned, uint8_t* buffer) {
  // A refusal by the gate touches neither the buffer nor the byte count; callers must check the
  // status before using either.
  return opxForward<kOpxSlotOPXGetRawFlashData>(handle, {}, handle, options, typeAndOffset, length,
                                                bytesReturned, buffer);
}

RVXGT_STATUS IFOPXSetRawFlashData(uint32_t handle, uint32_t options, uint32_t typeAndOffset,
                                  uint32_t length, uint8_t* buffer) {
  return opxForward<kOpxSlotOPXSetRawFlashData>(handle, {}, handle, options, typeAndOffset, length,
                                                buffer);
}

RVXGT_STATUS IFOPXGetJxxxNVRamData(uint32_t handle, uint32_t options, uint32_t offset,
                                   uint32_t length, uint32_t* bytesReturned, uint8_t* buffer) {
  // Limited to first-generation adapters by its row; a converged one is answered with
  // RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL.
  return opxForward<kOpxSlotOPXGetJxxxNVRamData>(handle, {}, handle, options, offset, length,
                                                 bytesReturned, buffer);
}

RVXGT_STATUS IFOPXSetJxxxNVRamData(uint32_t handle, uint32_t options, uint32_t offset,
                                   uint32_t length, uint8_t* buffer) {
  return opxForward<kOpxSlotOPXSetJxxxNVRamData>(handle, {}, handle, options, offset, length,
                                                 buffer);
}

RVXGT_STATUS IFOPXHBAReset(uint32_t handle, void* reset) {
  return opxForward<kOpxSlotOPXHBAReset>(handle, {}, handle, reset);
}

RVXGT_STATUS IFOPXGetISCSIHBANode(uint32_t handle, void* node) {
  return opxForward<kOpxSlotOPXGetISCSIHBANode>(handle, {}, handle, node);
}

RVXGT_STATUS IFOPXHBAGetSysInfo(uint32_t handle, void* sysInfo) {
  // The converged counterpart of IFOPXGetFWSysInfo: for a handle whose device is found, the model
  // gate passes exactly one of the two, so a caller has to choose by adapter.
  return opxForward<kOpxSlotOPXHBAGetSysInfo>(handle, {}, handle, sysInfo);
}

RVXGT_STATUS IFOPXGetFWSysInfo(uint32_t handle, void* sysInfo) {
  return opxForward<kOpxSlotOPXGetFWSysInfo>(handle, {}, handle, sysInfo);
}

RVXGT_STATUS IFOPXGetFWState(uint32_t handle, void* state) {
  const RVXGT_STATUS status = opxForward<kOpxSlotOPXGetFWState>(handle, {}, handle, state);
  // The words are read only after success and from a non-null record, since a refused call leaves
  // the record unwritten. Status 0 also requires the caller's record to hold kOpxFwStateSize
  // bytes.
  if (status == RVXGT_NONE && state != nullptr) {
    ByteReader words(Bytes(static_cast<const uint8_t*>(state), kOpxFwStateSize));
    RVfprintf(handle, __FILE__, __LINE__, kDevTrace,
              "IFOPXGetFWState: DHCP state=0x%x, link status=0x%x, state=0x%x\n",
              words.le32(kOpxFwStateDhcpOffset), words.le32(kOpxFwStateLinkOffset),
              words.le32(kOpxFwStateStateOffset));
  }
  return status;
}

RVXGT_STATUS IFOPXGetFWDetailInfo(uint32_t handle, void* detail) {
  // The record is named because its row fills it in when the feature is off: the caller gets 0 and
  // version 0.20 with all else zero, so status 0 does not prove that the firmware was asked.
  return opxForward<kOpxSlotOPXGetFWDetailInfo>(handle, {detail, kOpxFwDetailSize}, handle, detail);
}

RVXGT_STATUS IFOPXGetISCSIHBAPortal(uint32_t handle, void* portal) {
  return opxForward<kOpxSlotOPXGetISCSIHBAPortal>(handle, {}, handle, portal);
}

RVXGT_STATUS IFOPXGetDriverInfo(uint32_t handle, void* driverInfo) {
  return opxForward<kOpxSlotOPXGetDriverInfo>(handle, {}, handle, driverInfo);
}

RVXGT_STATUS IFOPXGetChipInfo(uint32_t handle, void* chipInfo) {
  return opxForward<kOpxSlotOPXGetChipInfo>(handle, {}, handle, chipInfo);
}

RVXGT_STATUS IFOPXGetIPState(uint32_t handle, uint32_t addressIndex, void* ipState) {
  return opxForward<kOpxSlotOPXGetIPState>(handle, {}, handle, addressIndex, ipState);
}

RVXGT_STATUS IFOPXGetDCBXInfo(uint32_t handle, void* dcbx) {
  return opxForward<kOpxSlotOPXGetDCBXInfo>(handle, {}, handle, dcbx);
}

RVXGT_STATUS IFOPXGetStatistics(uint32_t handle, void* statistics) {
  return opxForward<kOpxSlotOPXGetStatistics>(handle, {}, handle, statistics);
}

RVXGT_STATUS IFOPXGetRamInitFW(uint32_t handle, void* initFw) {
  // The one row that traces a "Calling:" line, written after the gates have passed and before the
  // library runs.
  return opxForward<kOpxSlotOPXGetRamInitFW>(handle, {}, handle, initFw);
}

RVXGT_STATUS IFOPXDisableACB(uint32_t handle, uint32_t index) {
  // Shares its feature bit with IFOPXSetACB, while IFOPXGetACB has another, so a driver may allow
  // reading without allowing changes.
  return opxForward<kOpxSlotOPXDisableACB>(handle, {}, handle, index);
}

RVXGT_STATUS IFOPXSetACB(uint32_t handle, uint32_t index, void* acb) {
  return opxForward<kOpxSlotOPXSetACB>(handle, {}, handle, index, acb);
}

RVXGT_STATUS IFOPXGetACB(uint32_t handle, uint32_t index, void* acb) {
  // The record is named because this row clears it when the driver lacks the bit; the caller must
  // supply kOpxAcbSize bytes even for a call that ends in RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION.
  return opxForward<kOpxSlotOPXGetACB>(handle, {acb, kOpxAcbSize}, handle, index, acb);
}

RVXGT_STATUS IFOPXGetRamDDB(uint32_t handle, uint32_t index, void* ddb) {
  // When the driver lacks the bit, the caller gets 0 and an all-zero record of kOpxRamDdbSize
  // bytes, so it has to look at the content to tell an empty entry from a real one.
  return opxForward<kOpxSlotOPXGetRamDDB>(handle, {ddb, kOpxRamDdbSize}, handle, index, ddb);
}

RVXGT_STATUS IFOPXSetRamDDB(uint32_t handle, uint32_t index, void* ddb) {
  return opxForward<kOpxSlotOPXSetRamDDB>(handle, {}, handle, index, ddb);
}

RVXGT_STATUS IFOPXGetPersistDDB(uint32_t handle, uint32_t targetId, uint32_t mode, void* ddb) {
  // Tests the same bit as IFOPXGetRamDDB but refuses when it is missing, and leaves the record
  // alone.
  return opxForward<kOpxSlotOPXGetPersistDDB>(handle, {}, handle, targetId, mode, ddb);
}

RVXGT_STATUS IFOPXSetPersistDDB(uint32_t handle, uint32_t targetId, uint32_t mode, void* ddb) {
  return opxForward<kOpxSlotOPXSetPersistDDB>(handle, {}, handle, targetId, mode, ddb);
}

RVXGT_STATUS IFOPXSetDDBBootTgt(uint32_t handle, void* bootTarget) {
  // Has a feature bit of its own, so a driver that accepts IFOPXSetPersistDDB may still refuse
  // this call.
  return opxForward<kOpxSlotOPXSetDDBBootTgt>(handle, {}, handle, bootTarget);
}

RVXGT_STATUS IFOPXDeleteDDB(uint32_t handle, void* request) {
  return opxForward<kOpxSlotOPXDeleteDDB>(handle, {}, handle, request);
}

RVXGT_STATUS IFOPXGetTargetList(uint32_t handle, void* targetList) {
  return opxForward<kOpxSlotOPXGetTargetList>(handle, {}, handle, targetList);
}

RVXGT_STATUS IFOPXGetDefaultDDB(uint32_t handle, void* ddb) {
  return opxForward<kOpxSlotOPXGetDefaultDDB>(handle, {}, handle, ddb);
}

RVXGT_STATUS IFOPXLogOutDDB(uint32_t handle, void* logout) {
  return opxForward<kOpxSlotOPXLogOutDDB>(handle, {}, handle, logout);
}

RVXGT_STATUS IFOPXGetCurrentDDBIP(uint32_t handle, uint32_t targetId, void* address) {
  // Two closed gates give different results: without the library extras the address is cleared and
  // the status is 0, while a missing driver bit gives a refusal and leaves the address as it was.
  return opxForward<kOpxSlotOPXGetCurrentDDBIP>(handle, {address, kOpxCurrentDdbIpSize}, handle,
                                                targetId, address);
}

RVXGT_STATUS IFOPXGetISCSIHBADiscPortal(uint32_t handle, uint32_t index, void* portal) {
  return opxForward<kOpxSlotOPXGetISCSIHBADiscPortal>(handle, {}, handle, index, portal);
}

RVXGT_STATUS IFOPXGetISCSIDiscNode(uint32_t handle, uint32_t index, void* node) {
  return opxForward<kOpxSlotOPXGetISCSIDiscNode>(handle, {}, handle, index, node);
}

RVXGT_STATUS IFOPXSendSCSIPassThru(uint32_t handle, void* record, uint32_t recordLength,
                                   uint8_t* data, uint32_t dataLength, uint32_t* bytesReturned) {
  // The record and the data each go with their own length; both lengths are uint32_t, so the
  // compiler would not notice them being exchanged.
  return opxForward<kOpxSlotOPXSendSCSIPassThru>(handle, {}, handle, record, recordLength, data,
                                                 dataLength, bytesReturned);
}

RVXGT_STATUS IFOPXRefreshCHAP(uint32_t handle) {
  // No gate in its row can close, so only the library or a missing entry point decides the
  // outcome.
  return opxForward<kOpxSlotOPXRefreshCHAP>(handle, {}, handle);
}

RVXGT_STATUS IFOPXDiagPing(uint32_t handle, void* ping) {
  return opxForward<kOpxSlotOPXDiagPing>(handle, {}, handle, ping);
}

RVXGT_STATUS IFOPXDiagTest(uint32_t handle, void* test) {
  return opxForward<kOpxSlotOPXDiagTest>(handle, {}, handle, test);
}

RVXGT_STATUS IFOPXGetCoreDump(uint32_t handle, void* dump) {
  return opxForward<kOpxSlotOPXGetCoreDump>(handle, {}, handle, dump);
}

RVXGT_STATUS IFOPXGetMiniDumpConfig(uint32_t handle, void* config) {
  // Without the library extras this answers 0 with a zeroed configuration of
  // kOpxMinidumpConfigSize bytes.
  return opxForward<kOpxSlotOPXGetMiniDumpConfig>(handle, {config, kOpxMinidumpConfigSize}, handle,
                                                  config);
}

RVXGT_STATUS IFOPXSetMiniDumpConfig(uint32_t handle, void* config) {
  // The record is input here, yet it is cleared as well when the library extras are missing. A
  // caller that needs its settings afterwards must keep a copy, and status 0 does not prove that
  // they were applied.
  return opxForward<kOpxSlotOPXSetMiniDumpConfig>(handle, {config, kOpxMinidumpConfigSize}, handle,
                                                  config);
}

RVXGT_STATUS IFOPXCmdMiniDump(uint32_t handle, void* command) {
  // As with the configuration, the command record is zeroed and 0 returned when the library extras
  // are missing.
  return opxForward<kOpxSlotOPXCmdMiniDump>(handle, {command, kOpxMinidumpCommandSize}, handle,
                                            command);
}

RVXGT_STATUS IFOPXRestoreFactorDefaults(uint32_t handle, void* mask) {
  // Its feature gate comes before the entry line, so a refusal shows up in the trace as an exit
  // line alone.
  return opxForward<kOpxSlotOPXRestoreFactorDefaults>(handle, {}, handle, mask);
}

RVXGT_STATUS IFOPXGetNeighborCache(uint32_t handle, uint32_t reserved, uint32_t bufferSize,
                                   uint8_t* buffer) {
  // The reserved value goes to the library unchanged. The neighbor, destination, router, prefix
  // and ARP wrappers all depend on the same feature bit, so a driver offers them together or not
  // at all.
  return opxForward<kOpxSlotOPXGetNeighborCache>(handle, {}, handle, reserved, bufferSize, buffer);
}

RVXGT_STATUS IFOPXGetDestinationCache(uint32_t handle, uint32_t reserved, uint32_t bufferSize,
                                      uint8_t* buffer) {
  return opxForward<kOpxSlotOPXGetDestinationCache>(handle, {}, handle, reserved, bufferSize,
                                                    buffer);
}

RVXGT_STATUS IFOPXGetDefaultRouter(uint32_t handle, uint32_t reserved, uint32_t bufferSize,
                                   uint8_t* buffer) {
  return opxForward<kOpxSlotOPXGetDefaultRouter>(handle, {}, handle, reserved, bufferSize, buffer);
}

RVXGT_STATUS IFOPXGetLocalPrefixList(uint32_t handle, uint32_t reserved, uint32_t bufferSize,
                                     uint8_t* buffer) {
  return opxForward<kOpxSlotOPXGetLocalPrefixList>(handle, {}, handle, reserved, bufferSize,
                                                   buffer);
}

RVXGT_STATUS IFOPXGetConnErrorTable(uint32_t handle, uint32_t bufferSize, uint32_t* entriesWritten,
                                    uint8_t* buffer) {
  // The count pointer comes before the buffer here, while IFOPXGetAEN takes the buffer first.
  return opxForward<kOpxSlotOPXGetConnErrorTable>(handle, {}, handle, bufferSize, entriesWritten,
                                                  buffer);
}

RVXGT_STATUS IFOPXGetARPTable(uint32_t handle, uint32_t firstIndex, uint32_t bufferSize,
                              uint8_t* buffer) {
  return opxForward<kOpxSlotOPXGetARPTable>(handle, {}, handle, firstIndex, bufferSize, buffer);
}

RVXGT_STATUS IFOPXRegisterAEN(uint32_t handle, void* registration) {
  // Only the library extras gate applies. With it closed the answer is 0 and the registration
  // record stays as it was, because no record is named for clearing.
  return opxForward<kOpxSlotOPXRegisterAEN>(handle, {}, handle, registration);
}

RVXGT_STATUS IFOPXGetAEN(uint32_t handle, uint32_t bufferSize, uint8_t* buffer, uint32_t* count) {
  // The record to clear is the whole caller's buffer, so bufferSize must not exceed its real size.
  // The gate leaves count alone, so a caller should set it to 0 beforehand.
  return opxForward<kOpxSlotOPXGetAEN>(handle, {buffer, bufferSize}, handle, bufferSize, buffer,
                                       count);
}

RVXGT_STATUS IFOPXSetISNSServer(uint32_t handle, void* server) {
  // Needs the library extras, while IFOPXGetISNSServer has no gate; without them this answers 0
  // and the server record is neither sent nor cleared.
  return opxForward<kOpxSlotOPXSetISNSServer>(handle, {}, handle, server);
}

RVXGT_STATUS IFOPXGetISNSServer(uint32_t handle, void* server) {
  return opxForward<kOpxSlotOPXGetISNSServer>(handle, {}, handle, server);
}

RVXGT_STATUS IFOPXGetISNSTargetBuffer(uint32_t handle, uint32_t bufferSize, uint32_t* bytesReturned,
                                      uint8_t* buffer) {
  // Depends on the same feature bit as IFOPXGetISNSDiscoveredTargetsV1, so a driver that refuses
  // one refuses the other, and the gate then leaves the byte count and the buffer untouched.
  return opxForward<kOpxSlotOPXGetISNSTargetBuffer>(handle, {}, handle, bufferSize, bytesReturned,
                                                    buffer);
}

RVXGT_STATUS IFOPXGetISNSDiscoveredTargetsV1(uint32_t handle, uint32_t bufferSize,
                                             uint32_t* bytesReturned, uint8_t* buffer) {
  return opxForward<kOpxSlotOPXGetISNSDiscoveredTargetsV1>(handle, {}, handle, bufferSize,
                                                           bytesReturned, buffer);
}
