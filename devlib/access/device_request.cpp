// The driver request of a device handle: the record filled with the device's driver instance,
// sent on the device's node through the busy-retry loop.
#include "access/device_request.h"

#include "access/device_table.h"
#include "base/trace.h"
#include "osdep/busy_retry.h"

int OSD_InitExtIoctl(uint16_t subCode, void* request, uint32_t requestLength, void* response,
                     uint32_t responseLength, ExtIoctl* record, uint16_t instance,
                     uint32_t callerWord, RVXGT_HANDLE device, uint32_t bufferMode) {
  if (!record || device >= kDeviceTableSize) return 1;
  const int result =
      RV_init_ext_ioctl(subCode, request, requestLength, response, responseLength, record, instance,
                        globalDevice[device].drvr_inst, bufferMode);
  record->CallerWord = callerWord;
  return result;
}

RVXGT_STATUS OSD_ioctl(RVXGT_HANDLE device, uint32_t code, uint16_t subCode, void* request,
                       uint32_t requestLength, void* response, uint32_t responseLength,
                       uint32_t* bytesReturned, uint16_t instance, uint32_t callerWord,
                       uint32_t bufferMode, uint32_t* vendorStatus) {
  DEV_TRACE("OSD_ioctl: Enter\n");
  // A closed port's handle is 0, which would be standard input.
  if (!isDeviceHandle(device) || globalDevice[device].handle <= 0) {
    DEV_ERROR("OSD_ioctl: no open node for Device=%d\n", device);
    return RVXGT_INVALID_HANDLE;
  }
  ExtIoctl record;
  if (OSD_InitExtIoctl(subCode, request, requestLength, response, responseLength, &record, instance,
                       callerWord, device, bufferMode) != 0) {
    DEV_TRACE("OSD_ioctl: could not init extioctl, rc = %x\n", 1);
    return RVXGT_UNKNOWN;
  }
  const DriverAnswer answer = sendWithBusyRetry(device, globalDevice[device].handle, code, record,
                                                {}, {"OSD_ioctl"}, bytesReturned);
  const uint32_t status = answer.record.Status;
  if (!driverAccepted(status)) {
    DEV_LOG(status == kDriverScsiStatus ? kDevTrace : kDevError,
            "OSD_ioctl(code = %#x, Subcode = %#x) status = %#x\n", code, subCode, status);
    if (vendorStatus) *vendorStatus = oxutil_CheckVendorSpecificStat(&answer.record);
    return oxutil_RVXlateRVXErr(&answer.record);
  }
  if (answer.ioctlResult == 0) {
    DEV_TRACE("OSD_ioctl: Exit, rc = %x\n", 0);
    return RVXGT_NONE;
  }
  DEV_ERROR("ioctl failed(code = %#x, Subcode = %#x): statusRet = %#x, errno = %d\n", code, subCode,
            answer.ioctlResult, answer.ioctlErrno);
  if (vendorStatus) *vendorStatus = oxutil_CheckVendorSpecificStat(&answer.record);
  return static_cast<RVXGT_STATUS>(answer.ioctlResult);
}
