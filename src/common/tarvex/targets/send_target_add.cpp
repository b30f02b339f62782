// Adding a SendTargets portal to the current port, persistent or not.
#include "targets/send_target_add.h"

#include <cstring>
#include <new>
#include <optional>

#include "api/send_targets_api.h"
#include "api/target_api.h"
#include "base/scoped.h"
#include "base/status.h"
#include "base/target_records.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/group_editor.h"
#include "params/one_row_prompt.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "ports/write_privilege.h"
#include "support/address_text.h"
#include "targets/chap_operations.h"
#include "targets/chap_table.h"
#include "targets/send_targets.h"
#include "targets/target_engine.h"
#include "targets/target_params.h"
#include "targets/target_table.h"
#include "targets/tgt_param_table.h"

namespace {

/// The iSCSI port a new send target starts with.
constexpr uint16_t kDefaultIscsiPort = 3260;
// The answer buffer is declared one character longer than this, which leaves room for the
// terminator.
constexpr uint32_t kAnswerChars = 128;
constexpr uint16_t kNoLink = 0xFFFF;
// Keeps the low 16 bits of a -CE number, the width `CHAPTableIndex` is written with; entry 5 stays
// 5.
constexpr uint32_t kChapIndexMask = 0xFFFF;
constexpr int32_t kValueOn = 1;
constexpr const char* kNoSendTargetSupport =
    "The Firmware on this HBA does not support Send Targets Discovery.\nPlease upgrade the "
    "firmware to use the function.\n";

void pauseIfWanted() {
  if (checkPause() == CORE_STATUS_GOOD) ui_pause(nullptr);
}

/// The number an on/off or number row of TgtParam holds, if any.
std::optional<int32_t> rowNumber(uint32_t row) {
  // The row id doubles as the index into TgtParam. The value is untyped, so this may be called
  // just for rows that store an int32_t, not for address or text rows.
  const void* value = TgtParam[row].value;
  if (value == nullptr) return std::nullopt;
  return *static_cast<const int32_t*>(value);
}

/// The 16 address bytes the add takes for the family: the IPv6 row for IPv6, where the command
/// line may have put the address into the IPv4 row instead. Null when neither holds one; an
/// address of zero bytes, the current value an empty answer keeps, is none either.
const uint8_t* enteredAddress(bool ipv6) {
  const void* bytes = ipv6 ? TgtParam[TGT_IPv6_Address].value : nullptr;
  // For IPv4 the IPv6 row is not looked at. For IPv6 the IPv4 row is a fallback, so an address in
  // the IPv6 row wins when both are filled.
  if (bytes == nullptr) bytes = TgtParam[TGT_TargetIPAddress].value;
  if (bytes == nullptr) return nullptr;
  static constexpr uint8_t kZero[kAddressBytes] = {};
  return memcmp(bytes, kZero, kAddressBytes) == 0 ? nullptr : static_cast<const uint8_t*>(bytes);
}

// Builds the record that the duplicate check compares and a non-persistent send target stores.
// Value initialisation leaves `Reserved` zero, which matters because sameAddress compares that
// field too.
std::optional<ISCSIIPADDR> portalAddress(bool ipv6) {
  const uint8_t* bytes = enteredAddress(ipv6);
  if (bytes == nullptr) return std::nullopt;
  ISCSIIPADDR address{};
  memcpy(address.IPAddress, bytes, sizeof address.IPAddress);
  address.Type = ipv6 ? kAddressIPv6 : kAddressIPv4;
  return address;
}

/// 1 when a present persistent send target or a non-persistent one has the address.
bool sameAddress(const ISCSIIPADDR& a, const ISCSIIPADDR& b) {
  // All address bytes count, also those behind the four that an IPv4 address is printed from, so
  // two IPv4 records match only if their remaining bytes agree as well. Equal bytes under
  // different types are different portals.
  return memcmp(a.IPAddress, b.IPAddress, sizeof a.IPAddress) == 0 && a.Type == b.Type &&
         a.Reserved == b.Reserved;
}

/// Probes once per load whether the firmware does SendTargets discovery; 0 or 102.
int32_t probeSendTargets(hbaEntry_t& hba, bool interactive) {
  // A settled answer is reused, so callers may ask repeatedly without another firmware call.
  if (hba.sendTgtFwSupport != kSendTgtFwUnknown) return CORE_STATUS_GOOD;
  const uint32_t driverType = hba.driverInfo.DriverType;
  LOG_TRACE("Driver Type(IOCTL=0; OPXAPI=1):  %d\n", int32_t(driverType));
  uint32_t count = 0;
  DISCOVERED_TARGET room{};
  // The probe is a SendTargets call with an all-zero address. The IOCTL driver type gets a null
  // result pointer, other types get room for one target; neither `room` nor `count` is read
  // afterwards, because just the status matters.
  const RVXGT_STATUS status = RVSetSendTarget(
      hba.device, ISCSIIPADDR{}, 0, 0, driverType == kDriverTypeIoctl ? nullptr : &room, &count);
  LOG_TRACE(driverType == kDriverTypeIoctl ? "Driver Type(IOCTL) and RVSetSendTarget rc = %d\n"
                                           : "Driver Type(OPXAPI) and RVSetSendTarget rc = %d\n",
            int32_t(status));
  // Two statuses settle the question. Any other one leaves the state unknown, so the next add
  // probes again rather than remembering a passing failure as missing support.
  if (status == RVXGT_COMMAND_NOT_SUPPORTED) {
    hba.sendTgtFwSupport = kSendTgtFwUnsupported;
  } else if (status == RVXGT_NONE) {
    hba.sendTgtFwSupport = kSendTgtFwSupported;
  } else {
    LOG_ERROR("Firmware Check for Send Targets Discovery Failed\n");
    if (interactive) pauseIfWanted();
    return CORE_ERR_RVX_FAIL;
  }
  return CORE_STATUS_GOOD;
}

/// 0 when the send-target support is known and present; 102 or 109.
int32_t requireSendTargets(hbaEntry_t& hba, bool interactive) {
  // A failed probe and firmware without support stay apart: the probe's own code is returned
  // first, and the upgrade message appears just for a settled "unsupported".
  if (const int32_t probed = probeSendTargets(hba, interactive); probed != CORE_STATUS_GOOD) {
    return probed;
  }
  if (hba.sendTgtFwSupport != kSendTgtFwUnsupported) return CORE_STATUS_GOOD;
  PRINT("%s", kNoSendTargetSupport);
  if (interactive) pauseIfWanted();
  return CORE_ERR_FWUPD;
}

/// 1 when the -CE row names a live local entry of the port, or holds none or 0.
bool chapIndexUsable(const hbaEntry_t& hba) {
  // An empty row and 0 both mean no CHAP, so they pass without a look at the table.
  if (paramTable[kOptChapEntry].value == nullptr) return true;
  const int64_t index = optionNumber(kOptChapEntry);
  if (index == 0) return true;
  // The range test must precede the lookup, since `index` comes from user input and is used
  // directly as a subscript. With -1 or kChapTableRoom the function returns here.
  if (index < 0 || index >= int64_t(kChapTableRoom)) return false;
  const std::unique_ptr<ChapTblEntry>& entry = hba.ChapTbl.ct[index];
  // The slot must hold an entry, the entry must not be marked deleted, and its local flag must be
  // set. The null test comes first because the other two dereference the entry.
  return entry != nullptr && entry->deleted == 0 && (entry->ce.Flags & kChapLocal) != 0;
}

// What decides the path of an add: `persistent` picks addPersistent or addNonPersistent, `ipv6`
// picks the address row. The prompts may keep these defaults, while takeCommandLine sets both.
struct Answers {
  bool persistent = true;
  bool ipv6 = false;
};

/// The questions of the menu form; 0 and the answers, or the failure.
int32_t askQuestions(hbaEntry_t& hba, DEVICEENTRYISCSI& working, Answers& answers) {
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  char answer[kAnswerChars + 1] = {};
  PRINT("Do you want this new send target to be auto-login and persistent?");
  if (ui_readUserInput(answer, sizeof answer) != 0) return CORE_ERR_INV;
  ui_strToUpper(answer);
  // An empty answer counts as yes, so pressing Enter gives a persistent send target.
  answers.persistent = answer[0] == '\0' || utils_theAnswerIsYES(answer) == 1;
  if (!answers.persistent) {
    // Checked before the address is asked for, so the user does not type one in vain.
    // addNonPersistent checks again, which costs no second probe once the support is known.
    if (const int32_t rc = requireSendTargets(hba, true); rc != CORE_STATUS_GOOD) return rc;
  }

  if (hba.IPv6Supported == 1) {
    const uint32_t rc = HBA_readParam(&working, TgtParam, TGT_DDB_IPv6, "IPv6 Target? [%s]: ");
    if (rc == kPromptKept) {
      // A kept prompt is turned into an explicit "off", so that the row holds a number for the
      // rowNumber call below.
      if (tgt_setTGT_DDBIPv6("off") != kParamOk) return CORE_ERR_INV;
    } else if (rc != kParamOk) {
      return CORE_ERR_INV;
    }
    const std::optional<int32_t> ipv6 = rowNumber(TGT_DDB_IPv6);
    if (!ipv6) return CORE_ERR_INV;
    answers.ipv6 = *ipv6 == kValueOn;
  }

  // The answers land in TgtParam, from where portalAddress and the add functions read them;
  // `working` supplies the current values.
  HBA_readGrp(answers.ipv6 ? kTgtGroupSendTargetIPv6 : kTgtGroupSendTargetIPv4, TgtParam, &working);
  // Enter keeps the working entry's empty address, which names no portal.
  if (enteredAddress(answers.ipv6) == nullptr) {
    PRINT("You must enter an IP Address\n");
    pauseIfWanted();
    return CORE_ERR_INV;
  }

  // Emptied before the question, so that answering no leaves no CHAP number from an earlier add;
  // chapIndexUsable then accepts the empty row.
  FW_clearParam(paramTable, kOptChapEntry);
  PRINT("Does the send target require CHAP?");
  memset(answer, 0, sizeof answer);
  if (ui_readUserInput(answer, sizeof answer) != 0) return CORE_ERR_INV;
  // Enter means yes here too. A no ends the questions successfully, without asking for BIDI.
  if (answer[0] != '\0' && utils_theAnswerIsYES(answer) != 1) return CORE_STATUS_GOOD;
  uint32_t index = 0;
  const int32_t chosen = hbaChap_promptUserForLocalChap(instance, &index);
  if (chosen == kChapNothingToChoose) {
    PRINT("A chap entry needs to be added before ");
    PRINT("attempting to link to a target.\n");
    pauseIfWanted();
    return CORE_ERR_INV;
  }
  if (chosen == kChapNoSuchEntry) return CORE_ERR_INV_CHAP;
  // These three results go on with the add; any other code is handed to the caller unchanged.
  if (chosen != kChapFree && chosen != kChapNoneChosen && chosen != kChapBootInUse) return chosen;
  if (chosen == kChapNoneChosen) index = 0;
  // The number goes through the option's own setter as text, for example 7 as "7", so later code
  // reads it in the same way as a -CE given on the command line.
  if (setCHAPEntryParam(formatText("%u", index).c_str()) != kParamOk) return CORE_ERR_INV;
  char bidi[kParamGetTextSize] = {};
  if (promptUserFor_BIDI(bidi) != CORE_STATUS_GOOD) return CORE_ERR_INV;
  // This is a warning and not a refusal: "on" is still stored below and the add continues.
  if (strcmp(bidi, "on") == 0 && hbaChap_countBIDIChaps(instance) == 0) {
    PRINT("Warning: A BIDI chap entry needs to be added before ");
    PRINT("attempting to link to a target.\n");
  }
  return tgt_setTGTBCA(bidi) == kParamOk ? CORE_STATUS_GOOD : CORE_ERR_INV;
}

/// The command line's values: the family from -IP; 0 or 100.
int32_t takeCommandLine(const hbaEntry_t& hba, Answers& answers) {
  const void* text = paramTable[kOptIpAddress].value;
  // 1 selects IPv6, any other non-negative result IPv4, and a negative one refuses the add.
  const int32_t family = determine_DDB_v6ddbFlag(static_cast<const char*>(text));
  if (text == nullptr || family < 0) return CORE_ERR_INV;
  answers.persistent = false;
  answers.ipv6 = family == 1;
  if (answers.ipv6 && hba.IPv6Supported != 1) return CORE_ERR_INV;
  // The family is stored in its row as well as in `answers`, so the table agrees with the path
  // taken.
  return tgt_setTGT_DDBIPv6(answers.ipv6 ? "on" : "off") == kParamOk ? CORE_STATUS_GOOD
                                                                     : CORE_ERR_INV;
}

int32_t addNonPersistent(hbaEntry_t& hba, bool interactive, bool ipv6) {
  auto sendTarget = std::unique_ptr<sendTarget_t>(new (std::nothrow) sendTarget_t{});
  if (!sendTarget) return CORE_ERR_MEM_FAIL;
  // The command line reaches this point without an earlier check, so the firmware support is
  // settled here, before the duplicate check and the append.
  if (const int32_t rc = requireSendTargets(hba, interactive); rc != CORE_STATUS_GOOD) return rc;
  const std::optional<ISCSIIPADDR> address = portalAddress(ipv6);
  if (!address) return CORE_ERR_INV;
  sendTarget->address = *address;
  // Must run before the node is appended, because the check walks the same list and would
  // otherwise find the new send target itself.
  if (const int32_t rc = checkDupSendTgt(&hba, &sendTarget->address); rc != CORE_STATUS_GOOD) {
    return rc;
  }
  // Ownership passes to the port's list, so `sendTarget` is empty from here on. The table is
  // cleared afterwards since this call still reads its rows.
  ParamsToSendTarget(TgtParam, &hba, std::move(sendTarget));
  FW_clearParamTbl(TgtParam);
  return CORE_STATUS_GOOD;
}

int32_t addPersistent(hbaEntry_t& hba, std::unique_ptr<DEVICEENTRYISCSI> working, bool ipv6) {
  const auto instance = static_cast<uint32_t>(hba.tableInst);
  if (hba.TgtTbl == nullptr) {
    const RVXGT_STATUS loaded = HBA_LoadDDBs(instance, kTgtLoadRam);
    if (loaded != RVXGT_NONE) return static_cast<int32_t>(loaded);
    if (hba.TgtTbl == nullptr) return CORE_ERR_INV;
  }
  // The result is kept and judged further down, so a failure to get the default entry is reported
  // ahead of a full table.
  const int32_t slot = HBATGT_findIdx(hba.TgtTbl.get(), 1, &hba);
  const RVXGT_STATUS status = RVGetDefaultDDBEntry(hba.device, working.get(), ipv6 ? 1 : 0);
  LOG_TRACE("Call RVGetDefaultDDBEntry ret=0x%x (rc=0x%x)\n", unsigned(status), unsigned(status));
  if (status != RVXGT_NONE) {
    LOG_ERROR("RVGetDefaultDDBEntry return code = 0x%x\n", unsigned(status));
    CORE_setExtErrStr(RVGetErrorStringiSCSI(status));
    return CORE_ERR_EXT;
  }
  if (slot < 0) return CORE_ERR_NOSPACE;
  const std::optional<ISCSIIPADDR> address = portalAddress(ipv6);
  if (!address) return CORE_ERR_INV;
  // Runs while the new entry is still outside the table; once in its slot, it would be among the
  // entries compared.
  if (const int32_t rc = checkDupSendTgt(&hba, &*address); rc != CORE_STATUS_GOOD) return rc;

  // Copied out now, because the table is cleared before the value is needed.
  const std::optional<int32_t> bidi = rowNumber(TGTISCSIO_Bidi_CHAP_Authentication);
  TGTENTRY& target = hba.TgtTbl[slot];
  working->TargetID = static_cast<uint32_t>(slot);
  working->DeviceState = kDeviceNoSession;
  working->DDBLink = kNoLink;
  // The slot owns the entry from here on and `working` is empty, so later code goes through
  // `target.dev`.
  target.dev = std::move(working);
  if (const int32_t rc = ParamsToDDB(TgtParam, &hba, static_cast<uint32_t>(slot)); rc != 0) {
    // Undoes the move above: the half-filled entry is dropped and the slot is free again.
    HBA_clearTgtTbl_Target(hba.TgtTbl.get(), static_cast<uint32_t>(slot));
    return rc;
  }
  DEVICEENTRYISCSI& entry = *target.dev;
  // Set after the rows were translated, so the type is the one chosen together with the address,
  // whatever row that address came from.
  entry.EntryInfo.IPAddr.Type = address->Type;
  FW_clearParamTbl(TgtParam);
  // Puts the BIDI row back after the clear. In a menu add, forgetAnswers empties it again on
  // return.
  if (bidi) tgt_setTGTBCA(*bidi == kValueOn ? "on" : "off");
  // A missing number or 0 leaves the CHAP fields as they are. BIDI is handled inside this branch,
  // so it is not switched on for a target without a CHAP entry.
  if (paramTable[kOptChapEntry].value != nullptr && optionNumber(kOptChapEntry) > 0) {
    entry.CHAPTableIndex = static_cast<uint16_t>(optionNumber(kOptChapEntry) & kChapIndexMask);
    entry.DeviceInfo.iSCSIOptions |= kIscsiOptionChap;
    if (bidi && *bidi == kValueOn) entry.DeviceInfo.iSCSIOptions |= kIscsiOptionBidiChap;
  }
  target.modified = 1;
  return CORE_STATUS_GOOD;
}

}  // namespace

uint32_t hbaTgtDisco_AddSendTgt() { return static_cast<uint32_t>(hbaTgtDisco_AddSendTgt_impl(1)); }

// Runs the add in stages: refusals, a zeroed working entry, answers from prompts or tables, the
// CHAP check, then one of the two add functions. The first failing stage supplies the result.
int32_t hbaTgtDisco_AddSendTgt_impl(uint32_t interactive) {
  LOG_ENTER();
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (hba_suppress_InteractiveSendTargets_For_oPXAPI() == 1) {
    PRINT("Feature not supported for this release.\n");
    return CORE_ERR_OPERATION_NOT_SUPPORTED;
  }
  // Refused before the first question: the add ends in a write of the adapter or its files.
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;
  auto working = std::unique_ptr<DEVICEENTRYISCSI>(new (std::nothrow) DEVICEENTRYISCSI{});
  if (!working) {
    LOG_ERROR("Unable to allocate memory for size ret=0x%x\n", unsigned(sizeof(DEVICEENTRYISCSI)));
    return CORE_ERR_MEM_FAIL;
  }
  // Set before the questions, since the prompts take their current values from this entry; both
  // families get the port because the family is not known yet.
  working->DeviceInfo.portNumber = kDefaultIscsiPort;
  working->DeviceInfo.IPv6PortNumber = kDefaultIscsiPort;

  // A menu add leaves no answer behind for the next one.
  const ScopeExit forgetAnswers([interactive] {
    if (interactive == 0) return;
    FW_clearParamTbl(TgtParam);
    FW_clearParam(paramTable, kOptChapEntry);
  });
  Answers answers;
  int32_t result =
      interactive != 0 ? askQuestions(*hba, *working, answers) : takeCommandLine(*hba, answers);
  // One check serves both sources, the menu's choice and the -CE option, and comes before anything
  // is added to a list or slot.
  if (result == CORE_STATUS_GOOD && !chapIndexUsable(*hba)) result = CORE_ERR_INV_CHAP;
  if (result == CORE_STATUS_GOOD) {
    // Just the persistent path takes the working entry; otherwise it is freed when this function
    // returns.
    result = answers.persistent ? addPersistent(*hba, std::move(working), answers.ipv6)
                                : addNonPersistent(*hba, interactive != 0, answers.ipv6);
  }
  if (interactive != 0) pauseIfWanted();
  return result;
}

int32_t checkDupSendTgt(const hbaEntry_t* hba, const ISCSIIPADDR* address) {
  if (hba == nullptr || address == nullptr) return CORE_ERR_INV;
  // The target table is loaded on demand. A load can report success and still leave no table,
  // hence the second test before the slots are read.
  if (hba->TgtTbl == nullptr) {
    const RVXGT_STATUS loaded = HBA_LoadDDBs(static_cast<uint32_t>(hba->tableInst), kTgtLoadRam);
    if (loaded != RVXGT_NONE) return static_cast<int32_t>(loaded);
    if (hba->TgtTbl == nullptr) return CORE_ERR_INV;
  }
  bool duplicate = false;
  for (uint32_t slot = 0; slot < kTargetSlots && !duplicate; ++slot) {
    const TGTENTRY& target = hba->TgtTbl[slot];
    // The left test must stay first, since the right one dereferences `dev`. Both loops end at the
    // first match.
    duplicate =
        isPersistentSendTarget(target) && sameAddress(target.dev->EntryInfo.IPAddr, *address);
  }
  for (const sendTarget_t* other = hba->sendTgtList.get(); other && !duplicate;
       other = other->next.get()) {
    duplicate = sameAddress(other->address, *address);
  }
  if (!duplicate) return CORE_STATUS_GOOD;
  PRINT(
      "The target IP Address entered is a duplicate with\nanother send target. Please enter a "
      "new IP Address.\n");
  return CORE_ERR_TGT_INV;
}

sendTarget_t* ParamsToSendTarget(paramEntry_t* table, hbaEntry_t* hba,
                                 std::unique_ptr<sendTarget_t> sendTarget) {
  // The send target is taken by value, so a refused one is freed on this return.
  if (hba == nullptr || table == nullptr || !sendTarget) return nullptr;
  // Appended before it is filled: a row that fails to translate below still leaves the node in the
  // list. The returned pointer does not own it.
  sendTarget_t* target = appendSendTarget(hba, std::move(sendTarget));
  for (uint32_t index = 0; table[index].id != kParamEndId; ++index) {
    paramEntry_t& row = table[index];
    // Only the address rows describe a send target, the one of its family; the command line
    // leaves an IPv6 portal in the IPv4 row.
    const bool ipv6 = target->address.Type == kAddressIPv6;
    // For an IPv6 portal the IPv4 row applies just when the IPv6 row is empty, so the two rows
    // cannot overwrite each other.
    const bool applies =
        (row.id == TGT_IPv6_Address && ipv6) ||
        (row.id == TGT_TargetIPAddress && (!ipv6 || TgtParam[TGT_IPv6_Address].value == nullptr));
    if (!applies) continue;
    // A row without these functions, or whose check fails, is skipped silently; an error is
    // reported just for a failed translation.
    if (row.check == nullptr || row.toRecord == nullptr || row.check() != kParamOk) continue;
    LOG_AT(TraceLevel::Low, "on index %d\n", static_cast<int32_t>(row.id));
    if (row.toRecord(target, kTgtToSendTarget) != kParamOk) {
      LOG_ERROR("Error translating value. Entered.\n");
      pauseIfWanted();
      break;
    }
  }
  // An empty row leaves `chapIndex` as the caller set it, which is 0 for the send target that
  // addNonPersistent creates.
  if (paramTable[kOptChapEntry].value != nullptr) {
    target->chapIndex = static_cast<uint32_t>(optionNumber(kOptChapEntry)) & kChapIndexMask;
  }
  if (const std::optional<int32_t> bidi = rowNumber(TGTISCSIO_Bidi_CHAP_Authentication)) {
    target->bidiChap = *bidi == kValueOn ? 1 : 0;
    LOG_TRACE("setting BIDI sendTarget->bidiChap = %d\n", int32_t(target->bidiChap));
  } else {
    LOG_TRACE("NOT setting BIDI;  sendTarget->bidiChap = %d\n", int32_t(target->bidiChap));
  }
  target->modified = 1;
  return target;
}
