// The smaller identity readers: model code, address control block, target entries in firmware
// RAM, the SCSI pass-through entry, the API feature masks and the forwarders to the OS layer.
#include "access/identity.h"

#include <time.h>

#include <cstdio>
#include <cstring>

#include "access/device_call.h"
#include "access/device_request.h"
#include "access/device_scan.h"
#include "access/flash_ddb.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "access/record_translation.h"
#include "base/bytes.h"
#include "base/ids.h"
#include "base/trace.h"
#include "osdep/ext_ioctl.h"

IRVApiFeatures g_IRVApiFeatures = {};

namespace {

constexpr uint32_t kAcbBlockSize = 768;
/// The IP-options word of the initialise-firmware block, and the bits of it that flash decides.
constexpr uint32_t kInitFwIpOptions = 52;
constexpr uint16_t kFlashIpOptionBits = 0x0FC0;
constexpr uint32_t kUnknownModel = kUnknownWord;
constexpr uint32_t kLocalTimeChars = 24;
/// For a reader whose exit line carries more than its status.
constexpr CallLines kEntryOnly{.exit = nullptr};

RVXGT_STATUS readRamEntry(const DeviceCall& call, DEVICEENTRYISCSI* entry, uint32_t index,
                          uint32_t* validEntries) {
  return call.viaLibrary()
             ? oxutil_GetDDBEntryIOCTL(call.device(), entry, index, validEntries, 0)
             : oxutil_GetDDBEntryPassthru(call.device(), entry, index, validEntries, 0);
}

}  // namespace

RVXGT_STATUS RVGetHBAModel(RVXGT_HANDLE device, uint32_t* model) {
  DEV_TRACE("Enter: RVGetHBAModel\n");
  if (!isDeviceHandle(device)) return RVXGT_INVALID_HANDLE;
  if (model == nullptr) return RVXGT_INVALID_PARAMETER;
  const int32_t code = globalDevice[device].hbaModel;
  if (uint32_t(code) == kUnknownModel) {
    DEV_REFUSAL("RVGetHBAModel: iRVXAPI not initialized.\n");
    return RVXGT_INVALID_HANDLE;
  }
  *model = uint32_t(code);
  DEV_TRACE("Exit: RVGetHBAModel (Board Base Type/Chip type: 0x%x\n", code);
  return RVXGT_NONE;
}

RVXGT_STATUS RVGetACB(RVXGT_HANDLE device, ACB* acb) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (acb == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  if (call.port().hbaModel <= kModelJ315) {
    DEV_REFUSAL("RVGetACB: J315 hba model.\n");
    return call.finish(RVXGT_UNSUPPORTED_VERSION);
  }
  uint8_t block[kAcbBlockSize] = {};
  uint32_t returned = 0;
  RVXGT_STATUS status =
      call.viaLibrary() ? IFOPXGetACB(call.port().OPXHandle, 0, block)
                        : OSD_ioctl(device, EXT_CC_GET_DATA, kGetAcb, block, sizeof block, block,
                                    sizeof block, &returned, 0, 0, kRequestAndResponse, nullptr);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetACB: ioctl or OPXAPI function failed, ret = %x\n", status);
    return call.finish(status);
  }
  translatePassthruACB(device, kToApi, acb, block);

  // The driver's block does not carry these IP options reliably; the block in flash does.
  uint8_t flash[kAcbBlockSize] = {};
  status = RVGetDataPassthru(device, passthruType(kPassthruInitFwFlash), sizeof flash, 0, 0, flash);
  if (status != RVXGT_NONE) {
    DEV_ERROR("Error: RVGetInitFW, get data passthru failed\n");
    return call.finish(status);
  }
  const uint16_t flashOptions = ByteReader(Bytes(flash, sizeof flash)).le16(kInitFwIpOptions);
  acb->IPOptions =
      uint16_t((acb->IPOptions & ~kFlashIpOptionBits) | (flashOptions & kFlashIpOptionBits));
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVGetACBNotSupported(RVXGT_HANDLE device, uint32_t* flag) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (flag == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  if (call.isJ315()) {
    DEV_REFUSAL("RVGetACBNotSupported: wrong model.\n");
    *flag = RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
    return call.finish(RVXGT_NONE);
  }
  ACB scratch{};
  *flag = RVXGT_NONE;
  if (RVGetACB(device, &scratch) != RVXGT_NONE) {
    DEV_REFUSAL("RVGetACBNotSupported: wrong driver version.\n");
    *flag = RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION;
  }
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVGetDDBEntryNum(RVXGT_HANDLE device, uint32_t* count) {
  DeviceCall call(device, __func__, kEntryOnly);
  if (call.failed()) return call.status();
  if (count == nullptr) return RVXGT_INVALID_PARAMETER;
  DEVICEENTRYISCSI scratch{};
  *count = 0;
  const RVXGT_STATUS status = readRamEntry(call, &scratch, 0, count);
  DEV_TRACE("Exit: RVGetDDBEntryNum, NUMBER VALID DDB=%d  \n", *count);
  return status;
}

RVXGT_STATUS RVGetDDBEntry(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t index) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (entry == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  uint32_t validEntries = 0;
  const RVXGT_STATUS status = readRamEntry(call, entry, index, &validEntries);
  if (status != RVXGT_NONE) {
    DEV_TRACE("RVGetDDBEntry: oxutil_GetDDBEntryPassthru failed, rc = %#x\n", status);
    return call.finish(status);
  }
  // The first two entries are the boot targets; their link is not a flash index.
  constexpr uint32_t kBootEntries = 2;
  constexpr uint16_t kNoLink = 0xFFFF;
  if (index < kBootEntries && entry->DDBLink < kNoLink && entry->DDBLink != kDdbLinkKept) {
    entry->DDBLink = kDdbLinkFirstEntries;
  }
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVSendScsiPassThruiSCSI(RVXGT_HANDLE device, const ScsiAddress* address,
                                     const uint8_t* cdb, uint32_t cdbLength, const uint8_t* dataOut,
                                     uint32_t dataOutLength, uint8_t* dataIn, uint32_t dataInLength,
                                     uint8_t* sense, uint32_t senseLength) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  return call.finish(OSD_RVSendScsiPassThruiSCSI(device, address, cdb, cdbLength, dataOut,
                                                 dataOutLength, dataIn, dataInLength, sense,
                                                 senseLength));
}

RVXGT_STATUS RVISetAPIFeatures(const IRVApiFeatures* masks) {
  if (masks == nullptr) {
    DEV_ERROR("Exit: RVISetAPIFeatures - INVALID PARAM, Null Input\n");
    return RVXGT_INVALID_PARAMETER;
  }
  g_IRVApiFeatures = *masks;
  DEV_TRACE("Exit: RVISetAPIFeatures mask1=0x%x, mask2=0x%x\n", masks->bitmask1, masks->bitmask2);
  return RVXGT_NONE;
}

RVXGT_STATUS RVIGetAPIFeatures(IRVApiFeatures* masks) {
  if (masks == nullptr) return RVXGT_INVALID_PARAMETER;
  *masks = g_IRVApiFeatures;
  return RVXGT_NONE;
}

RVXGT_STATUS RVOPXGetAPIFeatures(OPXAPIFeatures* features) {
  if (features == nullptr) return RVXGT_INVALID_PARAMETER;
  *features = OPXAPIFeatures{};
  const RVXGT_STATUS status = IFOPXGetAPIFeatures(features);
  DEV_TRACE("Exit: RVOPXGetAPIFeatures supportedDriverMask1=0x%x, supportedDriverMask2=0x%x\n",
            features->DriverSupported1, features->DriverSupported2);
  return status;
}

RVXGT_STATUS RVOPXSetAPIFeatures(OPXAPIFeatures* features) {
  if (features == nullptr) return RVXGT_INVALID_PARAMETER;
  return IFOPXSetAPIFeatures(features);
}

RVXGT_STATUS RVGetSystemBootTime(SystemBootTime* bootTime) {
  if (bootTime == nullptr) return RVXGT_INVALID_PARAMETER;
  return OSD_GetSystemBootTime(bootTime);
}

RVXGT_STATUS RVGetDriverVersionNoIoctl(char* text) {
  if (text == nullptr) return RVXGT_INVALID_PARAMETER;
  return OSD_GetDriverVersionNoIoctl(text);
}

RVXGT_STATUS RVGetVMWareOSDevName(RVXGT_HANDLE device, char* name) {
  if (!RVIsVMwareOS()) return RVXGT_NONE;
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (name == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  return call.finish(OSD_GetVMWareOSDevName(device, name));
}

RVXGT_STATUS GetLocalTimeStrAndAbsTime(char* text, uint32_t size, uint64_t* time) {
  if (text == nullptr || time == nullptr || size == 0) return RVXGT_INVALID_PARAMETER;
  memset(text, 0, size);
  const time_t now = ::time(nullptr);
  *time = uint64_t(now);
  tm local{};
  char line[32] = {};
  localtime_r(&now, &local);
  asctime_r(&local, line);
  snprintf(text, size, "%.*s", int(kLocalTimeChars), line);
  return RVXGT_NONE;
}
