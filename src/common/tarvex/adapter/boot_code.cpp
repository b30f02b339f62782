// A port's boot-from-SAN settings as the adapter model needs them: whether the port boots from
// SAN, the boot-code support gate, its pending mark, the write of the port's copy, and the boot
// step of a factory-defaults restore.
#include "adapter/boot_code.h"

#include <cstdint>
#include <cstring>

#include "adapter/commit.h"
#include "adapter/reset.h"
#include "api/boot_api.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "dumps/adapter_record_dumps.h"
#include "params/boot_modes.h"
#include "ports/port_table.h"
#include "ports/version_gates.h"

namespace {

// `BootcodeValid`: the boot code the port reports.
constexpr uint8_t kBootcodeNoHostSupport = 13;
// This code and its two neighbours are the ones checkBootcodeSupport refuses.
constexpr uint8_t kBootcodeNotReadable = 14;
constexpr uint8_t kBootcodeUnsupportedVersion = 15;

// DHCP-capable boot code keeps its mode in the high byte of the flags.
constexpr uint16_t kModeShift = 8;
// Keeps the low byte of the flags when setBootcodeFlags replaces the mode in the high byte.
constexpr uint16_t kFlagsLowByte = 0x00FF;

// Nonzero while bootcode_restore_factory_defaults runs its steps; the dialog that clears a boot
// target then traces its success message instead of printing it.
uint32_t loc_bootcode_restore_factory_defaults_mode = 0;
// One word per port instance, so both accessors check the instance against kMaxPorts before
// indexing.
uint32_t loc_bfsstate[kMaxPorts] = {};

/// Clears both boot targets of the port's copy.
void clearBootTargets(hbaEntry_t* hba) {
  // Zeroing the ID bytes also drops their kBootTargetSet bit, which is what the display reads as
  // no target. This changes the copy alone; the caller has to write it.
  BootcodeData& data = hba->BootcodeInfo.BootcodeData;
  data.PriID = 0;
  data.PriLUN = 0;
  LOG_TRACE("Successfully cleared the primary boot target.\n");
  data.SecID = 0;
  data.SecLUN = 0;
  LOG_TRACE("Successfully cleared the secondary boot target.\n");
  hba->BootcodeInfo.modified = 1;
}

}  // namespace

int32_t checkBootcodeSupport(const BootcodeData* data) {
  if (data == nullptr) return CORE_ERR_NOT_SUPPORTED;
  // Three codes are refused and any other value passes, 0 included, so passing this gate does not
  // mean that boot code is loaded.
  switch (data->BootcodeValid) {
    case kBootcodeNoHostSupport:
    case kBootcodeNotReadable:
    case kBootcodeUnsupportedVersion:
      return CORE_ERR_NOT_SUPPORTED;
    default:
      return CORE_STATUS_GOOD;
  }
}

int32_t hbaBootcode_checkChanges(uint32_t instance) {
  // A port kept without its target table still holds boot edits that a save must not lose, so
  // the mark counts whether or not the targets were loaded.
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  return hba != nullptr && hba->BootcodeInfo.modified != 0 ? 1 : 0;
}

int32_t setBootcodeFlags(hbaEntry_t* hba, uint32_t mode) {
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  // The lookup comes before any store, so an unknown mode leaves the copy and its mark as they
  // were.
  const bootcodeMode_t* bits = bootcodeModeOf(mode);
  if (bits == nullptr) return CORE_ERR_INV;
  BootcodeData& data = hba->BootcodeInfo.BootcodeData;
  // The mode replaces the high byte and the low byte survives: flags 0x0134 with a flagsMode of 2
  // become 0x0034 | 0x0200 = 0x0234.
  data.Flags =
      static_cast<uint16_t>((data.Flags & kFlagsLowByte) | (bits->flagsMode << kModeShift));
  // Has to change together with the flags: the display tells DHCP modes 3, 4 and 5 apart by these
  // bits, since their mode byte is the same.
  hba->BootcodeInfo.BootcodeDhcpData.UseRequireRootPath = bits->rootPath;
  hba->BootcodeInfo.modified = 1;
  return CORE_STATUS_GOOD;
}

int32_t setOldStyleBootcodeFlags(hbaEntry_t* hba, uint32_t mode) {
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (mode != kOldStyleDisabled && mode != kOldStyleManual) return CORE_ERR_INV;
  uint16_t& flags = hba->BootcodeInfo.BootcodeData.Flags;
  // Each branch sets one bit and clears the other, so the two never stay set together. The mode
  // byte used by DHCP-capable boot code is not involved here.
  if (mode == kOldStyleDisabled) {
    flags = static_cast<uint16_t>((flags | kOldStyleBiosDisabled) & ~kOldStyleBootEnabled);
  } else {
    flags = static_cast<uint16_t>((flags & ~kOldStyleBiosDisabled) | kOldStyleBootEnabled);
  }
  hba->BootcodeInfo.modified = 1;
  return CORE_STATUS_GOOD;
}

// Three gates come before the first write: a record and a copy, the write privilege, and a good
// last read. After that both parts are attempted, and a failure of either gives
// CORE_ERR_SETBOOTCODE.
int32_t hbaBootcode_SetBootcode(uint32_t instance, HBABOOTCODE* bootcode, uint32_t writeDhcp) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || bootcode == nullptr) return CORE_ERR_NO_HBA;
  const int32_t privilege = HBA_checkWritePrivilege();
  if (privilege != CORE_STATUS_GOOD) return privilege;
  // A copy whose read failed holds cleared fields, not the adapter's settings: writing it would
  // replace the boot mode, the boot targets and the DHCP IDs with whatever it holds.
  if (hba->bootcodeReadStatus != RVXGT_NONE) {
    PRINT(
        "The boot settings of this port could not be read from the adapter; they are not "
        "written.\n");
    LOG_ERROR("inst %u boot settings not written: their read gave 0x%x\n", instance,
              hba->bootcodeReadStatus);
    return CORE_ERR_SETBOOTCODE;
  }
  dump_HBABOOTCODE(instance, kAdapterDumpLevel, bootcode, "Dump before call RVSetBootcodeInfoV2");
  int32_t rc = CORE_STATUS_GOOD;
  const RVXGT_STATUS info = RVSetBootcodeInfo(hba->device, &bootcode->BootcodeData);
  LOG_TRACE("inst %d Call RVSetBootcodeInfoV2 ret=0x%x (rc=0x%x)\n", instance, info, rc);
  // A failure here does not return: the DHCP part below is still tried, and rc keeps this error
  // even when that part succeeds.
  if (info != RVXGT_NONE) {
    LOG_ERROR("inst %d RVSetBootcodeInfoV2 return code = 0x%x\n", instance, info);
    rc = CORE_ERR_SETBOOTCODE;
  }
  if (writeDhcp != 0) {
    const RVXGT_STATUS dhcp = RVSetBootcodeDhcp(hba->device, &bootcode->BootcodeDhcpData);
    LOG_TRACE("inst %d Call RVSetBootcodeDhcp ret=0x%x (rc=0x%x)\n", instance, dhcp, rc);
    if (dhcp == RVXGT_NONE) {
      PRINT("Successfully Saved DHCP Bootcode settings.\n");
    } else {
      PRINT("Failed to Save DHCP Bootcode settings. (%s)\n", RVGetErrorStringiSCSI(dhcp));
      LOG_ERROR("inst %d RVSetBootcodeDhcp return code = 0x%x\n", instance, dhcp);
      rc = CORE_ERR_SETBOOTCODE;
    }
  }
  // The early returns above leave the mark up, so edits refused for privilege or a failed read
  // still count as pending. After a write attempt, rc alone tells of a failure.
  bootcode->modified = 0;
  return rc;
}

void bootcode_set_restore_factory_defaults_mode(uint32_t value) {
  loc_bootcode_restore_factory_defaults_mode = value;
}
uint32_t bootcode_is_restore_factory_defaults_mode() {
  return loc_bootcode_restore_factory_defaults_mode;
}

int32_t bootcode_init_bfsstate() {
  for (uint32_t& word : loc_bfsstate) word = 0;
  return 0;
}

int32_t bootcode_set_bfsstate(uint32_t instance, uint32_t value) {
  // The comparison is unsigned, so an instance of -1 arrives as 0xFFFFFFFF and is refused as well.
  if (instance >= static_cast<uint32_t>(kMaxPorts)) return 1;
  loc_bfsstate[instance] = value;
  return 0;
}

uint32_t bootcode_was_bfsstate(uint32_t instance) {
  return instance < static_cast<uint32_t>(kMaxPorts) ? loc_bfsstate[instance] : 0;
}

int32_t bootcode_restore_factory_defaults(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  // A model or boot code to which this step does not apply gives 0, not an error, so the caller
  // can call it for any port.
  if (CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba->hbaModel)) == 0) return 0;
  const int32_t support = checkBootcodeSupport(&hba->BootcodeInfo.BootcodeData);
  LOG_TRACE("From checkBootcodeSupport rc=0x%x\n", support);
  if (support != CORE_STATUS_GOOD) return 0;
  const int32_t privilege = HBA_checkWritePrivilege();
  if (privilege != CORE_STATUS_GOOD) return privilege;

  // Raised after the last early return and lowered near the end with no return between, so the
  // mode cannot stay on.
  bootcode_set_restore_factory_defaults_mode(1);
  // Remembers a port that cannot be reset now, for bootcode_was_bfsstate to report later.
  if (HBA_canReset(instance) == 0) bootcode_set_bfsstate(instance, 1);
  const int32_t flags = setBootcodeFlags(hba, 1);
  LOG_TRACE("From setBootcodeFlags rc=0x%x\n", flags);
  clearBootTargets(hba);
  LOG_TRACE("From hbaBootcode_UnSetPri rc=0x%x\n", 0);
  LOG_TRACE("From hbaBootcode_UnSetSec rc=0x%x\n", 0);
  BootcodeDhcpData& dhcp = hba->BootcodeInfo.BootcodeDhcpData;
  // Both the text and its length are cleared, whereas an empty answer in the ID dialog clears just
  // the length.
  memset(dhcp.VendorID, 0, sizeof dhcp.VendorID);
  memset(dhcp.AltClientID, 0, sizeof dhcp.AltClientID);
  dhcp.VendorIDLength = 0;
  dhcp.AltClientIDLength = 0;
  hba->BootcodeInfo.modified = 1;

  // The version check gives 0 when DHCP boot code is supported, so its sense is turned round for
  // `writeDhcp`.
  const uint32_t withDhcp = hbaVersionCheck_BootcodeDhcp(hba) == 0 ? 1 : 0;
  const int32_t written = hbaBootcode_SetBootcode(instance, &hba->BootcodeInfo, withDhcp);
  LOG_TRACE("From hbaBootcode_SetBootcode rc=0x%x\n", written);
  // SetBootcode leaves the mark up when it refuses to write, so it is lowered here for every
  // outcome.
  hba->BootcodeInfo.modified = 0;
  bootcode_set_restore_factory_defaults_mode(0);
  // Any failed step becomes CORE_ERR_INV; the separate codes are found in the trace.
  return flags == CORE_STATUS_GOOD && written == CORE_STATUS_GOOD ? CORE_STATUS_GOOD : CORE_ERR_INV;
}
