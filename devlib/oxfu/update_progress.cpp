#include "oxfu/update_progress.h"

#include <array>

namespace {

constexpr std::array kStepTexts = {
    UpdateStepText{OXFU_STEP_VALIDATING, "Validating Flash Image File..."},
    UpdateStepText{OXFU_STEP_FCOE_BOOT_CODE, "Updating Adapter FCoE Boot Code..."},
    UpdateStepText{OXFU_STEP_ISCSI_BOOT_CODE, "Updating Adapter iSCSI Boot Code..."},
    UpdateStepText{OXFU_STEP_NIC_BOOT_CODE, "Updating Adapter NIC Boot Code..."},
    UpdateStepText{OXFU_STEP_CRBINIT, "Updating Adapter CRBInit..."},
    UpdateStepText{OXFU_STEP_BOOT_LOADER, "Updating Adapter BootLoader..."},
    UpdateStepText{OXFU_STEP_PEGTUNE, "Updating Adapter PEGTune..."},
    UpdateStepText{OXFU_STEP_FIRMWARE, "Updating Adapter CNA FW..."},
    UpdateStepText{OXFU_STEP_VPD, "Updating Adapter VPD..."},
    UpdateStepText{OXFU_STEP_COMPLETE, "Adapter Update Complete"},
    UpdateStepText{OXFU_STEP_FC_BOOT_CODE, "Updating Adapter FC Boot Code..."},
    UpdateStepText{OXFU_STEP_FCOE_FIRMWARE, "Updating Adapter FCoE FW..."},
    UpdateStepText{OXFU_STEP_FC_FIRMWARE, "Updating Adapter FC FW..."},
    UpdateStepText{OXFU_STEP_FC_VPD_0, "Updating Adapter FC VPD 0..."},
    UpdateStepText{OXFU_STEP_FC_VPD_1, "Updating Adapter FC VPD 1..."},
    UpdateStepText{OXFU_STEP_MINIDUMP_TEMPLATE, "Updating Adapter Minidump Template..."},
    UpdateStepText{OXFU_STEP_RESET_SEQUENCE, "Updating Adapter Reset Sequence..."},
};
static_assert(kStepTexts.size() == OXFU_STEP_RESET_SEQUENCE);

}  // namespace

std::span<const UpdateStepText> updateStepTexts() { return kStepTexts; }

const char* updateStepText(uint32_t step) {
  for (const UpdateStepText& row : kStepTexts) {
    if (row.step == step) return row.text;
  }
  return nullptr;
}

void reportProgress(OXFU_PROGRESS_CALLBACK callback, OXFU_UPDATE_STEP step) {
  if (callback != nullptr) callback(step);
}
