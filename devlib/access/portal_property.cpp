// The portal properties of a port: versions, MAC and IP address, serial number, model text,
// firmware and link state.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "access/device_call.h"
#include "access/device_open.h"
#include "access/device_request.h"
#include "access/flash_ddb.h"
#include "access/identity.h"
#include "access/mailbox.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "access/vpd.h"
#include "base/bytes.h"
#include "base/ids.h"
#include "base/text.h"
#include "base/trace.h"
#include "osdep/ext_ioctl.h"

namespace {

constexpr const char* kName = "RVGetHbaDevicePortalPropertyiSCSI";
constexpr const char* kNotAvailable = "N/A";
constexpr uint32_t kMacSize = 6;
constexpr uint32_t kAddressAndType = 18;
constexpr uint32_t kShortSerialSize = 16;
constexpr uint32_t kVersionParts = 4;
constexpr uint32_t kIscsiMajorLimit = 10;
constexpr uint32_t kIscsiMinorLimit = 100;

// The firmware state: the reply registers and what is kept of them.
constexpr uint32_t kStateMask = 0x4F;
constexpr uint32_t kDhcpStateMask = 0xE;
constexpr uint32_t kLinkUpBit = 0x10;
constexpr uint32_t kSpeedMask = 0x7F00;
constexpr uint32_t kConvergedSpeedMask = 0x7000;
constexpr uint32_t kConvergedSpeedBit = 0x800;
constexpr uint32_t kFwStateSpeedOffset = 12;

/// The model text of a converged port by its board id; null for any other board.
const char* convergedModelText(uint32_t deviceId, uint32_t boardId) {
  struct Row {
    uint16_t boardId;
    const char* model;
  };
  constexpr Row kRows[] = {{66, "OXEY734"}, {37, "OXEY512"}, {38, "OXEY512"}, {34, "OXMY512"},
                           {48, "OXEY623"}, {50, "OXEY623"}, {49, "OXMY623"}};
  if (deviceId == uint32_t(kModelY734)) return "OXEY734";
  for (const Row& row : kRows) {
    if (row.boardId == boardId) return row.model;
  }
  return nullptr;
}

std::string_view driverText(const uint8_t* reply, uint32_t offset) {
  return textOf(Bytes(reply + offset, PortalReply::kTextSize));
}

/// Up to four numbers of the firmware version text.
void parseFirmwareVersion(std::string_view text, uint32_t (&version)[kVersionParts]) {
  memset(version, 0, sizeof version);
  uint32_t part = 0;
  for (std::string_view field : splitText(text, " .\n\t")) {
    if (part == kVersionParts) break;
    version[part++] = uint32_t(strtoul(std::string(field).c_str(), nullptr, 10));
  }
}

/// Fills State, dhcpState, linkStatus and the speed word from the firmware. A failure restores the
/// defaults.
RVXGT_STATUS readFirmwareState(const DeviceCall& call, bool converged, HBAISCSIPORTAL& portal,
                               const uint8_t* driverReply) {
  if (call.viaLibrary()) {
    uint8_t state[kOpxFwStateSize] = {};
    const RVXGT_STATUS status = IFOPXGetFWState(call.port().OPXHandle, state);
    if (status != RVXGT_NONE) {
      oxutil_copyVersionInfo(&portal, driverReply);
      DEV_ERROR("%s: getpassthru get_fw_state failed, copy defaults, rc = %#x\n", kName, status);
      return status;
    }
    ByteReader reader(Bytes(state, sizeof state));
    portal.State = uint16_t(reader.le32(kOpxFwStateStateOffset));
    portal.dhcpState = uint16_t(reader.le32(kOpxFwStateDhcpOffset));
    portal.linkStatus = uint16_t(reader.le32(kOpxFwStateLinkOffset));
    portal.flowControlDuplexLinkSpeed = reader.le16(kFwStateSpeedOffset);
    return RVXGT_NONE;
  }

  MailboxPassthru request{};
  request.command[0] = kMailboxFwState;
  MailboxPassthru reply{};
  MailboxStage failed = MailboxStage::kNone;
  const RVXGT_STATUS status = mailboxExchange(
      call.device(), request, reinterpret_cast<uint8_t*>(&reply), sizeof reply, &failed);
  if (status != RVXGT_NONE) {
    oxutil_copyVersionInfo(&portal, driverReply);
    if (failed == MailboxStage::kSend) {
      DEV_ERROR("%s: setpassthru get_fw_state failed, copy defaults, rc = %#x\n", kName, status);
      return status;
    }
    DEV_ERROR("%s: getpassthru get_fw_state failed, copy defaults, rc = %#x\n", kName, status);
    return RVXGT_UNKNOWN;
  }
  const uint32_t link = reply.status[3];
  portal.State = uint16_t(reply.status[1] & kStateMask);
  portal.dhcpState = uint16_t(portal.dhcpState | (link & kDhcpStateMask));
  portal.flowControlDuplexLinkSpeed = 0;
  if (link & kLinkUpBit) {
    portal.linkStatus = uint16_t(portal.linkStatus | kLinkUpBit);
    uint32_t speed = link & kSpeedMask;
    if (converged) speed = (speed & kConvergedSpeedMask) | kConvergedSpeedBit;
    portal.flowControlDuplexLinkSpeed = uint16_t(speed);
  }
  return RVXGT_NONE;
}

/// The firmware information record, from the driver or converted from the closed library's.
RVXGT_STATUS readFirmwareInfo(const DeviceCall& call, uint8_t (&info)[IntFwInfo::kSize]) {
  if (!call.viaLibrary()) {
    return RVGetDataPassthru(call.device(), passthruType(kPassthruFwDetail), sizeof info, 0, 0,
                             info);
  }
  uint8_t detail[IntFwDetailInfo::kSize] = {};
  const RVXGT_STATUS status = IFOPXGetFWDetailInfo(call.port().OPXHandle, detail);
  if (status == RVXGT_NONE) oxutil_copyINT_FW_DETAIL_INFO_TO_INT_FW_INFO(detail, info);
  return status;
}

void setVersions(RVXGT_HANDLE device, bool converged, const uint8_t* info, HBAISCSIPORTAL& portal) {
  ByteReader reader(Bytes(info, IntFwInfo::kSize));
  uint16_t firmware[kVersionParts];
  uint16_t rom[kVersionParts];
  for (uint32_t i = 0; i < kVersionParts; ++i) {
    firmware[i] = reader.le16(IntFwInfo::kFirmwareVersion + 2 * i);
    rom[i] = reader.le16(IntFwInfo::kOptRomVersion + 2 * i);
  }
  if (!converged) {
    snprintf(portal.OptRomVersion, sizeof portal.OptRomVersion, "%d.%d.%d.%d", rom[0], rom[1],
             rom[2], rom[3]);
    snprintf(portal.FWVersion, sizeof portal.FWVersion, "%d.%d.%d.%d", firmware[0], firmware[1],
             firmware[2], firmware[3]);
    return;
  }
  char package[kPackageVersionText] = {};
  RVGetFlashImageVerV2(device, package);
  copyText(portal.OptRomVersion, textOf(std::span<const char>(package)));
  // A firmware that reports no version keeps the driver's text, which the defaults hold.
  if ((firmware[0] | firmware[1] | firmware[2]) == 0 && !textOf(portal.FWVersion).empty()) {
    oxutil_leftTrimVersionNumString(sizeof portal.FWVersion, portal.FWVersion);
  } else {
    snprintf(portal.FWVersion, sizeof portal.FWVersion, "%d.%d.%d", firmware[0], firmware[1],
             firmware[2]);
  }
}

}  // namespace

RVXGT_STATUS RVGetHbaDevicePortalPropertyiSCSI(RVXGT_HANDLE device, uint32_t /*portalIndex*/,
                                               HBAISCSIPORTAL* portal) {
  if (portal == nullptr) {
    DEV_REFUSAL("%s: Null parameter\n", kName);
    return RVXGT_INVALID_PARAMETER;
  }
  DeviceCall call(device, kName);
  if (call.failed()) return call.status();
  GLOBAL_DEVICE& port = call.port();

  uint8_t driver[PortalReply::kSize] = {};
  *portal = HBAISCSIPORTAL{};
  uint32_t returned = 0;
  RVXGT_STATUS status =
      call.viaLibrary()
          ? IFOPXGetISCSIHBAPortal(port.OPXHandle, driver)
          : OSD_ioctl(device, EXT_CC_QUERY, kQueryPortal, driver, sizeof driver, driver,
                      sizeof driver, &returned, 0, 0, kRequestAndResponse, nullptr);
  if (status != RVXGT_NONE) {
    DEV_ERROR("%s: query iscsi portal failed, rc = %#x\n", kName, status);
    return call.finish(status);
  }
  ByteReader reply(Bytes(driver, sizeof driver));

  oxutil_copyVersionInfo(portal, driver);
  parseFirmwareVersion(driverText(driver, PortalReply::kFWVersion), port.fwVersion);
  copyText(portal->DriverVersion, driverText(driver, PortalReply::kDriverVersion));
  memcpy(&portal->IPAddr, driver + PortalReply::kIPAddr, kAddressAndType);
  fillSerialNumV2(device);

  bool converged = false;
  SysInfoRecord sysInfo{};
  if (oxutil_GetK7KParams1(device, &sysInfo) == RVXGT_NONE) {
    if (const char* model = convergedModelText(port.DeviceID, sysInfo.BoardId)) {
      converged = true;
      copyText(portal->Model, model);
      memcpy(portal->MacAddr, sysInfo.MacAddr, kMacSize);
    }
    if (!textOf(port.SerialNumV2).empty()) {
      copyText(portal->SerialNum, textOf(port.SerialNumV2));
    } else {
      copyText(
          std::span(portal->SerialNum, kShortSerialSize + 1),
          textOf(Bytes(reinterpret_cast<const uint8_t*>(sysInfo.SerialNumber), kShortSerialSize)));
    }
  }

  if (!converged) {
    memcpy(portal->MacAddr, driver + PortalReply::kMac, kMacSize);
    char type[4] = {};
    const bool typed = RVGetChipType(device, type) == RVXGT_NONE;
    copyText(portal->Model, typed ? textOf(std::span<const char>(type)) : kNotAvailable);
    uint8_t fwSysInfo[FwSysInfo::kSize] = {};
    status = call.viaLibrary() ? IFOPXGetFWSysInfo(port.OPXHandle, fwSysInfo)
                               : RVGetDataPassthru(device, passthruType(kPassthruSysInfo),
                                                   sizeof fwSysInfo, 0, 0, fwSysInfo);
    if (status != RVXGT_NONE) {
      DEV_ERROR("%s: getpassthru fw_sysinfo failed, copy defaults, rc = %#x\n", kName, status);
      return call.finish(RVXGT_NONE);
    }
    memcpy(portal->SerialNum, fwSysInfo + FwSysInfo::kSerialNumber, FwSysInfo::kSerialSize);
    portal->SerialNum[FwSysInfo::kSerialSize - 1] = '\0';
  }

  copyText(portal->Manufacturer, driverText(driver, PortalReply::kManufacturer));
  portal->Type = reply.le16(PortalReply::kType);
  portal->DriverAttr = reply.le32(PortalReply::kDriverAttr);
  portal->FWAttr = reply.le32(PortalReply::kFWAttr);
  uint32_t targets = 0;
  RVGetDDBEntryNum(device, &targets);
  portal->DiscTargetCount = uint16_t(targets);

  uint8_t info[IntFwInfo::kSize] = {};
  status = readFirmwareInfo(call, info);
  if (status != RVXGT_NONE) {
    DEV_ERROR("%s: getpassthru fw_detail failed, copy defaults, rc = %#x\n", kName, status);
    return call.finish(RVXGT_NONE);
  }
  ByteReader infoReader(Bytes(info, sizeof info));
  const uint16_t iscsiMajor = infoReader.le16(IntFwInfo::kIscsiMajor);
  const uint16_t iscsiMinor = infoReader.le16(IntFwInfo::kIscsiMinor);
  if (iscsiMajor < kIscsiMajorLimit && iscsiMinor < kIscsiMinorLimit) {
    char text[sizeof portal->iscsiVersion + 1];
    snprintf(text, sizeof text, "%1d.%02d", iscsiMajor, iscsiMinor);
    memcpy(portal->iscsiVersion, text, sizeof portal->iscsiVersion);
  }
  setVersions(device, converged, info, *portal);

  return call.finish(readFirmwareState(call, converged, *portal, driver));
}
