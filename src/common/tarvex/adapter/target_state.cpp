// Disabling and enabling one target of a port: both write the entry at once, and in interactive
// mode the port is re-read afterwards. They live beside the commit because they pass its privilege
// gate before the first change and use the one-port refresh.
#include <cstdint>

#include "adapter/refresh.h"
#include "base/ids.h"
#include "core/core_errors.h"
#include "core/host_services.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "ports/write_privilege.h"
#include "targets/target_engine.h"
#include "targets/target_operations.h"
#include "targets/target_table.h"

namespace {

constexpr int32_t kInvalid = CORE_ERR_INV;

/// What tells the two operations apart.
struct TargetSwitch {
  bool disable;             ///< sets kEntryDisabled; else clears it
  uint32_t requiredState;   ///< the state the target must be in
  const char* wrongState;   ///< printed when it is not
  const char* complete;     ///< printed on success
  const char* noPort;       ///< printed before 103, or null
  int32_t failedPromptId;   ///< the id a failed prompt leaves behind
  bool failedPromptPrints;  ///< a failed prompt prints "Invalid Target." and ends
  bool refuseBootTarget;    ///< a given boot target while boot is enabled gives 151
};

constexpr TargetSwitch kDisable{true,
                                kDeviceSessionActive,
                                "Target is not in enabled state.\n",
                                "Target disable complete.\n",
                                nullptr,
                                kTgtPrompt,
                                false,
                                true};
constexpr TargetSwitch kEnable{false,
                               kDeviceNoConnection,
                               "Target is not in disabled stated.\n",
                               "Target enable complete.\n",
                               "Invalid HBA.\n",
                               0,
                               true,
                               false};

bool interactiveMode() { return paramTable[kOptInteractive].value != nullptr; }

/// The write of the entry with its disabled bit as the operation wants it; on failure the entry
/// keeps the options the adapter still holds.
int32_t writeOptions(const TargetSwitch& kind, hbaEntry_t& hba, DEVICEENTRYISCSI& entry,
                     uint32_t slot, uint32_t instance) {
  const uint16_t before = entry.Options;
  entry.Options = kind.disable ? static_cast<uint16_t>(entry.Options | kEntryDisabled)
                               : static_cast<uint16_t>(entry.Options & ~kEntryDisabled);
  const int32_t result = HBATGT_SetDDB(hba.device, &entry, slot, 0, instance);
  if (result != 0) entry.Options = before;
  return result;
}

/// The disable: the ioctl path logs out before the write, the closed library after it.
int32_t disableTarget(hbaEntry_t& hba, DEVICEENTRYISCSI& entry, uint32_t slot, uint32_t instance) {
  const uint32_t driverType = hba.driverInfo.DriverType;
  LOG_TRACE("Driver Type(IOCTL=0; OPXAPI=1):  %d\n", driverType);
  if (driverType == kDriverTypeIoctl) {
    int32_t result = HBATGT_logout(&hba, hba.device, slot, 0, kTgtLogoutDisable);
    if (result != 0) return result;
    dwix_OSSSleep(kDisableSettleSeconds);
    return writeOptions(kDisable, hba, entry, slot, instance);
  }
  if (driverType == kDriverTypeLibrary) {
    int32_t result = writeOptions(kDisable, hba, entry, slot, instance);
    if (result != 0) return result;
    result = HBATGT_logout(&hba, hba.device, slot, 0, kTgtLogoutDisable);
    if (result == 0) dwix_OSSSleep(kDisableSettleSeconds);
    return result;
  }
  LOG_TRACE("Driver Type is not either IOCTL=0 or OPXAPI=1,  Driver Type=%d\n", driverType);
  return kTgtWrongState;
}

/// The target to act on, prompted or given: 0 with `*slot`, or the result to finish with
/// (`*finish` true) or to return at once.
int32_t chooseTarget(const TargetSwitch& kind, hbaEntry_t& hba, int32_t targetId, uint32_t* slot,
                     bool* finish) {
  *finish = false;
  int32_t id = targetId;
  if (targetId == kTgtPrompt) {
    id = kind.failedPromptId;
    const int32_t prompt = HBATGT_readUnBindTgt(&id, &hba, "Enter a Target ID:", 0);
    if (prompt == kTgtIdAll || (kind.failedPromptPrints && prompt != 0)) {
      PRINT("Invalid Target.\n");
      *finish = true;
      return prompt;
    }
  } else if (kind.refuseBootTarget && HBATGT_validate_tgtId(id) == 0 &&
             hbaTgt_TgtEditable(static_cast<uint32_t>(id), &hba) == kTgtBootEnabled) {
    // The disk the host runs from is never logged out from the command line either.
    hbaTgt_PrintDDBNotEditable();
    return kTgtBootEnabled;
  }
  if (HBATGT_validate_tgtId(id) != 0) return kInvalid;
  *slot = static_cast<uint32_t>(id);
  return 0;
}

int32_t switchTarget(const TargetSwitch& kind, uint32_t instance, int32_t targetId) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || hba->tableInst == kNoCurrentPort) {
    if (kind.noPort != nullptr) PRINT("%s", kind.noPort);
    return CORE_ERR_NO_HBA;
  }
  int32_t result = 0;
  if (hba->TgtTbl == nullptr) result = static_cast<int32_t>(HBA_LoadDDBs(instance, kTgtLoadRam));
  if (result == 0 && hba->TgtTbl == nullptr) return kInvalid;
  if (result == 0) {
    uint32_t slot = 0;
    bool finish = false;
    result = chooseTarget(kind, *hba, targetId, &slot, &finish);
    if (result != 0 && !finish) return result;
    if (result == 0) {
      DEVICEENTRYISCSI* entry = hba->TgtTbl[slot].dev.get();
      if (entry == nullptr) {
        PRINT("Invalid Target.\n");
        return kInvalid;
      }
      if (entry->DeviceState != kind.requiredState) {
        PRINT("%s", kind.wrongState);
        return kTgtWrongState;
      }
      // Nothing may change, not even the session, for a user who may not write.
      result = HBA_checkWritePrivilege();
      if (result == 0 && kind.disable) {
        result = disableTarget(*hba, *entry, slot, instance);
      } else if (result == 0) {
        dwix_OSSSleep(kDisableSettleSeconds);
        result = writeOptions(kind, *hba, *entry, slot, instance);
      }
    }
  }
  if (result == 0 && interactiveMode()) {
    LOG_AT(TraceLevel::Low, "DBG, logoutTgt: Refreshing instance 0x%x\n", instance);
    HBA_RefreshByInst(instance);
  }
  if (result == 0) PRINT("%s", kind.complete);
  if (interactiveMode() && checkPause() == 0) ui_pause(nullptr);
  return result;
}

uint32_t onCurrentPort(const TargetSwitch& kind) {
  const int32_t instance = HBA_getCurrentInstance();
  if (instance == kNoCurrentPort) {
    if (kind.noPort != nullptr) PRINT("%s", kind.noPort);
    return CORE_ERR_NO_HBA;
  }
  return static_cast<uint32_t>(switchTarget(kind, static_cast<uint32_t>(instance), kTgtPrompt));
}

}  // namespace

int32_t hbaTgt_logoutTgtByInstance(uint32_t instance, int32_t targetId) {
  return switchTarget(kDisable, instance, targetId);
}

int32_t hbaTgt_enableTgtByInstance(uint32_t instance, int32_t targetId) {
  return switchTarget(kEnable, instance, targetId);
}

uint32_t HBATGT_logoutTgt() { return onCurrentPort(kDisable); }

uint32_t HBATGT_enableTgt() { return onCurrentPort(kEnable); }
