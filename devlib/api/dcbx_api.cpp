// The DCBX calls of a converged port: its settings in the DCBX flash region, and the control state
// and TLV sets its firmware holds, fetched by mailbox under one hold of the lock.
#include "api/dcbx_api.h"

#include <algorithm>
#include <cstring>

#include "access/device_call.h"
#include "base/trace.h"
#include "base/utilities.h"

namespace {

constexpr CallLines kSetLines{.enter = nullptr, .exit = nullptr};
constexpr CallLines kDataLines{.enter = nullptr, .exit = nullptr};
constexpr uint32_t kDumpLineBytes = 8;

/// The raw TLV bytes appended so far across the sets.
struct RawCollection {
  uint8_t* bytes;
  uint32_t used = 0;

  void append(const uint8_t* data, uint32_t length) {
    const uint32_t taken = std::min({length, kDcbxTlvRoom, kDcbxAllRawSize - used});
    memcpy(bytes + used, data, taken);
    used += taken;
  }
};

/// The combined fetch of `view` into `set`: its raw bytes in the firmware's order, appended to
/// `raw`, and (for the current set) a second pass of the single fetches before the fields are
/// derived. Returns the combined fetch's status; a failed one leaves the set as it was.
RVXGT_STATUS fetchCombined(RVXGT_HANDLE device, uint32_t view, bool refetchSingles,
                           DcbxTlvRequest* request, DcbxTlvRequest* scratch, RVX_DCBX_TLV_SET* set,
                           RawCollection& raw) {
  const RVXGT_STATUS status = oxutil_GetDcbxTlvData(device, kDcbxRequestSize, kDcbxTlv,
                                                    view | kDcbxAskAll, nullptr, request);
  if (status != RVXGT_NONE) return status;
  DcbxTlvParms& parms = set->TLVParmsAndData;
  const uint32_t length = std::min(request->status[4], kDcbxTlvRoom);
  RVX_DCBX_TLV_HEADER header{};
  oxutil_ExtractTLVFeaturHeader(length, request->data, &header);
  if (header.type == 0) {  // the firmware's other byte order
    oxutil_TLVBuffer32bitSwap(length, request->data);
    oxutil_ExtractTLVFeaturHeader(length, request->data, &header);
  }
  memcpy(parms.rawTLVData, request->data, length);
  parms.SizeTLVData = length;
  raw.append(request->data, length);
  const uint32_t* words = request->status;
  if (refetchSingles) {
    oxutil_GetIndividualRawTLVs(device, kDcbxRequestSize, scratch, view, &parms);
    words = scratch->status;  // the priority-group fetch comes last
  }
  oxutil_TranslateDCBXTlvParams(words, set);
  set->Valid = 1;
  return status;
}

void traceRawData(const uint8_t* bytes, uint32_t length) {
  DEV_TRACE("\nAll Combined Raw Data:\n");
  uint8_t line[kDumpLineBytes];
  for (uint32_t at = 0; at < length; at += kDumpLineBytes) {
    memset(line, 0, sizeof line);
    memcpy(line, bytes + at, std::min(kDumpLineBytes, length - at));
    DEV_TRACE("   %.2x %.2x %.2x %.2x   %.2x %.2x %.2x %.2x \n", line[0], line[1], line[2], line[3],
              line[4], line[5], line[6], line[7]);
  }
}

}  // namespace

RVXGT_STATUS RVGetiDCBXConfig(RVXGT_HANDLE device, RVX_DCBX_CONFIG* config) {
  DeviceCall call(device, __func__, kDcbxLines);
  if (call.failed()) return call.status();
  if (config == nullptr) {
    DEV_REFUSAL("RVGetiDCBXConfig: Null Input Buffer\n");
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  memset(config, 0, sizeof *config);
  return call.finish(oxutil_GetDCBXFlashConfig(device, config));
}

RVXGT_STATUS RVSetiDCBXConfig(RVXGT_HANDLE device, const RVX_DCBX_CONFIG* config) {
  RVXGT_STATUS status;
  {
    DeviceCall call(device, "RVSetiDCBXEnabled", kSetLines);
    if (call.failed()) return call.status();
    if (config == nullptr) {
      DEV_REFUSAL("RVSetiDCBXEnabled: Null Input Buffer\n");
      return RVXGT_INVALID_PARAMETER;
    }
    status = oxutil_SetDCBXFlashConfig(device, config);
  }
  DEV_TRACE("RVSetiDCBXConfig: rc=x0%x\n", status);
  return status;
}

RVXGT_STATUS RVGetiDCBXData(RVXGT_HANDLE device, RVX_DCBX_CONTROL* control,
                            RVX_DCBX_TLV_DATA* tlvs) {
  if (isDeviceHandle(device)) {
    DEV_ENTER(device, "Enter: RVGetDCBX_TLVs() - isOPXAPIMode=%d\n",
              globalDevice[device].isOPXAPIMode);
  }
  DeviceCall call(device, "RVGetDCBX_TLVs", kDataLines);
  if (call.failed()) return call.status();
  const int32_t model = call.port().hbaModel;
  if (!oxutil_IsiSCSIGen3ChipSupported(model)) {
    DEV_REFUSAL("RVGetDCBX_TLVs: Model not supported (Must be OXEY6xx or newer), model = %#x\n",
                model);
    return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  }
  if (control == nullptr || tlvs == nullptr) return RVXGT_INVALID_PARAMETER;
  memset(tlvs, 0, sizeof *tlvs);
  memset(control, 0, sizeof *control);

  if (call.viaLibrary()) {
    // The closed library relays no DCBX mailbox: the sets read are empty.
    tlvs->Current.Valid = 1;
    tlvs->Local.Valid = 1;
    return RVXGT_NONE;
  }
  DcbxTlvRequest request{};
  DcbxTlvRequest scratch{};
  RawCollection raw{tlvs->AllRawTLVData};

  if (oxutil_GetDcbxTlvData(device, kDcbxRequestSize, kDcbxControl, 0, nullptr, &request) ==
      RVXGT_NONE) {
    oxutil_TranslateDCBXCtrl(request.status, control);
  }

  RVX_DCBX_TLV_SET& current = tlvs->Current;
  oxutil_GetIndividualRawTLVs(device, kDcbxRequestSize, &scratch, kDcbxViewCurrent,
                              &current.TLVParmsAndData);
  fetchCombined(device, kDcbxViewCurrent, true, &request, &scratch, &current, raw);

  RVX_DCBX_TLV_SET& local = tlvs->Local;
  oxutil_GetIndividualRawTLVs(device, kDcbxRequestSize, &scratch, kDcbxViewLocal,
                              &local.TLVParmsAndData);
  const RVXGT_STATUS status =
      fetchCombined(device, kDcbxViewLocal, false, &request, &scratch, &local, raw);

  if (control->PeerRLVDataValid == 1) {
    RVX_DCBX_TLV_SET& remote = tlvs->Remote;
    if (oxutil_GetIndividualRawTLVs(device, kDcbxRequestSize, &scratch, kDcbxViewRemote,
                                    &remote.TLVParmsAndData) == RVXGT_NONE) {
      fetchCombined(device, kDcbxViewRemote, false, &request, &scratch, &remote, raw);
    } else {
      memset(&remote, 0, sizeof remote);
    }
  }
  traceRawData(tlvs->AllRawTLVData, raw.used);
  return status;
}
