// The port link menu: the configured link word shown and edited through the three link rows of
// HBAParam, which only parse the answers; the word itself reaches the adapter with a save.
#include "menus/link_menu.h"

#include <cstdint>
#include <cstdlib>

#include "adapter/refresh.h"
#include "adapter/save_actions.h"
#include "base/ids.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "menus/main_menu.h"
#include "menus/menu_items.h"
#include "params/hba_param_table.h"
#include "params/one_row_prompt.h"
#include "params/option_bits.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "screens/adapter_info.h"

namespace {

/// The longest answer read at the speed question.
constexpr uint32_t kSpeedAnswerChars = 256;
/// `Type` of a fiber portal: its speed is never asked.
constexpr uint16_t kMediaFiber = 2;

// Speed code stored while auto-negotiation is on. It is text because setSpeedCode parses it
// through the speed row, as it does the typed codes.
constexpr const char kAllSpeeds[] = "5";

// Zero from checkPause() is the value that leads to a pause; any other result returns at once.
void pauseWhenAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

// The display needs this test as well as isSecondGeneration: a model that matches neither gets no
// link settings printed.
bool isFirstGenerationLinkModel(int32_t model) {
  return model == kModelJ327 || model == kModelJ339;
}

bool isSecondGeneration(const hbaEntry_t& hba) {
  return CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba.hbaModel)) != 0;
}

const char* onOff(bool on) { return on ? "on" : "off"; }

/// The speed texts of the speed codes 1 to 4.
const char* speedText(uint32_t code) {
  // A code outside the four cases, such as the 5 stored for auto-negotiation, reads as "unknown".
  switch (code) {
    case kLinkCode100:
      return "100";
    case kLinkCode10:
      return "10";
    case kLinkCode1000:
      return "1000";
    case kLinkCode10000:
      return "10000";
    default:
      return "unknown";
  }
}

/// The current port with an instance, or null after the notice and the pause.
hbaEntry_t* currentPortOrNotice() {
  // A record alone is not enough: its tableInst must also name an instance, or the port counts as
  // absent.
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba != nullptr && hba->tableInst != kNoCurrentPort) return hba;
  LOG_WARNING("No HBAs Detected in system\n\n");
  pauseWhenAsked();
  return nullptr;
}

/// Keeps the first failure of the editor; 44 (nothing typed) is none.
void keepFirstFailure(uint32_t& failure, uint32_t rc) {
  // With results 100, 44 and 0 in turn, 100 is kept; with 44 and 0, failure stays 0.
  if (failure == CORE_STATUS_GOOD && rc != CORE_STATUS_GOOD && rc != kPromptKept) failure = rc;
}

/// Stores the speed code in the speed row and writes it into the link word.
uint32_t setSpeedCode(hbaEntry_t* hba, const char* text) {
  // The row is filled first because LNKSPDtoPort is given only the port, not the code. A text that
  // does not parse returns 100 before the link word is touched.
  paramEntry_t& row = HBAParam[PAR_Link_Speed];
  if (FW_SetParam(text, row.kind, &row.value) != CORE_STATUS_GOOD) return CORE_ERR_INV;
  return LNKSPDtoPort(hba, 0);
}

/// The speed question of a copper port with auto-negotiation off: 0 with the code written into
/// the link word, or 100 after "Invalid entry" with the word left alone.
uint32_t askSpeed(hbaEntry_t* hba) {
  PRINT("Which link speed should be set:\n\t1. 100 Mbs\n\t2. 10 Mbs\n");
  char answer[kSpeedAnswerChars + 1] = {};
  ui_readUserInput(answer, sizeof answer);
  // An empty answer and one without leading digits both give 0, which is refused below. strtol
  // stops at the first other character, so "2x" reads as 2.
  const long code = answer[0] != '\0' ? strtol(answer, nullptr, 10) : 0;
  if (code != kLinkCode100 && code != kLinkCode10) {
    LOG_ERROR("Invalid entry\n");
    return CORE_ERR_INV;
  }
  // Only the two accepted codes get this far, so everything that is not the 100 Mbs code is the 10
  // Mbs one.
  const char* text = code == kLinkCode100 ? "1" : "2";
  return setSpeedCode(hba, text);
}

uint32_t dispActive() { return HBA_dispPortInfo(); }
uint32_t saveLink() { return HBAFW_SaveResetHBA_Link(); }

// Link items have no keyword, and kParamListEnd as the row means that no option is read before the
// handler.
menuItem_t linkItem(const char* key, const char* label, MenuHandler handler) {
  return visibleItem(key, nullptr, label, kParamListEnd, handler);
}

// kMenuEndItem closes the list, so a new item has to go above it.
menuItem_t linkItems[] = {
    linkItem(nullptr, "Display Active Link Configuration", dispActive),
    linkItem(nullptr, "Display Configured Link Configuration", HBA_dispConfigPortInfo),
    linkItem(nullptr, "Configure Link Configuration", HBA_configPortInfo),
    linkItem("S", "Save changes and reset HBA (if necessary)", saveLink),
    linkItem(nullptr, "Select HBA Port", selectPort),
    linkItem("R", "Refresh", refreshPorts),
    linkItem("E", "Exit", HBA_linkConfigExitMenu),
    kMenuEndItem,
};

uint32_t bannerHeader() {
  MM_DispCurrent();
  return 0;
}

menuTbl_t linkMenuTable[] = {{"tarvex Port Link Config", "Port Link Configuration Menu",
                              "enter selection", 1, 0, bannerHeader, linkItems},
                             {nullptr, "End Of Table"}};

}  // namespace

// The generation test comes before the instance test, so a second-generation record without an
// instance still gets the "not available" notice and 0, not 103.
uint32_t HBA_PORTLevelLinkMenu() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba != nullptr && isSecondGeneration(*hba)) {
    PRINT("Port Link Settings Menu is not available for this adapter (%x)\n", hba->hbaModel);
    pauseWhenAsked();
    return CORE_STATUS_GOOD;
  }
  if (hba == nullptr || hba->tableInst == kNoCurrentPort) {
    PRINT("No HBAs Detected in system\n\n");
    pauseWhenAsked();
    return CORE_ERR_NO_HBA;
  }
  // Raised before each entry, because HBA_linkConfigExitMenu leaves it at 0.
  linkMenuTable[0].running = 1;
  return ui_enterMenu(&linkMenuTable[0]);
}

uint32_t HBA_linkConfigExitMenu() {
  const int32_t instance = HBA_getCurrentInstance();
  // kNoCurrentPort is tested first because it is no port index and must not reach
  // HBA_checkForChanges through the unsigned cast. A result of 1 means that changes are pending.
  if (instance != kNoCurrentPort && HBA_checkForChanges(static_cast<uint32_t>(instance)) == 1) {
    HBA_askToSaveChanges(static_cast<uint32_t>(instance));
  }
  // The menu ends whatever was answered to the save question, since the result of
  // HBA_askToSaveChanges is not looked at.
  linkMenuTable[0].running = 0;
  return CORE_STATUS_GOOD;
}

uint32_t HBA_dispConfigPortInfo() {
  hbaEntry_t* hba = currentPortOrNotice();
  return hba != nullptr ? HBA_dispConfigPortInfoByHba(hba) : CORE_ERR_NO_HBA;
}

uint32_t HBA_dispConfigPortInfoByHba(hbaEntry_t* hba) {
  if (hba == nullptr) return CORE_ERR_INV;
  const auto model = static_cast<int32_t>(hba->hbaModel);
  if (model == kModelJ315) {
    LOG_ERROR("This operation is not supported on OXAJ315\n");
    pauseWhenAsked();
    return CORE_STATUS_GOOD;
  }
  // Other models print nothing and still return 0; interactive mode only adds the pause.
  if (!isFirstGenerationLinkModel(model) && !isSecondGeneration(*hba)) {
    if (in_interactive_mode()) pauseWhenAsked();
    return CORE_STATUS_GOOD;
  }
  // This is the word in the port's record, which the editor changes directly, so edits not yet
  // saved show up here.
  const uint16_t word = hba->portConfigParams.linkConfig;
  const bool autoNeg = (word & kLinkAutoNegotiation) != 0;
  PRINT("Portal Flow Control      : %s\n", onOff((word & kLinkFlowControl) != 0));
  PRINT("Auto-negotiate link speed: %s\n", onOff(autoNeg));
  // The speed has a line only while auto-negotiation is off.
  if (!autoNeg) PRINT("Link Speed               : %s Mbs\n", speedText(getLNKSPD(hba, nullptr)));
  if (!in_interactive_mode()) return CORE_STATUS_GOOD;
  pauseWhenAsked();
  return CORE_STATUS_GOOD;
}

uint32_t HBA_configPortInfo() {
  hbaEntry_t* hba = currentPortOrNotice();
  return hba != nullptr ? HBA_configPortInfoByHba(hba) : CORE_ERR_NO_HBA;
}

uint32_t HBA_configPortInfoByHba(hbaEntry_t* hba) {
  if (hba == nullptr) return CORE_ERR_INV;
  if (static_cast<int32_t>(hba->hbaModel) == kModelJ315) {
    LOG_ERROR("This operation is not supported on OXAJ315\n");
    pauseWhenAsked();
    return CORE_STATUS_GOOD;
  }
  if (isSecondGeneration(*hba)) {
    LOG_TRACE("This operation is not available for this adapter: %s (%x).\n", hba->BoardType,
              hba->hbaModel);
    PRINT("This operation is not available for this adapter: %s.\n", hba->BoardType);
    pauseWhenAsked();
    return CORE_STATUS_GOOD;
  }
  uint32_t failure = CORE_STATUS_GOOD;
  uint32_t rc =
      HBA_readParam(hba, HBAParam, PAR_Auto_neg_Link_Speed, "Auto-negotiate link speed [%s]: ");
  // The answer sits only in the row until AUTONEGtoPort copies it into the link word. This must
  // happen before the word is read again below, or the speed step would follow the old setting.
  if (rc == CORE_STATUS_GOOD) rc = AUTONEGtoPort(hba, 0);
  keepFirstFailure(failure, rc);
  // An invalid or missing answer keeps the current setting.
  const bool autoNeg = (hba->portConfigParams.linkConfig & kLinkAutoNegotiation) != 0;
  if (autoNeg) {
    // No question is asked here, but the code is written even when the user typed nothing and
    // auto-negotiation was already on.
    keepFirstFailure(failure, setSpeedCode(hba, kAllSpeeds));
  } else if (hba->PortalInfo.Type != kMediaFiber) {
    // A fiber portal with auto-negotiation off takes neither branch, so its speed setting stays as
    // it was.
    keepFirstFailure(failure, askSpeed(hba));
  }
  rc = HBA_readParam(hba, HBAParam, PAR_Duplex_Full, "Flow Control [%s]: ");
  if (rc == CORE_STATUS_GOOD) rc = FLOWCONTROLtoPort(hba, 0);
  keepFirstFailure(failure, rc);
  // An earlier failure wins over a good flow-control answer: 100 from the speed question and then
  // 0 gives 100. Without a failure, rc is 0 or 44.
  const uint32_t result = failure != CORE_STATUS_GOOD ? failure : rc;
  // The rows belong to the shared HBAParam table, so they are cleared after failures too. The
  // early returns above leave before any row is filled.
  for (uint32_t row : {PAR_Auto_neg_Link_Speed, PAR_Link_Speed, PAR_Duplex_Full}) {
    FW_clearParam(HBAParam, row);
  }
  // 44 tells only that the flow-control answer was empty; the auto-negotiation or speed setting
  // may still have been changed.
  if (result == CORE_STATUS_GOOD || result == kPromptKept) {
    PRINT("Port Configuration parameters require a system restart to take affect.\n");
  }
  pauseWhenAsked();
  return result;
}
