// The MACs of a port: the network MAC from NVRAM (by mailbox, or from the closed library's NVRAM
// image) and the iSCSI MAC from the port's portal; a port's link word and a first-generation
// adapter's VPD in NVRAM.
#include "api/adapter_params_api.h"

#include <cstdio>
#include <cstring>

#include "access/boot_code.h"
#include "access/device_call.h"
#include "access/mailbox.h"
#include "access/opx_entry_points.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "base/bytes.h"
#include "base/trace.h"
#include "osdep/ext_ioctl.h"

namespace {

using JxxxNvram::kMacSize;
using JxxxNvram::kNetworkMacRead;
constexpr uint32_t kNetworkMacReply = kMailboxDataOffset + kNetworkMacRead;
constexpr uint32_t kNvramAddressWord = 3;
constexpr uint32_t kNvramLengthWord = 4;
constexpr uint32_t kVpdReply = kMailboxDataOffset + JxxxNvram::kVpdSize;
constexpr uint32_t kLinkWordSize = 2;

/// Writes `value` at NVRAM byte `offset` by one mailbox command; a refused completion is a failure.
/// `sendLine` and `replyLine` trace a failed request and a failed reply.
RVXGT_STATUS writeNvramByMailbox(const DeviceCall& call, uint32_t offset, Bytes value,
                                 const char* sendLine, const char* replyLine) {
  uint8_t request[kNvramWriteRequestSize] = {};
  ByteWriter write{MutableBytes(request)};
  write.le32(0, kMailboxWriteNvram);
  write.le32(4 * kNvramReadFirstWord, 1);
  write.le32(4 * kNvramAddressWord, offset);
  write.le32(4 * kNvramLengthWord, uint32_t(value.size()));
  write.bytes(kMailboxDataOffset, value);
  RVXGT_STATUS status = RVSetDataPassthru(call.device(), passthruType(kPassthruMailbox),
                                          sizeof request, 0, 0, request);
  if (status != RVXGT_NONE) {
    DEV_ERROR(sendLine, status);
    return status;
  }
  MailboxPassthru reply{};
  status = RVGetDataPassthru(call.device(), passthruType(kPassthruMailbox), sizeof reply, 0, 0,
                             reinterpret_cast<uint8_t*>(&reply));
  if (status == RVXGT_NONE) status = oxutil_checkPassthruStatus(&reply);
  if (status != RVXGT_NONE) DEV_ERROR(replyLine, status, reply.status[0]);
  return status;
}

/// Writes `value` at `offset` of the closed library's NVRAM image with a fresh checksum; nothing is
/// written after a failed read. `checksumLine` names the image in the checksum trace.
RVXGT_STATUS writeNvramImage(const DeviceCall& call, uint32_t offset, Bytes value,
                             const char* checksumLine) {
  const uint32_t handle = static_cast<uint32_t>(call.port().OPXHandle);
  uint8_t image[JxxxNvram::kImageSize] = {};
  uint32_t returned = 0;
  RVXGT_STATUS status = IFOPXGetJxxxNVRamData(handle, 0, 0, sizeof image, &returned, image);
  if (status != RVXGT_NONE) return status;
  ByteWriter write{MutableBytes(image)};
  write.bytes(offset, value);
  const uint16_t prior = ByteReader(Bytes(image)).le16(JxxxNvram::kChecksum);
  uint16_t checksum = 0;
  status = oxutil_bufferCheckSum(image, JxxxNvram::kChecksum, &checksum);
  DEV_TRACE(checksumLine, prior, checksum);
  if (status != RVXGT_NONE) {
    DEV_ERROR("Error Calculating CheckSum for iSCSI NVRAM, status=0x%x\n", status);
    return status;
  }
  write.le16(JxxxNvram::kChecksum, checksum);
  return IFOPXSetJxxxNVRamData(handle, 0, 0, sizeof image, image);
}

/// The NVRAM place of this port's link word: by its physical port number, or, when that is not
/// known, by whether the MAC at kMacPort0 is the port's own.
RVXGT_STATUS linkWordOffset(const DeviceCall& call, bool byNumber, uint32_t* offset) {
  const int32_t number = static_cast<int32_t>(call.port().physicalPortNum);
  if (byNumber && number >= 0) {
    *offset = number == 0 ? JxxxNvram::kLinkWordPort0 : JxxxNvram::kLinkWordPort1;
    return RVXGT_NONE;
  }
  uint8_t mac[JxxxNvram::kMacSize] = {};
  const RVXGT_STATUS status =
      oxutil_GetHBA_NVRAM(call.device(), mac, sizeof mac, JxxxNvram::kMacPort0);
  if (status != RVXGT_NONE) return status;
  *offset = memcmp(mac, call.port().mac_addr, sizeof mac) != 0 ? JxxxNvram::kLinkWordPort1
                                                               : JxxxNvram::kLinkWordPort0;
  return RVXGT_NONE;
}

/// The NVRAM place of the network MAC of physical port `port`.
uint32_t networkMacOffset(const DeviceCall& call, int32_t port) {
  if (call.isJ315()) return JxxxNvram::kNetworkMacJ315;
  return port == 1 ? JxxxNvram::kNetworkMacPort1 : JxxxNvram::kNetworkMacPort0;
}

/// The network MAC through the driver: an NVRAM read by mailbox.
RVXGT_STATUS networkMacByMailbox(const DeviceCall& call, int32_t selector, uint8_t* mac) {
  MailboxPassthru request{};
  request.command[0] = kMailboxReadNvram;
  request.command[kNvramReadFirstWord] = 1;
  request.command[kNvramAddressWord] = selector < 0 && !call.isJ315()
                                           ? JxxxNvram::kNetworkMacThisPort
                                           : networkMacOffset(call, selector);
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

RVXGT_STATUS RVGetAutoNegFlowCntlLinkSpd(RVXGT_HANDLE device, uint16_t* link) {
  DeviceCall call(device, __func__, kStatusRetLines);
  if (call.failed()) return call.status();
  if (link == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  if (call.isJ315()) return call.finish(RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  uint32_t offset = 0;
  RVXGT_STATUS status = linkWordOffset(call, false, &offset);
  if (status != RVXGT_NONE) return call.finish(status);
  uint8_t word[kLinkWordSize] = {};
  status = oxutil_GetHBA_NVRAM(device, word, sizeof word, offset);
  if (status == RVXGT_NONE) *link = ByteReader(Bytes(word)).le16(0);
  return call.finish(status);
}

RVXGT_STATUS RVSetAutoNegFlowCntlLinkSpd(RVXGT_HANDLE device, uint16_t link) {
  DeviceCall call(device, __func__, kWriteLines);
  if (call.failed()) return call.status();
  if (call.isJ315() || call.isConverged()) return call.finish(RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  uint32_t offset = 0;
  RVXGT_STATUS status = linkWordOffset(call, true, &offset);
  if (status != RVXGT_NONE) return call.finish(status);
  if (call.viaLibrary()) {
    uint8_t word[kLinkWordSize] = {};
    ByteWriter(MutableBytes(word)).le16(0, link);
    status = writeNvramImage(call, offset, Bytes(word),
                             "iSCSI NVRAM, Prior Cksum=0x%x, New Cksum=0x%x\n");
  } else {
    // The firmware takes the value as a whole word.
    uint8_t word[4] = {};
    ByteWriter(MutableBytes(word)).le32(0, link);
    status = writeNvramByMailbox(call, offset, Bytes(word).first(kLinkWordSize),
                                 "RVSetAutoNegFlowCntlLinkSpd: Set passthru failed.\n",
                                 "RVSetAutoNegFlowCntlLinkSpd mbx failed! statusRet: %x mbx: %x\n");
  }
  return call.finish(status);
}

RVXGT_STATUS RVGetVPDInfo(RVXGT_HANDLE device, VPDINFO* vpd) {
  if (!isOpenPort(device)) return RVXGT_INVALID_HANDLE;
  if (vpd == nullptr) {
    DEV_REFUSAL("RVGetVPDInfo: Null parameter\n");
    return RVXGT_INVALID_PARAMETER;
  }
  if (vpd->Version != kVpdInfoVersion) {
    DEV_REFUSAL("RVGetVPDInfo: Not UXT VendorID\n");
    return RVXGT_UNKNOWN;
  }
  DeviceCall call(device, __func__, kBareExitLines);
  if (call.failed()) return call.status();
  if (call.isConverged()) {
    DEV_REFUSAL("*** RVGetVPDInfo: Wrong API for K7K Series Adapters\n");
    return call.finish(RVXGT_UNKNOWN);
  }
  const uint32_t offset = call.isJ315() ? JxxxNvram::kVpdJ315 : JxxxNvram::kVpd;
  if (call.viaLibrary()) {
    uint8_t data[JxxxNvram::kVpdSize] = {};
    uint32_t returned = 0;
    const RVXGT_STATUS status = IFOPXGetJxxxNVRamData(static_cast<uint32_t>(call.port().OPXHandle),
                                                      0, offset, sizeof data, &returned, data);
    if (status == RVXGT_NONE) memcpy(vpd->Data, data, sizeof data);
    return call.finish(status);
  }
  MailboxPassthru request{};
  request.command[0] = kMailboxReadNvram;
  request.command[kNvramReadFirstWord] = 1;
  request.command[kNvramAddressWord] = offset;
  request.command[kNvramLengthWord] = JxxxNvram::kVpdSize;
  uint8_t reply[kVpdReply] = {};
  MailboxStage stage = MailboxStage::kNone;
  const RVXGT_STATUS status = mailboxExchange(device, request, reply, sizeof reply, &stage);
  if (stage == MailboxStage::kSend) {
    DEV_ERROR("Error: RVGetVPDInfo, set passthru failed, statusRet = %#x\n", status);
    printf("RVX: Get VPD Info mbx failed! statusRet: %x \n", status);
  } else if (status != RVXGT_NONE) {
    DEV_ERROR("Error: RVGetVPDInfo, get passthru failed, failureCode = %#x\n", status);
  } else {
    memcpy(vpd->Data, reply + kMailboxDataOffset, JxxxNvram::kVpdSize);
  }
  return call.finish(status);
}
