// Restoring a port's factory defaults: the model gate, the privilege gate, the boot warning, the
// boot-code restore, the firmware's restore by masks and the reset that makes it take effect.
#include "adapter/factory_defaults.h"

#include "adapter/boot_code.h"
#include "adapter/commit.h"
#include "adapter/refresh.h"
#include "adapter/reset.h"
#include "api/defaults_api.h"
#include "base/ids.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/param_entry.h"
#include "ports/version_gates.h"

namespace {

// The J327 restores defaults from this firmware on; the J339 and the converged models always.
bool modelRestoresDefaults(const hbaEntry_t& hba) {
  const auto model = static_cast<int32_t>(hba.hbaModel);
  if (model == kModelJ327) {
    return hbaVersionCheck_FWSupports(hba.PortalInfo.FWVersion, kJ327FeatureFirmware) == 0;
  }
  return model == kModelJ339 || CORE_IsiSCSIGen2ChipSupported(model) != 0;
}

}  // namespace

// Only a user who is asked and says yes lets a restore or an image update reset an adapter the
// host boots from: outside interactive mode nobody is asked (a script resets with its own
// command), and saving without asking is no answer.
bool HBA_mayResetBootAdapter(const hbaEntry_t& hba, uint32_t instance) {
  const bool resettable = HBA_canReset(instance) != 0;
  if (hbaBootcode_IsEnabled(&hba) == 0 && resettable) return true;
  LOG_WARNING("Possible OS Crash if booted from iSCSI and HBA is reset\n");
  LOG_WARNING("or boot target is logged out, or chap is converted.\n");
  if (resettable) return true;
  if (in_interactive_mode() == 0 || HBA_SaveWithoutAsking() == 1) return false;
  return AskSaveWhenBootEnable() == 1;
}

int32_t restoreDefaults_Implemention(hbaEntry_t* hba, const char* letters) {
  if (hba == nullptr) return CORE_ERR_HBAINV;
  if (letters == nullptr || letters[0] == '\0') return CORE_ERR_INV;
  if (!modelRestoresDefaults(*hba)) return CORE_ERR_NOT_SUPPORTED;
  const int32_t inst = hba->tableInst;
  const auto instance = static_cast<uint32_t>(inst);
  const uint32_t acb = hba->IFW != nullptr ? hba->IFW->acbSupported : 0;
  const uint32_t region = getRestoreDefaultRegionMask(letters, acb);
  const uint32_t fields = getRestoreDefaultDetailMask(letters, acb);
  const uint32_t fields2 = getRestoreDefaultDetailMask2(letters, acb);
  LOG_AT(TraceLevel::Low, "inst %d Restore Defaults acb          = %d\n", inst, acb);
  LOG_AT(TraceLevel::Low, "inst %d Restore Defaults defaults     = %s\n", inst, letters);
  LOG_AT(TraceLevel::Low, "inst %d Restore Defaults defaultFlags = 0x%08x\n", inst, region);
  LOG_AT(TraceLevel::Low, "inst %d Restore Defaults initFWMask   = 0x%08x\n", inst, fields);
  LOG_AT(TraceLevel::Low, "inst %d Restore Defaults initFWMask1  = 0x%08x\n", inst, fields2);

  if (const int32_t rc = HBA_checkWritePrivilege(); rc != CORE_STATUS_GOOD) return rc;
  const bool mayReset = HBA_mayResetBootAdapter(*hba, instance);

  int32_t held = CORE_STATUS_GOOD;
  if (restoreAll(letters) != 0 || restoreBIOS(letters) != 0) {
    held = bootcode_restore_factory_defaults(instance);
  }
  RVXGT_STATUS status;
  if (acb != 0) {
    status = RVRestoreDefaultsV2(hba->device, region, fields, fields2);
    LOG_TRACE("inst %d Call RVRestoreDefaultsV2 ret=0x%x (rc=0x%x)\n", inst, status, held);
    if (status != RVXGT_NONE)
      LOG_TRACE("inst %d RVRestoreDefaultsV2 return code = 0x%x\n", inst, status);
  } else {
    status = RVRestoreDefaults(hba->device, region, fields);
    LOG_TRACE("inst %d Call RVRestoreDefaults ret=0x%x (rc=0x%x)\n", inst, status, held);
    if (status != RVXGT_NONE)
      LOG_TRACE("inst %d RVRestoreDefaults return code = 0x%x\n", inst, status);
  }
  if (status != RVXGT_NONE) return CORE_ERR_RVX_FAIL;

  if (!mayReset) {
    HBA_printResetDeferred(instance);
    return held;
  }
  // A restore that is not followed by its reset is not in force: its failure is the result.
  if (const int32_t reset = HBA_Reset(instance); reset != 0) {
    CORE_setExtErrStr(RVGetErrorStringiSCSI(static_cast<RVXGT_STATUS>(reset)));
    return CORE_ERR_EXT;
  }
  return held;
}
