// The target-entry engine: logout and write of one slot with their polls, the free-slot search,
// bind, move and unbind marks, the boot-target gate and the CHAP-use marks.
#include "targets/target_engine.h"

#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "access/identity.h"
#include "api/target_api.h"
#include "base/ids.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/host_services.h"
#include "core/trace.h"
#include "core/version_gates.h"
#include "dumps/target_dumps.h"
#include "ports/boot_state.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "ports/write_privilege.h"
#include "support/ipv6_text.h"
#include "targets/target_table.h"

namespace {

constexpr uint32_t kIPv6Bytes = 16;
constexpr std::array<const char*, 7> kAddressStateWords{
    "Unconfigured", "Invalid", "Acquiring", "Tentative", "Deprecated", "Valid", "Disabling",
};

const char* addressStateWord(uint8_t state) {
  return state < kAddressStateWords.size() ? kAddressStateWords[state] : "";
}

bool isZeroAddress(const uint8_t* bytes) {
  for (uint32_t i = 0; i < kIPv6Bytes; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

/// A state after which the logout poll stops.
bool loggedOutState(uint32_t state) {
  return state == kDeviceUnassigned || state == kDeviceNoConnection || state == kDeviceNoSession ||
         state == kDeviceSessionFailed;
}

/// A state in which the login poll keeps waiting; an entry without a name never sits at 1.
bool loginWaitState(uint32_t state, bool named) {
  return state == kDeviceUnassigned || state == kDeviceNoSession ||
         (named && state == kDeviceNoConnection);
}

/// A state the login poll reports as a failed login.
bool loginFailedState(uint32_t state, bool named) {
  return loginWaitState(state, named) || state == kDeviceSessionFailed;
}

}  // namespace

int32_t HBATGT_logout(hbaEntry_t* hba, RVXGT_HANDLE device, uint32_t slot, uint32_t callerWord,
                      uint16_t options) {
  DDB_LOGOUT request{};
  request.targetId = static_cast<uint16_t>(slot);
  request.secondWord = static_cast<uint16_t>(callerWord);
  request.options = options;
  request.newTargetId = kTgtLogoutNoNewId;
  if (hba && hba->TgtTbl && slot < kTargetSlots &&
      (hba->TgtTbl[slot].ActionFlags & kTgtActionMoved) != 0) {
    request.options = static_cast<uint16_t>(request.options | kTgtLogoutMoved);
    request.newTargetId = static_cast<uint16_t>(hba->TgtTbl[slot].NewTargetID);
  }
  const RVXGT_STATUS status = RVSendiSCSILogout(device, &request);
  int32_t result = 0;
  LOG_TRACE("tgtId %d Call RVSendiSCSILogout ret=0x%x (rc=0x%x)\n", slot, status, status);
  if (status != RVXGT_NONE) {
    LOG_ERROR("tgtId %d RVSendiSCSILogout return code = 0x%x\n", slot, status);
    CORE_setExtErrStr(RVGetErrorStringiSCSI(status));
    result = CORE_ERR_EXT;
  }
  // The firmware lets the session go a little later; wait for it also after a failure.
  DEVICEENTRYISCSI current{};
  for (uint32_t round = 0; round < kTgtLogoutPollRounds; ++round) {
    dwix_OSSSleepMilliseconds(kTgtLogoutPollMs);
    // The RAM entry alone tells the session's state; a failed read leaves the record as it was.
    RVGetDDBEntry(device, &current, slot);
    if (loggedOutState(current.DeviceState)) break;
  }
  return result;
}

int32_t HBATGT_SetDDB(RVXGT_HANDLE device, DEVICEENTRYISCSI* entry, uint32_t slot,
                      uint32_t flashOnly, uint32_t instance) {
  if (!entry) return CORE_ERR_INV;
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != 0) return gate;
  HBATGT_clear_IPv6Address(entry, instance);
  RVXGT_STATUS status = RVXGT_NONE;
  if (flashOnly) {
    status = RVSetDDBEntryFlashOnly(device, entry, slot);
    LOG_TRACE("inst %d Call RVSetDDBEntryFlashOnly ret=0x%x (rc=0x%x)\n", instance, status, status);
    if (status != RVXGT_NONE)
      LOG_ERROR("inst %d RVSetDDBEntryFlashOnly return code = 0x%x\n", instance, status);
  } else {
    status = RVSetDDBEntry(device, entry, slot);
    LOG_TRACE("inst %d Call RVSetDDBEntry ret=0x%x (rc=0x%x)\n", instance, status, status);
    if (status != RVXGT_NONE)
      LOG_TRACE("ERROR inst %d RVSetDDBEntry return code = 0x%x\n", instance, status);
    dump_DEVICEENTRYISCSI(instance, TraceLevel::Mem, entry, nullptr, "After call RVSetDDBEntry",
                          slot);
  }
  int32_t result = 0;
  if (status != RVXGT_NONE) {
    const char* message = RVGetErrorStringiSCSI(status);
    LOG_TRACE("inst %d Call RVGetErrorStringiSCSI errMsg=%s (rc=0x%x)\n", instance, message,
              status);
    LOG_TRACE("ERROR inst %d Set DDB failed for tgtID %d! %d (%s)\n", instance, slot, status,
              message);
    CORE_setExtErrStr(message);
    result = CORE_ERR_EXT;
  }
  if (entry->DeviceState == kDeviceUnassigned) return result;

  const bool named = !textOf(entry->EntryInfo.iSCSIName).empty();
  DEVICEENTRYISCSI current{};
  uint32_t state = kDeviceUnassigned;
  for (uint32_t round = 0; round < kTgtLoginPollRounds; ++round) {
    current = {};
    RVGetDDBEntry(device, &current, entry->TargetID);
    state = current.DeviceState;
    if (!loginWaitState(state, named)) break;
    dwix_OSSSleepMilliseconds(kTgtLoginPollMs);
  }
  if (loginFailedState(state, named)) {
    if (named)
      LOG_TRACE("ERROR ***Failed to Log In TargetID[%d] deviceEntryISCSI.DeviceState = 0x%x\n",
                entry->TargetID, state);
    else
      LOG_TRACE("ERROR ***Failed to Log In TargetID[%d]  deviceEntryISCSI.DeviceState = 0x%x\n",
                entry->TargetID, state);
  }
  return result;
}

int32_t HBATGT_clear_IPv6Address(DEVICEENTRYISCSI* entry, uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (!hba || !entry || !hba->IFW) return CORE_ERR_NO_HBA;
  const auto model = static_cast<int32_t>(hba->hbaModel);
  if (!CORE_IsiSCSIGen2ChipSupported(model) && model != kModelJ339) return CORE_ERR_NO_HBA;
  if (isZeroAddress(entry->IPv6AddrLocal.IPAddress)) {
    LOG_TRACE("pddb->IPv6AddrLocal.IPAddress is alrady cleared.\n");
    return 0;
  }
  if (trace_is_trace_needed(TraceLevel::Trace)) {
    const FW& image = hba->IFW->IFW_image;
    LOG_TRACE("IPv6 link local state: %s\n", addressStateWord(image.IPv6LinkLocalAddrState));
    LOG_TRACE("IPv6 address 0 (%s): ", addressStateWord(image.IPv6Address0State));
    displayIPv6add_v2(image.IPv6Address0.IPAddress, 1);
    LOG_TRACE("IPv6 address 1 (%s): ", addressStateWord(image.IPv6Address1State));
    displayIPv6add_v2(image.IPv6Address1.IPAddress, 1);
    LOG_TRACE("entry local address: ");
    displayIPv6add_v2(entry->IPv6AddrLocal.IPAddress, 1);
    const bool same =
        memcmp(entry->IPv6AddrLocal.IPAddress, image.IPv6Address0.IPAddress, kIPv6Bytes) == 0 ||
        memcmp(entry->IPv6AddrLocal.IPAddress, image.IPv6Address1.IPAddress, kIPv6Bytes) == 0;
    LOG_TRACE("found_same_ip=%d\n", same ? 1 : 0);
  }
  entry->IPv6AddrLocal = ISCSIIPADDR{};
  LOG_TRACE("IPv6 local is CLEARED \n");
  return 0;
}

void displayIPv6add_v2(const uint8_t* address, uint32_t newline) {
  if (!address) return;
  char text[kIPv6TextSize] = {};
  ipv6addr_build_ipv6_str_compact(address, 0, text);
  LOG_RAW_AT(TraceLevel::Trace, "%s", text);
  if (newline == 1) LOG_RAW_AT(TraceLevel::Trace, "\n");
}

void displayLLAddress_v2(const FW* image) {
  if (!image) return;
  uint8_t address[kIPv6Bytes] = {0xfe, 0x80};
  memcpy(address + sizeof(image->IPv6InterfaceID), image->IPv6InterfaceID,
         sizeof(image->IPv6InterfaceID));
  displayIPv6add_v2(address, 1);
}

int32_t HBATGT_print_input_debug_info() { return 0; }

namespace {

/// The first editable persistent slot from slot 2 on that is empty or unassigned, other than
/// `skip` and other than a slot the last load could not read; -1 when none. Changes nothing.
int32_t firstFreeSlot(const TGTENTRY* table, hbaEntry_t* hba, uint32_t skip) {
  const uint32_t limit = HBATGT_persistentLimit(static_cast<uint32_t>(hba->tableInst));
  for (uint32_t slot = kFirstNewTargetSlot; slot < limit; ++slot) {
    if (slot == skip || hbaTgt_TgtEditable(slot, hba) != kTgtEditable) continue;
    const TGTENTRY& tgt = table[slot];
    if ((tgt.ActionFlags & kTgtActionUnread) != 0) continue;
    if (!tgt.dev || tgt.dev->DeviceState == kDeviceUnassigned) return static_cast<int32_t>(slot);
  }
  return -1;
}

}  // namespace

int32_t HBATGT_requireWholeTable(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (!hba) return CORE_ERR_NO_HBA;
  bool whole = hba->TgtTbl != nullptr;
  bool waiting = false;
  for (uint32_t slot = 0; hba->TgtTbl && slot < kTargetSlots; ++slot) {
    const TGTENTRY& tgt = hba->TgtTbl[slot];
    if ((tgt.ActionFlags & kTgtActionUnread) != 0) whole = false;
    if (tgt.modified != 0 || tgt.logout != 0) waiting = true;
  }
  if (whole) return CORE_STATUS_GOOD;
  // A new load would drop the marks of the slots that wait to be written.
  if (waiting) return CORE_ERR_RVX_FAIL;
  if (HBA_LoadDDBs(instance, kTgtLoadRam) != RVXGT_NONE || !hba->TgtTbl) return CORE_ERR_RVX_FAIL;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    if ((hba->TgtTbl[slot].ActionFlags & kTgtActionUnread) != 0) return CORE_ERR_RVX_FAIL;
  }
  return CORE_STATUS_GOOD;
}

int32_t HBATGT_findIdx(TGTENTRY* table, uint32_t /*persistent*/, hbaEntry_t* hba) {
  if (!table || !hba) return -1;
  const int32_t slot = firstFreeSlot(table, hba, kTargetSlots);
  if (slot >= 0 && table[slot].dev) {
    table[slot].dev.reset();
    table[slot].modified = 0;
  }
  return slot;
}

int32_t HBATGT_ReIndexTgt(uint32_t instance, uint32_t slot, int32_t newSlot, uint32_t mode) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (!hba || !hba->TgtTbl || slot >= kTargetSlots || !hba->TgtTbl[slot].dev) return CORE_ERR_INV;
  TGTENTRY* table = hba->TgtTbl.get();
  TGTENTRY& old = table[slot];
  if (mode != kReIndexBind) {
    old.dev->DeviceState = kDeviceUnassigned;
    old.logout = 1;
    old.modified = 1;
    old.LunTbl.reset();
    return 0;
  }
  // The free slot is taken over by the move below, so that a bind refused later leaves it as it
  // was; the entry being bound is never its own free slot.
  if (newSlot == kReIndexAnySlot) newSlot = firstFreeSlot(table, hba, slot);
  if (newSlot < 0 || newSlot >= kTgtIdLimit) return CORE_ERR_NOSPACE;
  const auto target = static_cast<uint32_t>(newSlot);
  // Kept so that a bind without a free ISID can leave every slot as it found it.
  const DEVICEENTRYISCSI oldEntry = *old.dev;
  const int32_t oldModified = old.modified;
  const int32_t oldLogout = old.logout;
  const uint32_t oldNewTargetId = old.NewTargetID;
  const uint32_t oldActionFlags = old.ActionFlags;
  TGTENTRY targetBefore{};
  if (target != slot) {
    auto copy = std::unique_ptr<DEVICEENTRYISCSI>(new (std::nothrow) DEVICEENTRYISCSI(*old.dev));
    if (!copy) return CORE_ERR_MEM_FAIL;
    TGTENTRY& moved = table[target];
    targetBefore = std::move(moved);
    moved = TGTENTRY{};
    // A session the adapter still holds in the reused slot is logged out before the write.
    moved.logout = targetBefore.logout;
    copy->TargetID = target;
    moved.dev = std::move(copy);
    moved.ActionFlags = old.ActionFlags;
    moved.modified = 1;
    old.dev->DeviceState = kDeviceUnassigned;
    old.logout = 1;
    old.modified = 1;
    old.ActionFlags |= kTgtActionMoved;
    old.NewTargetID = target;
  }
  table[target].dev->DDBLink = kDdbLinkNew;

  const uint32_t limit = HBATGT_persistentLimit(instance);
  const DEVICEENTRYISCSI& bound = *table[target].dev;
  for (uint32_t other = 0; other < limit; ++other) {
    if (other == target || !table[other].dev) continue;
    const DEVICEENTRYISCSI& twin = *table[other].dev;
    if (textOf(twin.EntryInfo.iSCSIName) != textOf(bound.EntryInfo.iSCSIName) ||
        memcmp(twin.InitiatorSessID, bound.InitiatorSessID, sizeof twin.InitiatorSessID) != 0)
      continue;
    if (HBA_isnsTgtGetNewISID(hba, table[target].dev.get()) == 0) return 0;
    std::string_view name = textOf(bound.EntryInfo.iSCSIName);
    LOG_AT(TraceLevel::Notice,
           "There are too many targets with iSCSName:\n%.*s\nCan not log in this target.\n",
           static_cast<int>(name.size()), name.data());
    // Nothing of this bind may reach the adapter: put the slots back as they were.
    if (target != slot) table[target] = std::move(targetBefore);
    *old.dev = oldEntry;
    old.modified = oldModified;
    old.logout = oldLogout;
    old.NewTargetID = oldNewTargetId;
    old.ActionFlags = oldActionFlags;
    return CORE_ERR_NOSPACE;
  }
  if (target != slot) old.LunTbl.reset();
  return 0;
}

int32_t hbaTgt_TgtEditable(uint32_t slot, hbaEntry_t* hba) {
  if (OSD_HWSupportsBootcode() == 1) return kTgtEditable;
  if (!hba) return kTgtEditable;
  const BootcodeData& boot = hba->BootcodeInfo.BootcodeData;
  // The valid bit is not consulted: with both bytes 0, slot 0 counts as a boot target.
  if (slot != (boot.PriID & kBootTargetSlotMask) && slot != (boot.SecID & kBootTargetSlotMask))
    return kTgtEditable;
  if (hbaBootcode_IsEnabled(hba) == 1) return kTgtBootEnabled;
  if (OSD_FWSupportsWriteBootcode(hba->PortalInfo.FWVersion, static_cast<int32_t>(hba->hbaModel)) ==
      1)
    return kTgtNotEditable;
  return kTgtEditable;
}

void hbaTgt_PrintDDBNotEditable() {
  PRINT("Bootcode BOOT is Enabled and the selected target is either\n");
  PRINT("the Primary or Secondary BOOT target.\n");
  PRINT("Removing it is not permitted.\n");
  PRINT("This may also occur if the FW version is not up to date.\n");
}

int32_t hbaTgt_FixBootcodeInfoIfBootTgt(uint32_t slot, hbaEntry_t* hba) {
  if (!hba) return 0;
  BootcodeData& boot = hba->BootcodeInfo.BootcodeData;
  for (uint8_t* id : {&boot.PriID, &boot.SecID}) {
    if ((*id & kBootTargetValid) != 0 && (*id & kBootTargetSlotMask) == slot) {
      *id = 0;
      hba->BootcodeInfo.modified = 1;
    }
  }
  return 0;
}

int32_t hbaTgt_ChapModified(hbaEntry_t* hba, uint32_t chapIndex) {
  if (!hba || !hba->TgtTbl) return 0;
  int32_t marked = 0;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    TGTENTRY& tgt = hba->TgtTbl[slot];
    if (tgt.dev && tgt.dev->CHAPTableIndex == chapIndex) {
      tgt.modified = 1;
      marked = 1;
    }
  }
  return marked;
}
