// The progress codes that a converged adapter's update reports to the caller's callback, and the
// text that the device API shows for each.
#pragma once

#include <cstdint>
#include <span>

enum OXFU_UPDATE_STEP : uint32_t {
  OXFU_STEP_VALIDATING = 1,
  OXFU_STEP_FCOE_BOOT_CODE = 2,
  OXFU_STEP_ISCSI_BOOT_CODE = 3,
  OXFU_STEP_NIC_BOOT_CODE = 4,
  OXFU_STEP_CRBINIT = 5,
  OXFU_STEP_BOOT_LOADER = 6,
  OXFU_STEP_PEGTUNE = 7,
  OXFU_STEP_FIRMWARE = 8,
  OXFU_STEP_VPD = 9,
  OXFU_STEP_COMPLETE = 10,
  OXFU_STEP_FC_BOOT_CODE = 11,
  OXFU_STEP_FCOE_FIRMWARE = 12,
  OXFU_STEP_FC_FIRMWARE = 13,
  OXFU_STEP_FC_VPD_0 = 14,
  OXFU_STEP_FC_VPD_1 = 15,
  OXFU_STEP_MINIDUMP_TEMPLATE = 16,
  OXFU_STEP_RESET_SEQUENCE = 17,
};

/// 0 in a region row: the row reports no progress.
inline constexpr uint32_t kNoProgress = 0;

/// The caller's progress callback; may be absent, and its result is not used.
using OXFU_PROGRESS_CALLBACK = uint32_t (*)(uint32_t step);

struct UpdateStepText {
  OXFU_UPDATE_STEP step;
  const char* text;
};

/// Every code with its text ("Validating Flash Image File..." and so on), in code order.
std::span<const UpdateStepText> updateStepTexts();

/// The text of `step`, or null for a value that is no progress code.
const char* updateStepText(uint32_t step);

/// Calls `callback` with `step` when there is one.
void reportProgress(OXFU_PROGRESS_CALLBACK callback, OXFU_UPDATE_STEP step);
