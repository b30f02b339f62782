// The restore of a port's factory defaults by its firmware: the masks go out unchanged in one
// 32-byte request, to the driver or to the closed library.
#include "api/defaults_api.h"

#include "access/device_call.h"
#include "access/device_request.h"
#include "access/opx_library.h"
#include "api/init_fw_api.h"
#include "base/trace.h"
#include "osdep/ext_ioctl.h"

namespace {

/// Sends the request: through the closed library on a port opened through it, else to the driver.
RVXGT_STATUS sendRestore(const DeviceCall& call, RestoreDefaultsRequest& request) {
  if (call.viaLibrary()) {
    return IFOPXRestoreFactorDefaults(static_cast<uint32_t>(call.port().OPXHandle), &request);
  }
  uint32_t returned = 0;
  return OSD_ioctl(call.device(), INT_CC_RESTORE_FACTORY_DEFAULTS, 0, &request, sizeof request,
                   nullptr, 0, &returned, 0, 0, kRequestOnly, nullptr);
}

}  // namespace

RVXGT_STATUS RVRestoreDefaults(RVXGT_HANDLE device, uint32_t blockMask, uint32_t fieldMask) {
  DeviceCall call(device, __func__, kLateWriteLines);
  if (call.failed()) return call.status();
  DEV_TRACE("RVRestoreDefaults(): blockMask = %#x, IFCBMask = %#x\n", blockMask, fieldMask);
  // This form has no way through the closed library: nothing may go to a node never opened.
  if (call.viaLibrary()) return call.finish(RVXGT_COMMAND_NOT_SUPPORTED);
  FW block{};
  RVGetInitFW(device, &block);  // only its version is wanted, for the line below
  if (call.port().acbNotSupported == 0) {
    DEV_ERROR("RVRestoreDefaults(): FW version not supported. Version = %d\n", block.Version);
    return call.finish(RVXGT_NOT_SUPPORTED_FOR_FW_VERSION);
  }
  RestoreDefaultsRequest request{
      .BlockMask = blockMask, .FieldMask1 = fieldMask, .FieldMask2 = 0, .Reserved = {}};
  return call.finish(sendRestore(call, request));
}

RVXGT_STATUS RVRestoreDefaultsV2(RVXGT_HANDLE device, uint32_t blockMask, uint32_t fieldMask1,
                                 uint32_t fieldMask2) {
  DeviceCall call(device, __func__, kLateWriteLines);
  if (call.failed()) return call.status();
  DEV_TRACE("RVRestoreDefaults(): blockMask = %#x, IFCBMask1 = %#x, IFCBMask2 = %#x\n", blockMask,
            fieldMask1, fieldMask2);
  if (call.port().acbNotSupported != 0) {
    DEV_ERROR("RVRestoreDefaultsV2(): ACB not supported. reason = %d\n",
              call.port().acbNotSupported);
    return call.finish(RVXGT_NOT_SUPPORTED_FOR_FW_VERSION);
  }
  RestoreDefaultsRequest request{
      .BlockMask = blockMask, .FieldMask1 = fieldMask1, .FieldMask2 = fieldMask2, .Reserved = {}};
  return call.finish(sendRestore(call, request));
}
