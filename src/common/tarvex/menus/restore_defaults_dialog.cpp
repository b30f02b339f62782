// The factory-defaults dialog: one question for all defaults, else one per group, each adding
// the group's letter for the restore.
#include "menus/restore_defaults_dialog.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "adapter/factory_defaults.h"
#include "adapter/refresh.h"
#include "base/ids.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "core/version_gates.h"
#include "framework/error_report.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "ports/version_gates.h"

namespace {

/// The longest answer read at each question.
constexpr uint32_t kAnswerChars = 256;
/// The first firmware of a J327 that restores defaults.
constexpr const char kJ327RestoreFirmware[] = "2.0.0.6";

struct DefaultsGroup {
  const char* question;
  char letter;
};
constexpr DefaultsGroup kGroups[] = {
    {"Restore Network Settings (IP, Netmask ...) [YES]?", 'N'},
    {"Restore Firmware Parameters [YES]?", 'F'},
    {"Restore iSCSI Name [YES]?", 'I'},
    {"Restore Target Settings [YES]?", 'T'},
    {"Restore CHAP settings [YES]?", 'C'},
    {"Restore NVRAM settings [YES]?", 'V'},
    {"Restore BIOS settings [YES]?", 'B'},
};

enum class Answer { Yes, No, Other, Ended };

/// Prints the question and reads an answer: Enter or yes is Yes; one beginning with N is No.
/// The end of input is never taken as the empty answer.
Answer ask(const char* question) {
  PRINT("%s", question);
  char answer[kAnswerChars + 1] = {};
  if (ui_readUserInput(answer, sizeof answer) != 0 || ui_inputEnded() != 0) return Answer::Ended;
  ui_strToUpper(answer);
  if (answer[0] == '\0' || strcmp(answer, "Y") == 0 || strcmp(answer, "YES") == 0) {
    return Answer::Yes;
  }
  return answer[0] == 'N' ? Answer::No : Answer::Other;
}

bool canRestore(const hbaEntry_t& hba) {
  const auto model = static_cast<int32_t>(hba.hbaModel);
  if (model == kModelJ339 || CORE_IsiSCSIGen2ChipSupported(model) != 0) return true;
  return model == kModelJ327 &&
         OSD_DriverSupportsRestoreDefaults(hba.PortalInfo.DriverVersion, model) == 0 &&
         hbaVersionCheck_FWSupports(hba.PortalInfo.FWVersion, kJ327RestoreFirmware) == 0;
}

/// The dialog's result before the failure report; `quiet` is raised for an answer that ends it
/// without a message.
int32_t restoreDialog(hbaEntry_t* hba, bool& quiet) {
  if (!canRestore(*hba)) return CORE_ERR_NOT_SUPPORTED;
  const Answer all =
      ask("Do you want to Restore ALL Factory Defaults?\n('No' answer will allow you to restore "
          "individual parameter groups)\n");
  if (all == Answer::Yes) return restoreDefaults_Implemention(hba, "A");
  if (all != Answer::No) {
    quiet = true;
    return CORE_ERR_INV;
  }
  std::string letters;
  for (const DefaultsGroup& group : kGroups) {
    const Answer answer = ask(group.question);
    if (answer == Answer::Ended) {
      quiet = true;
      return CORE_ERR_INV;
    }
    if (answer == Answer::Yes) letters += group.letter;
  }
  if (letters.empty()) return CORE_STATUS_GOOD;
  const int32_t rc = restoreDefaults_Implemention(hba, letters.c_str());
  HBA_Refresh();
  return rc;
}

}  // namespace

uint32_t HBA_RestoreDefaults() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  LOG_TRACE("HBA_RestoreDefaults: model 0x%x\n", hba->hbaModel);
  bool quiet = false;
  const int32_t rc = restoreDialog(hba, quiet);
  if (rc != CORE_STATUS_GOOD && !quiet) {
    CORE_printErr(static_cast<uint32_t>(rc));
    if (checkPause() == 0) ui_pause(nullptr);
  }
  return static_cast<uint32_t>(rc);
}
