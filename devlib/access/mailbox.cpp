// The firmware mailbox exchange, and the small areas read with it or from flash: NVRAM, the system
// information and boot settings of a port, board information, the stored initialise-firmware block
// and the statistics block.
#include "access/mailbox.h"

#include <cstring>
#include <memory>
#include <new>

#include "access/device_table.h"
#include "access/flash_layout.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "base/bytes.h"
#include "base/ids.h"
#include "base/text.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/access_lock.h"

namespace {

using Buffer = std::unique_ptr<uint8_t[]>;
Buffer newBuffer(size_t size) { return Buffer(new (std::nothrow) uint8_t[size]()); }

bool isConvergedPort(RVXGT_HANDLE device) {
  return oxutil_IsiSCSIGen2ChipSupported(globalDevice[device].hbaModel) != 0;
}

uint32_t opxHandle(RVXGT_HANDLE device) { return uint32_t(globalDevice[device].OPXHandle); }

constexpr uint32_t roundUpToWord(uint32_t length) { return (length + 3) & ~uint32_t{3}; }

/// The read-NVRAM command for `length` bytes at `address`.
MailboxPassthru readNvramCommand(uint32_t address, uint32_t length) {
  MailboxPassthru command{};
  command.command[0] = kMailboxReadNvram;
  command.command[1] = 1;
  command.command[3] = address;
  command.command[4] = length;
  return command;
}

}  // namespace

RVXGT_STATUS mailboxExchange(RVXGT_HANDLE device, const MailboxPassthru& request, uint8_t* reply,
                             uint32_t replyLength, MailboxStage* failed) {
  MailboxStage ignored;
  MailboxStage& stage = failed != nullptr ? *failed : ignored;
  stage = MailboxStage::kSend;
  if (reply == nullptr || replyLength < kMailboxCommandSize) return RVXGT_INVALID_PARAMETER;
  RVXGT_STATUS status = RVSetDataPassthru(device, passthruType(kPassthruMailbox),
                                          kMailboxCommandSize, 0, 0, bytesOf(request).data());
  // The driver keeps the last reply of the port: after a failed command it belongs to another.
  if (status != RVXGT_NONE) return status;
  stage = MailboxStage::kReply;
  status = RVGetDataPassthru(device, passthruType(kPassthruMailbox), replyLength, 0, 0, reply);
  if (status != RVXGT_NONE) return status;
  MailboxPassthru answer;
  memcpy(&answer, reply, sizeof answer);
  if (oxutil_checkPassthruStatus(&answer) != RVXGT_NONE) {
    stage = MailboxStage::kStatus;
    return RVXGT_FW_MAILBOX;
  }
  stage = MailboxStage::kNone;
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_checkPassthruStatus(const MailboxPassthru* reply) {
  if (reply == nullptr) {
    DEV_TRACE("Enter: oxutil_checkPassthruStatus, Null input \n");
    return RVXGT_NONE;
  }
  const uint32_t status = reply->status[0];
  if (status == kMailboxComplete || status == kMailboxAccepted) return RVXGT_NONE;
  DEV_ERROR("oxutil_checkPassthruStatus: mailbox status = %#x, detail = %#x\n", status,
            reply->status[1]);
  // A refused command is a failure even when the firmware gives no detail.
  return reply->status[1] != 0 ? reply->status[1] : RVXGT_FW_MAILBOX;
}

RVXGT_STATUS oxutil_GetHBA_NVRAM(RVXGT_HANDLE device, uint8_t* buffer, uint32_t length,
                                 uint32_t address) {
  if (!isDeviceHandle(device) || buffer == nullptr) return RVXGT_INVALID_PARAMETER;
  if (isConvergedPort(device) && address != kNvramBoardText) {
    return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  }
  AccessLock lock;
  if (!lock.held()) return lock.status();
  const uint32_t transfer = roundUpToWord(length);
  if (transfer < length) return RVXGT_INVALID_PARAMETER;

  if (globalDevice[device].isOPXAPIMode) {
    const Buffer staging = newBuffer(transfer);
    if (!staging) return RVXGT_OUT_OF_MEMORY;
    uint32_t returned = 0;
    const RVXGT_STATUS status =
        IFOPXGetJxxxNVRamData(opxHandle(device), 0, address, transfer, &returned, staging.get());
    memcpy(buffer, staging.get(), length);
    return status;
  }

  const uint32_t replyLength = kMailboxDataOffset + transfer;
  const Buffer reply = newBuffer(replyLength);
  if (!reply) return RVXGT_OUT_OF_MEMORY;
  MailboxStage stage = MailboxStage::kNone;
  const RVXGT_STATUS status = mailboxExchange(device, readNvramCommand(address, transfer),
                                              reply.get(), replyLength, &stage);
  switch (stage) {
    case MailboxStage::kSend:
      DEV_ERROR("Error: RVGetHBA_NVRAM, set passthru failed, statusRet = %#x\n", status);
      DEV_ERROR("RVX: Get NVRAM read mbx failed! statusRet: %x \n", status);
      return status;
    case MailboxStage::kReply:
      return status;
    case MailboxStage::kStatus: {
      MailboxPassthru answer;
      memcpy(&answer, reply.get(), sizeof answer);
      const RVXGT_STATUS failure = oxutil_checkPassthruStatus(&answer);
      DEV_ERROR("Error: RVGetHBA_NVRAM, get passthru failed, failureCode = %#x\n", failure);
      return failure;
    }
    case MailboxStage::kNone:
      break;
  }
  memcpy(buffer, reply.get() + kMailboxDataOffset, length);
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_GetHBABoardStr(RVXGT_HANDLE device, char buffer[16]) {
  return oxutil_GetHBA_NVRAM(device, reinterpret_cast<uint8_t*>(buffer), kBoardTextSize,
                             kNvramBoardText);
}

namespace {

/// Boards whose text begins with the maker's name carry a model text in its place.
struct BoardRename {
  uint16_t boardId;
  const char* modelText;
};
constexpr const char* kMakerBoardPrefix = "Tolvex";
constexpr BoardRename kBoardRenames[] = {
    {37, "OXEY512"},
    {38, "OXEY512"},
    {34, "OXMY512"},
};

}  // namespace

RVXGT_STATUS oxutil_GetK7KParams1(RVXGT_HANDLE device, SysInfoRecord* record) {
  if (!isDeviceHandle(device) || record == nullptr) return RVXGT_INVALID_PARAMETER;
  *record = SysInfoRecord{};
  const RVXGT_STATUS status = globalDevice[device].isOPXAPIMode
                                  ? IFOPXHBAGetSysInfo(opxHandle(device), record)
                                  : oxutil_GetHBA_NVRAM(device, reinterpret_cast<uint8_t*>(record),
                                                        sizeof *record, kNvramBoardText);
  if (textOf(record->BoardStr).starts_with(kMakerBoardPrefix)) {
    for (const BoardRename& rename : kBoardRenames) {
      if (rename.boardId == record->BoardId) {
        memcpy(record->BoardStr, rename.modelText, strlen(rename.modelText));
        break;
      }
    }
  }
  record->BoardStr[sizeof record->BoardStr - 1] = 0;
  DEV_TRACE("oxutil_GetK7KParams1: BoardStr=%s, BoardId=%d, PhysPortCount=%d, BoardPortNum=%d\n",
            record->BoardStr, record->BoardId, record->PhysPortCount, record->BoardPortNum);
  DEV_TRACE(
      "oxutil_GetK7KParams1: MAC=%.2x:%.2x:%.2x:%.2x:%.2x:%.2x, NumIscsiPciFuncs=%d, "
      "PCIFunction=%d, SerialNumber=%s, status=0x%x\n",
      record->MacAddr[0], record->MacAddr[1], record->MacAddr[2], record->MacAddr[3],
      record->MacAddr[4], record->MacAddr[5], record->NumIscsiPciFuncs, record->PCIFunction,
      stringOf(record->SerialNumber).c_str(), status);
  return status;
}

namespace {

constexpr uint32_t kMaxConvergedPort = 3;

RVXGT_STATUS refusePortNumber(uint32_t port) {
  if (port == kUnknownWord) {
    DEV_ERROR(
        "Error globalDevice[Device].physicalPortNum not Initialized with oxutil_GetK7KParams1() "
        "data\n");
  } else {
    DEV_ERROR("Error globalDevice[Device].physicalPortNum value is not valid=%d\n", int(port));
  }
  return RVXGT_INVALID_PARAMETER;
}

/// The 20 packed bytes of the boot settings, from raw flash on a converged port.
RVXGT_STATUS readConvergedBootArea(RVXGT_HANDLE device, uint8_t* area) {
  Gen2FlashLayoutEntry entry{};
  const RVXGT_STATUS status = GetGen2FlashLayoutEntryByIndex(device, kFltPortParameters, &entry, 0);
  if (status != RVXGT_NONE) return status;
  const uint32_t port = globalDevice[device].physicalPortNum;
  if (port > kMaxConvergedPort) return refusePortNumber(port);
  return readFlashEntryPart(device, entry, kBootFlashOffset + kBootFlashPortStride * port,
                            BootBlock::kSize, area);
}

/// The same from NVRAM on a first-generation port; every failure is `RVXGT_UNKNOWN`, except a
/// port number that names no place.
RVXGT_STATUS readFirstGenerationBootArea(RVXGT_HANDLE device, uint8_t* area) {
  GLOBAL_DEVICE& port = globalDevice[device];
  const bool isJ315 = port.hbaModel == kModelJ315;
  RVXGT_STATUS status;
  if (port.isOPXAPIMode) {
    uint32_t address = kBootNvramJ315;
    if (!isJ315) {
      if (port.physicalPortNum == kUnknownWord) {
        uint8_t node[NodeReply::kSize] = {};
        if (IFOPXGetISCSIHBANode(opxHandle(device), node) == RVXGT_NONE) {
          port.physicalPortNum = ByteReader(node).le16(NodeReply::kPortNumber);
        }
      }
      if (port.physicalPortNum > 1) return refusePortNumber(port.physicalPortNum);
      address = port.physicalPortNum == 0 ? kBootNvramPort0 : kBootNvramPort1;
    }
    uint32_t returned = 0;
    status =
        IFOPXGetJxxxNVRamData(opxHandle(device), 0, address, BootBlock::kSize, &returned, area);
  } else {
    constexpr uint32_t kReplyLength = kMailboxDataOffset + BootBlock::kSize;
    uint8_t reply[kReplyLength] = {};
    const uint32_t address = isJ315 ? kBootNvramJ315 : kBootNvramMailbox;
    status =
        mailboxExchange(device, readNvramCommand(address, BootBlock::kSize), reply, kReplyLength);
    if (status == RVXGT_NONE) memcpy(area, reply + kMailboxDataOffset, BootBlock::kSize);
  }
  if (status != RVXGT_NONE) {
    DEV_ERROR("Enter: RVGetBootcodeInfo, get passthru failed, failureCode = %#x\n", status);
    return RVXGT_UNKNOWN;
  }
  return RVXGT_NONE;
}

}  // namespace

RVXGT_STATUS oxutil_GetBootcodeInfo(RVXGT_HANDLE device, BootcodeData* data) {
  if (!isDeviceHandle(device) || data == nullptr) return RVXGT_INVALID_PARAMETER;
  uint8_t area[BootBlock::kSize] = {};
  const RVXGT_STATUS status = isConvergedPort(device) ? readConvergedBootArea(device, area)
                                                      : readFirstGenerationBootArea(device, area);
  if (status != RVXGT_NONE) return status;

  ByteReader reader{Bytes(area)};
  data->Flags = reader.le16(BootBlock::kFlags);
  if (data->Flags == BootBlock::kNeverWritten) {
    data->Flags = 0;
    data->PriID = 0;
    data->PriLUN = 0;
    data->SecID = 0;
    data->SecLUN = 0;
    DEV_WARNING("****WARNING **** RVGetBootcodeInfo, Boot Parameter FLASH/NVRAM Not Initialized\n");
  } else {
    data->PriID = reader.u8(BootBlock::kPriID);
    data->PriLUN = reader.le64(BootBlock::kPriLUN);
    data->SecID = reader.u8(BootBlock::kSecID);
    data->SecLUN = reader.le64(BootBlock::kSecLUN);
  }
  return RVXGT_NONE;
}

namespace {

RVXGT_STATUS readBoardInfo(RVXGT_HANDLE device, uint8_t* buffer, uint32_t size) {
  AccessLock lock;
  if (!lock.held()) return lock.status();
  if (buffer == nullptr) return RVXGT_INVALID_PARAMETER;
  Gen2FlashLayoutEntry entry{};
  RVXGT_STATUS status = GetGen2FlashLayoutEntryByIndex(device, kFltBoardInfo, &entry, 0);
  if (status != RVXGT_NONE) return status;
  const Buffer staging = newBuffer(size);
  if (!staging) return RVXGT_OUT_OF_MEMORY;
  status = readFlashEntryPart(device, entry, 0, size, staging.get());
  if (status != RVXGT_NONE) {
    DEV_ERROR("oxutil_GetBoardInfo: Error Reading Flash Data, status=0x%x\n", status);
    return status;
  }
  memcpy(buffer, staging.get(), size);
  return RVXGT_NONE;
}

}  // namespace

RVXGT_STATUS oxutil_GetGen2BoardInfo(RVXGT_HANDLE device, uint8_t buffer[GEN2_ZMR_BOARD_INFO]) {
  if (!isDeviceHandle(device) || !isConvergedPort(device)) {
    DEV_REFUSAL("oxutil_GetGen2BoardInfo: Wrong API for OXJxxx Series Adapters\n");
    return RVXGT_UNKNOWN;
  }
  return readBoardInfo(device, buffer, GEN2_ZMR_BOARD_INFO);
}

RVXGT_STATUS oxutil_GetGen3BoardInfo(RVXGT_HANDLE device, uint8_t buffer[GEN3_ZMR_BOARD_INFO]) {
  if (!isDeviceHandle(device) ||
      oxutil_IsiSCSIGen3ChipSupported(globalDevice[device].hbaModel) == 0) {
    DEV_REFUSAL("oxutil_GetGen3BoardInfo: Wrong API for K7K & OXJxxx Series Adapters\n");
    return RVXGT_UNKNOWN;
  }
  return readBoardInfo(device, buffer, GEN3_ZMR_BOARD_INFO);
}

RVXGT_STATUS oxutil_GetInitFWFlashForOPXAPI(RVXGT_HANDLE device, uint8_t* buffer) {
  if (!isDeviceHandle(device) || !isConvergedPort(device)) {
    return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  }
  if (buffer == nullptr) return RVXGT_INVALID_PARAMETER;
  AccessLock lock;
  if (!lock.held()) return lock.status();
  memset(buffer, 0, InitFwBlock::kSize);
  if (!globalDevice[device].isOPXAPIMode) return RVXGT_NONE;
  uint32_t address = 0;
  const RVXGT_STATUS status = oxutil_GetInitFWRawAddress(device, &address);
  if (status != RVXGT_NONE) return status;
  return RVGetDataPassthru(device, passthruType(kPassthruRawFlash), InitFwBlock::kSize, 0, address,
                           buffer);
}

RVXGT_STATUS oxutil_GetStatisticsPassthru(RVXGT_HANDLE device, uint32_t option, uint8_t* buffer) {
  if (!isDeviceHandle(device) || buffer == nullptr) return RVXGT_INVALID_PARAMETER;
  const uint32_t size =
      globalDevice[device].hbaModel == kModelJ327 ? kStatisticsJ327 : kStatisticsOther;
  if (globalDevice[device].isOPXAPIMode) {
    const Buffer staging = newBuffer(size);
    if (!staging) return RVXGT_OUT_OF_MEMORY;
    const RVXGT_STATUS status = IFOPXGetStatistics(opxHandle(device), staging.get());
    memcpy(buffer, staging.get(), size);
    return status;
  }
  const uint32_t replyLength = kMailboxDataOffset + size;
  const Buffer reply = newBuffer(replyLength);
  if (!reply) return RVXGT_OUT_OF_MEMORY;
  MailboxPassthru command{};
  command.command[0] = kMailboxReadStatistics;
  command.command[1] = option;
  command.command[2] = 1;
  const RVXGT_STATUS status = mailboxExchange(device, command, reply.get(), replyLength);
  if (status != RVXGT_NONE) {
    DEV_ERROR("oxutil_GetStatisticsPassthru: get passthru failed, rc = %x\n", status);
    return RVXGT_UNKNOWN;
  }
  memcpy(buffer, reply.get() + kMailboxDataOffset, size);
  return RVXGT_NONE;
}
