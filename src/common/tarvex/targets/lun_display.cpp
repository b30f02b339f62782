// The LUN scan of a target slot, its display and prompt, and the LUN list text.
#include "targets/lun_display.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "access/identity.h"
#include "api/port_api.h"
#include "api/scsi_api.h"
#include "base/bytes.h"
#include "base/status.h"
#include "base/target_records.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "targets/target_table.h"

namespace {

// This is also what a scan starts from: the result stays at this value until some LUN's capacity
// has been read.
constexpr int32_t kScanFailed = 99;
/// Characters of the LUN answer.
constexpr uint32_t kLunAnswerChars = 128;
/// The Device Identification INQUIRY: EVPD set, the page, 64 bytes.
constexpr uint8_t kInquiryOpcode = 0x12;
constexpr uint8_t kInquiryEvpd = 0x01;
// The short INQUIRY form has one byte for the low part of the allocation length, which is enough
// for the 64 bytes of kDeviceIdData.
constexpr uint32_t kDeviceIdCdbLength = 6;
/// Where the page answer names its page, and the sense bytes of a refusal.
constexpr uint32_t kPageCodeAt = 1;
// These are fixed-format sense positions: the key is the low half of byte 2, so the mask has to be
// applied before it is compared.
constexpr uint32_t kSenseKeyAt = 2;
constexpr uint32_t kSenseAscAt = 12;
constexpr uint32_t kSenseAscqAt = 13;
constexpr uint8_t kSenseKeyMask = 0x0F;
constexpr uint8_t kAscInvalidField = 0x24;
// SizeMB counts megabytes, so a capacity of 1536 becomes a LunSize of 1.5.
constexpr float kMegabytesPerGigabyte = 1024.0F;

/// The answer an accepted LUN prompt gives for every LUN.
constexpr const char* kAllAnswer = "ALL";

/// The device message of a failed command: traced at both levels, stored for the caller.
void storeFailure(RVXGT_STATUS status, int32_t rc, int32_t secondLevel) {
  const char* message = RVGetErrorStringiSCSI(status);
  LOG_TRACE("Call RVGetErrorStringiSCSI errMsg=%s (rc=0x%x) ret=0x%x\n", message, rc, status);
  LOG_AT(secondLevel, "Call RVGetErrorStringiSCSI errMsg=%s (rc=0x%x) ret=0x%x\n", message, rc,
         status);
  CORE_setExtErrStr(message);
}

/// A text field of the INQUIRY answer, terminated.
template <size_t N>
void copyInquiryText(char (&field)[N], ByteReader& answer, uint32_t at) {
  // One byte fewer than the field is read, so the cleared last byte stays as the terminator.
  // Vendor, with 9 characters, takes the 8 bytes from offset 8. Padding blanks sent by the device
  // are kept.
  const Bytes bytes = answer.bytes(at, N - 1);
  std::memset(field, 0, N);
  std::memcpy(field, bytes.data(), bytes.size());
}

void traceEntry(const LUNENTRY& lun, const LUN_CAPACITY& capacity) {
  LOG_AT(TraceLevel::Low, "DEBUG:Lun Number = %d\n", lun.LunNum);
  LOG_AT(TraceLevel::Low, "DEBUG:   Vend   = %s\n", lun.Vendor);
  LOG_AT(TraceLevel::Low, "DEBUG:   ProdID = %s\n", lun.ProdID);
  LOG_AT(TraceLevel::Low, "DEBUG:   ProdRv = %s\n", lun.ProdRv);
  LOG_AT(TraceLevel::Low, "DEBUG:   LunSize = %10.3f\n", static_cast<double>(lun.LunSize));
  LOG_AT(TraceLevel::Low, "DEBUG:   cd.lba = %llu\n",
         static_cast<unsigned long long>(capacity.LastLBA));
  LOG_AT(TraceLevel::Low, "DEBUG:   cd.blockLen = %llu\n",
         static_cast<unsigned long long>(capacity.BlockLength));
  LOG_AT(TraceLevel::Low, "DEBUG:   cd.mbytes = %u\n", capacity.SizeMB);
  const uint8_t* w = lun.WWULN;
  LOG_AT(TraceLevel::Low, "DEBUG:   WWULN = %x-%x-%x-%x-%x-%x-%x-%x\n", w[0], w[1], w[2], w[3],
         w[4], w[5], w[6], w[7]);
  LOG_AT(TraceLevel::Low, "DEBUG:   WWULN = %s\n", HBATGT_GetWWULNStr(lun.WWULN, lun.WWULNSize));
}

/// One LUN: INQUIRY, then its size and WWULN. The status of the last command sent.
RVXGT_STATUS scanLun(const hbaEntry_t& hba, uint32_t slot, ScsiAddress& address, LUNENTRY& lun,
                     bool& capacityRead) {
  // The caller passes one address for the whole scan. Only its LUN word changes from call to call;
  // the rest stays as the node record gave it.
  address.lun = lun.LunNum;
  uint8_t data[kLunInquiryData] = {};
  uint8_t sense[kLunInquirySense] = {};
  RVXGT_STATUS status =
      RVSendScsiInquiryCmdiSCSI(hba.device, &address, data, sizeof data, sense, sizeof sense);
  LOG_TRACE("Call RVSendScsiInquiryCmdiSCSI ret=0x%x (rc=0x%x)\n", status, 0);
  // The identifier and its size are cleared first, so an entry whose WWULN is not read holds
  // zeros, which the display takes as "none".
  std::memset(lun.WWULN, 0, sizeof lun.WWULN);
  lun.WWULNSize = 0;
  LUN_CAPACITY capacity{};
  if (status != RVXGT_NONE) {
    LOG_ERROR("RVSendScsiInquiryCmdiSCSI return code = 0x%x\n", status);
  } else {
    ByteReader answer(Bytes(data, sizeof data));
    copyInquiryText(lun.Vendor, answer, kInquiryVendorAt);
    copyInquiryText(lun.ProdID, answer, kInquiryProductAt);
    copyInquiryText(lun.ProdRv, answer, kInquiryRevisionAt);
    // From here the returned status is that of READ CAPACITY and no longer that of INQUIRY, so a
    // LUN can have its texts filled in and still report a failure.
    status = RVSendReadMBCapacity(hba.device, &address, &capacity);
    // A size that cannot be read stays 0; the LUN is still listed.
    if (status == RVXGT_NONE) {
      // The flag is set here and not cleared for a LUN that fails, so across the scan it means
      // that at least one capacity was read.
      capacityRead = true;
      lun.LunSize = static_cast<float>(capacity.SizeMB) / kMegabytesPerGigabyte;
    }
    WwulnRecord record{};
    record.LunNum = lun.LunNum;
    // The outcome of the WWULN read stays out of `status`: a LUN without an identifier does not
    // make the scan fail.
    if (HBATGT_RetrieveWWULunNumberForLun(static_cast<uint32_t>(hba.tableInst), slot, &record) ==
        CORE_STATUS_GOOD) {
      std::memcpy(lun.WWULN, record.WWULN, sizeof lun.WWULN);
      lun.WWULNSize = record.WWULNSize;
    }
  }
  traceEntry(lun, capacity);
  return status;
}

/// The LUN a typed answer names: kAllLuns for an empty answer or "ALL", the number for digits.
bool lunOfAnswer(const char* answer, int32_t& lun) {
  // The comparison is case-sensitive and relies on chooseLun having upper-cased the answer, so
  // that "all" works too.
  if (answer[0] == '\0' || std::strcmp(answer, kAllAnswer) == 0) {
    lun = kAllLuns;
    return true;
  }
  int64_t number = 0;
  for (const char* c = answer; *c != '\0'; ++c) {
    // A sign is no digit, so "-1" is refused and kAllLuns cannot be entered as a number. `lun` is
    // left unchanged on every refusal.
    if (isdigit(static_cast<unsigned char>(*c)) == 0) return false;
    number = number * 10 + (*c - '0');
    // Testing after each digit keeps the 64-bit sum far from overflow however long the answer is:
    // "2147483647" is accepted, "2147483648" is refused at its last digit.
    if (number > INT32_MAX) return false;
  }
  lun = static_cast<int32_t>(number);
  return true;
}

/// The LUN to show: asked in interactive mode, else every LUN.
int32_t chooseLun(const TGTENTRY& target, int32_t& lun) {
  uint32_t length = 0;
  // A length of 0 means there is no LUN to offer, and it is treated like a bad argument.
  if (estimate_buff_len_before_buildLunList(target.NumberOfLuns, target.LunTbl.get(), &length) !=
          CORE_STATUS_GOOD ||
      length == 0)
    return CORE_ERR_INV;
  // The measured length counts a comma after every number but no terminator; the slack covers the
  // terminator and the ",(ALL)" suffix. LUNs 0, 1 and 5 measure 6, giving a buffer of 1030 bytes.
  const uint32_t size = length + kLunListSlack;
  std::unique_ptr<char[]> list(new (std::nothrow) char[size]());
  if (!list) return CORE_ERR_MEM_FAIL;
  buildLunList_v2(list.get(), size, static_cast<int32_t>(target.NumberOfLuns), target.LunTbl.get());
  // The bound is the room left after the text and its terminator. LUNs 0, 1 and 5 give
  // "0,1,5,(ALL)" in the prompt.
  std::strncat(list.get(), ",(ALL)", size - std::strlen(list.get()) - 1);
  if (paramTable[kOptInteractive].value == nullptr) {
    lun = kAllLuns;
    return CORE_STATUS_GOOD;
  }
  PRINT("Enter a LUN Number[%s]:", list.get());
  char answer[kLunAnswerChars + 1] = {};
  // The end of input chooses nothing.
  if (ui_readUserInput(answer, sizeof answer) != 0) return CORE_ERR_INV;
  ui_strToUpper(answer);
  return lunOfAnswer(answer, lun) ? CORE_STATUS_GOOD : CORE_ERR_INV;
}

}  // namespace

// The steps depend on each other: the node record gives the SCSI address, REPORT LUNS at that
// address gives the numbers, and scanLun fills one table entry per number. `status` carries the
// latest command's outcome through all of them and decides at the end whether a message is stored.
int32_t HBATGT_LoadTgtLunInfo(uint32_t instance, uint32_t slot, uint32_t quiet) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  // A slot outside the table gives the same code as a missing port.
  if (hba == nullptr || slot >= kTargetSlots) return CORE_ERR_NO_HBA;
  if (!hba->TgtTbl) {
    const RVXGT_STATUS loaded = HBA_LoadDDBs(instance, kTgtLoadRam);
    if (loaded != RVXGT_NONE || !hba->TgtTbl) return kScanFailed;
  }
  TGTENTRY& target = hba->TgtTbl[slot];
  int32_t result = kScanFailed;
  const int32_t reportLevel = quiet != 0 ? TraceLevel::Low : TraceLevel::Error;

  DiscNodeProps node{};
  RVXGT_STATUS status = RVGetDiscNodePropertyiSCSI(hba->device, 0, slot, 0, &node);
  LOG_TRACE("Call RVGetDiscNodePropertyiSCSI ret=0x%x (rc=0x%x)\n", status, result);
  bool reportFailed = false;
  if (status != RVXGT_NONE) {
    LOG_ERROR("RVGetDiscNodePropertyiSCSI return code = 0x%x\n", status);
  } else {
    ScsiAddress address{node.ScsiAddr[0], node.ScsiAddr[1], node.ScsiAddr[2]};
    // The reply is held in 32-bit words, rounded up to cover the byte count: 16400 bytes need 4100
    // words.
    std::vector<uint32_t> list((kReportLunsData + sizeof(uint32_t) - 1) / sizeof(uint32_t));
    std::vector<uint8_t> sense(kReportLunsSense);
    status = RVSendScsiReportLunsCmdiSCSI(hba->device, &address, list.data(), kReportLunsData,
                                          sense.data(), kReportLunsSense);
    LOG_TRACE("Call RVSendScsiReportLunsCmdiSCSI ret=0x%x (rc=0x%x)\n", status, result);
    if (status == RVXGT_API_BUILT_DATA) status = RVXGT_NONE;  // a list built by probing serves
    if (status != RVXGT_NONE) {
      reportFailed = true;
      LOG_AT(reportLevel, "RVSendScsiReportLunsCmdiSCSI return code = 0x%x\n", status);
    } else {
      ByteReader reply(Bytes(reinterpret_cast<const uint8_t*>(list.data()), kReportLunsData));
      // The reply starts with the length of the LUN list in bytes, not a count. With the 8-byte
      // entries of REPORT LUNS, a length of 24 means 3 LUNs.
      uint32_t count = reply.be32(0) / kLunEntrySize;
      LOG_AT(TraceLevel::Low, "There are %d LUNS\n", count);
      // The cap limits both the allocation and the loop, whatever length the target reports.
      if (count > kMaxLunsPerTarget) count = kMaxLunsPerTarget;
      target.LunTbl.reset();
      // The count has to be set before the loop, because the WWULN read started by scanLun
      // searches this table up to NumberOfLuns for the LUN's texts.
      target.NumberOfLuns = count;
      if (count > 0) {
        // The entries start zeroed, so whatever a failed command leaves unfilled reads as 0 or as
        // an empty text.
        target.LunTbl.reset(new (std::nothrow) LUNENTRY[count]());
        if (!target.LunTbl) {
          target.NumberOfLuns = 0;
          LOG_ERROR("RVSendScsiReportLunsCmdiSCSI Unable to allocate memeory for 0x%x luns\n",
                    count);
          return CORE_ERR_MEM_FAIL;
        }
      }
      bool capacityRead = false;
      for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = kLunListHeader + static_cast<uint64_t>(kLunEntrySize) * i;
        LUNENTRY& lun = target.LunTbl[i];
        // The LUN number is the first two bytes of the entry, high byte first: 0x01 0x02 gives
        // 258.
        lun.LunNum = static_cast<uint16_t>(reply.u8(at) * 256 + reply.u8(at + 1));
        // Each pass replaces `status`, so only the last LUN's outcome reaches the check after the
        // loop. If the second of three LUNs fails and the third succeeds, the scan can still give
        // 0; if the third fails, it gives 99.
        status = scanLun(*hba, slot, address, lun, capacityRead);
      }
      // With no LUNs the loop does not run and the result stays kScanFailed, but `status` is good,
      // so no device message is stored.
      if (capacityRead) result = CORE_STATUS_GOOD;
    }
  }
  if (status != RVXGT_NONE) {
    // Only a REPORT LUNS failure is made quiet on request; a failed node read or LUN command is
    // still traced at the error level.
    storeFailure(status, result, reportFailed && quiet != 0 ? TraceLevel::Low : TraceLevel::Error);
    result = kScanFailed;
  }
  return result;
}

int32_t HBATGT_DispTgtLunInfo(uint32_t instance, uint32_t slot, int32_t lun) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || !hba->TgtTbl || slot >= kTargetSlots) return CORE_ERR_INV;
  const TGTENTRY& target = hba->TgtTbl[slot];
  // This function does not scan. A slot that has not been scanned and one whose scan found no LUNs
  // look the same here.
  if (!target.LunTbl) {
    PRINT("No Luns for this target.\n");
    return CORE_STATUS_GOOD;
  }
  bool shown = false;
  for (uint32_t i = 0; i < target.NumberOfLuns; ++i) {
    const LUNENTRY& entry = target.LunTbl[i];
    const bool wanted = lun == kAllLuns || entry.LunNum == lun;
    if (!wanted) continue;
    shown = true;
    PRINT("HBA/Target/Lun Number = %d/%d/%d\n", instance, slot, entry.LunNum);
    PRINT("   Vend   = %s\n", entry.Vendor);
    PRINT("   ProdID = %s\n", entry.ProdID);
    PRINT("   ProdRv = %s\n", entry.ProdRv);
    PRINT("   LunSize = %0.3f GB\n", static_cast<double>(entry.LunSize));
    // All zeros mean that no identifier was read, so the line is left out.
    if (!allBytesAre(Bytes(entry.WWULN, sizeof entry.WWULN), 0)) {
      const uint8_t* w = entry.WWULN;
      LOG_TRACE("   WWULN   = %x-%x-%x-%x-%x-%x-%x-%x\n", w[0], w[1], w[2], w[3], w[4], w[5], w[6],
                w[7]);
      PRINT("   WWULN   = %s\n", HBATGT_GetWWULNStr(entry.WWULN, entry.WWULNSize));
    }
    // For a given number the search ends at the first match, so a number listed twice is shown
    // once.
    if (entry.LunNum == lun) break;
  }
  if (!shown) PRINT("The LUN number specified was not found on the target.\n");
  return CORE_STATUS_GOOD;
}

int32_t HBATGT_DisplayLUN(hbaEntry_t* hba, uint32_t slot) {
  if (hba == nullptr || slot >= kTargetSlots) return CORE_ERR_HBAINV;
  const auto instance = static_cast<uint32_t>(hba->tableInst);
  // The table is loaded before the reference to the slot is taken. The scan below then finds it
  // present and does not load it again, so `target` stays valid across that call.
  if (!hba->TgtTbl) {
    const RVXGT_STATUS loaded = HBA_LoadDDBs(instance, kTgtLoadRam);
    if (loaded != RVXGT_NONE) return static_cast<int32_t>(loaded);
    if (!hba->TgtTbl) return CORE_ERR_HBAINV;
  }
  TGTENTRY& target = hba->TgtTbl[slot];
  int32_t result = CORE_STATUS_GOOD;
  if (!target.LunTbl) result = HBATGT_LoadTgtLunInfo(instance, slot, 1);
  int32_t lun = kAllLuns;
  // The scan can fail and still leave a table, for example when the last LUN's capacity cannot be
  // read. Both the result and the table are therefore tested, and such a partial table is not
  // shown.
  if (result == CORE_STATUS_GOOD && target.LunTbl && target.NumberOfLuns != 0) {
    result = chooseLun(target, lun);
  } else {
    PRINT("Cannot obtain Lun Information for this target.\n");
  }
  // A refused LUN answer skips the display but still reaches the release of the table, and its
  // error becomes the result.
  if (result == CORE_STATUS_GOOD) HBATGT_DispTgtLunInfo(instance, slot, lun);
  // The table lives for one display: the next one scans again.
  target.LunTbl.reset();
  return result;
}

int32_t HBATGT_ListLun_Implementation(hbaEntry_t* hba) {
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  int32_t targetId = 0;
  int32_t result = HBATGT_readUserTGT(&targetId, kTgtKindAny, hba, 0, 1);
  if (result == CORE_STATUS_GOOD) result = HBATGT_DisplayLUN(hba, static_cast<uint32_t>(targetId));
  // CORE_ERR_NOCOUNT ends the item without a message; every other failure is logged, a failed scan
  // included.
  if (result != CORE_STATUS_GOOD && result != CORE_ERR_NOCOUNT) LOG_ERROR("Invalid input.\n");
  if (checkPause() == 0) ui_pause(nullptr);
  return result;
}

uint32_t HBATGT_ListLun() {
  return static_cast<uint32_t>(HBATGT_ListLun_Implementation(HBA_getCurrentHBA()));
}

int32_t estimate_buff_len_before_buildLunList(uint32_t count, const LUNENTRY* luns,
                                              uint32_t* length) {
  if (luns == nullptr || length == nullptr) return CORE_ERR_INV;
  uint32_t total = 0;
  for (uint32_t i = 0; i < count; ++i) {
    char scratch[kLunNumberScratch + 1];
    // The format must stay the same as in buildLunList_v2, or the measured length no longer fits
    // the text built later.
    const int written = snprintf(scratch, kLunNumberScratch, "%d,", luns[i].LunNum);
    if (written > 0) total += static_cast<uint32_t>(written);
  }
  *length = total;
  return CORE_STATUS_GOOD;
}

int32_t buildLunList_v2(char* buffer, uint32_t size, int32_t count, const LUNENTRY* luns) {
  if (buffer == nullptr || luns == nullptr || count < 0) return CORE_ERR_INV;
  // Returning here also keeps `size - used - 1` in the loop condition from wrapping below zero.
  if (size == 0) return CORE_STATUS_GOOD;
  std::memset(buffer, 0, size);
  uint32_t used = 0;
  for (int32_t i = 0; i < count && size - used - 1 > 0; ++i) {
    const uint32_t room = size - used;
    const int written = snprintf(buffer + used, room, "%d,", luns[i].LunNum);
    if (written < 0) break;
    // snprintf returns the length it wanted, not what it stored, so a cut number advances `used`
    // only to the terminator. For LUNs 0, 1 and 5 in 4 bytes, "0," gives 2, then "1," is cut to
    // "1" and gives 3, which ends the loop with "0,1".
    used += static_cast<uint32_t>(written) < room ? static_cast<uint32_t>(written) : room - 1;
  }
  // Every number was written with a comma after it, so the last one is removed. If the cut already
  // dropped it, the text ends in a digit and stays as it is.
  if (used > 0 && used < size && buffer[used - 1] == ',') buffer[used - 1] = '\0';
  return CORE_STATUS_GOOD;
}

// The caller must provide room for all numbers, the commas and the terminator. The returned
// pointer is at the terminator, so more text can be appended there; a count of 0 leaves an empty
// text.
char* buildLunList(char* buffer, uint32_t count, const LUNENTRY* luns) {
  char* end = buffer;
  *end = '\0';
  for (uint32_t i = 0; i < count; ++i)
    end += sprintf(end, "%s%d", i == 0 ? "" : ",", luns[i].LunNum);
  return end;
}

int32_t HBATGT_UpdateTargetWithOEMParameters(WwulnQuery* query) {
  if (query == nullptr) return CORE_ERR_INV;
  query->flags |= kWwulnQueryAsk;
  query->offset = kDeviceIdOffset;
  // Only the beginnings are compared, so blanks padding the INQUIRY texts do not matter. Both must
  // match; empty texts match neither, and the LUN is then asked.
  if (std::strncmp(query->Vendor, kWwulnExemptVendor, std::strlen(kWwulnExemptVendor)) == 0 &&
      std::strncmp(query->ProdID, kWwulnExemptProduct, std::strlen(kWwulnExemptProduct)) == 0)
    query->flags &= ~kWwulnQueryAsk;
  return CORE_STATUS_GOOD;
}

int32_t HBATGT_RetrieveWWULunNumberForLun_impl(RVXGT_HANDLE device, WwulnQuery* query,
                                               WwulnRecord* record) {
  if (query == nullptr || record == nullptr) return -1;
  // The record is left untouched here, so the caller sees the zeros it put in.
  if ((query->flags & kWwulnQueryAsk) == 0) return CORE_STATUS_GOOD;
  const uint8_t cdb[kDeviceIdCdbLength] = {
      kInquiryOpcode, kInquiryEvpd, kDeviceIdPage, 0, static_cast<uint8_t>(kDeviceIdData), 0};
  uint8_t data[kDeviceIdData] = {};
  uint8_t sense[kDeviceIdSense] = {};
  const RVXGT_STATUS status = RVSendScsiPassThruiSCSI(
      device, &query->address, cdb, sizeof cdb, nullptr, 0, data, sizeof data, sense, sizeof sense);
  const uint8_t key = sense[kSenseKeyAt] & kSenseKeyMask;
  const uint8_t asc = sense[kSenseAscAt];
  const uint8_t ascq = sense[kSenseAscqAt];
  // The page code in the answer is checked as well as the status, because a device that ignores
  // the EVPD bit replies with standard INQUIRY data, which must not be taken for an identifier.
  if (status == RVXGT_NONE && data[kPageCodeAt] == kDeviceIdPage) {
    ByteReader page(Bytes(data, sizeof data));
    // The byte just before the identifier holds its length: the identifier starts at 8, after two
    // 4-byte headers, so the length is at 7.
    record->WWULNSize = page.u8(query->offset - 1);
    // The stored size remains as the page gives it, while the copy is limited to the 32 bytes of
    // the field. A size of 16 copies bytes 8 to 23; a size of 40 copies 32 bytes and leaves
    // WWULNSize at 40, which HBATGT_GetWWULNStr treats as 32.
    const uint32_t kept =
        record->WWULNSize < sizeof record->WWULN ? record->WWULNSize : sizeof record->WWULN;
    const Bytes identifier = page.bytes(query->offset, kept);
    std::memcpy(record->WWULN, identifier.data(), identifier.size());
    std::string line;
    for (const uint8_t byte : record->WWULN) {
      char pair[3];
      snprintf(pair, sizeof pair, "%.2x", byte);
      line += pair;
    }
    LOG_TRACE(
        "WWULN on HBA[%d]-TID=%d, B:%d T:%d L:%d, Offset=%d, WWULNSize=%d, WWULN=%s, sense key "
        "0x%x, asc 0x%x, ascq 0x%x\n",
        device, query->address.target, query->address.bus, query->address.target,
        query->address.lun, query->offset, record->WWULNSize, line.c_str(), key, asc, ascq);
  } else if (status == RVXGT_SCSISTAT_CHECK_CONDITION && key == kSenseKeyIllegalRequest &&
             asc == kAscInvalidField && ascq == 0) {
    // This refusal is how a LUN says that it does not have the page, so it counts as an answer:
    // the flag is cleared and the record keeps its zeros.
    LOG_TRACE("Lun (%d) does not support WWULN via inquiry", record->LunNum);
    query->flags &= ~kWwulnQueryAsk;
  } else {
    LOG_TRACE("Unable to issue WWULN inquiry command (0x%x) (%s)", status,
              RVGetErrorStringiSCSI(status));
    if (status == RVXGT_SCSISTAT_CHECK_CONDITION)
      LOG_TRACE("    Device id page sense key:  0x%x, asc:  0x%x, ascq:  0x%x", key, asc, ascq);
  }
  return CORE_STATUS_GOOD;
}

int32_t HBATGT_RetrieveWWULunNumberForLun(uint32_t instance, uint32_t slot, WwulnRecord* record) {
  if (record == nullptr) return CORE_ERR_INV;
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_INV;
  WwulnQuery query{};
  // The scan has copied the LUN's INQUIRY texts into its entry before it asks for the WWULN.
  if (hba->TgtTbl && slot < kTargetSlots && hba->TgtTbl[slot].LunTbl) {
    const TGTENTRY& target = hba->TgtTbl[slot];
    for (uint32_t i = 0; i < target.NumberOfLuns; ++i) {
      const LUNENTRY& lun = target.LunTbl[i];
      // LunNum must be set in the record before the call; it selects both the table entry here and
      // the LUN that is addressed below.
      if (lun.LunNum != record->LunNum) continue;
      std::memcpy(query.Vendor, lun.Vendor, sizeof query.Vendor);
      std::memcpy(query.ProdID, lun.ProdID, sizeof query.ProdID);
      break;
    }
  }
  HBATGT_UpdateTargetWithOEMParameters(&query);
  DiscNodeProps node{};
  const RVXGT_STATUS status = RVGetDiscNodePropertyiSCSI(hba->device, 0, slot, 0, &node);
  LOG_TRACE("inst %d Call RVGetDiscNodePropertyiSCSI rvxResult=0x%x rc=0x%x\n", instance, status,
            0);
  if (status != RVXGT_NONE) {
    LOG_ERROR("inst %d RVGetDiscNodePropertyiSCSI return code = 0x%x\n", instance, status);
    return CORE_ERR_INV;
  }
  // The LUN word comes from the record and not from the node, as the node's address does not say
  // which LUN is being asked about.
  query.address = ScsiAddress{node.ScsiAddr[0], node.ScsiAddr[1], record->LunNum};
  const int32_t rc = HBATGT_RetrieveWWULunNumberForLun_impl(hba->device, &query, record);
  if (rc != CORE_STATUS_GOOD)
    LOG_ERROR("inst %d HBATGT_RetrieveWWULunNumberForLun_impl return code = 0x%x\n", instance, rc);
  return CORE_STATUS_GOOD;
}

const char* HBATGT_GetWWULNStr(const uint8_t* bytes, int32_t length) {
  // All callers share this buffer, so two results used in a single print would show the same text.
  static char text[kWwulnTextSize];
  std::memset(text, 0, sizeof text);
  if (bytes == nullptr) return text;
  // The replacement length reads all 32 bytes, so `bytes` must point to a full WWULN field even
  // when the given length is wrong. 32 bytes make 64 digits and 31 dashes, 95 characters, which
  // fit in the 128 of the buffer.
  if (length < 0 || length > static_cast<int32_t>(sizeof(LUNENTRY::WWULN)) - 1)
    length = sizeof(LUNENTRY::WWULN);
  size_t used = 0;
  for (int32_t i = 0; i < length; ++i)
    used += static_cast<size_t>(
        snprintf(text + used, sizeof text - used, i == 0 ? "%.2X" : "-%.2X", bytes[i]));
  return text;
}

const char* HBATGT_WWULN2Str(const WwulnRecord* record) {
  if (record == nullptr) return "";
  // The text is in the static buffer of HBATGT_GetWWULNStr and has to be used or copied before the
  // next conversion.
  return HBATGT_GetWWULNStr(record->WWULN, record->WWULNSize);
}
