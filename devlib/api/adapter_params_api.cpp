// The MACs of a port: the network MAC from NVRAM (by mailbox, or from the closed library's NVRAM
// image) and the iSCSI MAC from the port's portal; a port's link word and a first-generation
// adapter's VPD in NVRAM.
#include "api/adapter_params_api.h"

#include <cstdio>
#include <cstring>

#include "access/boot_code.h"
#include "access/device_call.h"
#include "access/device_request.h"
#include "access/flash_layout.h"
#include "access/mailbox.h"
#include "access/opx_entry_points.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "base/bytes.h"
#include "base/ids.h"
#include "base/trace.h"
#include "base/utilities.h"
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

/// `text` (kHbaAliasSize bytes readable) as stored: up to its first zero, at most 64 characters,
/// zero-filled.
void placeAlias(const char* text, uint8_t (&alias)[kHbaAliasSize]) {
  memset(alias, 0, sizeof alias);
  for (uint32_t i = 0; i + 1 < kHbaAliasSize && text[i] != 0; ++i) alias[i] = uint8_t(text[i]);
}

/// The record's 32-bit word as NVRAM keeps it: its two 16-bit halves exchanged.
uint32_t exchangeHalves(uint32_t word) { return word << 16 | word >> 16; }

uint32_t windowOffset(const DeviceCall& call) {
  return call.isJ315() ? JxxxNvram::kTcpWindowJ315 : JxxxNvram::kTcpWindow;
}

/// One NVRAM value of a parameter write, its bytes little-endian.
struct NvramValue {
  uint32_t offset;
  uint8_t bytes[kHbaAliasSize];
  uint32_t size;
  bool afterSuccess = false;  ///< by mailbox, written only when the write before it succeeded
};

NvramValue wordValue(uint32_t offset, uint32_t word, uint32_t size) {
  NvramValue value{.offset = offset, .bytes = {}, .size = size};
  ByteWriter(MutableBytes(value.bytes)).le32(0, word);
  return value;
}

NvramValue aliasValue(const char* alias) {
  NvramValue value{.offset = JxxxNvram::kAlias, .bytes = {}, .size = kHbaAliasSize};
  placeAlias(alias, value.bytes);
  return value;
}

/// Writes every value, by mailbox or as one NVRAM image write; the first failure is returned, and
/// a mailbox write goes on after one, except to a value that needs the write before it.
RVXGT_STATUS writeNvramValues(const DeviceCall& call, const NvramValue* values, size_t count,
                              const char* sendLine, const char* replyLine) {
  if (call.viaLibrary()) {
    const uint32_t handle = static_cast<uint32_t>(call.port().OPXHandle);
    uint8_t image[JxxxNvram::kImageSize] = {};
    uint32_t returned = 0;
    RVXGT_STATUS status = IFOPXGetJxxxNVRamData(handle, 0, 0, sizeof image, &returned, image);
    if (status != RVXGT_NONE) return status;
    ByteWriter write{MutableBytes(image)};
    for (size_t i = 0; i < count; ++i) {
      write.bytes(values[i].offset, Bytes(values[i].bytes, values[i].size));
    }
    const uint16_t prior = ByteReader(Bytes(image)).le16(JxxxNvram::kChecksum);
    uint16_t checksum = 0;
    status = oxutil_bufferCheckSum(image, JxxxNvram::kChecksum, &checksum);
    if (status != RVXGT_NONE) {
      DEV_ERROR("Error Calculating CheckSum for iSCSI Parameters, status=0x%x\n", status);
      return status;
    }
    DEV_TRACE("iSCSI Params, Prior Cksum=0x%x, New Cksum=0x%x\n", prior, checksum);
    write.le16(JxxxNvram::kChecksum, checksum);
    return IFOPXSetJxxxNVRamData(handle, 0, 0, sizeof image, image);
  }
  RVXGT_STATUS first = RVXGT_NONE;
  RVXGT_STATUS previous = RVXGT_NONE;
  for (size_t i = 0; i < count; ++i) {
    if (values[i].afterSuccess && previous != RVXGT_NONE) continue;
    previous = writeNvramByMailbox(call, values[i].offset, Bytes(values[i].bytes, values[i].size),
                                   sendLine, replyLine);
    if (first == RVXGT_NONE) first = previous;
  }
  return first;
}

/// A converged port's alias: read the parameter region, place the alias, write it back with a
/// fresh checksum. A region the adapter lacks cannot be read and nothing is written.
RVXGT_STATUS writeRegionAlias(const DeviceCall& call, const char* alias) {
  Gen2FlashLayoutEntry entry{};
  RVXGT_STATUS status =
      GetGen2FlashLayoutEntryByIndex(call.device(), kFltPortParameters, &entry, 0);
  uint8_t region[ParamRegion::kSize] = {};
  if (status == RVXGT_NONE) {
    status = readFlashEntryPart(call.device(), entry, 0, sizeof region, region);
  }
  if (status != RVXGT_NONE) {
    DEV_ERROR("Error Reading (HBA Alias)/iSCSI Parameters config in Flash, status=0x%x\n", status);
    return status;
  }
  uint8_t text[kHbaAliasSize];
  placeAlias(alias, text);
  ByteWriter write{MutableBytes(region)};
  write.bytes(ParamRegion::kAlias, Bytes(text));
  const uint16_t prior = ByteReader(Bytes(region)).le16(ParamRegion::kChecksum);
  uint16_t checksum = 0;
  status = oxutil_bufferCheckSum(region, ParamRegion::kChecksum, &checksum);
  DEV_TRACE("iSCSI Params, Prior Cksum=0x%x, New Cksum=0x%x\n", prior, checksum);
  if (status != RVXGT_NONE) {
    DEV_ERROR("Error Calculating CheckSum for iSCSI Parameters Flash Region, status=0x%x\n",
              status);
    return status;
  }
  write.le16(ParamRegion::kChecksum, checksum);
  status = RVSetDataPassthru(call.device(), passthruType(kPassthruRawFlash), sizeof region,
                             kParamRegionWrite, entry.start, region);
  if (status != RVXGT_NONE) {
    DEV_ERROR("Error Writing (HBA Alias)/iSCSI Parameters config in Flash, status=0x%x\n", status);
  }
  return status;
}

}  // namespace

RVXGT_STATUS RVGetNetworkMac(RVXGT_HANDLE device, int32_t port, uint8_t* mac) {
  DeviceCall call(device, __func__, kOwnLines);
  if (call.failed()) return call.status();
  DEV_ENTER(device, "Enter: RVGetNetworkMac\n");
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
  if (oxutil_IsiSCSIGen2ChipSupported(globalDevice[device].hbaModel) != 0) {
    DEV_REFUSAL("*** RVGetVPDInfo: Wrong API for K7K Series Adapters\n");
    return RVXGT_UNKNOWN;
  }
  DeviceCall call(device, __func__, kBareExitLines);
  if (call.failed()) return call.status();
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

RVXGT_STATUS RVGetHBALevelParams(RVXGT_HANDLE device, HbaParms* parms) {
  DeviceCall call(device, __func__, kStatusRetLines);
  if (call.failed()) return call.status();
  if (parms == nullptr) {
    DEV_REFUSAL("RVGetHBALevelParams: Null parameter\n");
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  if (call.isConverged()) {
    *parms = HbaParms{};
    Gen2FlashLayoutEntry entry{};
    uint8_t region[ParamRegion::kSize] = {};
    RVXGT_STATUS status = GetGen2FlashLayoutEntryByIndex(device, kFltPortParameters, &entry, 0);
    if (status == RVXGT_NONE) status = readFlashEntryPart(device, entry, 0, sizeof region, region);
    if (status != RVXGT_NONE) {
      DEV_ERROR("Error Reading iSCSI Parameters config in Flash, status=0x%x\n", status);
      return call.finish(status);
    }
    uint16_t computed = 0;
    oxutil_bufferCheckSum(region, ParamRegion::kChecksum, &computed);
    DEV_TRACE("INFO Only: iSCSI Params, Flash Cksum=0x%x, Calculated Cksum=0x%x\n",
              ByteReader(Bytes(region)).le16(ParamRegion::kChecksum), computed);
    placeAlias(reinterpret_cast<const char*>(region + ParamRegion::kAlias),
               *reinterpret_cast<uint8_t(*)[kHbaAliasSize]>(parms->Alias));
    return call.finish(RVXGT_NONE);
  }
  uint8_t word[4] = {};
  RVXGT_STATUS status = oxutil_GetHBA_NVRAM(device, word, 2, windowOffset(call));
  if (status != RVXGT_NONE) return call.finish(status);
  parms->TCPMaxWindowSize = ByteReader(Bytes(word)).le16(0);
  if (call.port().hbaModel == kModelJ339) {
    status = oxutil_GetHBA_NVRAM(device, word, 2, JxxxNvram::kFragReassTimeout);
    if (status != RVXGT_NONE) return call.finish(status);
    parms->FragReassTimeout = ByteReader(Bytes(word)).le16(0);
    status = oxutil_GetHBA_NVRAM(device, word, 4, JxxxNvram::kReservedTcpConfig);
    if (status != RVXGT_NONE) return call.finish(status);
    parms->ReservedTCPConfig = exchangeHalves(ByteReader(Bytes(word)).le32(0));
  }
  uint8_t alias[kHbaAliasSize] = {};
  status = oxutil_GetHBA_NVRAM(device, alias, sizeof alias, JxxxNvram::kAlias);
  if (status == RVXGT_NONE) {
    placeAlias(reinterpret_cast<const char*>(alias),
               *reinterpret_cast<uint8_t(*)[kHbaAliasSize]>(parms->Alias));
  }
  return call.finish(status);
}

RVXGT_STATUS RVSetHBALevelParams(RVXGT_HANDLE device, const HbaParms* parms) {
  if (!isOpenPort(device)) return RVXGT_INVALID_HANDLE;
  if (oxutil_IsiSCSIGen2ChipSupported(globalDevice[device].hbaModel) != 0) {
    return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  }
  DeviceCall call(device, __func__, kWriteLines);
  if (call.failed()) return call.status();
  if (parms == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  NvramValue values[4];
  size_t count = 0;
  values[count++] = wordValue(windowOffset(call), parms->TCPMaxWindowSize, 2);
  if (call.port().hbaModel == kModelJ339) {
    values[count++] = wordValue(JxxxNvram::kFragReassTimeout, parms->FragReassTimeout, 2);
    if (parms->ReservedTCPConfig != 0) {
      values[count] =
          wordValue(JxxxNvram::kReservedTcpConfig, exchangeHalves(parms->ReservedTCPConfig), 4);
      values[count++].afterSuccess = true;
    }
  }
  values[count++] = aliasValue(parms->Alias);
  return call.finish(writeNvramValues(call, values, count,
                                      "RVSetHBALevelParams: set passthru failed, ret = %x.\n",
                                      "RVSetHBALevelParams: get passthru failed, ret = %x.\n"));
}

RVXGT_STATUS RVSetHBAAlias(RVXGT_HANDLE device, const char* alias) {
  DeviceCall call(device, __func__, kWriteLines);
  if (call.failed()) return call.status();
  if (alias == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  if (call.isConverged()) return call.finish(writeRegionAlias(call, alias));
  const NvramValue value = aliasValue(alias);
  return call.finish(writeNvramValues(call, &value, 1,
                                      "RVSetHBAAlias: set passthru failed, ret = %x.\n",
                                      "RVSetHBAAlias: get passthru failed, ret = %x.\n"));
}

RVXGT_STATUS RVSetTCPMaxWindowSize(RVXGT_HANDLE device, uint16_t size) {
  if (!isOpenPort(device)) return RVXGT_INVALID_HANDLE;
  DEV_ENTER(device, "Enter: RVSetTCPMaxWindowSize\n");
  if (oxutil_IsiSCSIGen2ChipSupported(globalDevice[device].hbaModel) != 0) {
    return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  }
  DeviceCall call(device, __func__, kLateWriteLines);
  if (call.failed()) return call.status();
  if (call.viaLibrary()) DEV_LOG(kDevEntry, "Enter: RVSetTCPMaxWindowSize() OPXAPI\n");
  const NvramValue value = wordValue(windowOffset(call), size, 2);
  return call.finish(writeNvramValues(
      call, &value, 1, "RVSetTCPMaxWindowSize set passthru failed! statusRet: %x \n",
      "RVSetTCPMaxWindowSize get passthru failed! statusRet: %x \n"));
}
