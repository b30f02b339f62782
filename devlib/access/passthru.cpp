#include "access/passthru.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "access/device_request.h"
#include "access/device_table.h"
#include "access/opx_library.h"
#include "base/bytes.h"
#include "base/trace.h"
#include "osdep/ext_ioctl.h"

namespace {

constexpr uint32_t kNoIndex = 0;
constexpr uint32_t kIndexItself = 1;

constexpr PassthruTypeRule kPassthruRules[] = {
    {kPassthruRom, kIndexItself, kNoIndex, true, true, 0, false,
     "GetDataPassthru: ROM Offset=0x%x\n"},
    {kPassthruFirmware2, kIndexItself, kNoIndex, true, true, 0, false,
     "GetDataPassthru: FW Image2 Offset=0x%x\n"},
    {kPassthruSysInfo, kNoIndex, kNoIndex, true, true, 0, false, "GetDataPassthru: SysInfo\n"},
    {kPassthruSysInfo2, kNoIndex, kNoIndex, true, true, 0, false, "GetDataPassthru: SysInfo2\n"},
    {kPassthruInitFwFlash, kNoIndex, kNoIndex, true, true, 0, false,
     "GetDataPassthru: initFW FLASH\n"},
    {kPassthruChap, kChapEntryStride, kChapEntryStride, true, true, kChapDirectIndex, false,
     "GetDataPassthru: CHAP Table [%d]\n"},
    {kPassthruFirmware1, kIndexItself, kNoIndex, true, true, 0, false,
     "GetDataPassthru: FW Image1 Offset=0x%x\n"},
    {kPassthruCrashRecord, kNoIndex, kNoIndex, true, false, 0, false,
     "GetDataPassthru: Crash Record\n"},
    {kPassthruBootCode, kIndexItself, kNoIndex, true, false, 0, false,
     "GetDataPassthru: Boot Code Offset=0x%x\n"},
    {kPassthruInitFwRam, kNoIndex, kNoIndex, true, true, 0, false, "GetDataPassthru: initFW RAM\n"},
    {kPassthruFwDetail, kNoIndex, kNoIndex, true, false, 0, false,
     "GetDataPassthru: FW Detail Info\n"},
    {kPassthruMailbox, kNoIndex, kNoIndex, true, true, 0, false, "GetDataPassthru: Mailbox\n"},
    {kPassthruConnErrors, kNoIndex, kNoIndex, true, false, 0, false,
     "GetDataPassthru: Connection Error Log\n"},
    {kPassthruArpTable, kNoIndex, kNoIndex, true, false, 0, false, "GetDataPassthru: ARP Table\n"},
    {kPassthruFlashDdb, kDdbEntryStride, kDdbEntryStride, true, true, kDdbDirectIndex, false,
     "GetDataPassthru: DDB[%d] FLASH\n"},
    {kPassthruAllFlash, kIndexItself, kNoIndex, true, false, 0, false,
     "GetDataPassthru: All FLASH Offset=0x%x\n"},
    {kPassthruMailbox2, kNoIndex, kNoIndex, true, true, 0, false, "GetDataPassthru: Mailbox2\n"},
    {kPassthruRawFlash, kIndexItself, kIndexItself, true, true, 0, true,
     "*** GetDataPassthru Direct RAW FLASH Read, Addr=0x%x, Len=0x%x\n"},
    {kPassthruRamDdb, kDdbEntryStride, kDdbEntryStride, true, true, 0, false,
     "GetDataPassthru: DDB[%d] RAM\n"},
};

DataPassthruType typeOf(uint32_t typeWord) {
  return static_cast<DataPassthruType>(typeWord >> kTypeShift);
}

/// The low 24 bits for `index` by `stride`; false when they do not fit, which would spill into
/// the data type and reach another area.
bool offsetBits(uint32_t stride, uint32_t index, uint32_t* bits) {
  const uint64_t offset = stride == kNoIndex       ? 0
                          : stride == kIndexItself ? index
                                                   : static_cast<uint64_t>(index) * stride;
  *bits = static_cast<uint32_t>(offset);
  return offset <= kOffsetMask;
}

using RecordPtr = std::unique_ptr<DataPassthru>;
RecordPtr newRecord() { return RecordPtr(new (std::nothrow) DataPassthru{}); }

RVXGT_STATUS sendRecord(RVXGT_HANDLE device, DataPassthru* record, uint32_t code) {
  uint32_t bytes = 0;
  return globalDevice[device].isOPXAPIMode ? oxutil_passthru2OPXAPI(device, record, code, &bytes)
                                           : dataPassthruCmd(device, record, code, &bytes);
}

bool tooLong(uint32_t length) {
  if (length <= kPassthruDataSize) return false;
  DEV_ERROR("RVX: DataLen %x too large for Passthru! (Max size=0x%x)\n", length, kPassthruDataSize);
  return true;
}

// The raw IOCB record: the command IOCB and its data, then the reply IOCB and its data.
constexpr uint32_t kIocbCommandLength = 64;
constexpr uint32_t kIocbCommandData = 68;
constexpr uint32_t kIocbReply = 1568;
constexpr uint32_t kIocbReplyData = 1632;
constexpr uint32_t kIocbEntryStatus = 3;
constexpr uint32_t kIocbStatus = 8;
constexpr uint8_t kIocbPassthruType = 0x3C;
constexpr uint8_t kIocbStatusType = 0x39;
constexpr uint16_t kIocbGood = 1;
constexpr uint32_t kIocbReplyMax = 1498;
constexpr uint32_t kIocbTextMarkRoom = 2;

}  // namespace

const PassthruTypeRule* findPassthruRule(DataPassthruType type) {
  for (const PassthruTypeRule& rule : kPassthruRules) {
    if (rule.type == type) return &rule;
  }
  return nullptr;
}

RVXGT_STATUS RVGetDataPassthru(RVXGT_HANDLE device, uint32_t type, uint32_t length,
                               uint32_t options, uint32_t index, uint8_t* buffer) {
  if (tooLong(length)) return RVXGT_INVALID_PARAMETER;
  if (!isDeviceHandle(device)) return RVXGT_INVALID_HANDLE;
  if (!buffer && length != 0) return RVXGT_INVALID_PARAMETER;
  const RecordPtr record = newRecord();
  if (!record) return RVXGT_OUT_OF_MEMORY;

  const PassthruTypeRule* rule = findPassthruRule(typeOf(type));
  if (!rule || !rule->readable) {
    DEV_ERROR("RVX: Invalid RVGetDataPassthru data type! %x\n", type);
    DEV_ERROR("GetDataPassthru: invalid type %x\n", type);
    return RVXGT_INVALID_PARAMETER;
  }
  uint32_t low = 0;
  bool direct = rule->directIndexOption != 0 && options == rule->directIndexOption;
  if (!offsetBits(direct ? kIndexItself : rule->readStride, index, &low)) {
    DEV_ERROR("GetDataPassthru: index %x out of range for type %x\n", index, type);
    return RVXGT_INVALID_PARAMETER;
  }
  DEV_TRACE(rule->readTrace, index, length);

  record->length = length;
  record->options = direct || rule->readClearsOptions ? 0 : options;
  record->typeAndOffset = low | type;
  const RVXGT_STATUS status = sendRecord(device, record.get(), INT_CC_GET_DATA);
  // The length asked is copied whatever the driver says it returned.
  if (status == RVXGT_NONE && length != 0) memcpy(buffer, record->data, length);
  DEV_TRACE("RVGetDataPassthru2 Exit statusRet=0x%x\n", status);
  return status;
}

RVXGT_STATUS RVSetDataPassthru(RVXGT_HANDLE device, uint32_t type, uint32_t length,
                               uint32_t options, uint32_t index, const uint8_t* buffer) {
  if (tooLong(length)) return RVXGT_INVALID_PARAMETER;
  if (!isDeviceHandle(device)) return RVXGT_INVALID_HANDLE;
  if (!buffer && length != 0) return RVXGT_INVALID_PARAMETER;
  const PassthruTypeRule* rule = findPassthruRule(typeOf(type));
  if (!rule || !rule->writable) {
    DEV_ERROR("RVX: Invalid RVSetDataPassthru data type! %x\n", type);
    return RVXGT_INVALID_PARAMETER;
  }
  uint32_t low = 0;
  if (!offsetBits(rule->writeStride, index, &low)) {
    DEV_ERROR("SetDataPassthru: index %x out of range for type %x\n", index, type);
    return RVXGT_INVALID_PARAMETER;
  }
  const RecordPtr record = newRecord();
  if (!record) return RVXGT_OUT_OF_MEMORY;

  if (length != 0) memcpy(record->data, buffer, length);
  record->length = length;
  record->options = options;
  record->typeAndOffset = low | type;
  if (typeOf(type) == kPassthruRawFlash && !globalDevice[device].isOPXAPIMode) {
    DEV_TRACE("***Raw Flash Write: Type+Addr=0x%x, Length=0x%x, EndAddr=0x%x, Options=%d\n",
              record->typeAndOffset, length, (record->typeAndOffset & kOffsetMask) + length - 1,
              options);
  }
  return sendRecord(device, record.get(), INT_CC_SET_DATA);
}

RVXGT_STATUS dataPassthruCmd(RVXGT_HANDLE device, DataPassthru* record, uint32_t code,
                             uint32_t* bytesReturned) {
  if (!record) return RVXGT_INVALID_PARAMETER;
  record->word = kPassthruWord;
  if (code != INT_CC_GET_DATA && code != INT_CC_SET_DATA) return RVXGT_INVALID_PARAMETER;
  DEV_TRACE("Entered dataPassthruCmd() %s DataPassthru Offset: 0x%08x Options: %x DataLen: %x \n",
            code == INT_CC_GET_DATA ? "GET" : "SET", record->typeAndOffset, record->options,
            record->length);
  uint32_t bytes = 0;
  const RVXGT_STATUS status = OSD_ioctl(device, code, kIntPassthru, record, sizeof *record, record,
                                        sizeof *record, &bytes, 0, 0, kRequestAndResponse, nullptr);
  if (bytesReturned) *bytesReturned = bytes;
  DEV_TRACE("Exit dataPassthruCmd() DataPassthru returned bytesReturned: %x statusRet %x\n", bytes,
            status);
  return status;
}

RVXGT_STATUS oxutil_passthru2OPXAPI(RVXGT_HANDLE device, DataPassthru* record, uint32_t code,
                                    uint32_t* bytesReturned) {
  if (!record || !isDeviceHandle(device)) return RVXGT_INVALID_PARAMETER;
  const GLOBAL_DEVICE& port = globalDevice[device];
  if (!port.isOPXAPIMode) {
    DEV_ERROR(
        "Exit oxutil_passthru2OPXAPI() Require OPXAPI Device/Driver for this function rc=0x%x\n",
        RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION);
    return RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION;
  }
  record->word = kPassthruWord;
  uint32_t bytes = 0;
  const uint32_t handle = static_cast<uint32_t>(port.OPXHandle);
  RVXGT_STATUS status;
  if (code == INT_CC_GET_DATA) {
    status = IFOPXGetRawFlashData(handle, record->options, record->typeAndOffset, record->length,
                                  &bytes, record->data);
  } else if (code == INT_CC_SET_DATA) {
    status = IFOPXSetRawFlashData(handle, record->options, record->typeAndOffset, record->length,
                                  record->data);
  } else {
    return RVXGT_INVALID_PARAMETER;
  }
  if (bytesReturned) *bytesReturned = bytes;
  return status;
}

RVXGT_STATUS RVSendIOCB(RVXGT_HANDLE device, const uint8_t* iocb, const uint8_t* data,
                        uint32_t dataLength, uint8_t* reply, uint32_t replyLength) {
  if (!iocb || dataLength > kIocbDataMax || (dataLength != 0 && !data) ||
      (replyLength != 0 && !reply)) {
    return RVXGT_INVALID_PARAMETER;
  }
  const std::unique_ptr<uint8_t[]> record(new (std::nothrow) uint8_t[kIocbRecordSize]());
  if (!record) return RVXGT_OUT_OF_MEMORY;
  const MutableBytes bytes(record.get(), kIocbRecordSize);
  ByteWriter writer(bytes);
  writer.bytes(0, {iocb, kIocbSize});
  writer.le32(kIocbCommandLength, dataLength);
  if (dataLength != 0) writer.bytes(kIocbCommandData, {data, dataLength});

  uint32_t returned = 0;
  const RVXGT_STATUS status =
      OSD_ioctl(device, INT_CC_SEND_IOCB, 0, record.get(), kIocbRecordSize, record.get(),
                kIocbRecordSize, &returned, 0, 0, kRequestAndResponse, nullptr);
  if (status != RVXGT_NONE) return status;

  ByteReader answer(bytes);
  const uint8_t entryType = answer.u8(kIocbReply);
  if (entryType != kIocbPassthruType && entryType != kIocbStatusType) {
    DEV_ERROR("RVX: Bad iocbStatus Type: 0x%x \n", entryType);
    return RVXGT_UNKNOWN;
  }
  if (const uint8_t entryStatus = answer.u8(kIocbReply + kIocbEntryStatus); entryStatus != 0) {
    DEV_ERROR("RVX: Bad IOCB EntryStatus: 0x%x \n", entryStatus);
    return RVXGT_UNKNOWN;
  }
  const uint16_t iocbStatus = answer.le16(kIocbReply + kIocbStatus);
  if (entryType == kIocbPassthruType && iocbStatus != kIocbGood) {
    DEV_ERROR("RVX: Bad IOCB Status: 0x%x \n", iocbStatus);
    return RVXGT_UNKNOWN;
  }
  // A text command (first byte ':') leaves room for its own terminator.
  const uint32_t most = kIocbReplyMax - (dataLength != 0 && data[0] == ':' ? kIocbTextMarkRoom : 0);
  copyBytes({reply, std::min(replyLength, most)}, answer.bytes(kIocbReplyData, most));
  return RVXGT_NONE;
}
