// Turning discovered targets into persistent target entries, duplicating targets under a new ISID
// qualifier, removing discovered records, and the ISID tests behind them.
#include "targets/disco_login.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "api/target_api.h"
#include "base/target_records.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "ports/write_privilege.h"
#include "targets/discovery_save.h"
#include "targets/send_targets.h"
#include "targets/target_engine.h"
#include "targets/target_table.h"

namespace {

constexpr uint32_t kIsidBytes = sizeof(DISCOVERED_TARGET::InitSess);
static_assert(sizeof(DEVICEENTRYISCSI::InitiatorSessID) == kIsidBytes);

constexpr const char* kIsnsHeading =
    "\niSNS Discovered Target List\n-------------------------------------";
constexpr const char* kNonPersistentHeading =
    "Non-persistent Discovered Target List\n-------------------------------------";
constexpr const char* kNoIsidMessage =
    "This target can not be logged in.\nThere are no remaining ISIDs to allocate for duplicate "
    "targets\n";

bool sameIsid(const uint8_t* a, const uint8_t* b) { return memcmp(a, b, kIsidBytes) == 0; }

std::string_view recordName(const DISCOVERED_TARGET& target) { return textOf(target.Name); }

/// A slot holding an unsaved iSNS entry that the login lists.
bool isListedIsnsSlot(const TGTENTRY& slot) {
  const DEVICEENTRYISCSI* entry = slot.dev.get();
  return entry && entry->DeviceState != kDeviceUnassigned && entry->EntryInfo.iSCSIName[0] != 0 &&
         entry->DDBLink == kDdbLinkNotSaved;
}

/// Counts, and in interactive mode lists from 1, the unsaved iSNS entries.
uint32_t listIsnsEntries(hbaEntry_t* hba) {
  uint32_t count = 0;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    if (!isListedIsnsSlot(hba->TgtTbl[slot])) continue;
    ++count;
    if (!discoInteractive()) continue;
    if (count == 1) PRINT("%s\n", kIsnsHeading);
    HBATGT_dispPersistDiscoTgt(discoInstanceOf(hba), slot, count);
  }
  return count;
}

/// Persists an unsaved iSNS entry in its own slot; the slot is marked only once the bind holds.
int32_t persistIsnsSlot(hbaEntry_t* hba, uint32_t slot) {
  const int32_t rc =
      HBATGT_ReIndexTgt(discoInstanceOf(hba), slot, static_cast<int32_t>(slot), kReIndexBind);
  if (rc == 0) hba->TgtTbl[slot].modified = 1;
  return rc;
}

/// The firmware's default entry for the record's family: 0, or 99 with the device's text stored.
int32_t readDefaultEntry(const hbaEntry_t* hba, uint16_t family, DEVICEENTRYISCSI* entry) {
  const RVXGT_STATUS status = RVGetDefaultDDBEntry(hba->device, entry, family);
  LOG_TRACE("Call RVGetDefaultDDBEntry ret=0x%x (rc=0x%x)\n", status, status);
  if (status == RVXGT_NONE) return 0;
  LOG_ERROR("RVGetDefaultDDBEntry return code = 0x%x\n", status);
  CORE_setExtErrStr(RVGetErrorStringiSCSI(status));
  return CORE_ERR_EXT;
}

/// A one-record node holding a copy of `target`, or null when memory is short.
std::unique_ptr<discoTargetList_t> singleNode(const DISCOVERED_TARGET& target) {
  auto node = std::unique_ptr<discoTargetList_t>(new (std::nothrow) discoTargetList_t{});
  if (!node) return nullptr;
  node->targets.reset(new (std::nothrow) DISCOVERED_TARGET[1]{});
  if (!node->targets) return nullptr;
  node->targets[0] = target;
  node->count = node->remaining = 1;
  return node;
}

/// Logs in the record of the list and flags it; the persist's result.
int32_t loginListed(hbaEntry_t* hba, discoTargetList_t* node, DISCOVERED_TARGET* target) {
  DISCOVERED_TARGET copy = *target;
  const int32_t rc = hbaTgtDisco_loginPersist(hba, &copy);
  if (rc != 0) return rc;
  target->Flags |= kTargetLoggedIn;
  if (node->remaining > 0) --node->remaining;
  return 0;
}

}  // namespace

uint32_t hbaTgtDisco_LoginTgt() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (!hba || !loadedDiscoTable(hba)) return CORE_ERR_INV;
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;
  const uint32_t isnsCount = listIsnsEntries(hba);
  const uint32_t total =
      isnsCount +
      listShownDiscoveredTargets(hba, isnsCount + 1, kSendDiscoveredHeading, discoInteractive());
  if (total == 0) {
    PRINT("No targets to display.\n");
    discoPauseWhenInteractive();
    return CORE_ERR_NOCOUNT;
  }
  const DiscoChoice choice = readDiscoChoice(kChoiceChars);
  int32_t result = 0;
  if (choice.all) {
    for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
      if (!isListedIsnsSlot(hba->TgtTbl[slot])) continue;
      const int32_t rc = persistIsnsSlot(hba, slot);
      if (rc != 0 && result == 0) result = rc;
    }
    const int32_t rc = hbaTgtDisco_loginAllTgts(hba);
    if (result == 0) result = rc;
  } else if (choice.number < 1 || choice.number > total) {
    PRINT("Invalid target instance\n");
    result = CORE_ERR_INV;
  } else if (choice.number <= isnsCount) {
    result = persistIsnsSlot(
        hba, static_cast<uint32_t>(numberedSlot(hba, choice.number, isListedIsnsSlot)));
  } else {
    discoTargetList_t* node = nullptr;
    DISCOVERED_TARGET* target = shownDiscoveredTarget(hba, choice.number - isnsCount, &node);
    result = loginListed(hba, node, target);
  }
  discoPauseWhenInteractive();
  return static_cast<uint32_t>(result);
}

int32_t hbaTgtDisco_loginAllTgts(hbaEntry_t* hba) {
  if (!hba) return CORE_ERR_NO_HBA;
  uint32_t number = 1;
  for (discoTargetList_t* node = hba->discoTgtList.get(); node; node = node->next.get()) {
    for (uint32_t i = 0; i < node->count; ++i) {
      DISCOVERED_TARGET* target = &node->targets[i];
      if (!isShownDiscoveredTarget(hba, target)) continue;
      if (const int32_t rc = loginListed(hba, node, target); rc != 0) {
        PRINT("Login for instance %d failed\n", number);
        return rc;
      }
      ++number;
    }
  }
  return 0;
}

int32_t hbaTgtDisco_loginPersist(hbaEntry_t* hba, DISCOVERED_TARGET* target) {
  if (!hba || !hba->TgtTbl || !target) return CORE_ERR_INV;
  auto entry = std::unique_ptr<DEVICEENTRYISCSI>(new (std::nothrow) DEVICEENTRYISCSI{});
  if (!entry) return CORE_ERR_MEM_FAIL;
  const bool ipv6 = target->IPADD.Type == kAddressIPv6;
  if (ipv6 && isBoardIPv6SupportedForDevice(hba->device, hba->tableInst) == 0) {
    PRINT("This hba does not support IPv6 targets\n");
    return CORE_ERR_TGT_INV;
  }
  if (const int32_t rc = readDefaultEntry(hba, target->IPADD.Type, entry.get()); rc != 0) return rc;
  // The ISID is settled before a slot is taken: the slot search frees an unassigned entry there,
  // which may be a removal still waiting for the commit.
  if (existingISID(target) == 0) memcpy(target->InitSess, entry->InitiatorSessID, kIsidBytes);
  if (checkExistingISIDs(hba, target, 0) == 0 && getNewISID(hba, target, 0) != 0) {
    LOG_ERROR("%s", kNoIsidMessage);
    return CORE_ERR_NOSPACE;
  }
  const int32_t slot = HBATGT_findIdx(hba->TgtTbl.get(), 1, hba);
  if (slot < 0) return CORE_ERR_NOSPACE;

  entry->TargetID = static_cast<uint32_t>(slot);
  entry->DeviceState = kDeviceNoSession;
  entry->DDBLink = kDdbLinkNew;
  copyText(entry->EntryInfo.iSCSIName, recordName(*target));
  entry->EntryInfo.IPAddr = target->IPADD;
  // The TCP port lives in the field of the address family (targetPortOf).
  if (ipv6) {
    entry->Options |= kEntryIPv6;
    entry->DeviceInfo.IPv6PortNumber = target->Port;
  } else {
    entry->Options &= static_cast<uint16_t>(~kEntryIPv6);
    entry->DeviceInfo.portNumber = target->Port;
  }
  memcpy(entry->InitiatorSessID, target->InitSess, kIsidBytes);
  if (target->CHAPIdx != 0) {
    entry->DeviceInfo.iSCSIOptions |= kIscsiOptionChap;
    entry->CHAPTableIndex = target->CHAPIdx;
    if (target->bidiCHAP != 0) entry->DeviceInfo.iSCSIOptions |= kIscsiOptionBidiChap;
  }
  // The slot may have held an unassigned entry: its session address and LUNs are not this
  // target's, while its logout mark still has to reach the commit.
  TGTENTRY& tgt = hba->TgtTbl[slot];
  tgt.dev = std::move(entry);
  tgt.CurrentIPInfo.reset();
  tgt.LunTbl.reset();
  tgt.NumberOfLuns = 0;
  tgt.modified = 1;
  return 0;
}

uint32_t hbaTgtDisco_DupTgt() {
  return static_cast<uint32_t>(hbaTgtDisco_DupTgtByHBA(HBA_getCurrentHBA()));
}

int32_t hbaTgtDisco_DupTgtByHBA(hbaEntry_t* hba) {
  if (!hba) return CORE_ERR_NO_HBA;
  if (!loadedDiscoTable(hba)) return CORE_ERR_INV;
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;
  const uint32_t instance = discoInstanceOf(hba);
  int64_t id = 0;
  if (discoInteractive()) {
    const int32_t persistent = HBATGT_genDispPersistTgts(instance, kTgtListVerbose, 1);
    const int32_t dynamic = HBATGT_displayDynamicTgts(instance, 0);
    if (persistent == static_cast<int32_t>(CORE_ERR_NOCOUNT) &&
        dynamic == static_cast<int32_t>(CORE_ERR_NOCOUNT)) {
      discoPauseWhenInteractive();
      return CORE_ERR_NOCOUNT;
    }
    PRINT("Enter a Target ID:");
    char answer[kTgtAnswerChars + 1] = {};
    if (ui_readUserInput(answer, sizeof answer) != 0 || CORE_verifyNumStr(answer) != 0)
      return CORE_ERR_INV;
    id = strtoll(answer, nullptr, 10);
  } else {
    if (paramTable[kOptTarget].value == nullptr) return CORE_ERR_INV;
    id = optionNumber(kOptTarget);
  }
  if (id < INT32_MIN || id > INT32_MAX || HBATGT_validate_tgtId(static_cast<int32_t>(id)) != 0)
    return CORE_ERR_INV;
  if (const int32_t rc = HBATGT_verifyTgt(static_cast<int32_t>(id), kTgtKindAny, hba, 0, 0, 0);
      rc != 0)
    return rc;

  const DEVICEENTRYISCSI& entry = *hba->TgtTbl[id].dev;
  DISCOVERED_TARGET record{};
  record.IPADD = entry.EntryInfo.IPAddr;
  copyText(record.Name, textOf(entry.EntryInfo.iSCSIName));
  memcpy(record.InitSess, entry.InitiatorSessID, kIsidBytes);
  record.bidiCHAP = (entry.DeviceInfo.iSCSIOptions & kIscsiOptionBidiChap) != 0 ? 1 : 0;
  record.CHAPIdx = entry.CHAPTableIndex;
  record.Port = targetPortOf(entry);
  if (getNewISID(hba, &record, 1) != 0) {
    LOG_ERROR("Can not duplicate this target. There are too many existing duplicates.\n");
    return CORE_ERR_NOSPACE;
  }
  std::unique_ptr<discoTargetList_t> node = singleNode(record);
  if (!node) return CORE_ERR_MEM_FAIL;
  appendDiscoTarget(hba, std::move(node));
  return saveDiscoTargetByHBA(hba) == 0 ? 0 : static_cast<int32_t>(CORE_ERR_WRITE_FAILED);
}

uint32_t hbaTgtDisco_DupDiscoTgt() {
  return static_cast<uint32_t>(hbaTgtDisco_DupDiscoTgtByHBA(HBA_getCurrentHBA()));
}

int32_t hbaTgtDisco_DupDiscoTgtByHBA(hbaEntry_t* hba) {
  if (!hba) return CORE_ERR_INV;
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;
  PRINT("\n");
  uint32_t listed = 0;
  if (discoInteractive()) {
    if (hba->discoTgtList) PRINT("%s\n", kNonPersistentHeading);
    listed = listShownDiscoveredTargets(hba, 1, nullptr, true);
    if (listed == 0) {
      LOG_WARNING("No targets to display.\n");
      discoPauseWhenInteractive();
      return CORE_ERR_NOCOUNT;
    }
  }
  const DiscoChoice choice = readDiscoChoice(kChoiceChars);
  discoTargetList_t* node = nullptr;
  DISCOVERED_TARGET* chosen =
      choice.all ? nullptr : shownDiscoveredTarget(hba, choice.number, &node);
  int32_t result = 0;
  if (!chosen) {
    PRINT("Invalid target instance\n");
    result = CORE_ERR_INV;
  } else {
    DISCOVERED_TARGET copy = *chosen;
    DEVICEENTRYISCSI scratch{};
    result = readDefaultEntry(hba, chosen->IPADD.Type, &scratch);
    if (result == 0 && existingISID(chosen) == 0) {
      memcpy(chosen->InitSess, scratch.InitiatorSessID, kIsidBytes);
      result = getNewISID(hba, chosen, 1);
    }
    if (result == 0) {
      memcpy(copy.InitSess, scratch.InitiatorSessID, kIsidBytes);
      result = getNewISID(hba, &copy, 1);
    }
    if (result == static_cast<int32_t>(CORE_ERR_NOSPACE)) LOG_ERROR("%s", kNoIsidMessage);
    if (result == 0) {
      std::unique_ptr<discoTargetList_t> added = singleNode(copy);
      if (!added) {
        result = CORE_ERR_MEM_FAIL;
      } else {
        appendDiscoTarget(hba, std::move(added));
        if (saveDiscoTargetByHBA(hba) != 0) result = CORE_ERR_WRITE_FAILED;
      }
    }
  }
  discoPauseWhenInteractive();
  return result;
}

uint32_t hbaTgtDisco_RemDiscoTgt() {
  return static_cast<uint32_t>(hbaTgtDisco_RemDiscoTgtByHBA(HBA_getCurrentHBA()));
}

int32_t hbaTgtDisco_RemDiscoTgtByHBA(hbaEntry_t* hba) {
  if (!hba || hba->tableInst < 0 || HBA_getCurrentInstance() == kNoCurrentPort)
    return CORE_ERR_NO_HBA;
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;
  // The command line counts the records without listing them.
  if (discoInteractive()) PRINT("%s\n", kDiscoveredHeading);
  const uint32_t listed = listShownDiscoveredTargets(hba, 1, nullptr, discoInteractive());
  if (listed == 0) {
    LOG_WARNING("No targets to display.\n");
    discoPauseWhenInteractive();
    return CORE_ERR_NOCOUNT;
  }
  const DiscoChoice choice = readDiscoChoice(kChoiceChars);
  int32_t result = 0;
  discoTargetList_t* node = nullptr;
  if (choice.all) {
    freeDiscoTargets(hba);
  } else if (DISCOVERED_TARGET* target = shownDiscoveredTarget(hba, choice.number, &node); target) {
    if (node->remaining <= 1) {
      freeDiscoTarget(node, hba);
    } else {
      target->Flags |= kTargetRemoved;
      --node->remaining;
    }
  } else {
    PRINT("Invalid target instance\n");
    result = CORE_ERR_INV;
  }
  if (result == 0) {
    // Read back, so that the removed records leave memory too; after a failed rewrite the
    // removal stays in memory for the next one.
    if (saveDiscoTargetByHBA(hba) == 0)
      set_disco_target_info(hba);
    else
      result = CORE_ERR_WRITE_FAILED;
  }
  discoPauseWhenInteractive();
  return result;
}

int32_t isLoggedIn(const hbaEntry_t* hba, const DISCOVERED_TARGET* target) {
  if (!hba || !hba->TgtTbl || !target) return 0;
  const bool checkIsid = existingISID(target) != 0;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    const DEVICEENTRYISCSI* entry = hba->TgtTbl[slot].dev.get();
    if (!entry || entry->DeviceState == kDeviceUnassigned) continue;
    if (textOf(entry->EntryInfo.iSCSIName) != recordName(*target)) continue;
    if (memcmp(&entry->EntryInfo.IPAddr, &target->IPADD, sizeof target->IPADD) != 0) continue;
    if (checkIsid && !sameIsid(entry->InitiatorSessID, target->InitSess)) continue;
    return 1;
  }
  return 0;
}

int32_t existingISID(const DISCOVERED_TARGET* target) {
  if (!target) return 0;
  for (uint8_t byte : target->InitSess)
    if (byte != 0) return 1;
  return 0;
}

int32_t checkExistingISIDs(const hbaEntry_t* hba, const DISCOVERED_TARGET* target,
                           uint32_t checkLists) {
  if (!hba || !target) return 0;
  const std::string_view name = recordName(*target);
  if (hba->TgtTbl) {
    for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
      const DEVICEENTRYISCSI* entry = hba->TgtTbl[slot].dev.get();
      if (entry && textOf(entry->EntryInfo.iSCSIName) == name &&
          sameIsid(entry->InitiatorSessID, target->InitSess))
        return 0;
    }
  }
  if (checkLists == 0) return 1;
  for (const discoTargetList_t* node = hba->discoTgtList.get(); node; node = node->next.get()) {
    for (uint32_t i = 0; i < node->count; ++i) {
      const DISCOVERED_TARGET& other = node->targets[i];
      if (&other == target || (other.Flags & kTargetRemoved) != 0) continue;
      if (recordName(other) == name && sameIsid(other.InitSess, target->InitSess)) return 0;
    }
  }
  return 1;
}

int32_t getNewISID(const hbaEntry_t* hba, DISCOVERED_TARGET* target, uint32_t checkLists) {
  if (!target) return CORE_ERR_INV;
  uint8_t& byte = target->InitSess[kIsidQualifierByte];
  const uint8_t kept = byte & kIsidQualifierKeep;
  for (uint8_t qualifier = 0; qualifier < kIsidQualifierCount; ++qualifier) {
    byte = static_cast<uint8_t>(qualifier << kIsidQualifierShift) | kept;
    if (checkExistingISIDs(hba, target, checkLists) == 1) return 0;
  }
  return CORE_ERR_NOSPACE;
}
