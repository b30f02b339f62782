// The boot-from-SAN dialogs of the current port: the display with its pause, the boot mode,
// clearing a boot target and the DHCP IDs. Each edit changes only the port's copy.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "adapter/boot_code.h"
#include "adapter/boot_settings.h"
#include "base/ids.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/error_report.h"
#include "framework/menu.h"
#include "params/boot_modes.h"
#include "params/option_bits.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "ports/version_gates.h"

namespace {

constexpr int32_t kNoInstance = -1;
constexpr uint32_t kAnswerSize = 128;
constexpr uint32_t kModeAnswerSize = 32;
constexpr const char* kNoBootcode = "This HW platform does not support a FCode.\n";

/// The current port, or null for none or instance -1.
hbaEntry_t* currentPort() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  return hba != nullptr && hba->tableInst != kNoInstance ? hba : nullptr;
}

/// The number of an answer of decimal digits only; false for anything else.
bool decimalAnswer(std::string_view answer, uint32_t& number) {
  if (answer.empty() || answer.size() > 9) return false;
  number = 0;
  for (const char c : answer) {
    if (isdigit(static_cast<unsigned char>(c)) == 0) return false;
    number = number * 10 + static_cast<uint32_t>(c - '0');
  }
  return true;
}

int32_t refuseMode() {
  CORE_printErr(CORE_ERR_INV);
  CORE_pause(nullptr);
  return CORE_ERR_INV;
}

/// The two modes of the J315's old-style boot code.
int32_t oldStyleMode(hbaEntry_t* hba) {
  PRINT(
      "Choose from one of the following modes:\n1) FCode Boot Disabled\n2) FCode Boot Manual "
      "Mode\n");
  char answer[kModeAnswerSize];
  uint32_t mode = 0;
  if (ui_readUserInput(answer, sizeof answer) != 0 || !decimalAnswer(answer, mode) ||
      setOldStyleBootcodeFlags(hba, mode) != CORE_STATUS_GOOD)
    return refuseMode();
  return CORE_STATUS_GOOD;
}

int32_t clearTarget(bool primary) {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return CORE_ERR_HBAINV;
  if (checkBootcodeSupport(&hba->BootcodeInfo.BootcodeData) != CORE_STATUS_GOOD) {
    PRINT("%s", kNoBootcode);
    LOG_TRACE(primary ? "Failed to clear the primary boot target.\n"
                      : "Failed to clear the secondary boot target.\n");
    CORE_pause(nullptr);
    return CORE_ERR_NOT_SUPPORTED;
  }
  const uint32_t instance = static_cast<uint32_t>(hba->tableInst);
  const int32_t rc =
      primary ? hbaBootcode_UnSetPri_cl(instance) : hbaBootcode_UnSetSec_cl(instance);
  if (rc != CORE_STATUS_GOOD) return rc;
  const char* done = primary ? "Successfully cleared the primary boot target.\n"
                             : "Successfully cleared the secondary boot target.\n";
  if (bootcode_is_restore_factory_defaults_mode() != 0) {
    LOG_TRACE("%s", done);
  } else {
    PRINT("%s", done);
  }
  return CORE_STATUS_GOOD;
}

/// One DHCP ID from the user, cut to `limit` characters with `cutMessage`.
int32_t askId(const char* prompt, const char* cutMessage, uint32_t limit, bool vendor) {
  hbaEntry_t* hba = currentPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (checkBootcodeSupport(&hba->BootcodeInfo.BootcodeData) != CORE_STATUS_GOOD) {
    PRINT("%s", kNoBootcode);
    CORE_pause(nullptr);
    return CORE_ERR_NOT_SUPPORTED;
  }
  if (hbaVersionCheck_BootcodeDhcp(hba) != 0) {
    PRINT("The Board Type or FW version does not\nsupport enhanced FCode (FCode DHCP).\n");
    CORE_pause(nullptr);
    return CORE_STATUS_GOOD;
  }
  PRINT("%s", prompt);
  char answer[kAnswerSize];
  // The end of input is no answer: the stored ID stays as it was.
  if (ui_readUserInput(answer, sizeof answer) != 0) return CORE_ERR_INV;
  BootcodeDhcpData& dhcp = hba->BootcodeInfo.BootcodeDhcpData;
  std::string_view value(answer);
  if (value.empty()) {
    // An empty answer drops the ID from what is sent; its text stays in the copy.
    (vendor ? dhcp.VendorIDLength : dhcp.AltClientIDLength) = 0;
    hba->BootcodeInfo.modified = 1;
    return CORE_STATUS_GOOD;
  }
  if (value.size() > limit) {
    PRINT("%s", cutMessage);
    CORE_pause(nullptr);
    value = value.substr(0, limit);
  }
  return vendor ? hbaBootcode_SetVendorID_cl(hba, std::string(value).c_str())
                : hbaBootcode_SetAltClientID_cl(hba, std::string(value).c_str());
}

}  // namespace

int32_t hbaBootcode_DisplayBootcodeInfo() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  const int32_t rc =
      hbaBootcode_DisplayBootcodeByInstance(hba != nullptr ? hba->tableInst : kNoInstance);
  if (checkPause() == 0) ui_pause(nullptr);
  return rc;
}

int32_t hbaBootcode_setBootcodeMode() {
  hbaEntry_t* hba = currentPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (checkBootcodeSupport(&hba->BootcodeInfo.BootcodeData) != CORE_STATUS_GOOD) {
    PRINT("%s", kNoBootcode);
    CORE_pause(nullptr);
    return CORE_ERR_NOT_SUPPORTED;
  }
  const int32_t style = hbaVersionCheck_BootcodeDhcp(hba);
  if (style == kModelJ315) return oldStyleMode(hba);
  if (style != 0) {
    PRINT(
        "This Board Model does not support setting the FCode mode.\nUse Brisk!Conf to enable "
        "FCode.\n");
    CORE_pause(nullptr);
    return CORE_STATUS_GOOD;
  }
  const uint32_t dhcpOn = bootcodePortDhcpOn(hba);
  const uint32_t uxt = static_cast<uint32_t>(isUXTCard(hba));
  PRINT("Choose from one of the following modes:\n");
  // The DHCP modes are shown as disabled without port DHCP; the OEM modes only on their card.
  for (const bootcodeMode_t& row : bootcodeModes()) {
    if (row.needs == BootModeNeeds::kUxtCard && uxt == 0) continue;
    const bool disabled = row.needs == BootModeNeeds::kPortDhcp && dhcpOn == 0;
    PRINT("%s%s\n", row.menuText, disabled ? " (Disabled)" : "");
  }
  if (dhcpOn == 0) PRINT("(FCode Boot DHCP Mode is not available unless HBA DHCP is on)\n");
  PRINT("Please Enter Selection: ");
  char answer[kModeAnswerSize];
  uint32_t mode = 0;
  if (ui_readUserInput(answer, sizeof answer) != 0 || !decimalAnswer(answer, mode) ||
      validateBotcodeUserInput(dhcpOn, uxt, mode) != 0)
    return refuseMode();
  return setBootcodeFlags(hba, mode);
}

int32_t hbaBootcode_UnSetPri() { return clearTarget(true); }

int32_t hbaBootcode_UnSetSec() { return clearTarget(false); }

int32_t hbaBootcode_SetVendorID() {
  return askId("Enter the Vendor ID (8 char max): ",
               "The Vendor ID entered is more than\n8 chars and has been truncated.\n",
               kVendorIdChars, true);
}

int32_t hbaBootcode_SetAltClientID() {
  return askId("Enter the Alt Client ID (7 char max): ",
               "The Alt Client ID entered is more than\n7 chars and has been truncated.\n",
               kClientIdChars, false);
}
