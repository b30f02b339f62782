// The boot-code switches: the DHCP vendor ID (-sbootcodevid) and the handlers of the boot mode,
// the boot targets, the alternate client ID and the clearing of a boot target. Each changes the
// port's boot-code copy and, when that succeeded, saves the port.
#include <cstdint>

#include "adapter/boot_code.h"
#include "adapter/boot_settings.h"
#include "adapter/commit.h"
#include "base/ids.h"
#include "commands/port_config_switches.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "ports/version_gates.h"

namespace {

constexpr int32_t kNoInstance = -1;
/// The target slots a boot target may name: every slot of a converged adapter, the persistent
/// ones of a first-generation adapter.
constexpr int64_t kConvergedTargetSlots = 512;
constexpr int64_t kPersistentTargetSlots = 64;

/// The port the -I row names, or null for none or one without an instance.
hbaEntry_t* givenPort() {
  if (paramTable[kOptInstance].value == nullptr) return nullptr;
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(optionNumber(kOptInstance)));
  return hba != nullptr && hba->tableInst != kNoInstance ? hba : nullptr;
}

const char* optionText(uint32_t row) { return static_cast<const char*>(paramTable[row].value); }

/// Saves the port when its edit succeeded; the first failure is the result.
uint32_t saveAfter(const hbaEntry_t& hba, int32_t edited) {
  if (edited != CORE_STATUS_GOOD) return static_cast<uint32_t>(edited);
  return static_cast<uint32_t>(HBA_SaveHBASettings(static_cast<uint32_t>(hba.tableInst)));
}

/// Whether the port's adapter family takes a new vendor ID.
bool vendorIdOffered(uint32_t instance) {
  if (hba_isK7Kdapter(instance) != 0) return hba_suppress_SetAlternativeVendorID_For_K7K() == 0;
  if (hba_isBrisaAdapter(instance) != 0)
    return hba_suppress_SetAlternativeVendorID_For_Brisa() == 0;
  return false;
}

/// A DHCP ID from `store` into the copy of a port whose boot code takes it: the commit sends the
/// IDs only with DHCP-capable boot code, so another port would keep them unsent while the save
/// reported success. 131 there, with nothing changed.
int32_t storeDhcpId(hbaEntry_t& hba, const char* text,
                    int32_t (*store)(hbaEntry_t* hba, const char* text)) {
  if (hbaVersionCheck_BootcodeDhcp(&hba) != 0) return CORE_ERR_NOT_SUPPORTED;
  return store(&hba, text);
}

/// The boot mode from -BOOTCODEMODE into the copy, by the kind of boot code the port carries.
int32_t storeBootMode(hbaEntry_t& hba) {
  if (checkBootcodeSupport(&hba.BootcodeInfo.BootcodeData) != CORE_STATUS_GOOD)
    return CORE_ERR_NOT_SUPPORTED;
  if (paramTable[kOptBootcodeMode].value == nullptr) return CORE_ERR_INV;
  const auto mode = static_cast<uint32_t>(optionNumber(kOptBootcodeMode));
  const int32_t style = hbaVersionCheck_BootcodeDhcp(&hba);
  if (style == kModelJ315) return setOldStyleBootcodeFlags(&hba, mode);
  if (style != 0) return CORE_ERR_BOOTCODE_MODE_INVALID;
  const int32_t allowed = validateBotcodeUserInput(bootcodePortDhcpOn(&hba),
                                                   static_cast<uint32_t>(isUXTCard(&hba)), mode);
  if (allowed != CORE_STATUS_GOOD) return allowed;
  return setBootcodeFlags(&hba, mode);
}

/// A boot target from -TGT and -LUN into the primary or secondary fields of the copy.
uint32_t setBootTarget(bool primary) {
  hbaEntry_t* hba = givenPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (paramTable[kOptTarget].value == nullptr) return CORE_ERR_NO_TGT;
  if (paramTable[kOptLun].value == nullptr) return CORE_ERR_INV_LUN;
  const int64_t target = optionNumber(kOptTarget);
  const auto instance = static_cast<uint32_t>(hba->tableInst);
  const int64_t slots = hba_isK7K(instance) != 0 ? kConvergedTargetSlots : kPersistentTargetSlots;
  if (target < 0 || target >= slots) return CORE_ERR_TGT_INV;
  const auto lun = static_cast<uint32_t>(optionNumber(kOptLun));
  BootcodeData& data = hba->BootcodeInfo.BootcodeData;
  const int32_t edited = hbaBootcode_SetXXTgtLun_cl(
      hba, static_cast<uint32_t>(target), lun, &hba->BootcodeInfo.modified,
      primary ? &data.PriID : &data.SecID, primary ? &data.PriLUN : &data.SecLUN);
  return saveAfter(*hba, edited);
}

uint32_t clearBootTarget(bool primary) {
  hbaEntry_t* hba = givenPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const auto instance = static_cast<uint32_t>(hba->tableInst);
  return saveAfter(*hba,
                   primary ? hbaBootcode_UnSetPri_cl(instance) : hbaBootcode_UnSetSec_cl(instance));
}

}  // namespace

uint32_t cl_sBootcodevid() {
  hbaEntry_t* hba = givenPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (!vendorIdOffered(static_cast<uint32_t>(hba->tableInst))) {
    LOG_TRACE("Vendor ID update functionality suppressed.\n");
    return CORE_STATUS_GOOD;
  }
  // Without a value the stored ID would be emptied: the switch's check has refused that already.
  const char* vendor = optionText(kOptVendorId);
  const int32_t edited = vendor != nullptr
                             ? storeDhcpId(*hba, vendor, hbaBootcode_SetVendorID_cl)
                             : static_cast<int32_t>(CORE_ERR_BOOTCODE_INVALID_VENDORID);
  const uint32_t result = saveAfter(*hba, edited);
  PRINT(result == CORE_STATUS_GOOD ? "Successfully updated Vendor ID.\n"
                                   : "Fails to update Vendor ID.\n");
  return result;
}

uint32_t cl_Bootcodemode() {
  hbaEntry_t* hba = givenPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  return saveAfter(*hba, storeBootMode(*hba));
}

uint32_t cl_pBootcode() { return setBootTarget(true); }

uint32_t cl_sBootcode() { return setBootTarget(false); }

uint32_t cl_sBootcodecid() {
  hbaEntry_t* hba = givenPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const char* client = optionText(kOptClientId);
  if (client == nullptr || app_checkAltClientID() != kParamOk)
    return CORE_ERR_BOOTCODE_INVALID_ALTCLIENTID;
  return saveAfter(*hba, storeDhcpId(*hba, client, hbaBootcode_SetAltClientID_cl));
}

uint32_t cl_clearPriBootcode() { return clearBootTarget(true); }

uint32_t cl_clearSecBootcode() { return clearBootTarget(false); }
