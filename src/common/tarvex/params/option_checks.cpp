// The option rows whose values follow rules of their own: letter sets, port lists, link speed,
// boot mode, the reset word and the rows that share a value.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/api_records.h"
#include "base/text.h"
#include "params/boot_modes.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/hba_utils.h"

namespace {

constexpr std::string_view kRestoreLetters = "FNITCV";
constexpr std::string_view kImportLetters = "HFNITCB";
constexpr char kAllAreas = 'A';
constexpr char kBootParameters = 'B';
constexpr char kTargets = 'T';
constexpr int32_t kOnOffOn = 1;

const char* optionText(uint32_t row) { return static_cast<const char*>(paramTable[row].value); }

/// "A" alone, or letters out of `allowed` with none repeated.
bool isLetterSet(std::string_view letters, std::string_view allowed) {
  if (letters.find(kAllAreas) != std::string_view::npos) return letters.size() == 1;
  for (size_t i = 0; i < letters.size(); ++i) {
    if (allowed.find(letters[i]) == std::string_view::npos) return false;
    if (letters.find(letters[i], i + 1) != std::string_view::npos) return false;
  }
  return true;
}

/// The port number of one list field: decimal digits, blanks around them allowed, no more than
/// the largest instance a number row holds. False for anything else.
bool parsePortField(std::string_view field, uint32_t& port) {
  const std::string_view digits = trimmed(field);
  if (digits.empty()) return false;
  uint64_t number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<uint64_t>(c - '0');
    if (number > INT32_MAX) return false;
  }
  port = static_cast<uint32_t>(number);
  return true;
}

}  // namespace

uint32_t app_setRestoreDefaults(const char* text) {
  if (text == nullptr) return storeOption<kOptRestoreDefaults>(text);
  std::string letters(text);
  for (char& c : letters) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return storeOption<kOptRestoreDefaults>(letters.c_str());
}

uint32_t app_checkRestoreDefaults() {
  const char* letters = optionText(kOptRestoreDefaults);
  if (letters == nullptr) return kParamInvalid;
  return isLetterSet(letters, kRestoreLetters) ? kParamOk : kParamInvalid;
}

uint32_t app_checkImportHba() {
  const char* text = optionText(kOptImportParams);
  if (text == nullptr) return kParamInvalid;
  const std::string_view letters(text);
  if (!isLetterSet(letters, kImportLetters)) return kParamInvalid;
  // Boot parameters name targets, so they travel only with the targets.
  const bool boot = letters.find(kBootParameters) != std::string_view::npos;
  const bool targets = letters.find(kTargets) != std::string_view::npos;
  return !boot || targets ? kParamOk : kParamInvalid;
}

uint32_t app_ALL_or_numberS(const char* text, uint32_t* ports, uint32_t capacity) {
  if (text == nullptr || text[0] == '\0') return kPortListInvalid;
  const std::string_view list(text);
  if (equalsIgnoringCase(list, "all")) return kPortListAll;
  // A cut list could end in part of a number and so name another port.
  if (list.size() > kPortListChars) return kPortListInvalid;
  uint32_t stored = 0;
  // Empty fields between two separators are skipped; a field of blanks alone names no port.
  for (const std::string_view field : splitText(list, ",;")) {
    uint32_t port = 0;
    if (!parsePortField(field, port) || stored >= capacity) return kPortListInvalid;
    ports[stored++] = port;
  }
  return stored > 0 ? kParamOk : kPortListInvalid;
}

uint32_t app_checkListOfDestinationHba() {
  const char* list = optionText(kOptDestinationList);
  if (list == nullptr) return kParamInvalid;
  uint32_t ports[kPortSlots];
  const uint32_t result = app_ALL_or_numberS(list, ports, kPortSlots);
  return result == kPortListAll || result == kParamOk ? kParamOk : kParamInvalid;
}

uint32_t checkLinkspeed() {
  const char* speed = optionText(kOptLinkSpeed);
  if (paramTable[kOptAutoNeg].value == nullptr || speed == nullptr) return kParamInvalid;
  // A fixed speed is offered only on copper ports.
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr || hba->PortalInfo.Type != kMediaCopper) return kParamInvalid;
  if (strcmp(speed, "100") != 0 && strcmp(speed, "10") != 0) return kParamInvalid;
  // A fixed speed is set only with auto-negotiation off.
  return optionNumber(kOptAutoNeg) == kOnOffOn ? kParamInvalid : kParamOk;
}

uint32_t app_checkBootcodeMode() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr || paramTable[kOptBootcodeMode].value == nullptr) return kParamInvalid;
  const int64_t mode = optionNumber(kOptBootcodeMode);
  if (mode < 0 || mode > UINT32_MAX) return kParamInvalid;
  const int32_t valid = validateBotcodeUserInput(
      bootcodePortDhcpOn(hba), static_cast<uint32_t>(isUXTCard(hba)), static_cast<uint32_t>(mode));
  return valid == 0 ? kParamOk : kParamInvalid;
}

uint32_t checkFW_RESET_NORESET() {
  const char* word = optionText(kOptResetNoReset);
  if (word == nullptr) return kParamInvalid;
  const bool known =
      iutils__cmp_ignore_case(word, "reset") || iutils__cmp_ignore_case(word, "noreset");
  return known ? kParamOk : kParamInvalid;
}

uint32_t readCoreFile() { return promptOption<kOptNvramFile>(); }

uint32_t setCoreFile(const char* text) { return storeOption<kOptNvramFile>(text); }

uint32_t checkCoreFile() { return optionPresent<kOptNvramFile>(); }

uint32_t app_getSRCADDfromParamTable(uint32_t* type) {
  const uint32_t result = app_checkSRCADD();
  if (result == kParamOk && type != nullptr) {
    *type = static_cast<uint32_t>(optionNumber(kOptSourceAddrType));
  }
  return result;
}

uint32_t app_getISNSPORT() {
  if (app_checkISNSPORT() != kParamOk) return kNoIsnsPort;
  return static_cast<uint32_t>(optionNumber(kOptIsnsPort));
}
