#include "opx_stub.h"

#include <algorithm>
#include <cstring>

namespace {

OpxStubState state;

uint32_t hit(OpxSlot slot) {
  ++state.calls[slot];
  return kOpxStatusSuccess;
}

/// A record the stub fills, so that a test tells it from one the binding cleared.
uint32_t fill(OpxSlot slot, void* record, uint32_t size) {
  if (record != nullptr) memset(record, kStubFill, size);
  return hit(slot);
}

}  // namespace

extern "C" {

OpxStubState* opxStubState() { return &state; }

uint32_t OPXInit(void* init) {
  memcpy(state.initRecord, init, kOpxInitSize);
  return hit(kOpxSlotOPXInit);
}
uint32_t OPXCleanUp(void*) { return hit(kOpxSlotOPXCleanUp); }
uint32_t OPXOpenDeviceiSCSI(uint32_t, uint32_t*, void*) {
  hit(kOpxSlotOPXOpenDeviceiSCSI);
  return state.openStatus;
}
uint32_t OPXCloseDeviceiSCSI(uint32_t) { return hit(kOpxSlotOPXCloseDeviceiSCSI); }
uint32_t OPXGetAPIFeatures(void* features) {
  memcpy(features, state.features, kOpxFeaturesSize);
  return hit(kOpxSlotOPXGetAPIFeatures);
}
uint32_t OPXSetAPIFeatures(void*) { return hit(kOpxSlotOPXSetAPIFeatures); }
uint32_t OPXGetVersion(char*, uint32_t) { return hit(kOpxSlotOPXGetVersion); }
uint32_t OPXGetRawFlashData(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t*, uint8_t*) {
  return hit(kOpxSlotOPXGetRawFlashData);
}
uint32_t OPXSetRawFlashData(uint32_t, uint32_t, uint32_t, uint32_t, uint8_t*) {
  return hit(kOpxSlotOPXSetRawFlashData);
}
uint32_t OPXGetJxxxNVRamData(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t*, uint8_t*) {
  return hit(kOpxSlotOPXGetJxxxNVRamData);
}
uint32_t OPXSetJxxxNVRamData(uint32_t, uint32_t, uint32_t, uint32_t, uint8_t*) {
  return hit(kOpxSlotOPXSetJxxxNVRamData);
}
uint32_t OPXHBAReset(uint32_t, void*) { return hit(kOpxSlotOPXHBAReset); }
uint32_t OPXGetISCSIHBANode(uint32_t, void*) { return hit(kOpxSlotOPXGetISCSIHBANode); }
uint32_t OPXHBAGetSysInfo(uint32_t, void*) { return hit(kOpxSlotOPXHBAGetSysInfo); }
uint32_t OPXGetFWSysInfo(uint32_t, void*) { return hit(kOpxSlotOPXGetFWSysInfo); }
uint32_t OPXGetFWState(uint32_t, void* fwState) {
  return fill(kOpxSlotOPXGetFWState, fwState, kOpxFwStateSize);
}
uint32_t OPXGetFWDetailInfo(uint32_t, void* detail) {
  return fill(kOpxSlotOPXGetFWDetailInfo, detail, kOpxFwDetailSize);
}
uint32_t OPXGetISCSIHBAPortal(uint32_t, void*) { return hit(kOpxSlotOPXGetISCSIHBAPortal); }
uint32_t OPXGetDriverInfo(uint32_t, void*) { return hit(kOpxSlotOPXGetDriverInfo); }
uint32_t OPXGetChipInfo(uint32_t, void*) { return hit(kOpxSlotOPXGetChipInfo); }
uint32_t OPXGetIPState(uint32_t, uint32_t, void*) { return hit(kOpxSlotOPXGetIPState); }
uint32_t OPXGetDCBXInfo(uint32_t, void*) { return hit(kOpxSlotOPXGetDCBXInfo); }
uint32_t OPXGetStatistics(uint32_t, void*) { return hit(kOpxSlotOPXGetStatistics); }
uint32_t OPXGetRamInitFW(uint32_t, void*) { return hit(kOpxSlotOPXGetRamInitFW); }
uint32_t OPXDisableACB(uint32_t, uint32_t) { return hit(kOpxSlotOPXDisableACB); }
uint32_t OPXSetACB(uint32_t, uint32_t, void*) { return hit(kOpxSlotOPXSetACB); }
uint32_t OPXGetACB(uint32_t, uint32_t, void* acb) {
  return fill(kOpxSlotOPXGetACB, acb, kOpxAcbSize);
}
uint32_t OPXGetRamDDB(uint32_t, uint32_t, void* ddb) {
  return fill(kOpxSlotOPXGetRamDDB, ddb, kOpxRamDdbSize);
}
uint32_t OPXSetRamDDB(uint32_t, uint32_t, void*) { return hit(kOpxSlotOPXSetRamDDB); }
uint32_t OPXGetPersistDDB(uint32_t, uint32_t, uint32_t, void*) {
  return hit(kOpxSlotOPXGetPersistDDB);
}
uint32_t OPXSetPersistDDB(uint32_t, uint32_t, uint32_t, void*) {
  return hit(kOpxSlotOPXSetPersistDDB);
}
uint32_t OPXSetDDBBootTgt(uint32_t, void*) { return hit(kOpxSlotOPXSetDDBBootTgt); }
uint32_t OPXDeleteDDB(uint32_t, void*) { return hit(kOpxSlotOPXDeleteDDB); }
uint32_t OPXGetTargetList(uint32_t, void*) { return hit(kOpxSlotOPXGetTargetList); }
uint32_t OPXGetDefaultDDB(uint32_t, void*) { return hit(kOpxSlotOPXGetDefaultDDB); }
uint32_t OPXSetInteractiveSendTarget(uint32_t, void*, uint32_t bufferSize, uint32_t* bytesReturned,
                                     uint32_t* sendState, uint8_t* buffer) {
  *bytesReturned = state.sendTargetsBytes;
  *sendState = state.sendTargetsState;
  memcpy(buffer, state.sendTargets, std::min(bufferSize, kStubSendTargetsSize));
  return hit(kOpxSlotOPXSetInteractiveSendTarget);
}
uint32_t OPXLogOutDDB(uint32_t, void*) { return hit(kOpxSlotOPXLogOutDDB); }
uint32_t OPXGetCurrentDDBIP(uint32_t, uint32_t, void* address) {
  return fill(kOpxSlotOPXGetCurrentDDBIP, address, kOpxCurrentDdbIpSize);
}
uint32_t OPXGetISCSIHBADiscPortal(uint32_t, uint32_t, void*) {
  return hit(kOpxSlotOPXGetISCSIHBADiscPortal);
}
uint32_t OPXGetISCSIDiscNode(uint32_t, uint32_t, void*) { return hit(kOpxSlotOPXGetISCSIDiscNode); }
uint32_t OPXSendSCSIPassThru(uint32_t, void*, uint32_t, uint8_t*, uint32_t, uint32_t*) {
  return hit(kOpxSlotOPXSendSCSIPassThru);
}
uint32_t OPXRefreshCHAP(uint32_t) { return hit(kOpxSlotOPXRefreshCHAP); }
uint32_t OPXDiagTest(uint32_t, void*) { return hit(kOpxSlotOPXDiagTest); }
uint32_t OPXGetCoreDump(uint32_t, void*) { return hit(kOpxSlotOPXGetCoreDump); }
uint32_t OPXGetMiniDumpConfig(uint32_t, void*) { return hit(kOpxSlotOPXGetMiniDumpConfig); }
uint32_t OPXSetMiniDumpConfig(uint32_t, void*) { return hit(kOpxSlotOPXSetMiniDumpConfig); }
uint32_t OPXCmdMiniDump(uint32_t, void*) { return hit(kOpxSlotOPXCmdMiniDump); }
uint32_t OPXRestoreFactorDefaults(uint32_t, void*) { return hit(kOpxSlotOPXRestoreFactorDefaults); }
uint32_t OPXGetNeighborCache(uint32_t, uint32_t, uint32_t, uint8_t*) {
  return hit(kOpxSlotOPXGetNeighborCache);
}
uint32_t OPXGetDestinationCache(uint32_t, uint32_t, uint32_t, uint8_t*) {
  return hit(kOpxSlotOPXGetDestinationCache);
}
uint32_t OPXGetDefaultRouter(uint32_t, uint32_t, uint32_t, uint8_t*) {
  return hit(kOpxSlotOPXGetDefaultRouter);
}
uint32_t OPXGetLocalPrefixList(uint32_t, uint32_t, uint32_t, uint8_t*) {
  return hit(kOpxSlotOPXGetLocalPrefixList);
}
uint32_t OPXGetConnErrorTable(uint32_t, uint32_t, uint32_t*, uint8_t*) {
  return hit(kOpxSlotOPXGetConnErrorTable);
}
uint32_t OPXGetARPTable(uint32_t, uint32_t, uint32_t, uint8_t*) {
  return hit(kOpxSlotOPXGetARPTable);
}
uint32_t OPXRegisterAEN(uint32_t, void*) { return hit(kOpxSlotOPXRegisterAEN); }
uint32_t OPXGetAEN(uint32_t, uint32_t, uint8_t*, uint32_t*) { return hit(kOpxSlotOPXGetAEN); }
uint32_t OPXSetISNSServer(uint32_t, void*) { return hit(kOpxSlotOPXSetISNSServer); }
uint32_t OPXGetISNSServer(uint32_t, void*) { return hit(kOpxSlotOPXGetISNSServer); }
uint32_t OPXGetISNSTargetBuffer(uint32_t, uint32_t, uint32_t*, uint8_t*) {
  return hit(kOpxSlotOPXGetISNSTargetBuffer);
}
uint32_t OPXGetISNSDiscoveredTargetsV1(uint32_t, uint32_t, uint32_t*, uint8_t*) {
  return hit(kOpxSlotOPXGetISNSDiscoveredTargetsV1);
}

}  // extern "C"
