// Target entries in flash and in the firmware's RAM.
#include "access/flash_ddb.h"

#include <cstddef>
#include <cstring>
#include <span>

#include "access/device_table.h"
#include "access/mailbox.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "access/record_translation.h"
#include "base/bytes.h"
#include "base/trace.h"
#include "base/utilities.h"

namespace {

constexpr uint32_t kFlashDdbType = passthruType(kPassthruFlashDdb);

bool isConvergedPort(RVXGT_HANDLE device) {
  return oxutil_IsiSCSIGen2ChipSupported(globalDevice[device].hbaModel) != 0;
}

}  // namespace

RVXGT_STATUS oxutil_GetSpecifiedFLASHDDBs(RVXGT_HANDLE device, uint8_t* buffer, uint32_t first,
                                          uint32_t count) {
  if (count > kFlashDdbsPerRead) return RVXGT_INVALID_PARAMETER;
  return RVGetDataPassthru(device, kFlashDdbType, count * DdbBlock::kSize, 0, first, buffer);
}

RVXGT_STATUS oxutil_SetFLASHDDBConversion(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry,
                                          uint8_t* flashDdb) {
  ByteWriter writer(MutableBytes(flashDdb, DdbBlock::kSize));
  writer.le16(DdbBlock::kUsedMarker, entry->DeviceState != 0 ? DdbBlock::kUsedMarkerValue : 0);
  writer.le16(DdbBlock::kEntrySize, DdbBlock::kSize);
  return translatePassthruDDB(device, kToDevice, entry, flashDdb, 0);
}

RVXGT_STATUS oxutil_SetOneFLASHDDB(RVXGT_HANDLE device, const FlashWriteHeader* header,
                                   const uint8_t* data, uint32_t index) {
  if (!isDeviceHandle(device) || header == nullptr || data == nullptr ||
      header->length > kPassthruDataSize) {
    return RVXGT_INVALID_PARAMETER;
  }
  // A first-generation adapter opens the flash update with one write and commits it with the
  // next; a converged one takes both marks at once.
  constexpr uint32_t kFirstGenerationSteps[] = {kFlashFirstChunk, kFlashLastChunk};
  constexpr uint32_t kConvergedSteps[] = {kFlashFirstChunk | kFlashLastChunk};
  const std::span<const uint32_t> steps =
      isConvergedPort(device) ? std::span<const uint32_t>(kConvergedSteps) : kFirstGenerationSteps;
  for (const uint32_t options : steps) {
    const RVXGT_STATUS status =
        RVSetDataPassthru(device, kFlashDdbType, header->length, options, index, data);
    if (status != RVXGT_NONE) {
      DEV_ERROR("oxutil_SetFLASHDDB: set passthru failed, rc = %x\n", status);
      return status;
    }
  }
  return RVXGT_NONE;
}

namespace {

/// Fills `entry` from a RAM target entry of the closed library or the driver.
void takeRamRecord(RVXGT_HANDLE device, const uint8_t* record, DEVICEENTRYISCSI* entry,
                   uint32_t* validEntries) {
  uint8_t ddb[DdbBlock::kSize];
  memcpy(ddb, record + RamDdbRecord::kEntry, sizeof ddb);
  translatePassthruDDB(device, kToApi, entry, ddb, 0);
  ByteReader reader(Bytes(record, RamDdbRecord::kSize));
  if (validEntries != nullptr) *validEntries = reader.le32(RamDdbRecord::kValidEntries);
  entry->NextValid = reader.le32(RamDdbRecord::kNextValid);
  entry->DeviceState = reader.le32(RamDdbRecord::kDeviceState);
  entry->TargetID = reader.le32(RamDdbRecord::kTargetId);
}

}  // namespace

RVXGT_STATUS oxutil_GetDDBEntryIOCTL(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t index,
                                     uint32_t* validEntries, uint32_t /*flag*/) {
  if (!isDeviceHandle(device) || entry == nullptr) return RVXGT_INVALID_PARAMETER;
  uint8_t record[RamDdbRecord::kSize] = {};
  if (!globalDevice[device].isOPXAPIMode) {
    // The driver-internal request serves a hybrid mode that no port enters; nothing was read.
    DEV_ERROR("*** Wrong API Function Not Hybrid Mode: oxutil_GetDDBEntryIOCTL\n");
    return RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION;
  }
  const RVXGT_STATUS status =
      IFOPXGetRamDDB(uint32_t(globalDevice[device].OPXHandle), index, record);
  if (status != RVXGT_NONE) {
    DEV_ERROR("INT_CC_GET_RAM_DDB: ioctl failed, rc = %#x\n", status);
    return status;
  }
  takeRamRecord(device, record, entry, validEntries);
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_GetDDBEntryPassthru(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry,
                                        uint32_t index, uint32_t* validEntries, uint32_t flag) {
  if (!isDeviceHandle(device) || entry == nullptr) return RVXGT_INVALID_PARAMETER;
  if (globalDevice[device].isOPXAPIMode) {
    return oxutil_GetDDBEntryIOCTL(device, entry, index, validEntries, flag);
  }
  MailboxPassthru command{};
  command.command[0] = kMailboxGetDdb;
  command.command[1] = index;
  command.command[2] = 1;
  // The reply ends inside the entry: room for a whole one keeps its translation in bounds.
  uint8_t reply[kMailboxDataOffset + DdbBlock::kSize] = {};
  MailboxStage failed = MailboxStage::kNone;
  const RVXGT_STATUS status = mailboxExchange(device, command, reply, kGetDdbReplySize, &failed);
  if (failed == MailboxStage::kSend) {
    DEV_ERROR("oxutil_GetDDBEntryPassthru Get DDB[%d] mbx failed! statusRet: %x \n", index, status);
    return status;
  }
  const uint32_t mailboxStatus = ByteReader(Bytes(reply)).le32(offsetof(MailboxPassthru, status));
  if (status != RVXGT_NONE) {
    if ((entry->Options & kEntryDisabled) == 0) {
      DEV_ERROR("oxutil_GetDDBEntryPassthru: Get DDB[%d] mbx failed! statusRet: %x mbx: %x\n",
                index, status, mailboxStatus);
      return RVXGT_UNKNOWN;
    }
    // A disabled entry is answered with a failure status, and its entry all the same.
    DEV_TRACE(
        "oxutil_GetDDBEntryPassthru: Get Disabled DDB[%d] mbx failed! statusRet: %x mbx: %x\n",
        index, status, mailboxStatus);
  }
  translatePassthruDDB(device, kToApi, entry, reply + kMailboxDataOffset, 0);
  ByteReader reader{Bytes(reply)};
  if (validEntries != nullptr) *validEntries = reader.le32(kGetDdbValidOffset);
  entry->NextValid = reader.le32(kGetDdbNextOffset);
  entry->DeviceState = reader.le32(kGetDdbStateOffset);
  entry->TargetID = index;
  return failed == MailboxStage::kReply ? status : RVXGT_NONE;
}

RVXGT_STATUS oxutil_GetFLASHDDB(RVXGT_HANDLE device, uint8_t* buffer) {
  if (!isDeviceHandle(device) || buffer == nullptr) return RVXGT_INVALID_PARAMETER;
  const uint32_t total = isConvergedPort(device) ? kFlashDdbsConverged : kFlashDdbsJxxx;
  for (uint32_t first = 0; first < total; first += kFlashDdbsPerRead) {
    const RVXGT_STATUS status = oxutil_GetSpecifiedFLASHDDBs(
        device, buffer + first * DdbBlock::kSize, first, kFlashDdbsPerRead);
    if (status != RVXGT_NONE) return status;
  }
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_SetFLASHDDB(RVXGT_HANDLE device, const FlashWriteHeader* header,
                                const uint8_t* data) {
  if (!isDeviceHandle(device) || header == nullptr || data == nullptr) {
    return RVXGT_INVALID_PARAMETER;
  }
  struct Half {
    uint32_t options;
    uint32_t index;
  };
  constexpr Half kHalves[] = {{kFlashFirstChunk, 0}, {kFlashLastChunk, kFlashDdbsPerRead}};
  for (const Half& half : kHalves) {
    const RVXGT_STATUS status =
        RVSetDataPassthru(device, kFlashDdbType, kPassthruDataSize, half.options, half.index,
                          data + half.index * DdbBlock::kSize);
    if (status != RVXGT_NONE) {
      DEV_ERROR("oxutil_SetFLASHDDB: set passthru failed, rc = %x\n", status);
      return status;
    }
  }
  return RVXGT_NONE;
}
