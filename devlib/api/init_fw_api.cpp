// A port's initialise-firmware block (in use, in flash, the driver's defaults) and its address
// control block: reads into the API records, and writes that reach the adapter only when the
// translated block differs from what was read.
#include "api/init_fw_api.h"

#include <cstring>

#include "access/device_call.h"
#include "access/device_request.h"
#include "access/flash_ddb.h"
#include "access/identity.h"
#include "access/mailbox.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "access/record_translation.h"
#include "base/bytes.h"
#include "base/ids.h"
#include "base/text.h"
#include "base/trace.h"
#include "osdep/ext_ioctl.h"

namespace {

constexpr uint32_t kBlockSize = 768;
/// The IP options word of the firmware form, which carries the boot-code DHCP bits.
constexpr uint32_t kBlockIpOptions = 52;
/// The driver's defaults record of `EXT_CC_GET_DATA` subcode kGetInitFwDefaults.
constexpr uint32_t kDefaultsRecordSize = 576;
constexpr uint32_t kFlashBlock = passthruType(kPassthruInitFwFlash);
constexpr uint32_t kRamBlock = passthruType(kPassthruInitFwRam);
constexpr uint32_t kPlainRead = 0;
constexpr uint32_t kNameCharacters = kDefaultNameSize - 1;

constexpr CallLines kInitFwReadLines{.enter = nullptr, .exit = "Exit: %s\n"};
constexpr CallLines kDefaultsLines{.enter = nullptr, .exit = nullptr};
constexpr CallLines kSetAcbLines{.exit = "Exit: %s: ret = %x\n"};

void traceReadEntry(const DeviceCall& call) {
  DEV_ENTER(call.device(), "Enter: %s, isOPXAPIMode=%u, bitmask1=%#x\n", call.name(),
            call.port().isOPXAPIMode, g_IRVApiFeatures.bitmask1);
}

uint16_t withBootDhcpBits(uint16_t own, uint16_t flash) {
  return uint16_t((own & ~kBootDhcpBits) | (flash & kBootDhcpBits));
}

/// J339 and converged ports with IPv6 on skip the address test; the older models always take it.
bool needsAddressTest(const DeviceCall& call, uint16_t ipv6Options) {
  const int32_t model = call.port().hbaModel;
  if (model == kModelJ315 || model == kModelJ327) return true;
  return (ipv6Options & kIPv6Enabled) == 0;
}

}  // namespace

RVXGT_STATUS RVGetInitFWFlash(RVXGT_HANDLE device, FW* fw) {
  DeviceCall call(device, __func__, kInitFwReadLines);
  if (call.failed()) return call.status();
  traceReadEntry(call);
  if (fw == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  uint8_t block[kBlockSize] = {};
  RVXGT_STATUS status;
  // The library's own read of the flash block serves converged ports only; a first-generation
  // port reads it by pass-through, which the library carries, as RVSetInitFW writes it.
  if (call.viaLibrary() && call.isConverged()) {
    status = oxutil_GetInitFWFlashForOPXAPI(device, block);
    if (status != RVXGT_NONE) {
      DEV_ERROR(
          "Error Reading RVGetInitFWFlash() Flash initFW via OPXAPI raw flash failed "
          "status=0x%x\n",
          status);
      return call.finish(status);
    }
  } else {
    status = RVGetDataPassthru(device, kFlashBlock, kBlockSize, kPlainRead, 0, block);
    if (status != RVXGT_NONE) {
      DEV_ERROR("RVGetInitFWFlash: get passthru failed.\n");
      return call.finish(status);
    }
  }
  translatePassthruInitFW(device, kToApi, fw, block);
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVGetInitFW(RVXGT_HANDLE device, FW* fw) {
  DeviceCall call(device, __func__, kInitFwReadLines);
  if (call.failed()) return call.status();
  traceReadEntry(call);
  if (fw == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  memset(fw, 0, sizeof *fw);
  uint8_t block[kBlockSize] = {};
  RVXGT_STATUS status;
  if (call.viaLibrary()) {
    status = IFOPXGetRamInitFW(call.port().OPXHandle, block);
    DEV_ERROR("IFOPXGetRamInitFW(): rc = %#x\n", status);
    if (status != RVXGT_NONE) {
      DEV_ERROR("Error: OPXGetRamInitFW, get data passthru failed\n");
      return call.finish(status);
    }
  } else {
    status = RVGetDataPassthru(device, kRamBlock, kBlockSize, kPlainRead, 0, block);
    if (status != RVXGT_NONE) {
      DEV_ERROR("Error: RVGetInitFW, get data passthru failed\n");
      return call.finish(status);
    }
  }
  translatePassthruInitFW(device, kToApi, fw, block);

  // The block in use does not carry the boot code's DHCP bits; the flash copy does.
  uint16_t flashOptions = 0;
  if (call.isConverged()) {
    FW flash{};
    status = RVGetInitFWFlash(device, &flash);
    DEV_TRACE("Info: RVGetInitFWFlash rc= 0x%x\n", status);
    // A failed read leaves the bits clear and the call still succeeds, as callers expect.
    flashOptions = flash.DeviceInfo.IPOptions;
  } else {
    memset(block, 0, sizeof block);
    status = RVGetDataPassthru(device, kFlashBlock, kBlockSize, kPlainRead, 0, block);
    if (status != RVXGT_NONE) {
      DEV_ERROR("Error: RVGetInitFW, get data passthru failed\n");
      return call.finish(status);
    }
    flashOptions = ByteReader(Bytes(block, sizeof block)).le16(kBlockIpOptions);
  }
  fw->DeviceInfo.IPOptions = withBootDhcpBits(fw->DeviceInfo.IPOptions, flashOptions);
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVGetFWDefaults(RVXGT_HANDLE device, FW* fw) {
  DeviceCall call(device, __func__, kDefaultsLines);
  if (call.failed()) return call.status();
  if (call.viaLibrary()) {
    DEV_LOG(kDevEntry, "Exit: OPXAPI IFGetFWDefaults() **TBD** rc=0x%x\n", RVXGT_NONE);
    return RVXGT_NONE;
  }
  DEV_ENTER(device, "Enter: %s\n", call.name());
  if (fw == nullptr) return RVXGT_INVALID_PARAMETER;
  uint8_t record[kDefaultsRecordSize] = {};
  uint32_t returned = 0;
  const RVXGT_STATUS status =
      OSD_ioctl(device, EXT_CC_GET_DATA, kGetInitFwDefaults, record, sizeof record, record,
                sizeof record, &returned, 0, 0, kResponseOnly, nullptr);
  if (status == RVXGT_NONE) {
    oxutil_InitFwExtToRvx(record, fw);
    DEV_TRACE("Exit: RVGetFWDefaults, ret = %x\n", status);
  }
  return status;
}

RVXGT_STATUS RVGetDefaultiSCSIName(RVXGT_HANDLE device, char* name) {
  if (name == nullptr) {
    DEV_REFUSAL("RVGetDefaultiSCSIName: Null parameter\n");
    return RVXGT_INVALID_PARAMETER;
  }
  memset(name, 0, kNameCharacters);
  FW fw{};
  const RVXGT_STATUS status = RVGetFWDefaults(device, &fw);
  if (status == RVXGT_NONE) {
    copyText(std::span(name, kDefaultNameSize), textOf(std::span<const uint8_t>(fw.iSCSIName)));
    name[kNameCharacters] = 0;
  }
  DEV_TRACE("Exit: RVGetDefaultiSCSIName, statusRet = %#x\n", status);
  return status;
}

RVXGT_STATUS RVSetInitFW(RVXGT_HANDLE device, FW* fw) {
  DeviceCall call(device, __func__, kBareExitLines);
  if (call.failed()) return call.status();
  if (fw == nullptr) {
    DEV_REFUSAL("RVSetInitFW: invalid parameter, null pFw.\n");
    return call.finish(RVXGT_INVALID_REQUEST);
  }
  if (needsAddressTest(call, fw->DeviceInfo.IPv6Options)) {
    const RVXGT_STATUS checked = oxutil_CheckInitFw(device, fw);
    if (checked != RVXGT_NONE) {
      DEV_REFUSAL("RVSetInitFW: invalid ip address.\n");
      return call.finish(checked);
    }
  }
  uint8_t block[kBlockSize] = {};
  const uint32_t readOptions = call.isConverged() ? kInitFwReadConverged : kPlainRead;
  RVXGT_STATUS status = RVGetDataPassthru(device, kFlashBlock, kBlockSize, readOptions, 0, block);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVSetInitFW: get passthru failed, ret = %x.\n", status);
    return call.finish(status);
  }
  uint8_t before[kBlockSize];
  memcpy(before, block, sizeof block);
  translatePassthruInitFW(device, kToDevice, fw, block);
  if (memcmp(before, block, sizeof block) == 0) return RVXGT_NONE;
  status = RVSetDataPassthru(device, kFlashBlock, kBlockSize, kInitFwWrite, 0, block);
  return call.finish(status);
}

RVXGT_STATUS RVSetFWDefaults(RVXGT_HANDLE device, FW* fw) {
  DEV_TRACE("Enter: RVSetFWDefaults\n");
  RVXGT_STATUS status = RVGetFWDefaults(device, fw);
  if (status == RVXGT_NONE) status = RVSetInitFW(device, fw);
  DEV_TRACE("Exit: RVSetFWDefaults: ret = %x\n", status);
  return status;
}

RVXGT_STATUS RVSetACB(RVXGT_HANDLE device, ACB* acb, uint32_t mode) {
  DeviceCall call(device, __func__, kSetAcbLines);
  if (call.failed()) return call.status();
  if (call.isJ315()) {
    DEV_REFUSAL("RVSetACB: J315 model not allowed.\n");
    return call.finish(RVXGT_UNSUPPORTED_VERSION);
  }
  if (acb == nullptr) {
    DEV_REFUSAL("RVSetACB: invalid parameter, pACB = null.\n");
    return call.finish(RVXGT_INVALID_REQUEST);
  }
  if (needsAddressTest(call, acb->IPv6Options)) {
    const RVXGT_STATUS checked = oxutil_CheckACB(device, acb);
    if (checked != RVXGT_NONE) {
      DEV_REFUSAL("RVSetACB: invalid ip address.\n");
      return call.finish(checked);
    }
  }
  RVXGT_STATUS status = RVXGT_NONE;
  if ((mode & kAcbWriteInUse) != 0) {
    uint8_t current[kBlockSize] = {};
    uint32_t returned = 0;
    status = call.viaLibrary()
                 ? IFOPXGetACB(call.port().OPXHandle, 0, current)
                 : OSD_ioctl(device, EXT_CC_GET_DATA, kGetAcb, current, sizeof current, current,
                             sizeof current, &returned, 0, 0, kResponseOnly, nullptr);
    if (status != RVXGT_NONE) {
      DEV_ERROR("RVSetACB: ioctl or opxapi call failed, ret = %x.\n", status);
      return call.finish(status);
    }
    uint8_t changed[kBlockSize];
    memcpy(changed, current, sizeof current);
    translatePassthruACB(device, kToDevice, acb, changed);
    if (memcmp(changed, current, sizeof current) == 0) {
      // Nothing to apply now; the flash copy may still differ and is written below, or the
      // change would be lost at the next reset.
      DEV_REFUSAL("RVSetACB: not changes, don't save.\n");
    } else {
      status = call.viaLibrary()
                   ? IFOPXSetACB(call.port().OPXHandle, 0, changed)
                   : OSD_ioctl(device, EXT_CC_SET_DATA, kSetAcb, changed, sizeof changed, nullptr,
                               0, &returned, 0, 0, kRequestOnly, nullptr);
      if (status != RVXGT_NONE) {
        DEV_ERROR("RVSetACB: ioctl failed, retval = %x.\n", status);
        return call.finish(status);
      }
    }
  }
  if ((mode & kAcbWriteFlash) != 0) {
    uint8_t block[kBlockSize] = {};
    status = RVGetDataPassthru(device, kFlashBlock, kBlockSize, kPlainRead, 0, block);
    if (status != RVXGT_NONE) {
      DEV_ERROR("RVSetACB: get passthru failed, ret = %x.\n", status);
      return call.finish(status);
    }
    uint8_t before[kBlockSize];
    memcpy(before, block, sizeof block);
    translatePassthruACB(device, kToDevice, acb, block);
    if (memcmp(before, block, sizeof block) == 0) {
      DEV_REFUSAL("RVSetACB: not changes, don't save.\n");
      return call.finish(RVXGT_NONE);
    }
    status = RVSetDataPassthru(device, kFlashBlock, kBlockSize, kInitFwWrite, 0, block);
  }
  return call.finish(status);
}

RVXGT_STATUS RVDisableACB(RVXGT_HANDLE device) {
  DeviceCall call(device, __func__, kWriteLines);
  if (call.failed()) return call.status();
  if (call.isJ315()) {
    DEV_REFUSAL("RVDisableACB: J315 model not allowed.\n");
    return call.finish(RVXGT_UNSUPPORTED_VERSION);
  }
  uint32_t returned = 0;
  const RVXGT_STATUS status = call.viaLibrary()
                                  ? IFOPXDisableACB(call.port().OPXHandle, 0)
                                  : OSD_ioctl(device, EXT_CC_DISABLE_ACB, 0, nullptr, 0, nullptr, 0,
                                              &returned, 0, 0, kRequestOnly, nullptr);
  return call.finish(status);
}
