// The chip properties of a port (PCI identity, board type and name, chip revision and model) and
// the chip type of a first-generation adapter.
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "access/device_call.h"
#include "access/device_request.h"
#include "access/identity.h"
#include "access/mailbox.h"
#include "access/opx_library.h"
#include "base/bytes.h"
#include "base/ids.h"
#include "base/text.h"
#include "base/trace.h"
#include "osdep/ext_ioctl.h"

namespace {

constexpr const char* kNotAvailable = "N/A";
constexpr uint32_t kChipTypeChars = 4;
constexpr uint32_t kSysInfoSize = sizeof(SysInfoRecord);
/// Register 2 of the firmware state: the board id below, the chip revision in bits 16 to 19.
constexpr uint32_t kBoardIdMask = 0xFFFF;
constexpr uint32_t kRevisionShift = 16;
constexpr uint32_t kRevisionMask = 0xF;
constexpr uint16_t kRevisionByte = 0xFF;
/// Where the eight characters of the board name lie in the two board-information regions.
constexpr uint32_t kGen2BoardNameOffset = 392;
constexpr uint32_t kGen3BoardNameOffset = 6168;
constexpr uint32_t kBoardNameChars = 8;

constexpr CallLines kChipLines{.noLock = "Enter/Exit: %s, unable to reserve mutex\n"};

/// One converged iSCSI function: its device ID is its model code.
struct ConvergedChip {
  int32_t model;
  uint16_t boardId;  ///< what the device ID forces
  const char* chipModel;
};
constexpr ConvergedChip kConvergedChips[] = {
    {kModelY512, 37, "Y516"},
    {kModelY623, 48, "Y627"},
    {kModelY734, 66, "Y738"},
};

const ConvergedChip* convergedChip(uint32_t deviceId) {
  for (const ConvergedChip& chip : kConvergedChips) {
    if (uint32_t(chip.model) == deviceId) return &chip;
  }
  return nullptr;
}

/// The board ids of first-generation boards whose type is their stored board text.
bool isTextBoard(uint32_t boardId) {
  return (boardId >= 3 && boardId <= 12) || (boardId >= 19 && boardId <= 24);
}
bool isK7KBoard(uint32_t boardId) { return boardId >= 34 && boardId <= 40; }
bool isBrisaBoard(uint32_t boardId) { return boardId >= 48 && boardId <= 50; }
constexpr uint32_t kCorraBoard = 66;
constexpr uint32_t kBoardJ339 = 1;
constexpr uint32_t kBoardJ315 = 2;
constexpr uint32_t kBoardMezzanineY512 = 34;
constexpr uint32_t kBoardMezzanineY623 = 49;
/// First-generation chips on the closed library's path, whose raw board id is not used.
constexpr uint16_t kBoardIdJ339Chip = 21;
constexpr uint16_t kBoardIdJ327Chip = 8;

bool isConvergedBoard(uint32_t boardId) {
  return isK7KBoard(boardId) || isBrisaBoard(boardId) || boardId == kCorraBoard;
}

/// The work buffers of the board reads.
struct BoardBuffers {
  std::unique_ptr<uint8_t[]> sysInfo{new (std::nothrow) uint8_t[kSysInfoSize]()};
  std::unique_ptr<uint8_t[]> gen2{new (std::nothrow) uint8_t[GEN2_ZMR_BOARD_INFO]()};
  std::unique_ptr<uint8_t[]> gen3{new (std::nothrow) uint8_t[GEN3_ZMR_BOARD_INFO]()};

  /// The trace name of the first buffer that is missing, or null.
  const char* missing() const {
    if (!sysInfo) return "";
    if (!gen2) return ".brdinfo2";
    if (!gen3) return ".brdinfo3";
    return nullptr;
  }
};

/// The eight board-name characters of the board information, or "" when it does not read.
std::string_view boardName(RVXGT_HANDLE device, bool gen3, BoardBuffers& buffers) {
  const RVXGT_STATUS status = gen3 ? oxutil_GetGen3BoardInfo(device, buffers.gen3.get())
                                   : oxutil_GetGen2BoardInfo(device, buffers.gen2.get());
  if (status != RVXGT_NONE) return "";
  const uint8_t* region = gen3 ? buffers.gen3.get() : buffers.gen2.get();
  return textOf(
      Bytes(region + (gen3 ? kGen3BoardNameOffset : kGen2BoardNameOffset), kBoardNameChars));
}

/// Board type and name by board id.
void setBoardTexts(RVXGT_HANDLE device, uint32_t boardId, CHIPINFO& chip, BoardBuffers& buffers) {
  memset(chip.BoardName, 0, sizeof chip.BoardName);
  if (boardId == kBoardJ339) {
    copyText(chip.BoardType, "OXAJ339");
  } else if (boardId == kBoardJ315) {
    copyText(chip.BoardType, "OXAJ315");
  } else if (isTextBoard(boardId)) {
    char text[16] = {};
    const bool read = oxutil_GetHBABoardStr(device, text) == RVXGT_NONE;
    const std::string_view board = read ? textOf(std::span<const char>(text)) : "";
    copyText(chip.BoardType, board.empty() ? kNotAvailable : board);
  } else if (isK7KBoard(boardId)) {
    copyText(chip.BoardType, boardId == kBoardMezzanineY512 ? "OXMY512" : "OXEY512");
    copyText(chip.BoardName, boardName(device, false, buffers));
  } else if (isBrisaBoard(boardId) || boardId == kCorraBoard) {
    if (boardId == kCorraBoard) {
      copyText(chip.BoardType, "OXEY734");
    } else {
      copyText(chip.BoardType, boardId == kBoardMezzanineY623 ? "OXMY623" : "OXEY623");
    }
    copyText(chip.BoardName, boardName(device, true, buffers));
    // A Corra board that still carries an older name gets the Corra prefix.
    constexpr std::string_view kOlderPrefix = "OXEY";
    constexpr std::string_view kCorraPrefix = "OXEY7";
    if (boardId == kCorraBoard && textOf(chip.BoardName).starts_with(kOlderPrefix)) {
      memcpy(chip.BoardName, kCorraPrefix.data(), kCorraPrefix.size());
    }
  } else {
    copyText(chip.BoardType, kNotAvailable);
    DEV_ERROR("Unknown boardId: %d \n", boardId);
  }
  if (textOf(chip.BoardName).empty()) copyText(chip.BoardName, textOf(chip.BoardType));
}

}  // namespace

RVXGT_STATUS RVGetHbaDeviceChipPropertyiSCSI(RVXGT_HANDLE device, CHIPINFO* chip) {
  constexpr const char* kName = "RVGetHbaDeviceChipPropertyiSCSI";
  if (chip == nullptr) {
    DEV_TRACE("Enter/Exit: %s, null input parameter\n", kName);
    return RVXGT_INVALID_PARAMETER;
  }
  DeviceCall call(device, kName, kChipLines);
  if (call.failed()) return call.status();
  GLOBAL_DEVICE& port = call.port();

  uint8_t raw[ChipReply::kSize] = {};
  uint32_t returned = 0;
  RVXGT_STATUS status =
      call.viaLibrary() ? IFOPXGetChipInfo(port.OPXHandle, raw)
                        : OSD_ioctl(device, EXT_CC_QUERY, EXT_SC_QUERY_CHIP, raw, sizeof raw, raw,
                                    sizeof raw, &returned, 0, 0, kRequestAndResponse, nullptr);
  if (status != RVXGT_NONE) {
    DEV_ERROR("%s - Error code returned from last call = 0x%x\n", kName, status);
    return call.finish(status);
  }
  ByteReader reply(Bytes(raw, sizeof raw));
  chip->VendorID = reply.le16(ChipReply::kVendorID);
  chip->DeviceID = reply.le16(ChipReply::kDeviceID);
  chip->SubVendorID = reply.le16(ChipReply::kSubVendorID);
  chip->SubSystemID = reply.le16(ChipReply::kSubSystemID);
  port.VendorID = chip->VendorID;
  port.DeviceID = chip->DeviceID;
  port.SubVendorID = chip->SubVendorID;
  port.SubSystemID = chip->SubSystemID;
  const uint16_t revision = reply.le16(ChipReply::kChipRevision);
  if (revision & ChipReply::kRevisionValid) chip->ChipVersion = revision & kRevisionByte;

  BoardBuffers buffers;
  if (const char* missing = buffers.missing()) {
    DEV_ERROR("Exit: %s%s, Out Of Memory ret = 0x%x, ErrorStr=%s\n", kName, missing,
              RVXGT_OUT_OF_MEMORY, RVGetErrorStringiSCSI(RVXGT_OUT_OF_MEMORY));
    return call.finish(RVXGT_OUT_OF_MEMORY);
  }

  uint32_t boardId = reply.le16(ChipReply::kBoardId);
  uint32_t chipRevision = 0;
  bool sysInfoRead = false;
  SysInfoRecord sysInfo{};
  const ConvergedChip* converged = convergedChip(chip->DeviceID);
  if (converged != nullptr) {
    port.hbaModel = converged->model;
    if (converged->model != kModelY512) port.isHybridMode = 0;
    sysInfoRead = oxutil_GetK7KParams1(device, &sysInfo) == RVXGT_NONE;
    if (sysInfoRead) chip->boardId = sysInfo.BoardId;
  } else if (!call.viaLibrary()) {
    MailboxPassthru request{};
    request.command[0] = kMailboxFwState;
    MailboxPassthru state{};
    MailboxStage failed = MailboxStage::kNone;
    status =
        mailboxExchange(device, request, reinterpret_cast<uint8_t*>(&state), sizeof state, &failed);
    if (status != RVXGT_NONE) {
      copyText(chip->BoardType, kNotAvailable);
      if (failed == MailboxStage::kSend) {
        DEV_TRACE("Exit: %s, SetDataPassthru failed, statusRet = %#x\n", kName, status);
        return call.finish(status);
      }
      DEV_TRACE("Exit: %s, GetDataPassthru failed, statusRet = %#x\n", kName, status);
      return call.finish(RVXGT_UNKNOWN);
    }
    boardId = state.status[2] & kBoardIdMask;
    chip->boardId = uint16_t(boardId);
    chipRevision = (state.status[2] >> kRevisionShift) & kRevisionMask;
  } else if (chip->DeviceID == kModelJ339) {
    boardId = chip->boardId = kBoardIdJ339Chip;
  } else if (chip->DeviceID == kModelJ327) {
    boardId = chip->boardId = kBoardIdJ327Chip;
  }

  chip->ipSecConfig[0] = 0;
  if (converged != nullptr) boardId = chip->boardId = converged->boardId;

  setBoardTexts(device, boardId, *chip, buffers);
  copyText(port.OEMModelStr, textOf(chip->BoardName));

  if (isConvergedBoard(boardId)) {
    copyText(chip->ChipModel, converged != nullptr ? converged->chipModel : kNotAvailable);
    if (sysInfoRead) {
      port.physicalPortNum = sysInfo.BoardPortNum;
      port.pciFunctionNum = sysInfo.PCIFunction;
      port.PhysPortCount = sysInfo.PhysPortCount;
      port.NumIscsiPciFuncs = sysInfo.NumIscsiPciFuncs;
    }
    port.chipVersion = chip->ChipVersion;
  } else {
    char type[kChipTypeChars] = {};
    const bool typed = RVGetChipType(device, type) == RVXGT_NONE;
    copyText(chip->ChipModel, typed ? textOf(std::span<const char>(type)) : kNotAvailable);
    chip->ChipVersion = uint16_t(chipRevision);
    port.chipVersion = chipRevision;
  }
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVGetChipType(RVXGT_HANDLE device, char type[4]) {
  constexpr const char* kName = "RVGetChipType";
  if (type == nullptr) {
    DEV_REFUSAL("RVGetChipType: Null parameter\n");
    return RVXGT_INVALID_PARAMETER;
  }
  DeviceCall call(device, kName);
  if (call.failed()) return call.status();
  uint8_t data[kChipTypeChars] = {};
  RVXGT_STATUS status = RVXGT_NONE;
  if (call.viaLibrary()) {
    uint32_t returned = 0;
    status = IFOPXGetJxxxNVRamData(call.port().OPXHandle, 0, kNvramChipType, sizeof data, &returned,
                                   data);
  } else {
    MailboxPassthru request{};
    request.command[0] = kMailboxReadNvram;
    request.command[1] = 1;
    request.command[3] = kNvramChipType;
    request.command[4] = sizeof data;
    uint8_t reply[kMailboxDataOffset + kChipTypeChars] = {};
    MailboxStage failed = MailboxStage::kNone;
    status = mailboxExchange(device, request, reply, sizeof reply, &failed);
    if (status != RVXGT_NONE && failed == MailboxStage::kSend) {
      DEV_ERROR("Exit: RVGetChipType, set passthru failed, statusRet = %#x\n", status);
      return call.finish(status);
    }
    memcpy(data, reply + kMailboxDataOffset, sizeof data);
  }
  if (status != RVXGT_NONE) {
    DEV_ERROR("Exit: RVGetChipType, get passthru failed, failureCode = %#x\n", status);
    return call.finish(status);
  }
  memcpy(type, data, sizeof data);
  return call.finish(RVXGT_NONE);
}
