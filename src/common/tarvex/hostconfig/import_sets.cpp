// The table of the import parameter sets and the order in which an import applies the selected
// sets to one port and commits it.
#include "hostconfig/import_sets.h"

#include "adapter/commit.h"
#include "core/core_errors.h"

importParam_t Parameters[kImportSetCount] = {
    {kImportHbaLevel, "HBA Level Settings", hbaImport_setHbaLevelParams, 0},
    {kImportNetwork, "Network Settings", hbaImport_setNetworkSettings, 0},
    {kImportIscsiName, "iSCSI Name", hbaImport_setiSCSIName, 0},
    {kImportFirmware, "Firmware Settings", hbaImport_setFirmwareSettings, 0},
    {kImportChap, "CHAP Table", hbaImport_setChapTable, 0},
    {kImportTargets, "Target Settings (required if Boot Settings is needed)",
     hbaImport_setTargetSettings, 0},
    {kImportBoot, "Boot Settings", hbaImport_setBootSettings, 0},
};

void hbaImport_clearSelection() {
  for (importParam_t& row : Parameters) row.selected = 0;
}

namespace {

/// The result of an import that a set ended: a declined boot question ends it with nothing
/// written and no failure.
int32_t endedBySet(int32_t rc) {
  return rc == kImportDeclined ? static_cast<int32_t>(CORE_STATUS_GOOD) : rc;
}

}  // namespace

int32_t hbaImport_applySelection(hbaEntry_t* destination, const hbaEntry_t* source,
                                 const importNetOptions_t* options, ImportCommitFn commit) {
  if (destination == nullptr || source == nullptr || commit == nullptr) return CORE_ERR_INV;
  const auto instance = static_cast<uint32_t>(destination->tableInst);
  // The boot question answered before the targets were removed holds only for this import.
  struct AnswerScope {
    ~AnswerScope() { HBA_setBootQuestionAnswered(0); }
  } answerScope;

  bool changed = false;
  for (uint32_t row = 0; row < kImportSetCount; ++row) {
    if (Parameters[row].selected == 1) {
      const int32_t rc = Parameters[row].set(destination, source, options);
      if (rc != CORE_STATUS_GOOD) return endedBySet(rc);
      if (row <= kImportFirstCommitAfter) changed = true;
    }
    // The first part is written before the targets are removed, so that a refused commit leaves
    // the port's targets in place.
    if (row == kImportFirstCommitAfter && changed) {
      if (const int32_t rc = commit(instance); rc != CORE_STATUS_GOOD) return rc;
    }
  }
  return commit(instance);
}
