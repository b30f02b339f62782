// What a port says about itself: its node and physical port, the versions of its two firmware
// images in flash, its firmware's state and the moment that firmware started.
#include "api/port_api.h"

#include <sys/time.h>

#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "access/device_call.h"
#include "access/device_request.h"
#include "access/flash_ddb.h"
#include "access/flash_layout.h"
#include "access/identity.h"
#include "access/mailbox.h"
#include "access/opx_entry_points.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "api/firmware_update.h"
#include "base/bytes.h"
#include "base/text.h"
#include "base/trace.h"
#include "osdep/ext_ioctl.h"

namespace {

constexpr uint32_t kMacSize = 6;
constexpr uint32_t kPathComponentMax = 31;
constexpr uint32_t kAddressSize = 16;
constexpr uint32_t kDualPortCount = 2;
constexpr uint16_t kPort1PciFunction = 3;
constexpr uint16_t kPort0PciFunction = 1;

// The firmware images as the flash read names them, and where an image keeps its version text.
constexpr uint32_t kPrimaryImage = kAreaFirmware1;
constexpr uint32_t kPrimaryImageType = 0x07000000;
constexpr uint32_t kSecondaryImage = kAreaInitFw;
constexpr uint32_t kSecondaryImageType = 0x01000000;
constexpr uint32_t kImageVersionOffset = 97;
constexpr uint32_t kVersionTextMax = 127;

constexpr uint32_t kMsPerSecond = 1000;
constexpr uint32_t kUsPerMs = 1000;

/// The text after the last '/' of `path`, or nothing when it holds none.
std::string_view lastComponent(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return path.substr(slash + 1).substr(0, kPathComponentMax);
}

bool singlePortBoard(std::string_view model) {
  for (const char* board : kSinglePortBoards) {
    if (model.find(board) != std::string_view::npos) return true;
  }
  return false;
}

/// The physical port fields of the node record; a first-generation NVRAM failure is returned.
RVXGT_STATUS fillPhysicalPort(const DeviceCall& call, HBAISCSINODE& node) {
  GLOBAL_DEVICE& port = call.port();
  if (call.isConverged()) {
    SysInfoRecord info{};
    if (oxutil_GetK7KParams1(call.device(), &info) == RVXGT_NONE) {
      node.PhysicalPortNumber = info.BoardPortNum;
      node.PhysicalPortCount = info.PhysPortCount;
      node.PciFunctionNumber = uint16_t(info.PCIFunction);
      node.NumIscsiPciFuncs = uint16_t(info.NumIscsiPciFuncs);
    }
    return RVXGT_NONE;
  }
  uint8_t mac[kMacSize] = {};
  const RVXGT_STATUS status = oxutil_GetHBA_NVRAM(call.device(), mac, sizeof mac, kNvramMacJxxx);
  if (status != RVXGT_NONE) return status;
  const bool otherPort = memcmp(mac, port.mac_addr, kMacSize) != 0;
  node.PhysicalPortNumber = otherPort ? 1 : 0;
  node.PciFunctionNumber = otherPort ? kPort1PciFunction : kPort0PciFunction;
  const uint16_t ports = singlePortBoard(textOf(port.OEMModelStr)) ? 1 : kDualPortCount;
  node.PhysicalPortCount = ports;
  node.NumIscsiPciFuncs = ports;
  return RVXGT_NONE;
}

/// Reads one firmware image and puts its version text (or kUnknownVersionText) into `version`.
RVXGT_STATUS readImageVersion(const DeviceCall& call, DataPassthru& request, uint32_t image,
                              uint32_t type, std::span<char, 128> version) {
  memset(&request, 0, sizeof request);
  request.word = image;
  request.typeAndOffset = type;
  const RVXGT_STATUS status = oxutil_GetFLASH(call.device(), &request);
  if (status != RVXGT_NONE) {
    DEV_ERROR("Exit: RVGetHbaDeviceFirmwarePropertyiSCSI, GetFlash failed, rc = %d\n", status);
    return status;
  }
  const bool valid = oxutil_ValidateDownloadHeader(call.device(), request.data, sizeof request.data,
                                                   0, nullptr, nullptr) == 0;
  if (!valid) {
    copyText(version, kUnknownVersionText);
    return RVXGT_NONE;
  }
  const std::string_view text =
      textOf(Bytes(request.data + kImageVersionOffset, sizeof request.data - kImageVersionOffset));
  copyText(version, text.substr(0, kVersionTextMax));
  return RVXGT_NONE;
}

/// Target entry `index` as the port's path reads it, and the count read beside it.
RVXGT_STATUS readTargetEntry(const DeviceCall& call, uint32_t index, DEVICEENTRYISCSI& entry,
                             uint32_t& beside) {
  entry = DEVICEENTRYISCSI{};
  return call.viaLibrary() ? oxutil_GetDDBEntryIOCTL(call.device(), &entry, index, &beside, 0)
                           : oxutil_GetDDBEntryPassthru(call.device(), &entry, index, &beside, 0);
}

}  // namespace

RVXGT_STATUS RVGetHbaDeviceNodePropertyiSCSI(RVXGT_HANDLE device, HBAISCSINODE* node) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (node == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  GLOBAL_DEVICE& port = call.port();

  *node = HBAISCSINODE{};
  uint8_t reply[NodeReply::kSize] = {};
  uint32_t returned = 0;
  RVXGT_STATUS status =
      call.viaLibrary() ? IFOPXGetISCSIHBANode(port.OPXHandle, reply)
                        : OSD_ioctl(device, EXT_CC_QUERY, kQueryNode, reply, sizeof reply, reply,
                                    sizeof reply, &returned, 0, 0, kResponseOnly, nullptr);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetHbaDeviceNodePropertyiSCSI: query iscsi node failed, rc = %#x\n", status);
    return call.finish(status);
  }
  ByteReader read(Bytes(reply, sizeof reply));
  copyText(node->DeviceName,
           textOf(read.bytes(NodeReply::kDeviceName, sizeof node->DeviceName - 1)));
  node->PortNumber = read.le16(NodeReply::kPortNumber);
  copyBytes(MutableBytes(node->NodeInfoISCSI.IPAddr.IPAddress, kAddressSize),
            read.bytes(NodeReply::kIPAddr, kAddressSize));
  node->NodeInfoISCSI.IPAddr.Type = read.le16(NodeReply::kAddressType);
  copyBytes(node->NodeInfoISCSI.iSCSIName,
            read.bytes(NodeReply::kISCSIName, sizeof node->NodeInfoISCSI.iSCSIName));
  copyBytes(node->NodeInfoISCSI.Alias,
            read.bytes(NodeReply::kAlias, sizeof node->NodeInfoISCSI.Alias));
  node->NodeInfoISCSI.PortalCount = read.le16(NodeReply::kPortalCount);

  if (textOf(port.phys_path).find('/') != std::string_view::npos) {
    const std::string_view pciId = lastComponent(textOf(port.phys_path));
    copyText(port.PCI_ID, pciId);
    copyText(node->PCI_ID, pciId);
  }
  const std::string_view name = textOf(node->DeviceName);
  if (name.find('/') != std::string_view::npos) {
    const std::string_view path = lastComponent(name);
    copyText(port.DevicePath, path);
    copyText(node->DevicePath, path);
  }

  status = fillPhysicalPort(call, *node);
  return call.finish(status);
}

RVXGT_STATUS RVGetHbaDeviceFirmwarePropertyiSCSI(RVXGT_HANDLE device, FirmwareProps* props) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (props == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  static_assert(sizeof(DataPassthru) <= kFirmwareImageRequest);
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kFirmwareImageRequest]);
  if (!buffer) return RVXGT_OUT_OF_MEMORY;
  auto& request = *reinterpret_cast<DataPassthru*>(buffer.get());

  *props = FirmwareProps{};
  RVXGT_STATUS status =
      readImageVersion(call, request, kPrimaryImage, kPrimaryImageType, props->FWVersion);
  if (status == RVXGT_NONE) {
    status =
        readImageVersion(call, request, kSecondaryImage, kSecondaryImageType, props->FWVersion2);
  }
  props->FWAttr = 0;
  props->FWAttr2 = 0;
  // A failed read has written its own exit line.
  return status == RVXGT_NONE ? call.finish(status) : status;
}

RVXGT_STATUS RVGetHbaDeviceDriverPropertyiSCSI(RVXGT_HANDLE device, DRIVERPROPS* props) {
  if (props == nullptr) {
    DEV_ENTER(device,
              "Enter/Exit: RVGetHbaDeviceDriverPropertyiSCSI - ERROR - Invalid NULL Input "
              "Parameter\n");
    return RVXGT_INVALID_PARAMETER;
  }
  if (!isOpenPort(device)) {
    DEV_ENTER(device,
              "Enter/Exit: RVGetHbaDeviceDriverPropertyiSCSI - ERROR - Invalid Handle Input "
              "Parameter\n");
    return RVXGT_INVALID_HANDLE;
  }
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();

  *props = DRIVERPROPS{};
  uint8_t reply[sizeof(DRIVERPROPS)] = {};
  uint32_t returned = 0;
  const bool library = call.viaLibrary();
  const RVXGT_STATUS status =
      library ? IFOPXGetDriverInfo(call.port().OPXHandle, reply)
              : OSD_ioctl(device, EXT_CC_QUERY, kQueryDriver, reply, sizeof reply, reply,
                          sizeof reply, &returned, 0, 0, kResponseOnly, nullptr);
  props->DriverType = library ? kDriverTypeLibrary : kDriverTypeIoctl;
  if (status == RVXGT_NONE) {
    ByteReader read(Bytes(reply, sizeof reply));
    copyText(props->DriverVersion, textOf(read.bytes(0, sizeof props->DriverVersion - 1)));
    uint32_t at = sizeof props->DriverVersion;
    for (uint16_t& word : props->Attr16a) word = read.le16(std::exchange(at, at + 2));
    for (uint32_t& word : props->Attr32a) word = read.le32(std::exchange(at, at + 4));
    for (uint16_t& word : props->Attr16b) word = read.le16(std::exchange(at, at + 2));
    props->Attr32b = read.le32(std::exchange(at, at + 4));
    for (uint32_t& word : props->Attr32c) word = read.le32(std::exchange(at, at + 4));
  }
  return call.finish(status);
}

RVXGT_STATUS RVGetHbaFWStateProps(RVXGT_HANDLE device, FWSTATEPROPS* state) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (state == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);

  *state = FWSTATEPROPS{};
  uint32_t mb1 = 0;
  uint32_t mb2 = 0;
  uint32_t mb3 = 0;
  RVXGT_STATUS status = RVXGT_NONE;
  if (call.viaLibrary()) {
    uint8_t words[kOpxFwStateSize] = {};
    status = IFOPXGetFWState(call.port().OPXHandle, words);
    ByteReader read(Bytes(words, sizeof words));
    const uint32_t w[] = {read.le32(0), read.le32(4), read.le32(8), read.le32(12), read.le32(16)};
    state->State = uint16_t(w[0]);
    state->dhcpState = uint16_t(w[1]);
    state->linkStatus = uint16_t(w[2]);
    state->flowControlDuplexLinkSpeed = uint16_t(w[3]);
    state->Reserved[0] = w[4];
    mb1 = w[0];
    mb3 = w[1] | w[2] | w[3];
  } else {
    MailboxPassthru request{};
    request.command[0] = kMailboxFwState;
    MailboxPassthru reply{};
    MailboxStage failed = MailboxStage::kNone;
    status =
        mailboxExchange(device, request, reinterpret_cast<uint8_t*>(&reply), sizeof reply, &failed);
    if (status != RVXGT_NONE) {
      if (failed == MailboxStage::kSend) {
        DEV_ERROR(
            "RVGetHbaFWStateProps: setpassthru get_fw_state failed, copy defaults, rc = %#x\n",
            status);
        return call.finish(status);
      }
      DEV_ERROR("RVGetHbaFWStateProps: getpassthru get_fw_state failed, copy defaults, rc = %#x\n",
                status);
      return call.finish(RVXGT_UNKNOWN);
    }
    mb1 = reply.status[1];
    mb2 = reply.status[2];
    mb3 = reply.status[3];
  }
  DEV_BULK("RVGetHbaFWStateProps: mb1 = %#x, mb2 = %#x, mb3 = %#x\n", mb1, mb2, mb3);
  state->State = uint16_t(mb1 & kFwStateMask);
  state->dhcpState = uint16_t(state->dhcpState | (mb3 & kFwDhcpStateMask));
  state->linkStatus = uint16_t(state->linkStatus | (mb3 & kFwLinkUpBit));
  state->flowControlDuplexLinkSpeed = (mb3 & kFwLinkUpBit) ? uint16_t(mb3 & kFwLinkBits) : 0;
  return call.finish(status);
}

RVXGT_STATUS RVGetIPState(RVXGT_HANDLE device, uint32_t index, IpStateRecord* state) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (state == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  if (call.isJ315()) return RVXGT_UNSUPPORTED_VERSION;
  *state = IpStateRecord{};
  uint32_t returned = 0;
  const RVXGT_STATUS status =
      call.viaLibrary()
          ? IFOPXGetIPState(call.port().OPXHandle, index, state->bytes)
          : OSD_ioctl(device, EXT_CC_QUERY, kQueryIpState, nullptr, 0, state->bytes,
                      sizeof state->bytes, &returned, 0, index, kResponseOnly, nullptr);
  return call.finish(status);
}

RVXGT_STATUS RVGetFWBootTime(RVXGT_HANDLE device, FWBOOTTIME* bootTime) {
  DeviceCall call(device, __func__, kEnterOnlyLines);
  if (call.failed()) return call.status();
  if (bootTime == nullptr) return RVXGT_INVALID_PARAMETER;

  uint64_t upSec = 0;
  uint64_t upMs = 0;
  if (call.viaLibrary()) {
    uint8_t detail[IntFwDetailInfo::kSize] = {};
    const RVXGT_STATUS status = IFOPXGetFWDetailInfo(call.port().OPXHandle, detail);
    if (status != RVXGT_NONE) {
      DEV_ERROR("INT_CC_GET_FW_DETAIL_INFO: ioctl or opxapi call failed, rc = %#x\n", status);
      return status;
    }
    ByteReader read(Bytes(detail, sizeof detail));
    upSec = read.le32(IntFwDetailInfo::kUptimeSeconds);
    upMs = read.le32(IntFwDetailInfo::kUptimeMilliseconds);
  } else {
    MailboxPassthru request{};
    request.command[0] = kMailboxUptime;
    uint8_t reply[kMailboxCommandSize] = {};
    MailboxStage failed = MailboxStage::kNone;
    const RVXGT_STATUS status = mailboxExchange(device, request, reply, sizeof reply, &failed);
    if (status != RVXGT_NONE) {
      DEV_ERROR("RVGetFWBootTime: getpassthru get_fw_state failed, copy defaults, rc = %#x\n",
                status);
      return failed == MailboxStage::kSend ? status : RVXGT_UNKNOWN;
    }
    ByteReader read(Bytes(reply, sizeof reply));
    upSec = read.le32(kUptimeSecondsOffset);
    upMs = read.le32(kUptimeMillisecondsOffset);
  }
  timeval now{};
  gettimeofday(&now, nullptr);
  const uint64_t nowMs = uint64_t(now.tv_sec) * kMsPerSecond + uint64_t(now.tv_usec) / kUsPerMs;
  const uint64_t bootMs = nowMs - (upSec * kMsPerSecond + upMs);
  bootTime->time = int64_t(bootMs / kMsPerSecond);
  bootTime->millitm = uint16_t(bootMs % kMsPerSecond);
  DEV_TRACE("Exit: RVGetFWBootTime\n");
  return RVXGT_NONE;
}

RVXGT_STATUS RVGetDiscPortalPropertyiSCSI(RVXGT_HANDLE device, uint16_t /*unused*/, uint32_t index,
                                          uint32_t /*unused2*/, DiscPortalProps* portal) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (portal == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  uint8_t reply[DiscPortalReply::kSize] = {};
  uint32_t returned = 0;
  RVXGT_STATUS status =
      call.viaLibrary()
          ? IFOPXGetISCSIHBADiscPortal(call.port().OPXHandle, index, reply)
          : OSD_ioctl(device, EXT_CC_QUERY, kQueryDiscPortal, reply, sizeof reply, reply,
                      sizeof reply, &returned, uint16_t(index), 0, kResponseOnly, nullptr);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetDiscPortalPropertyiSCSI: query disc portal failed, rc = %#x\n", status);
    return call.finish(status);
  }
  ByteReader read(Bytes(reply, sizeof reply));
  portal->IPAddr.Type = read.le16(DiscPortalReply::kAddressType);
  copyBytes(portal->Text, read.bytes(DiscPortalReply::kText, sizeof portal->Text));
  portal->LastWord = read.le16(DiscPortalReply::kLastWord);

  DEVICEENTRYISCSI entry{};
  uint32_t beside = 0;
  status = readTargetEntry(call, index, entry, beside);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetDiscPortalPropertyiSCSI: GetDDBEntrypassthru failed, rc = %#x\n", status);
    entry = DEVICEENTRYISCSI{};
    beside = 0;
  }
  memcpy(portal->IPAddr.IPAddress, entry.EntryInfo.IPAddr.IPAddress,
         sizeof portal->IPAddr.IPAddress);
  portal->EntryWord = uint16_t(beside);
  return call.finish(status);
}

RVXGT_STATUS RVGetDiscNodePropertyiSCSI(RVXGT_HANDLE device, uint16_t /*unused*/, uint32_t index,
                                        uint32_t /*unused2*/, DiscNodeProps* node) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (node == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  uint8_t reply[DiscNodeReply::kSize] = {};
  uint32_t returned = 0;
  RVXGT_STATUS status =
      call.viaLibrary()
          ? IFOPXGetISCSIDiscNode(call.port().OPXHandle, index, reply)
          : OSD_ioctl(device, EXT_CC_QUERY, EXT_SC_QUERY_DISC_ISCSI_NODE, reply, sizeof reply,
                      reply, sizeof reply, &returned, uint16_t(index), 0, kResponseOnly, nullptr);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetDiscNodePropertyiSCSI: query disc node failed, rc = %#x\n", status);
    return call.finish(status);
  }
  ByteReader read(Bytes(reply, sizeof reply));
  for (uint32_t word = 0; word < 3; ++word) {
    node->Leading[word] = read.le16(DiscNodeReply::kLeading + 2 * word);
  }
  node->ScsiAddr[0] = read.le16(DiscNodeReply::kScsiBus);
  node->ScsiAddr[1] = read.le16(DiscNodeReply::kScsiTarget);
  node->ScsiAddr[2] = read.le16(DiscNodeReply::kScsiLun);

  DEVICEENTRYISCSI entry{};
  uint32_t beside = 0;
  status = readTargetEntry(call, index, entry, beside);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetDiscNodePropertyiSCSI: GetDDBEntrypassthru failed, rc = %#x\n", status);
    entry = DEVICEENTRYISCSI{};
  }
  DEV_ERROR("RVGetDiscNodePropertyiSCSI: name %s, address %u.%u.%u.%u\n",
            stringOf(entry.EntryInfo.iSCSIName).c_str(), entry.EntryInfo.IPAddr.IPAddress[0],
            entry.EntryInfo.IPAddr.IPAddress[1], entry.EntryInfo.IPAddr.IPAddress[2],
            entry.EntryInfo.IPAddr.IPAddress[3]);
  node->EntryInfo = entry.EntryInfo;
  if ((entry.Options & kEntryDisabled) || entry.DeviceState != kDeviceSessionActive) {
    for (uint16_t& word : node->ScsiAddr) word = kNoScsiAddress;
  }
  return call.finish(status);
}
