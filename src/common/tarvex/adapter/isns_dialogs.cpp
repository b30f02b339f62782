// The iSNS settings dialogs.
#include "adapter/isns_dialogs.h"

#include <cctype>
#include <cstring>
#include <string>

#include "adapter/isns_settings.h"
#include "base/isns_records.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "core/version_gates.h"
#include "framework/menu.h"
#include "params/isns_param_table.h"
#include "params/one_row_prompt.h"
#include "params/param_descriptors.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/address_text.h"

namespace {

/// The address choice: up to 128 characters and the room that shows a longer line.
constexpr uint32_t kChoiceRoom = 130;
constexpr uint32_t kKeyRoom = 8;
constexpr int32_t kNoChoice = -1;
constexpr int32_t kChoiceIPv4 = 1;
constexpr int32_t kChoiceIPv6 = 2;

/// One run of a dialog. The answers go into `work`, a copy of the port's record.
struct IsnsDialog {
  uint32_t instance;
  hbaEntry_t& hba;
  RVX_ISNS_CONFIG work;
  bool on = false;
  bool changed = false;
  bool portChanged = false;
  uint32_t result = 0;
};

bool rowOn(uint32_t row) {
  const auto* value = static_cast<const int32_t*>(ISNSParam[row].value);
  return value != nullptr && *value == kValueOn;
}

bool rowValid(uint32_t row) { return ISNSParam[row].check() == kParamOk; }

/// Writes the row into the record when its check passes.
uint32_t applyValid(uint32_t row, RVX_ISNS_CONFIG& isns) {
  return rowValid(row) ? ISNSParam[row].toRecord(&isns, 0) : kParamOk;
}

void waitForKey() {
  PRINT("Press a key to continue.\n");
  char key[kKeyRoom];
  ui_readUserInput(key, sizeof key);
}

/// A refused answer: the dialog asks nothing more and applies nothing.
void refuse(IsnsDialog& dialog, uint32_t answer) {
  LOG_ERROR("Invalid input.\n");
  ui_pause(nullptr);
  dialog.result = answer;
}

uint32_t ask(IsnsDialog& dialog, RVX_ISNS_CONFIG& shown, uint32_t row, const char* format) {
  const uint32_t answer = HBA_readParam(&shown, ISNSParam, row, format);
  if (answer != kParamOk && answer != kPromptKept) refuse(dialog, answer);
  return answer;
}

void askUse(IsnsDialog& dialog) {
  const uint32_t answer = ask(dialog, dialog.work, ISNS_PAR_ON, "Use iSNS[%s]: ");
  if (answer == kParamOk) {
    dialog.on = rowOn(ISNS_PAR_ON);
    dialog.changed = true;
  } else if (answer == kPromptKept) {
    dialog.on = dialog.work.performiSNSDiscovery != 0;
  }
}

/// A port that has no server port yet gets the default; a configured one keeps its own.
void defaultPort(IsnsDialog& dialog) {
  uint16_t& port = dialog.work.PortNumber;
  if (port != 0 && port != kIsnsPortUnset) return;
  port = static_cast<uint16_t>(kIsnsDefaultPortNumber);
  dialog.changed = true;
}

void askPort(IsnsDialog& dialog) {
  if (ask(dialog, dialog.work, ISNS_PAR_PORT, "iSNS Port Number [%s]: ") == kParamOk) {
    dialog.portChanged = true;
    dialog.changed = true;
  }
}

/// Puts the answers into the port's record for the next save.
void post(IsnsDialog& dialog) {
  dialog.hba.IFW->iSNSInfo = dialog.work;
  dialog.hba.IFW->isnsModified = 1;
}

std::string driverOf(const hbaEntry_t& hba) { return stringOf(hba.PortalInfo.DriverVersion); }

bool driverTooOld(const hbaEntry_t& hba) { return OSD_iSNSSupported(driverOf(hba).c_str()) != 0; }

hbaEntry_t* portWithImage(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  return hba != nullptr && hba->IFW != nullptr ? hba : nullptr;
}

/// Reads the address choice: the number 1 or 2 in decimal digits ("02" is 2), or kNoChoice for
/// anything else and the end of input.
int32_t readChoice() {
  char answer[kChoiceRoom] = {};
  if (ui_readUserInput(answer, sizeof answer) != 0 || answer[0] == '\0') return kNoChoice;
  for (const char* c = answer; *c != '\0'; ++c) {
    if (isdigit(static_cast<unsigned char>(*c)) == 0) return kNoChoice;
  }
  // Compared as digits, so that no line of digits can overflow into a valid choice.
  const char* number = answer;
  while (number[0] == '0' && number[1] != '\0') ++number;
  if (strcmp(number, "1") == 0) return kChoiceIPv4;
  if (strcmp(number, "2") == 0) return kChoiceIPv6;
  return kNoChoice;
}

uint32_t refuseChoice(const char* warning) {
  if (warning != nullptr) LOG_RAW_AT(TraceLevel::Warning, "%s", warning);
  LOG_ERROR("Invalid input.\n");
  waitForKey();
  return kIsnsChoiceRefused;
}

void showServers(const IsnsDialog& dialog) {
  char ipv4[kIPv4TextSize] = "0.0.0.0";
  if (dialog.work.ipAddr.Type == kAddressIPv4) IPv4addToStr(dialog.work.ipAddr.IPAddress, ipv4);
  char ipv6[kIPv6TextSize] = {};
  IPaddToStr(dialog.hba.IFW->IFW_image.IPv6iSNSServerIPAddr.IPAddress, ipv6,
             static_cast<int32_t>(kProtocolIPv6));
  PRINT("Set IPv4 or IPv6 address: \n");
  PRINT("1. IPv4 Address: %s\n", ipv4);
  PRINT("2. IPv6 Address: %s\n", ipv6);
  PRINT("Select 1 or 2 : ");
}

/// The server of the chosen family. kIsnsChoiceRefused for a refused choice, else 0 with the
/// dialog's own result.
uint32_t askServer(IsnsDialog& dialog, int32_t* choice) {
  showServers(dialog);
  *choice = readChoice();
  if (*choice == kNoChoice) return refuseChoice(nullptr);
  if (*choice == kChoiceIPv4) {
    if (HBA_isIPv4Enabled(dialog.instance) != 1) {
      return refuseChoice("Warning: NOT IPv4 Enabled HBA\n");
    }
    // An IPv6 server is shown as no IPv4 server; it stays stored until an IPv4 one is given.
    RVX_ISNS_CONFIG shown = dialog.work;
    if (shown.ipAddr.Type == kAddressIPv6) {
      memset(shown.ipAddr.IPAddress, 0, sizeof shown.ipAddr.IPAddress);
      shown.ipAddr.Type = kAddressIPv4;
    }
    const uint32_t answer = ask(dialog, shown, ISNS_PAR_ADDRESS_IPV4, "iSNS IPv4 Address [%s]: ");
    if (answer == kParamOk) dialog.changed = true;
    return kParamOk;
  }
  if (HBA_isIPv6Enabled(dialog.instance) != 1) {
    return refuseChoice("Warning: NOT IPv6 Enabled HBA\n");
  }
  const uint32_t answer =
      ask(dialog, dialog.work, ISNS_PAR_ADDRESS_IPV6, "iSNS IPv6 Address [%s]: ");
  if (answer == kParamOk) dialog.changed = true;
  return kParamOk;
}

}  // namespace

uint32_t HBAFW_iSNSSet() {
  LOG_ENTER();
  if (HBA_getCurrentHBA() == nullptr) return CORE_ERR_NO_HBA;
  const auto instance = static_cast<uint32_t>(HBA_getCurrentInstance());
  if (HBA_isIPv6Supported(instance) != 1) return HBAFW_IPv4iSNSSetByInst(instance);
  const bool ipv6 = HBA_isIPv6Enabled(instance) == 1;
  const bool ipv4 = HBA_isIPv4Enabled(instance) == 1;
  if (!ipv6) LOG_RAW_AT(TraceLevel::Warning, "Warning: NOT IPv6 Enabled HBA\n");
  if (!ipv4) LOG_RAW_AT(TraceLevel::Warning, "Warning: NOT IPv4 Enabled HBA\n");
  if (!ipv6 && !ipv4) {
    waitForKey();
    return CORE_ERR_INV;
  }
  return HBAFW_IPv6iSNSSetByInst(instance);
}

uint32_t HBAFW_IPv4iSNSSetByInst(uint32_t instance) {
  LOG_ENTER();
  hbaEntry_t* hba = portWithImage(instance);
  if (hba == nullptr) return CORE_ERR_HBAINV;
  // The dialog cannot run: that is the result, not a success.
  if (HBA_iSNSSupported(hba) != 1 || driverTooOld(*hba)) {
    PRINT("ISNS not supported by driver version %s\n", driverOf(*hba).c_str());
    ui_pause(nullptr);
    return CORE_ERR_ISNS_NOT_SUPOORTED;
  }
  // Nothing typed for another port may reach this one.
  ISNSParam_clearAll();
  IsnsDialog dialog{instance, *hba, hba->IFW->iSNSInfo};
  askUse(dialog);
  if (dialog.on && dialog.result == kParamOk) {
    defaultPort(dialog);
    // This port speaks IPv4 only: an IPv6 text must be refused, not stored as a wrong IPv4 server.
    if (ask(dialog, dialog.work, ISNS_PAR_ADDRESS_IPV4, "iSNS IP Address[%s]: ") == kParamOk) {
      dialog.changed = true;
    }
  }
  if (dialog.on && dialog.result == kParamOk) askPort(dialog);
  if (!dialog.changed || dialog.result != kParamOk) return dialog.result;
  uint32_t result =
      applyValid(ISNS_PAR_ON, dialog.work) | applyValid(ISNS_PAR_ADDRESS_IPV4, dialog.work);
  if (result == kParamOk && dialog.portChanged) result = applyValid(ISNS_PAR_PORT, dialog.work);
  if (result == kParamOk) post(dialog);
  return result;
}

uint32_t HBAFW_IPv6iSNSSetByInst(uint32_t instance) {
  LOG_ENTER();
  hbaEntry_t* hba = portWithImage(instance);
  if (hba == nullptr) return CORE_ERR_HBAINV;
  if (HBA_iSNSSupported(hba) != 1) {
    PRINT("ISNS not supported %s\n", "");
    return CORE_ERR_ISNS_NOT_SUPOORTED;
  }
  if (driverTooOld(*hba)) {
    PRINT("ISNS not supported by driver version %s\n", driverOf(*hba).c_str());
    ui_pause(nullptr);
    return CORE_ERR_ISNS_NOT_SUPOORTED;
  }
  ISNSParam_clearAll();
  IsnsDialog dialog{instance, *hba, hba->IFW->iSNSInfo};
  askUse(dialog);
  int32_t choice = kNoChoice;
  if (dialog.on && dialog.result == kParamOk) {
    defaultPort(dialog);
    if (askServer(dialog, &choice) == kIsnsChoiceRefused) return kIsnsChoiceRefused;
  }
  if (dialog.on && dialog.result == kParamOk) askPort(dialog);
  if (!dialog.changed || dialog.result != kParamOk) return dialog.result;
  uint32_t result = applyValid(ISNS_PAR_ON, dialog.work);
  if (result == kParamOk && choice == kChoiceIPv4) {
    result = applyValid(ISNS_PAR_ADDRESS_IPV4, dialog.work);
  } else if (result == kParamOk && choice == kChoiceIPv6) {
    result = applyValid(ISNS_PAR_ADDRESS_IPV6, dialog.work);
  }
  if (result == kParamOk && dialog.portChanged) result = applyValid(ISNS_PAR_PORT, dialog.work);
  if (result == kParamOk) post(dialog);
  return result;
}
