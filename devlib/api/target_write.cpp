// The device calls that write a port's target entries: RAM and flash, flash only, the reservation
// of a target ID; the firmware's default entry and the address a session uses.
#include <cstring>

#include "access/device_call.h"
#include "access/device_request.h"
#include "access/flash_ddb.h"
#include "access/identity.h"
#include "access/mailbox.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "access/record_translation.h"
#include "api/target_api.h"
#include "api/target_flash.h"
#include "base/bytes.h"
#include "base/firmware_records.h"
#include "base/ids.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/driver_nodes.h"
#include "osdep/ext_ioctl.h"

namespace {

constexpr uint32_t kMailboxReplySize = kMailboxCommandSize;
constexpr uint32_t kFlagSet = 1;
constexpr CallLines kFlashOnlyLines{.exit = "Exit: %s: ret = %x\n",
                                    .noLock = "Exit, no mutex: %s\n"};

/// The closed library's persistent and delete mode: 1 when persistent entries go through it in
/// mode 1, else 0.
uint32_t libraryWriteMode() {
  const uint32_t masks = g_IRVApiFeatures.bitmask1;
  return (masks & kM1PersistentDdbViaLibrary) != 0 && (masks & kM1FlashDdbMode3) == 0 ? 1 : 0;
}

/// A closed-library target record of `entry` for slot `index`, with `length` firmware bytes.
void buildLibraryRecord(const DEVICEENTRYISCSI& entry, uint32_t index, const uint8_t* block,
                        uint32_t length, uint8_t* record) {
  memset(record, 0, DRIVER_DDB_RECORD::kSize);
  ByteWriter writer(MutableBytes(record, DRIVER_DDB_RECORD::kSize));
  writer.le16(DRIVER_DDB_RECORD::kTargetId, static_cast<uint16_t>(index));
  writer.le32(DRIVER_DDB_RECORD::kDeviceState, entry.DeviceState);
  writer.u8(DRIVER_DDB_RECORD::kIPv6Flag, (entry.Options & kEntryIPv6) != 0 ? 1 : 0);
  writer.bytes(DRIVER_DDB_RECORD::kEntry, Bytes(block, length));
}

/// Writes the RAM entry through the closed library or by mailbox 0x63; whether it took.
bool writeRamEntry(const DeviceCall& call, DEVICEENTRYISCSI* entry, uint32_t index) {
  uint8_t block[DdbBlock::kSize] = {};
  translatePassthruDDB(call.device(), kToDevice, entry, block, 0);
  if (call.viaLibrary()) {
    uint8_t record[DRIVER_DDB_RECORD::kSize];
    buildLibraryRecord(*entry, index, block, DRIVER_DDB_RECORD::kEntryData, record);
    ByteWriter writer(MutableBytes(record, sizeof record));
    writer.le16(DRIVER_DDB_RECORD::kMarker, DdbBlock::kUsedMarkerValue);
    writer.le16(DRIVER_DDB_RECORD::kEntrySize, DdbBlock::kSize);
    return IFOPXSetRamDDB(call.port().OPXHandle, index, record) == RVXGT_NONE;
  }
  uint8_t request[kSetDdbRequestSize] = {};
  MailboxPassthru command{};
  command.command[0] = kMailboxSetDdb;
  command.command[1] = index;
  command.command[2] = kFlagSet;
  memcpy(request, &command, kMailboxCommandSize);
  memcpy(request + kMailboxDataOffset, block, DRIVER_DDB_RECORD::kEntryData);
  RVXGT_STATUS status = RVSetDataPassthru(call.device(), passthruType(kPassthruMailbox),
                                          sizeof request, 0, 0, request);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVSetDDBEntry: set passthru failed, ret = %x.\n", status);
    return false;  // the reply the driver keeps would be another command's
  }
  MailboxPassthru reply{};
  status = RVGetDataPassthru(call.device(), passthruType(kPassthruMailbox), kMailboxReplySize, 0, 0,
                             reinterpret_cast<uint8_t*>(&reply));
  const RVXGT_STATUS mailbox = status != RVXGT_NONE ? status : oxutil_checkPassthruStatus(&reply);
  if (mailbox == RVXGT_NONE) return true;
  if ((entry->Options & kEntryDisabled) != 0) {
    DEV_TRACE(
        "RVSetDDBEntry: Set Disabled DDB[%d] mbx failed! statusRet: %x fwReturnCode: %x, mbx1 = "
        "%x, mbx2 = %x, mbx3 = %x\n",
        index, status, reply.status[0], reply.status[1], reply.status[2], reply.status[3]);
  } else {
    DEV_ERROR(
        "RVSetDDBEntry: Set DDB[%d] mbx failed! statusRet: %x failureCode: %x, mbx1 = %x, mbx2 = "
        "%x, mbx3 = %x\n",
        index, status, reply.status[0], reply.status[1], reply.status[2], reply.status[3]);
  }
  return false;
}

/// Writes the flash form of the entry into its slot: through the closed library, the relative
/// flash-DDB write, or raw flash in the target region.
RVXGT_STATUS writeFlashEntry(RVXGT_HANDLE device, bool library, bool converged,
                             const DEVICEENTRYISCSI& entry, uint32_t index, const uint8_t* flash,
                             uint8_t* bits) {
  const GLOBAL_DEVICE& port = globalDevice[device];
  if (library && (g_IRVApiFeatures.bitmask1 & (kM1FlashDdbMode3 | kM1PersistentDdbViaLibrary))) {
    uint8_t record[DRIVER_DDB_RECORD::kSize];
    buildLibraryRecord(entry, index, flash, DdbBlock::kSize, record);
    const RVXGT_STATUS status =
        IFOPXSetPersistDDB(port.OPXHandle, index, libraryWriteMode(), record);
    if (status != RVXGT_NONE) *bits |= kDdbFlashFailed;
    return status;
  }
  RVXGT_STATUS status = RVXGT_NONE;
  if (!converged || (g_IRVApiFeatures.bitmask1 & kM1RelativeFlashDdb) != 0) {
    DEV_TRACE("SetFlashDDBEntry(), Set Flash DDB via relative Flash (old OXJxxx Std)\n");
    const FlashWriteHeader header{0, DdbBlock::kSize};
    status = oxutil_SetOneFLASHDDB(device, &header, flash, index);
  } else {
    uint32_t address = 0;
    status = flashDdbAddress(device, index, &address);
    if (status == RVXGT_NONE) {
      status = RVSetDataPassthru(device, passthruType(kPassthruRawFlash), DdbBlock::kSize,
                                 kFlashFirstChunk | kFlashLastChunk, address, flash);
    }
    if (status != RVXGT_NONE) {
      DEV_ERROR("SetFlashDDBEntry (New Raw Flash Method): set passthru failed, rc = %x\n", status);
    }
  }
  if (status != RVXGT_NONE) *bits |= kDdbFlashFailed;
  return status;
}

RVXGT_STATUS flashStep(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t index,
                       uint8_t* status) {
  const GLOBAL_DEVICE& port = globalDevice[device];
  if (static_cast<int32_t>(index) < 0 || index >= port.maxFlashDDBs ||
      entry->SetDDBRAMOnlyFlag != 0) {
    DEV_TRACE(
        "SetFlashDDBEntry: possible invalid targetID = %d or RamOnly: SetDDBRAMOnlyFlag=%d.\n",
        index, entry->SetDDBRAMOnlyFlag);
    return RVXGT_INVALID_PARAMETER;
  }
  uint8_t bits = 0;
  uint8_t current[DdbBlock::kSize] = {};
  RVXGT_STATUS result = oxutil_GetSpecifiedFLASHDDBs(device, current, index, 1);
  if (result != RVXGT_NONE) {
    DEV_ERROR("RVSetDDBEntry: Call to SetFlashDDBEntry failed (%#x)\n", result);
    bits |= kDdbFlashFailed;
  } else if (entry->DeviceState == kDeviceUnassigned && (entry->Options & kEntryDisabled) != 0 &&
             !flashDdbValid(current)) {
    // Already free: nothing to write.
  } else {
    uint8_t flash[DdbBlock::kSize] = {};
    oxutil_SetFLASHDDBConversion(device, entry, flash);
    result = writeFlashEntry(device, port.isOPXAPIMode != 0,
                             oxutil_IsiSCSIGen2ChipSupported(port.hbaModel) != 0, *entry, index,
                             flash, &bits);
  }
  *status |= bits;
  return result;
}

}  // namespace

RVXGT_STATUS SetFlashDDBEntry(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t index,
                              uint8_t* status) {
  // Runs under the hold of the write that calls it.
  if (!isDeviceHandle(device)) return RVXGT_INVALID_HANDLE;
  if (entry == nullptr || status == nullptr) return RVXGT_INVALID_PARAMETER;
  return flashStep(device, entry, index, status);
}

RVXGT_STATUS RVSetDDBEntry(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t index) {
  DeviceCall call(device, __func__, kEnterOnlyLines);
  if (call.failed()) return call.status();
  if (entry == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  uint8_t bits = 0;
  RVXGT_STATUS flash = RVXGT_NONE;
  if (call.viaLibrary()) flash = flashStep(device, entry, index, &bits);
  if (entry->DeviceState != kDeviceUnassigned) {
    if ((entry->Options & kEntryDisabled) != 0) {
      const DDB_LOGOUT logout{static_cast<uint16_t>(index), 0, 0, 0, 0};
      if (RVSendiSCSILogout(device, &logout) != RVXGT_NONE) bits |= kDdbLogoutFailed;
    }
    if (!writeRamEntry(call, entry, index)) bits |= kDdbRamFailed;
  }
  if (!call.viaLibrary()) flash = flashStep(device, entry, index, &bits);
  const RVXGT_STATUS result = kDdbWriteResults[bits & 0x7];
  DEV_TRACE("Exit: RVSetDDBEntry-SetFlashDDBEntry(): ret = 0x%x, DDBStatus=0x%x\n", flash, result);
  if (call.viaLibrary() && entry->DeviceState == kDeviceUnassigned) {
    DeleteDdbRequest request{index, libraryWriteMode(), {}};
    const RVXGT_STATUS deleted = IFOPXDeleteDDB(call.port().OPXHandle, &request);
    DEV_TRACE("RVSetDDBEntry-OPXDeleteDDB(): TID= %d, ReturnStatus=0x%x (%s)\n", index, deleted,
              RVGetErrorStringiSCSI(deleted));
  }
  return call.finish(result);
}

RVXGT_STATUS RVSetDDBEntryFlashOnly(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t index) {
  DeviceCall call(device, __func__, kFlashOnlyLines);
  if (call.failed()) return call.status();
  if (entry == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  uint8_t bits = 0;
  flashStep(device, entry, index, &bits);
  return call.finish(kDdbWriteResults[bits & 0x7]);
}

RVXGT_STATUS RVSetRsvTIDDDBEntry(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t index) {
  DEV_ENTER(device, "Enter: %s\n", __func__);
  RVXGT_STATUS status = RVXGT_NONE;
  if (!isOpenPort(device)) {
    status = RVXGT_INVALID_HANDLE;
  } else if (entry == nullptr) {
    status = RVXGT_INVALID_PARAMETER;
  } else if (entry->EntryInfo.iSCSIName[0] == 0 && entry->DeviceState != kDeviceUnassigned &&
             oxutil_IsiSCSIGen2ChipSupported(globalDevice[device].hbaModel) != 0 &&
             (entry->Options & kEntryDisabled) == 0) {
    entry->Options |= kEntryDisabled;
    status = RVSetDDBEntry(device, entry, index);
    entry->Options &= static_cast<uint16_t>(~kEntryDisabled);
    if (status != RVXGT_NONE) {
      DEV_ERROR("RVSetRsvTIDDDBEntry: Reserved Target ID = %x\n", index);
    }
  }
  DEV_TRACE("Exit: %s, rc = %#x\n", __func__, status);
  return status;
}

RVXGT_STATUS RVGetDefaultDDBEntry(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t ipv6) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (entry == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  uint8_t block[DdbBlock::kSize] = {};
  if (call.viaLibrary()) {
    uint8_t record[DRIVER_DDB_RECORD::kSize] = {};
    record[DRIVER_DDB_RECORD::kIPv6Flag] = ipv6 != 0 ? 1 : 0;
    const RVXGT_STATUS status = IFOPXGetDefaultDDB(call.port().OPXHandle, record);
    memcpy(block, record + DRIVER_DDB_RECORD::kEntry, DRIVER_DDB_RECORD::kEntryData);
    translatePassthruDDB(device, kToApi, entry, block, 0);
    return call.finish(status);
  }
  if (ipv6 != 0 && call.port().hbaModel < kModelJ339) {
    DEV_ERROR("RVGetDefaultDDBEntry: v6 ddb flag without J339.\n");
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  MailboxPassthru request{};
  request.command[0] = kMailboxGetDefaultDdb;
  request.command[1] = ipv6 != 0 ? kFlagSet : 0;
  request.command[2] = kFlagSet;
  uint8_t reply[kGetDefaultDdbReplySize] = {};
  MailboxStage stage = MailboxStage::kNone;
  const RVXGT_STATUS status = mailboxExchange(device, request, reply, sizeof reply, &stage);
  if (status != RVXGT_NONE) {
    DEV_ERROR(stage == MailboxStage::kSend ? "RVGetDefaultDDBEntry: set passthru failed.\n"
                                           : "RVGetDefaultDDBEntry: get passthru failed.\n");
  }
  memcpy(block, reply + kMailboxDataOffset, sizeof reply - kMailboxDataOffset);
  translatePassthruDDB(device, kToApi, entry, block, 0);
  return call.finish(status != RVXGT_NONE ? RVXGT_UNKNOWN : RVXGT_NONE);
}

RVXGT_STATUS RVQueryDeviceCurrentIP(RVXGT_HANDLE device, uint32_t index, DDB_CURRENT_IP* address) {
  DeviceCall call(device, __func__, kEnterOnlyLines);
  if (call.failed()) return call.status();
  if (address == nullptr) return RVXGT_INVALID_PARAMETER;
  if (call.port().acbNotSupported != 0) {
    DEV_ERROR("RVQueryDeviceCurrentIP: Unsupported board type\n");
    return RVXGT_UNSUPPORTED_VERSION;
  }
  uint32_t returned = 0;
  const RVXGT_STATUS status =
      call.viaLibrary() ? IFOPXGetCurrentDDBIP(call.port().OPXHandle, index, address)
                        : OSD_ioctl(device, EXT_CC_QUERY, kQueryCurrentDdbIp, address,
                                    sizeof *address, address, sizeof *address, &returned,
                                    static_cast<uint16_t>(index), 0, kResponseOnly, nullptr);
  DEV_TRACE("Exit: RVQueryDeviceCurrentIP, rc = %#x\n", status);
  return status;
}
