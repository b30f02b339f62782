// Configuring a persistent target's settings and adding a new persistent target: the prompts or
// the command line's rows fill the target parameter table, which is then applied to one slot and
// cleared. Both only mark the slot; the commit writes it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "api/target_api.h"
#include "base/ids.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "core/version_gates.h"
#include "framework/menu.h"
#include "params/group_editor.h"
#include "params/one_row_prompt.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/address_text.h"
#include "targets/target_engine.h"
#include "targets/target_operations.h"
#include "targets/target_params.h"
#include "targets/target_table.h"
#include "targets/tgt_param_table.h"

namespace {

constexpr uint16_t kDefaultTargetPort = 3260;
constexpr uint32_t kOn = 1;

void pauseWhenAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

/// Pending rows must never outlive the operation that stored them, or a later apply would
/// write them into another target.
struct ClearedTgtParams {
  ClearedTgtParams() = default;
  ClearedTgtParams(const ClearedTgtParams&) = delete;
  ClearedTgtParams& operator=(const ClearedTgtParams&) = delete;
  ~ClearedTgtParams() { FW_clearParamTbl(TgtParam); }
};

/// The free slot of a new target and what it held. HBATGT_findIdx frees the unassigned entry of
/// the slot it picks, and a target unbound but not saved yet is such an entry: it is kept here,
/// and an add that fails puts it back, so that the removal still reaches the adapter.
class ClaimedSlot {
 public:
  explicit ClaimedSlot(hbaEntry_t& hba) : table_(hba.TgtTbl.get()) {
    // Empty and unassigned slots are alike to the search, so it picks the same slot.
    std::vector<std::pair<uint32_t, TGTENTRY>> parked;
    for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
      if (table_[slot].dev == nullptr || table_[slot].dev->DeviceState != kDeviceUnassigned)
        continue;
      parked.emplace_back(slot, std::move(table_[slot]));
      table_[slot] = TGTENTRY{};
    }
    slot_ = HBATGT_findIdx(table_, 1, &hba);
    for (auto& [slot, held] : parked) {
      if (static_cast<int32_t>(slot) == slot_) {
        before_ = std::move(held);
      } else {
        table_[slot] = std::move(held);
      }
    }
  }
  ClaimedSlot(const ClaimedSlot&) = delete;
  ClaimedSlot& operator=(const ClaimedSlot&) = delete;
  ~ClaimedSlot() {
    if (slot_ >= 0 && !kept_) table_[slot_] = std::move(before_);
  }
  /// The slot, or -1 when none is free.
  int32_t slot() const { return slot_; }
  /// The new target stays in the slot.
  void keep() { kept_ = true; }

 private:
  TGTENTRY* table_;
  int32_t slot_ = -1;
  TGTENTRY before_{};
  bool kept_ = false;
};

/// The IPv6 choice of a new target, typed or taken from the -IP address; 0 with `*ipv6`, or the
/// failure.
int32_t chooseFamily(uint32_t interactive, const hbaEntry_t& hba, DEVICEENTRYISCSI* entry,
                     bool* ipv6) {
  *ipv6 = false;
  if (interactive != 0) {
    if (hba.IPv6Supported != 1) return 0;
    const uint32_t read = HBA_readParam(entry, TgtParam, TGT_DDB_IPv6, "IPv6 Target? [%s]: ");
    if (read == kPromptKept) {
      tgt_setTGT_DDBIPv6("off");
    } else if (read != 0) {
      return CORE_ERR_INV;
    }
    const auto* value = static_cast<const uint32_t*>(TgtParam[TGT_DDB_IPv6].value);
    if (value == nullptr) return CORE_ERR_INV;
    *ipv6 = *value == kOn;
    return 0;
  }
  if (checkIPADDR() != 0) return CORE_ERR_INV;
  const auto* address = static_cast<const char*>(paramTable[kOptIpAddress].value);
  if (isIPv6Address(address) == 1 && hba.IPv6Supported == 0) return CORE_ERR_INV;
  const int32_t flag = determine_DDB_v6ddbFlag(address);
  if (flag < 0) return CORE_ERR_INV;
  if (flag == 1 && hba.IPv6Supported == 0) return CORE_ERR_INV;
  const uint32_t set = tgt_setTGT_DDBIPv6(flag == 1 ? "on" : "off");
  if (set != 0) return static_cast<int32_t>(set);
  *ipv6 = flag == 1;
  return 0;
}

/// Whether the new target will name a portal: the address the apply leaves in the entry, that is
/// the last pending address row in table order, else the default entry's. Zeros are no address.
bool hasAddress(const DEVICEENTRYISCSI& entry) {
  const uint8_t* bytes = entry.EntryInfo.IPAddr.IPAddress;
  for (const uint32_t row : {TGT_TargetIPAddress, TGT_IPv6_Address}) {
    if (TgtParam[row].value != nullptr) bytes = static_cast<const uint8_t*>(TgtParam[row].value);
  }
  for (size_t i = 0; i < sizeof entry.EntryInfo.IPAddr.IPAddress; ++i) {
    if (bytes[i] != 0) return true;
  }
  return false;
}

}  // namespace

uint32_t HBATGT_ParamConfig() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr || hba->tableInst == kNoCurrentPort) return CORE_ERR_NO_HBA;
  int32_t id = kTgtPrompt;
  int32_t rc = HBATGT_readUserTGT(&id, kTgtKindAny, hba, 1, 0);
  if (rc == kTgtBootEnabled) {
    PRINT(
        "The target being configured is a boot target and\nFCode boot is enabled. The new "
        "parameters will\nnot take effect nor appear in the displayed\nconfiguration until the "
        "HBA is reset. If FCode\nboot is currently active HBA reset should only be\ndone with a "
        "system restart.\n");
    pauseWhenAsked();
    // The commit writes this entry to flash only and never logs the session out.
    hba->TgtTbl[id].ActionFlags |= kTgtActionBootEdited;
    rc = 0;
  }
  if (rc != 0) {
    if (rc != static_cast<int32_t>(CORE_ERR_NOCOUNT)) LOG_ERROR("Invalid input.\n");
    pauseWhenAsked();
    return static_cast<uint32_t>(rc);
  }
  const ClearedTgtParams cleared;
  const auto slot = static_cast<uint32_t>(id);
  DEVICEENTRYISCSI* entry = hba->TgtTbl[slot].dev.get();
  if (entry == nullptr) return CORE_ERR_INV;

  // First-generation adapters prompt against the stored copy, so the flash values show.
  DEVICEENTRYISCSI stored{};
  bool haveStored = false;
  if (CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba->hbaModel)) == 0 &&
      entry->TargetID < kPersistentSlotsJxxx) {
    haveStored = RVGetInitialDDBEntry(hba->device, &stored, entry->TargetID,
                                      isIPv6Entry(*entry) ? 1 : 0) == RVXGT_NONE;
  }
  hba->portConfigParams.taskMgmtTimeOutModified = 0;
  LOG_TRACE("Value in hba->portConfigParams.taskMgmtTimeOutModified = %d\n",
            hba->portConfigParams.taskMgmtTimeOutModified);
  HBA_readGrp(kTgtGroupGeneral, TgtParam, haveStored ? &stored : entry);
  if (isIPv6Entry(*entry)) HBA_readGrp(kTgtGroupIPv6Entry, TgtParam, entry);
  // The typed values go into the RAM entry, never into the stored copy.
  return static_cast<uint32_t>(ParamsToDDB(TgtParam, hba, slot));
}

int32_t HBATGT_addTarget(uint32_t interactive) {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr || hba->tableInst == kNoCurrentPort) return CORE_ERR_NO_HBA;
  const auto instance = static_cast<uint32_t>(hba->tableInst);
  // The rows the command line stored belong to this add, whatever its outcome.
  const ClearedTgtParams cleared;
  std::unique_ptr<DEVICEENTRYISCSI> entry(new (std::nothrow) DEVICEENTRYISCSI());
  if (entry == nullptr) {
    LOG_ERROR("Unable to allocate memory for size ret=0x%x\n",
              static_cast<uint32_t>(sizeof(DEVICEENTRYISCSI)));
    return CORE_ERR_MEM_FAIL;
  }
  entry->DeviceInfo.portNumber = kDefaultTargetPort;
  entry->DeviceInfo.IPv6PortNumber = kDefaultTargetPort;
  if (hba->TgtTbl == nullptr) {
    const auto loaded = static_cast<int32_t>(HBA_LoadDDBs(instance, kTgtLoadRam));
    if (loaded != 0) return loaded;
    if (hba->TgtTbl == nullptr) return CORE_ERR_INV;
  }
  ClaimedSlot claimed(*hba);
  const int32_t free = claimed.slot();

  bool ipv6 = false;
  if (const int32_t chosen = chooseFamily(interactive, *hba, entry.get(), &ipv6); chosen != 0)
    return chosen;
  if (HBA_CanAddTargetOnPort(hba, ipv6 ? 1 : 0) == 0) {
    PRINT("IP settings must be configured prior to adding a target.\n");
    if (interactive != 0) pauseWhenAsked();
    return CORE_ERR_INV;
  }
  const RVXGT_STATUS status = RVGetDefaultDDBEntry(hba->device, entry.get(), ipv6 ? 1 : 0);
  LOG_TRACE("Call RVGetDefaultDDBEntry ret=0x%x (rc=0x%x)\n", status, status);
  if (status != RVXGT_NONE) {
    LOG_ERROR("RVGetDefaultDDBEntry return code = 0x%x\n", status);
    CORE_setExtErrStr(RVGetErrorStringiSCSI(status));
    return CORE_ERR_EXT;
  }
  if (free < 0) return CORE_ERR_NOSPACE;

  const auto slot = static_cast<uint32_t>(free);
  TGTENTRY& target = hba->TgtTbl[slot];
  target = TGTENTRY{};
  entry->TargetID = static_cast<uint16_t>(slot);
  entry->DeviceState = kDeviceNoSession;
  entry->DDBLink = kDdbLinkNew;
  target.dev = std::move(entry);
  if (interactive != 0) {
    HBA_readGrp(ipv6 ? kTgtGroupIPv6Entry : kTgtGroupNewIPv4, TgtParam, target.dev.get());
    // End of input answers nothing: the slot gets back what it held.
    if (ui_inputEnded() != 0) return CORE_ERR_INV;
  }
  if (!hasAddress(*target.dev)) {
    PRINT("You must enter an IP Address\n");
    if (interactive != 0) pauseWhenAsked();
    return CORE_ERR_INV;
  }

  int32_t found = 0;
  checkTargetWithSameName(static_cast<const char*>(TgtParam[TGT_iSCSI_Name].value), &found);
  if (found != 0) {
    PRINT("Target with iSCSI name: %s ALREADY exists.\n",
          static_cast<const char*>(TgtParam[TGT_iSCSI_Name].value));
    if (interactive != 0) pauseWhenAsked();
    // The slot gets back what it held, so that the commit does there what it would have done.
    return CORE_ERR_INV;
  }
  claimed.keep();
  const int32_t applied = ParamsToDDB(TgtParam, hba, slot);
  target.modified = 1;
  return applied;
}

uint32_t HBATGT_addTgt() { return static_cast<uint32_t>(HBATGT_addTarget(1)); }
