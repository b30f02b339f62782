// The by-name editor of the port settings table and the alias changes.
#include "params/by_name_editor.h"

#include <cstring>

#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "params/params_to_image.h"
#include "ports/port_table.h"

namespace {

/// A name or value holds up to 128 characters; the room for one more shows a longer line.
constexpr uint32_t kAnswerChars = 128;
constexpr uint32_t kAnswerRoom = kAnswerChars + 2;

bool isTableEnd(const paramEntry_t& row) { return row.id == kParamEndId; }

bool named(const char* field, const char* name) {
  return field != nullptr && strcmp(field, name) == 0;
}

/// Reads one answer; false at the end of input or for a line longer than an answer holds.
bool readAnswer(char* answer, bool* tooLong) {
  *tooLong = false;
  if (ui_readUserInput(answer, kAnswerRoom) != 0) return false;
  if (strlen(answer) > kAnswerChars) {
    *tooLong = true;
    return false;
  }
  return true;
}

/// Asks one row's value; 0 when it is now pending, 100 when nothing was stored (the end of input,
/// or a refused value after its message).
uint32_t askParamValue(paramEntry_t* table, uint32_t row) {
  if (table == nullptr) return kParamInvalid;
  paramEntry_t& entry = table[row];
  PRINT("Enter the value for %.128s : ", entry.optionName != nullptr ? entry.optionName : "");
  char answer[kAnswerRoom];
  bool tooLong = false;
  if (!readAnswer(answer, &tooLong) && !tooLong) return kParamInvalid;
  // The row's own setter parses the text (an address into its bytes); a refused text leaves
  // nothing behind that a later check could pass.
  const uint32_t stored = tooLong || entry.set == nullptr || (entry.kind & kParamReadOnly) != 0
                              ? kParamInvalid
                              : entry.set(answer);
  if (stored == kParamOk) return kParamOk;
  LOG_ERROR("Error getting user input\n");
  FW_clearParam(table, row);
  return kParamInvalid;
}

}  // namespace

uint32_t HBA_getParameter() {
  for (;;) {
    PRINT("Enter the name/alias of the HBA parameter to set:");
    char name[kAnswerRoom];
    bool tooLong = false;
    if (!readAnswer(name, &tooLong)) {
      if (tooLong) continue;
      return kParamOk;
    }
    if (name[0] == '\0') return kParamOk;
    getNSetValue(HBAParam, name);
  }
}

void getNSetValue(paramEntry_t* table, const char* name) {
  if (table == nullptr || name == nullptr) return;
  for (uint32_t i = 0; !isTableEnd(table[i]); ++i) {
    if (named(table[i].keyword, name)) return getParamValue(table, i);
  }
  for (uint32_t i = 0; !isTableEnd(table[i]); ++i) {
    if (named(table[i].optionName, name)) return getParamValue(table, i);
  }
  LOG_ERROR("%s is not a settable parameter\n.\n", name);
}

void getParamValue(paramEntry_t* table, uint32_t row) { askParamValue(table, row); }

uint32_t HBA_changeAlias() {
  // Rows left pending by another dialog hold values the image may no longer have; posting them
  // with the alias would undo a change made since.
  FW_clearParamTbl(HBAParam);
  const uint32_t asked = askParamValue(HBAParam, PAR_iSCSI_Alias);
  int32_t posted = CORE_ERR_NO_HBA;
  if (HBA_getCurrentHBA() != nullptr) {
    posted = ParamsToIFW(HBAParam, static_cast<uint32_t>(HBA_getCurrentInstance()));
  }
  FW_clearParamTbl(HBAParam);
  // A caller that scripts the change learns when the alias did not reach the image.
  if (asked != kParamOk) return asked;
  return static_cast<uint32_t>(posted);
}

uint32_t getAliasCmdLine(uint32_t* index, char** arguments) {
  if (index == nullptr || arguments == nullptr || arguments[*index] == nullptr) {
    return kParamInvalid;
  }
  const char* alias = arguments[*index];
  ++*index;
  if (paramTable[kOptAlias].set != nullptr) paramTable[kOptAlias].set(alias);
  return kParamOk;
}
