// The CHAP switches: argument checks into the option, CHAP and target rows, and their handlers.
#include "commands/chap_switches.h"

#include <string_view>

#include "adapter/chap_dialogs.h"
#include "adapter/chap_save.h"
#include "base/text.h"
#include "commands/command_frame.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/error_report.h"
#include "params/chap_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "targets/chap_operations.h"
#include "targets/chap_table.h"
#include "targets/tgt_param_table.h"

namespace {

constexpr const char* kChapTitle = "CHAP Table Entries";
constexpr const char* kChapMapTitle = "CHAP MAP(s)";

// Positional argument counts and places.
constexpr uint32_t kLinkArguments = 3;
constexpr uint32_t kLinkWithPair = 5;
constexpr uint32_t kAddArguments = 3;
constexpr uint32_t kAddWithHex = 4;
constexpr uint32_t kDefBidiArguments = 2;
constexpr uint32_t kDelArguments = 2;
constexpr uint32_t kEdMinArguments = 2;
constexpr uint32_t kEntryArgument = 1;
constexpr uint32_t kTargetArgument = 2;
constexpr uint32_t kNameArgument = 1;
constexpr uint32_t kSecretArgument = 2;
constexpr uint32_t kHexArgument = 3;
constexpr uint32_t kPairNameArgument = 3;
constexpr uint32_t kPairValueArgument = 4;
constexpr uint32_t kDefBidiSecretArgument = 1;
/// The -TGT, -CE and -CEINHEX checks report a refusal as 1.
constexpr uint32_t kOptionRefused = 1;
/// A target pair name begins with this, in any case, and is longer.
constexpr std::string_view kTargetPrefix = "tgt";

uint32_t commandInstance() { return static_cast<uint32_t>(optionNumber(kOptInstance)); }

/// Empties -CE when a check refused the line: the number must not reach a later command that
/// takes an optional CHAP entry, as the send-target add does. `rc` is returned.
uint32_t dropChapEntryOnRefusal(uint32_t rc) {
  if (rc != kParamOk) FW_clearParam(paramTable, kOptChapEntry);
  return rc;
}

/// This command's -CE number; the row is emptied for the same reason.
uint32_t takeChapEntry() {
  const auto number = static_cast<uint32_t>(optionNumber(kOptChapEntry));
  FW_clearParam(paramTable, kOptChapEntry);
  return number;
}

/// Empties -CEINHEX and -BIDI: a later line must neither take its secret for hex digits nor make
/// a BIDI entry because this one asked for it.
void dropSecretChoices() {
  FW_clearParam(paramTable, kOptChapEntryInHex);
  FW_clearParam(paramTable, kOptBidi);
}

/// The same when a check refused the line. `rc` is returned.
uint32_t dropSecretChoicesOnRefusal(uint32_t rc) {
  if (rc != kParamOk) dropSecretChoices();
  return rc;
}

/// The entry number into -CE: set, present, and below the port's CHAP capacity.
uint32_t storeChapEntry(const char* text) {
  if (const uint32_t rc = setCHAPEntryParam(text); rc != kParamOk) return rc;
  if (const uint32_t rc = checkCHAPEntryParam(); rc != kParamOk) return rc;
  const int64_t number = optionNumber(kOptChapEntry);
  const int64_t capacity = hbaChap_getMAX_CHAP_ENTRIES(commandInstance());
  return number >= 0 && number < capacity ? kParamOk : kOptionRefused;
}

uint32_t storeTarget(const char* text) {
  if (const uint32_t rc = setTGT(text); rc != kParamOk) return rc;
  return checkTGT();
}

/// Stores `text` into a ChapParam row through its set and check callbacks.
uint32_t storeChap(uint32_t row, const char* text) {
  if (const uint32_t rc = ChapParam[row].set(text); rc != kParamOk) return rc;
  return ChapParam[row].check();
}

uint32_t storeHexMode(const char* value) {
  if (setCHAPEntryParam_INHEX(value) != kParamOk || checkCHAPEntryParam_INHEX() != kParamOk) {
    return CORE_ERR_INV;
  }
  return kParamOk;
}

/// The TGTBCA value of the link: 1 on, 2 off, 0 when the row holds none.
uint32_t linkBidiValue() {
  const auto* value =
      static_cast<const uint32_t*>(TgtParam[TGTISCSIO_Bidi_CHAP_Authentication].value);
  return value != nullptr ? *value : kChapBidiNotGiven;
}

uint32_t displayTable(uint32_t instance) { return hbaChap_displayTbl_CL(instance, 0); }
uint32_t displayMap(uint32_t instance) {
  return static_cast<uint32_t>(hbaChap_displayTgtToChapByInst(instance));
}

/// The one-port form with its heading, or every port's.
uint32_t displayPortOrAll(PortOperation display, uint32_t (*all)(), const char* title) {
  if (paramTable[kOptInstance].value == nullptr) return all();
  const uint32_t instance = commandInstance();
  PRINT("\ninst %d *** %s ***\n", instance, title);
  return display(instance);
}

}  // namespace

uint32_t cl_displayCHAP() {
  return displayPortOrAll(displayTable, SHBA_DisplayAllCHAPs, kChapTitle);
}

uint32_t cl_displayCHAPmap() {
  return displayPortOrAll(displayMap, SHBA_DisplayAllCHAP_MAPs, kChapMapTitle);
}

uint32_t cl_linkCHAP() {
  const uint32_t number = takeChapEntry();
  return static_cast<uint32_t>(hbaChap_LinkToDDB_CL(
      commandInstance(), number, static_cast<uint32_t>(optionNumber(kOptTarget)), linkBidiValue()));
}

// The secret is decoded when the entry is written, so the choices are emptied only after that.
uint32_t cl_addCHAP() {
  const auto rc = static_cast<uint32_t>(hbaChap_AddByInst_CL(commandInstance()));
  dropSecretChoices();
  return rc;
}

uint32_t cl_defBIDI() {
  const auto rc = static_cast<uint32_t>(hbaChap_AddDefBidi_CL(commandInstance()));
  dropSecretChoices();
  return rc;
}

uint32_t cl_edCHAP() {
  const uint32_t number = takeChapEntry();
  const auto rc = static_cast<uint32_t>(hbaChap_EditChap_CL(commandInstance(), number));
  dropSecretChoices();
  return rc;
}

uint32_t cl_delCHAP() {
  const uint32_t number = takeChapEntry();
  return static_cast<uint32_t>(hbaChap_Delete_CL(commandInstance(), number));
}

uint32_t cl_displayCHAP_params(uint32_t count, char** arguments) {
  return cl_OptHba(count, arguments);
}

uint32_t cl_displayCHAPmap_params(uint32_t count, char** arguments) {
  return cl_OptHba(count, arguments);
}

uint32_t cl_linkCHAP_params(uint32_t count, char** arguments) {
  if (count != kLinkArguments && count != kLinkWithPair) return CORE_ERR_INV;
  uint32_t rc = cl_ReqHba(count, arguments);
  if (rc == kParamOk) rc = storeChapEntry(arguments[kEntryArgument]);
  if (rc == kParamOk) rc = storeTarget(arguments[kTargetArgument]);
  if (rc != kParamOk || count == kLinkArguments) return dropChapEntryOnRefusal(rc);
  const std::string_view name = arguments[kPairNameArgument];
  if (name.size() <= kTargetPrefix.size() ||
      !equalsIgnoringCase(name.substr(0, kTargetPrefix.size()), kTargetPrefix)) {
    LOG_WARNING("Suspected parameter name (no TGT prefix): %s\n", arguments[kPairNameArgument]);
    return dropChapEntryOnRefusal(CORE_ERR_INV);
  }
  return dropChapEntryOnRefusal(
      cl_setTgtParam(arguments[kPairNameArgument], arguments[kPairValueArgument]));
}

namespace {

uint32_t checkAddChap(uint32_t count, char** arguments) {
  if (storeHexMode("0") != kParamOk) return CORE_ERR_INV;
  if (count == kAddWithHex && equalsIgnoringCase(arguments[kHexArgument], "HEX") &&
      storeHexMode("1") != kParamOk) {
    return CORE_ERR_INV;
  }
  if (count != kAddArguments && count != kAddWithHex) return CORE_ERR_INV;
  uint32_t rc = cl_ReqHba(count, arguments);
  if (rc == kParamOk) rc = storeChap(kChapParamName, arguments[kNameArgument]);
  if (rc == kParamOk) rc = storeChap(kChapParamSecret, arguments[kSecretArgument]);
  if (rc != kParamOk) return rc;
  return storeChap(kChapParamBidi, paramTable[kOptBidi].value != nullptr ? "on" : "off");
}

uint32_t checkDefBidi(uint32_t count, char** arguments) {
  if (count != kDefBidiArguments) return CORE_ERR_INV;
  uint32_t rc = cl_ReqHba(count, arguments);
  if (rc == kParamOk) rc = storeChap(kChapParamSecret, arguments[kDefBidiSecretArgument]);
  // The default BIDI entry has no name, whatever an earlier line left in the row.
  hbaChap_setName("");
  return rc;
}

uint32_t checkEdChap(uint32_t count, char** arguments) {
  if (count < kEdMinArguments || count % 2 != 0) return CORE_ERR_NO_PAIR;
  uint32_t rc = cl_ReqHba(count, arguments);
  if (rc == kParamOk) rc = storeChapEntry(arguments[kEntryArgument]);
  if (rc != kParamOk) return dropChapEntryOnRefusal(rc);
  for (uint32_t pair = kEdMinArguments; pair + 1 < count; pair += 2) {
    if (const uint32_t refused = cl_setCHAPParam(arguments[pair], arguments[pair + 1]);
        refused != kParamOk) {
      CORE_printErr(refused);
      return dropChapEntryOnRefusal(CORE_ERR_INV);
    }
  }
  return kParamOk;
}

}  // namespace

uint32_t cl_addCHAP_params(uint32_t count, char** arguments) {
  return dropSecretChoicesOnRefusal(checkAddChap(count, arguments));
}

uint32_t cl_defBIDI_params(uint32_t count, char** arguments) {
  return dropSecretChoicesOnRefusal(checkDefBidi(count, arguments));
}

uint32_t cl_edCHAP_params(uint32_t count, char** arguments) {
  return dropSecretChoicesOnRefusal(checkEdChap(count, arguments));
}

uint32_t cl_delCHAP_params(uint32_t count, char** arguments) {
  if (count == 0) return CORE_ERR_NO_HBA;
  if (const uint32_t rc = cl_ReqHba(count, arguments); rc != kParamOk) return rc;
  if (count != kDelArguments) return CORE_ERR_INV;
  return dropChapEntryOnRefusal(storeChapEntry(arguments[kEntryArgument]));
}

uint32_t SHBA_DisplayAllCHAPs() { return cl_displayEveryPort(displayTable, kChapTitle); }

uint32_t SHBA_DisplayAllCHAP_MAPs() { return cl_displayEveryPort(displayMap, kChapMapTitle); }
