// The group editor and value formatter of every parameter table, and the refill of a group's
// pending values from the current port.
#include "params/group_editor.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/trace.h"
#include "framework/menu.h"
#include "params/chap_param_table.h"
#include "params/hba_param_callbacks.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/display_string_scope.h"

namespace {

/// An answer holds up to 256 characters; one more shows that a line was longer.
constexpr uint32_t kAnswerChars = 256;
constexpr uint32_t kAnswerRoom = kAnswerChars + 2;
constexpr const char* kMaskedSecret = "********";

/// The nine IPv6 address rows, whose read callbacks decide whether they are asked.
constexpr std::string_view kIPv6AddressRows[] = {
    "LOC_LINK_AUTO",        "ROUTABLE_AUTO",        "LDROUTER_AUTO",
    "IPv6_Addr_Local_link", "IPv6_Addr_Routable0",  "IPv6_Routable_Addr_1",
    "IPv6_Addr_Routable1",  "IPv6_Routable_Addr_2", "Default_IPv6_Router"};
/// Rows that apply on one model only; their checks answer all bits set elsewhere.
constexpr std::string_view kModelRows[] = {"ENABLE_J327IPV4", "AFW_Serlz_Task_Mngmt",
                                           "AFW_Delayed_Ack"};
constexpr std::string_view kThrottleRows[] = {"ExeThrottle", "TGT_ExeThrottle"};
constexpr std::string_view kZioRows[] = {"FW_ZIO_Enable_Mode", "ZIO"};
/// Rows whose prompt notes that a router may override them.
constexpr std::string_view kRouterRows[] = {"IPv6_Hop_Limit", "IPv6_ND_Reachable_Timer",
                                            "IPv6_ND_Retransmit_Timer"};
constexpr std::string_view kIPv6EnableRow = "ENABLE_IPV6";
constexpr std::string_view kTaskTimeoutRow = "TGT_TaskManagementTimeout";
/// Its prompt shows one asterisk per stored byte, and Enter leaves the stored secret alone.
constexpr std::string_view kChapSecretRow = "CHAPSecret";

template <size_t kCount>
bool named(const paramEntry_t& row, const std::string_view (&names)[kCount]) {
  if (row.optionName == nullptr) return false;
  for (std::string_view name : names) {
    if (name == row.optionName) return true;
  }
  return false;
}

bool named(const paramEntry_t& row, std::string_view name) {
  return row.optionName != nullptr && name == row.optionName;
}

bool isSecret(const paramEntry_t& row) { return (row.kind & kParamSecret) != 0; }

const char* shown(const paramEntry_t& row, const char* text) {
  return isSecret(row) ? kMaskedSecret : text;
}

const char* nameOf(const paramEntry_t& row) {
  return row.optionName != nullptr ? row.optionName : "";
}

bool inGroup(const paramEntry_t& row, uint64_t group) { return (row.groupMask & group) == group; }

/// The end row, or a zeroed slot. A named row without a group (one the target table never
/// prompts) is passed over, not taken for the end.
bool isTableEnd(const paramEntry_t& row) {
  return row.id == kParamEndId || (row.groupMask == 0 && row.optionName == nullptr);
}

/// A text that a text row would cut: it is never stored, so nothing cut reaches the port.
bool tooLongForRow(const paramEntry_t& row, const char* text) {
  const uint32_t limit = FW_textLimit(row.kind);
  return limit > 0 && strlen(text) > limit;
}

/// Whether the editor offers the row; `formatted` is the result of formatting its value.
bool offered(const paramEntry_t& row, uint32_t formatted) {
  if (named(row, kIPv6AddressRows) && row.read != nullptr && row.read() == kParamInvalid) {
    return false;
  }
  if (named(row, kModelRows) && row.check != nullptr && row.check() == kParamNotApplicable) {
    return false;
  }
  // The IPv6 dialog asks for the IPv6 enable on this system.
  const char os = getOSChar();
  if (named(row, kIPv6EnableRow) && (os == 'l' || os == 'L')) return false;
  if (formatted != kParamOk) return false;
  if (named(row, kThrottleRows) && suppress_4_Gen2Chip() != 0) return false;
  if (named(row, kZioRows) && checkIfZIOSupported() != 0) return false;
  return true;
}

void promptRow(const paramEntry_t& row, const char* current) {
  // The CHAP secret's current value is its mask already.
  const char* value = named(row, kChapSecretRow) ? current : shown(row, current);
  if (named(row, kRouterRows)) {
    PRINT("%s [%s] %s:", nameOf(row), value, "(router may override) ");
  } else {
    PRINT("%s [%s] :", nameOf(row), value);
  }
}

/// Stores and checks one text for the row. 0 when both succeeded.
uint32_t storeAndCheck(paramEntry_t& row, const char* text) {
  if (tooLongForRow(row, text)) return kParamInvalid;
  uint32_t result = row.set != nullptr ? row.set(text) : kParamInvalid;
  if (result == kParamOk && row.check != nullptr) result = row.check();
  return result;
}

void raiseTaskTimeoutMark() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return;
  hba->portConfigParams.taskMgmtTimeOutModified = 1;
  LOG_TRACE("inst %d taskMgmtTimeOutModified=1\n", hba->tableInst);
}

/// Asks one row until it holds a valid answer, keeps its value on Enter. At end of input the row
/// is left as it was: nothing is stored for it.
void editRow(paramEntry_t* table, uint32_t index, const char* current) {
  paramEntry_t& row = table[index];
  for (;;) {
    promptRow(row, current);
    char answer[kAnswerRoom];
    if (ui_readUserInput(answer, sizeof answer) != 0) return;
    if (answer[0] == '\0' && named(row, kChapSecretRow)) {
      // Nothing pending: the entry keeps its secret, bytes that no text could carry included.
      FW_clearParam(table, index);
      return;
    }
    if (answer[0] == '\0') {
      // Enter keeps the current setting: stored again whole, or nothing is pending.
      if (storeAndCheck(row, current) != kParamOk) FW_clearParam(table, index);
      return;
    }
    const uint32_t result =
        strlen(answer) > kAnswerChars ? kParamInvalid : storeAndCheck(row, answer);
    if (named(row, kTaskTimeoutRow)) raiseTaskTimeoutMark();
    if (result == kParamOk) return;
    PRINT("HBA parameter value %s invalid for %s.\n", shown(row, answer), nameOf(row));
    FW_clearParam(table, index);
  }
}

}  // namespace

uint32_t HBA_getCharVal(const paramEntry_t* row, void* record, char* text) {
  if (row == nullptr || text == nullptr || row->get == nullptr) return kParamInvalid;
  char buffer[kParamGetTextSize] = {};
  switch (row->kind & kParamKindMask) {
    case kParamNumber:
    case kParamKeptNumber:
      snprintf(text, kParamGetTextSize, "%d", static_cast<int32_t>(row->get(record, buffer)));
      return kParamOk;
    case kParamUnsigned:
      snprintf(text, kParamGetTextSize, "%u", row->get(record, buffer));
      return kParamOk;
    case kParamOnOff:
    case kParamKeptOnOff:
      snprintf(text, kParamGetTextSize, "%s", row->get(record, buffer) != 0 ? "on" : "off");
      return kParamOk;
    case kParamText:
    case kParamKeptText:
    case kParamIPv4:
    case kParamIPv6:
      row->get(record, buffer);
      buffer[kParamGetTextSize - 1] = '\0';
      memcpy(text, buffer, strlen(buffer) + 1);
      return kParamOk;
    default:
      return kParamInvalid;
  }
}

uint32_t HBA_readGrp(uint64_t group, paramEntry_t* table, void* record) {
  if (table == nullptr || record == nullptr) {
    LOG_WARNING("The above condition dataStruct != NULL && pt != NULL fails.\n");
    return 0;
  }
  for (uint32_t i = 0; !isTableEnd(table[i]); ++i) {
    const paramEntry_t& row = table[i];
    if (!inGroup(row, group) || (row.kind & kParamReadOnly) != 0) continue;
    char current[kParamGetTextSize] = {};
    const uint32_t formatted = named(row, kChapSecretRow) ? hbaChap_maskSecret(record, current)
                                                          : HBA_getCharVal(&row, record, current);
    if (!offered(row, formatted)) continue;
    editRow(table, i, current);
  }
  return 0;
}

int32_t update_HBAParam_By_Grp(uint64_t group) {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr || hba->IFW == nullptr) {
    LOG_TRACE("update_HBAParam_By_Grp: no current port or image\n");
    return -1;
  }
  int32_t result = 0;
  for (uint32_t i = 0; !isTableEnd(HBAParam[i]); ++i) {
    paramEntry_t& row = HBAParam[i];
    if (!inGroup(row, group)) continue;
    char text[kParamGetTextSize] = {};
    if (HBA_getCharVal(&row, &hba->IFW->IFW_image, text) != kParamOk) continue;
    LOG_TRACE("update_HBAParam_By_Grp: setting %s=\"%s\"\n", nameOf(row), shown(row, text));
    // A row that refuses the text (read-only, another model, too long to keep) holds nothing.
    const uint32_t stored = tooLongForRow(row, text) ? kParamInvalid
                            : row.set != nullptr     ? row.set(text)
                                                     : kParamInvalid;
    if (stored != kParamOk) FW_clearParam(HBAParam, i);
    result = static_cast<int32_t>(stored);
  }
  return result;
}

void HBA_printSettingLine(const paramEntry_t* row, const char* value) {
  if (row == nullptr) return;
  const char* text = shown(*row, value != nullptr ? value : "");
  if (checkFieldOutput() == kParamOk) {
    DisplayStringScope fields;
    PRINT("%s|", text);
    return;
  }
  PRINT("%-35s :  %s%s\n", nameOf(*row), text, (row->kind & kParamReadOnly) != 0 ? "(*)" : "");
}
