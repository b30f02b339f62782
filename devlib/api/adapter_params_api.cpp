// The MACs of a port: the network MAC from NVRAM (by mailbox, or from the closed library's NVRAM
// image) and the iSCSI MAC from the port's portal.
#include "api/adapter_params_api.h"

#include <cstring>

#include "access/device_call.h"
#include "access/mailbox.h"
#include "access/opx_entry_points.h"
#include "access/opx_library.h"
#include "base/trace.h"
#include "osdep/ext_ioctl.h"

namespace {

constexpr uint32_t kMacSize = 6;
/// NVRAM places of the network MAC: the J315's one, and physical ports 0 and 1 of the others.
constexpr uint32_t kNetworkMacJ315 = 26;
constexpr uint32_t kNetworkMacPort0 = 494;
constexpr uint32_t kNetworkMacPort1 = 1518;
/// The mailbox address of this port's own network MAC.
constexpr uint32_t kNetworkMacOwnPort = 0x81EE;
/// The NVRAM bytes moved for a MAC: whole words.
constexpr uint32_t kNetworkMacRead = 8;
constexpr uint32_t kNetworkMacReply = kMailboxDataOffset + kNetworkMacRead;
constexpr uint32_t kNvramAddressWord = 3;
constexpr uint32_t kNvramLengthWord = 4;

/// The NVRAM place of the network MAC of physical port `port`.
uint32_t networkMacOffset(const DeviceCall& call, int32_t port) {
  if (call.isJ315()) return kNetworkMacJ315;
  return port == 1 ? kNetworkMacPort1 : kNetworkMacPort0;
}

/// The network MAC through the driver: an NVRAM read by mailbox.
RVXGT_STATUS networkMacByMailbox(const DeviceCall& call, int32_t selector, uint8_t* mac) {
  MailboxPassthru request{};
  request.command[0] = kMailboxReadNvram;
  request.command[kNvramReadFirstWord] = 1;
  request.command[kNvramAddressWord] =
      selector < 0 && !call.isJ315() ? kNetworkMacOwnPort : networkMacOffset(call, selector);
  request.command[kNvramLengthWord] = kNetworkMacRead;
  uint8_t reply[kNetworkMacReply] = {};
  MailboxStage stage = MailboxStage::kNone;
  const RVXGT_STATUS status = mailboxExchange(call.device(), request, reply, sizeof reply, &stage);
  if (status != RVXGT_NONE) {
    if (stage == MailboxStage::kSend) {
      DEV_ERROR("RVGetNetworkMac: SetPassthru failed, rc = %#x\n", status);
    } else {
      DEV_ERROR("RVGetNetworkMac: GetPassthru failed, rc = %#x\n", status);
    }
    return status;
  }
  memcpy(mac, reply + kMailboxDataOffset, kMacSize);
  // The port's own address names the MAC after the network one.
  if (selector < 0 && !call.isJ315()) --mac[kMacSize - 1];
  return RVXGT_NONE;
}

}  // namespace

RVXGT_STATUS RVGetNetworkMac(RVXGT_HANDLE device, int32_t port, uint8_t* mac) {
  DeviceCall call(device, __func__, kOwnLines);
  if (call.failed()) return call.status();
  DEV_TRACE("Enter: RVGetNetworkMac\n");
  RVXGT_STATUS status = RVXGT_NONE;
  if (mac == nullptr) {
    DEV_REFUSAL("RVGetNetworkMac: Null parameter\n");
    status = RVXGT_INVALID_PARAMETER;
  } else if (call.viaLibrary()) {
    const int32_t physical = port < 0 ? static_cast<int32_t>(call.port().physicalPortNum) : port;
    uint8_t bytes[kNetworkMacRead] = {};
    uint32_t returned = 0;
    status =
        IFOPXGetJxxxNVRamData(static_cast<uint32_t>(call.port().OPXHandle), 0,
                              networkMacOffset(call, physical), sizeof bytes, &returned, bytes);
    if (status == RVXGT_NONE) memcpy(mac, bytes, kMacSize);
  } else {
    status = networkMacByMailbox(call, port, mac);
  }
  DEV_TRACE("Exit: RVGetNetworkMac, rc = %#x\n", status);
  return status;
}

RVXGT_STATUS RVGetiSCSIMac(RVXGT_HANDLE device, uint8_t* mac) {
  DeviceCall call(device, "RVGetiSCSIMAC", kEnterOnlyLines);
  if (call.failed()) return call.status();
  if (mac == nullptr) return RVXGT_INVALID_PARAMETER;
  uint8_t portal[kOpxHbaPortalSize] = {};
  uint32_t returned = 0;
  const RVXGT_STATUS status =
      call.viaLibrary()
          ? IFOPXGetISCSIHBAPortal(static_cast<uint32_t>(call.port().OPXHandle), portal)
          : OSD_ioctl(device, EXT_CC_QUERY, kQueryPortal, portal, sizeof portal, portal,
                      sizeof portal, &returned, 0, 0, kResponseOnly, nullptr);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetiSCSIMAC: query iscsi portal failed, rc = %#x\n", status);
    return status;
  }
  memcpy(mac, portal + kOpxHbaPortalMacOffset, kMacSize);
  DEV_LOG(kDevEntry, "Exit: RVGetiSCSIMAC\n");
  return RVXGT_NONE;
}
