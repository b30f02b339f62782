// The boot-code image update of the current port: the firmware and host gates, the write, and the
// erase of boot code that failed its checksum once written.
#include "adapter/bootcode_update.h"

#include <cstdint>

#include "adapter/firmware_update.h"
#include "adapter/refresh.h"
#include "api/boot_api.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "core/version_gates.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/hba_utils.h"

namespace {

/// The label of the image in the update's messages: none on the J315.
const char* bootcodeWhat(const hbaEntry_t& hba) {
  return isJ315Model(static_cast<uint32_t>(hba.tableInst)) != 0 ? nullptr : "Bootcode";
}

/// The -BFILE name, asked for when none was given; null when there is still none.
const char* bootcodeFile() {
  paramEntry_t& row = paramTable[kOptBootcodeFile];
  if (row.value == nullptr && row.read != nullptr) row.read();
  return static_cast<const char*>(row.value);
}

/// The update failed its checksum after writing: erase the boot code rather than leave a corrupt
/// one for the next boot. The result stays the checksum failure.
void eraseCorruptBootcode(uint32_t instance, const hbaEntry_t& hba, int32_t rc) {
  const auto inst = static_cast<int32_t>(instance);
  LOG_TRACE("inst %d About to call RVEraseBootCode (rc=0x%x)\n", inst, rc);
  const RVXGT_STATUS status = RVEraseBootCode(hba.device);
  LOG_TRACE("inst %d Call RVEraseBootCode rvxret=0x%x (rc=0x%x)\n", inst, status, rc);
  if (status != RVXGT_NONE) {
    LOG_ERROR("An Error occurred downloading the FCode\n");
    return;
  }
  LOG_ERROR(
      "The checksum test failed due to a corrupt FCode file\nor problems during download.\nFCode "
      "has been erased to avoid major failure of the HBA.\n");
  HBA_RefreshByInst(instance);
}

}  // namespace

int32_t hbaBootcode_WriteBootcodeCode() {
  const int32_t current = HBA_getCurrentInstance();
  const hbaEntry_t* hba = HBA_getHBA(current);
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const auto instance = static_cast<uint32_t>(current);
  if (OSD_FWSupportsReadBootcode(hba->PortalInfo.FWVersion, static_cast<int32_t>(hba->hbaModel)) !=
      0) {
    LOG_WARNING("The FW version loaded (%s) does not permit the FCode updated.\n",
                iutils_get_trimmed_fw_version(hba->PortalInfo.FWVersion));
    return CORE_STATUS_GOOD;
  }
  if (OSD_HWSupportsBootcode() != 0) {
    LOG_WARNING("This HW platform does not support a FCode.\n");
    return CORE_STATUS_GOOD;
  }
  const char* path = bootcodeFile();
  PRINT("Downloading FCode\n");
  int32_t rc = HBA_FirmwareUpd(instance, path, kUpdateBootcode, bootcodeWhat(*hba), 0);
  if (rc == CORE_STATUS_GOOD) {
    rc = HBA_RefreshByInst(instance);
  } else if (rc == CORE_ERR_BOOTCODE_CHECKSUM_FAILURE) {
    eraseCorruptBootcode(instance, *hba, rc);
  } else {
    LOG_ERROR("An Error occurred downloading the FCode\n");
  }
  if (checkPause() == kParamOk) ui_pause(nullptr);
  return rc;
}
