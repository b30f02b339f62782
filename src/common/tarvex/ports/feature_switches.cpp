// The feature switches of the config file as yes/no answers, and the device library's commanded
// feature masks. Every test reads the settings record on each call; nothing is cached.
#include <cctype>
#include <cstdint>
#include <cstring>

#include "core/config.h"
#include "core/hex_text.h"
#include "core/trace.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

// Bits of the bit-mask switches 0 to 4.
constexpr int32_t kLoopbackInternalK7K = 0x1;
constexpr int32_t kLoopbackExternalK7K = 0x2;
constexpr int32_t kLoopbackBothK7K = 0x3;  ///< the combined test wants exactly this value
constexpr int32_t kSuppressJxxx = 0x1;
constexpr int32_t kSuppressYxxx = 0x2;
constexpr int32_t kSuppressY5xx = 0x4;
constexpr int32_t kSuppressY6xx = 0x8;
// This bit and the two after it share the value 0x1 because each is tested against a different
// switch: 2, 3 and 4.
constexpr int32_t kSuppressIPv6K7K = 0x1;
constexpr int32_t kSuppressFlashNvramRecord = 0x1;
constexpr int32_t kSuppressLowLevelRefresh = 0x1;

// The hexadecimal mask text: "0x" and eight digits.
constexpr size_t kMaskCopyChars = 62;
constexpr size_t kMaskShortest = 2;  ///< this long or shorter is too short
// The longest accepted text has 10 characters, 2 of prefix and 8 of digits. Texts of 3 to 9
// characters pass both length limits but cannot fill eight digits, so a later check turns them
// down.
constexpr size_t kMaskLongest = 11;  ///< this long or longer is too long
constexpr size_t kMaskDigits = 8;

/// A bit-mask switch: its value while its key was seen, else 0.
int32_t maskSwitch(CfgNumber trace_config_values::*field) {
  // The record is fetched anew on each call, and a missing record reads as a switch that was never
  // set.
  const trace_config_values* settings = cfg_get_trace_cfg_values();
  if (settings == nullptr) return 0;
  const CfgNumber& value = settings->*field;
  return value.active ? value.value : 0;
}

// Any overlap with the bit counts, and other bits are ignored: a switch value of 5 answers 1 for
// bit 0x1 and 0 for bit 0x2.
int32_t maskBitOn(CfgNumber trace_config_values::*field, int32_t bit) {
  return (maskSwitch(field) & bit) != 0 ? 1 : 0;
}

/// The word of an OS-letter switch's result trace.
enum class SwitchWord { kSuppress, kBeaconing, kArpTable, kResetWhileFlashing, kIgnore, kDisplay };

// The word goes into the trace only. kSuppress leaves the switch statement and shares the last
// return, so the function always has a text to give.
constexpr const char* switchWordText(SwitchWord word) {
  switch (word) {
    case SwitchWord::kBeaconing:
      return "suppressiSCSIBeaconing";
    case SwitchWord::kArpTable:
      return "suppressDisplayARPTable";
    case SwitchWord::kResetWhileFlashing:
      return "suppressResetWhileFlashing";
    case SwitchWord::kIgnore:
      return "ignore_retcode";
    case SwitchWord::kDisplay:
      return "display";
    case SwitchWord::kSuppress:
      break;
  }
  return "suppress";
}

/// One OS-letter switch: its number, its field and the word of its trace.
struct LetterSwitch {
  uint32_t number;
  // A pointer to member, not to a value: it is applied to whichever settings record the call
  // obtains, so an entry never holds on to an old record.
  CfgSwitch trace_config_values::*field;
  SwitchWord word;
};

// Pastes n into the member name, so the traced number and the field read cannot drift apart: 9
// gives number 9 and iscsi_cli_trace_config_9_code. n must be a plain literal, because a named
// constant would be pasted by its name.
#define LETTER_SWITCH(n, word) \
  LetterSwitch { n, &trace_config_values::iscsi_cli_trace_config_##n##_code, word }

int32_t letterSwitch(const LetterSwitch& entry) {
  const trace_config_values* settings = cfg_get_trace_cfg_values();
  if (settings == nullptr) return 0;
  const CfgSwitch& value = settings->*entry.field;
  // Both branches end in the same letter test. The entry's word therefore changes the traces, not
  // the answer.
  const int32_t on = entry.word == SwitchWord::kDisplay
                         ? getiSCSIFuntionalityDisplayCode(value.text, value.active)
                         : getiSCSIFuntionalitySuppressionCode(value.text, value.active);
  LOG_TRACE("iscsi_cli_trace_config_%u_code config flag %s=%d\n", entry.number,
            switchWordText(entry.word), on);
  return on;
}

/// The leading decimal digits of a text as a number; 0 when there are none.
uint32_t leadingDecimal(const char* text) {
  uint64_t number = 0;
  for (const char* c = text; c != nullptr && isdigit(static_cast<unsigned char>(*c)); ++c) {
    number = number * 10 + static_cast<uint64_t>(*c - '0');
    // Capping after each digit keeps the 64-bit sum far from overflow however long the text is,
    // and lets callers cast the result to int32_t without it turning negative. "2147483648" gives
    // 2147483647, "42abc" gives 42, and "-5" gives 0 because the sign is no digit.
    if (number > INT32_MAX) return INT32_MAX;
  }
  return static_cast<uint32_t>(number);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

/// Trims blanks, tabs and newlines off both ends of `text` in place.
void trimBoth(char* text) {
  // The tail is cut first, so a text of blanks only is already empty when the head is scanned.
  // That scan needs no length check, since the terminator is not a blank.
  size_t length = strlen(text);
  while (length > 0 && isBlank(text[length - 1])) text[--length] = '\0';
  size_t start = 0;
  while (isBlank(text[start])) ++start;
  // The ranges overlap, which memmove allows and memcpy does not. The extra 1 carries the
  // terminator along.
  memmove(text, text + start, length - start + 1);
}

uint32_t maskFromKey(CfgSwitch trace_config_values::*field) {
  const trace_config_values* settings = cfg_get_trace_cfg_values();
  if (settings == nullptr || !(settings->*field).active) return 0;
  // The parser returns 0 without parsing when it gets no error pointer, so a local one is
  // supplied. Its code is dropped here: callers see a malformed mask as 0, the same as an absent
  // key.
  uint32_t error = 0;
  return hba_get_value_from_hex_str((settings->*field).text, &error);
}

}  // namespace

int32_t getiSCSIFuntionalitySuppressionCode(const char* text, uint32_t active) {
  const char letter = getOSChar();
  LOG_TRACE("OS = %c\n", letter);
  // Tested before the traces below, which print the text with %s.
  if (text == nullptr) return 0;
  if (active == 0) {
    LOG_TRACE(
        " Not Suppressing iSCSI Functionality denoted by Configuration Param %s for OSType=%c\n",
        text, letter);
    return 0;
  }
  // tolower and toupper return int, and a braced char array does not accept that narrowing without
  // the casts. The closing zero makes the pair a string for strpbrk.
  const char letters[] = {static_cast<char>(tolower(letter)), static_cast<char>(toupper(letter)),
                          '\0'};
  // One matching letter anywhere in the text is enough, so a text can list several systems. For a
  // build letter of L, "wl" gives 1, while "w" and an empty text give 0.
  if (strpbrk(text, letters) == nullptr) return 0;
  LOG_TRACE("Suppressing iSCSI Functionality denoted by Configuration Param %s for OSType=%c\n",
            text, letter);
  return 1;
}

// Since it forwards, its traces also speak of suppressing, although 1 here switches a display on.
int32_t getiSCSIFuntionalityDisplayCode(const char* text, uint32_t active) {
  return getiSCSIFuntionalitySuppressionCode(text, active);
}

int32_t hba_suppressInternalLoopbackTest_for_K7K() {
  return maskBitOn(&trace_config_values::iscsi_cli_trace_config_0_code, kLoopbackInternalK7K);
}
int32_t hba_suppressExternalLoopbackTest_for_K7K() {
  return maskBitOn(&trace_config_values::iscsi_cli_trace_config_0_code, kLoopbackExternalK7K);
}
// An equality test, not a bit test: a value of 7 makes the internal and the external test answer 1
// each, yet this one answers 0.
int32_t hba_suppressInternalExternalLoopbackTest_for_K7K() {
  return maskSwitch(&trace_config_values::iscsi_cli_trace_config_0_code) == kLoopbackBothK7K ? 1
                                                                                             : 0;
}
// The four family bits of this switch are independent. A value of 12 sets the Y5xx and Y6xx
// answers and leaves the Yxxx answer at 0, so a caller must ask for each one it cares about.
int32_t hba_suppress_hbas_Jxxx() {
  return maskBitOn(&trace_config_values::iscsi_cli_trace_config_1_code, kSuppressJxxx);
}
int32_t hba_suppress_hbas_Yxxx() {
  return maskBitOn(&trace_config_values::iscsi_cli_trace_config_1_code, kSuppressYxxx);
}
int32_t hba_suppress_hbas_Y5xx() {
  return maskBitOn(&trace_config_values::iscsi_cli_trace_config_1_code, kSuppressY5xx);
}
int32_t hba_suppress_hbas_Y6xx() {
  return maskBitOn(&trace_config_values::iscsi_cli_trace_config_1_code, kSuppressY6xx);
}
int32_t hba_suppress_IPv6_for_K7K() {
  return maskBitOn(&trace_config_values::iscsi_cli_trace_config_2_code, kSuppressIPv6K7K);
}
int32_t hba_suppress_RetrieveFWFlashAndNVSRAMRecord() {
  return maskBitOn(&trace_config_values::iscsi_cli_trace_config_3_code, kSuppressFlashNvramRecord);
}
int32_t hba_suppress_LowLevelRefresh() {
  return maskBitOn(&trace_config_values::iscsi_cli_trace_config_4_code, kSuppressLowLevelRefresh);
}

// Carries its own copy of the letter rule with its own trace wording instead of going through
// letterSwitch. A change to the shared rule does not reach switch 5 unless it is repeated here.
int32_t hba_suppress_RetrieveFWCoreDumpRecord() {
  const char letter = getOSChar();
  LOG_TRACE("OS_Type = %c\n", letter);
  const trace_config_values* settings = cfg_get_trace_cfg_values();
  if (settings == nullptr) return 0;
  const CfgSwitch& value = settings->iscsi_cli_trace_config_5_code;
  if (!value.active) {
    LOG_TRACE(" Not suppressing Retrieve FW CoreDump Record for OS Type=%c\n", letter);
    return 0;
  }
  const char letters[] = {static_cast<char>(tolower(letter)), static_cast<char>(toupper(letter)),
                          '\0'};
  if (strpbrk(value.text, letters) == nullptr) return 0;
  LOG_TRACE("Suppressing Retrieve FW CoreDump Record for OS Type=%c\n", letter);
  return 1;
}

// From here to switch 26 the functions differ only in switch number and trace word. A new one also
// needs a matching numbered CfgSwitch field in the settings record, or the macro does not compile.
int32_t hba_suppress_iSCSIBeaconingTest() {
  return letterSwitch(LETTER_SWITCH(6, SwitchWord::kBeaconing));
}
int32_t hba_suppress_DisplayARPTable() {
  return letterSwitch(LETTER_SWITCH(7, SwitchWord::kArpTable));
}
int32_t hba_suppress_ResetWhileFlashing() {
  return letterSwitch(LETTER_SWITCH(8, SwitchWord::kResetWhileFlashing));
}
// Takes no port, so 1 says only that the switch is on. Whether a given port belongs to the named
// family has to be tested separately.
int32_t hba_suppress_internal_loopback_test_for_Brisa() {
  return letterSwitch(LETTER_SWITCH(9, SwitchWord::kSuppress));
}
int32_t hba_suppress_external_loopback_test_for_Brisa() {
  return letterSwitch(LETTER_SWITCH(10, SwitchWord::kSuppress));
}
int32_t HBA_ignore_rvx_non_zero_ret_codes() {
  return letterSwitch(LETTER_SWITCH(11, SwitchWord::kIgnore));
}
int32_t hba_suppress_SetAlternativeVendorID_For_K7K() {
  return letterSwitch(LETTER_SWITCH(12, SwitchWord::kSuppress));
}
int32_t hba_suppress_SetAlternativeVendorID_For_Brisa() {
  return letterSwitch(LETTER_SWITCH(13, SwitchWord::kSuppress));
}
int32_t hba_suppress_InteractiveSendTargets_For_oPXAPI() {
  return letterSwitch(LETTER_SWITCH(14, SwitchWord::kSuppress));
}
int32_t hba_suppress_iSCSIDCBxFunctionality() {
  return letterSwitch(LETTER_SWITCH(15, SwitchWord::kSuppress));
}
int32_t hba_suppress_internal_loopback_test_for_Corra() {
  return letterSwitch(LETTER_SWITCH(16, SwitchWord::kSuppress));
}
int32_t hba_suppress_external_loopback_test_for_Corra() {
  return letterSwitch(LETTER_SWITCH(17, SwitchWord::kSuppress));
}
int32_t hba_suppress_flashupdate_for_K7K() {
  return letterSwitch(LETTER_SWITCH(18, SwitchWord::kSuppress));
}
int32_t hba_suppress_flashupdate_for_Brisa() {
  return letterSwitch(LETTER_SWITCH(19, SwitchWord::kSuppress));
}
int32_t hba_suppress_flashupdate_for_Corra() {
  return letterSwitch(LETTER_SWITCH(20, SwitchWord::kSuppress));
}
int32_t hba_suppress_internal_loopback_for_K7K_Jorl_Fennic() {
  return letterSwitch(LETTER_SWITCH(21, SwitchWord::kSuppress));
}
int32_t hba_suppress_external_loopback_for_K7K_Jorl_Fennic() {
  return letterSwitch(LETTER_SWITCH(22, SwitchWord::kSuppress));
}
// The display word selects the other branch in letterSwitch.
int32_t hba_extra_display_for_targets() {
  return letterSwitch(LETTER_SWITCH(23, SwitchWord::kDisplay));
}
int32_t hba_suppress_iSCSI_IEEE_DCBxFunctionality() {
  return letterSwitch(LETTER_SWITCH(24, SwitchWord::kSuppress));
}
// Shares its trace word with switch 6, so the number in the trace line is what tells the two
// apart.
int32_t hba_suppress_iSCSIBeaconingTestForK7K() {
  return letterSwitch(LETTER_SWITCH(25, SwitchWord::kBeaconing));
}
int32_t hba_suppress_iSCSIDCBxSetFunctionality_K7KOrBrisa() {
  return letterSwitch(LETTER_SWITCH(26, SwitchWord::kSuppress));
}

int32_t hba_use_new_FW_arrangement() {
  const trace_config_values* settings = cfg_get_trace_cfg_values();
  int32_t value = 0;
  if (settings != nullptr && settings->iscsi_cli_trace_config_27_code.active) {
    const char* text = settings->iscsi_cli_trace_config_27_code.text;
    // This switch is read as a number, not as a list of letters: a text such as "L" gives 0, the
    // same as an inactive key.
    value = static_cast<int32_t>(leadingDecimal(text));
    LOG_TRACE("iscsi_cli_trace_config_27_code=%s\n", text);
  }
  LOG_TRACE("iscsi_cli_trace_config_27_code config flag value=%d\n", value);
  return value;
}

// Decimal only, unlike the two masks below: "0x10" stops at the x and gives 0. Because of the cap
// at INT32_MAX, the top bit can never be set through this key.
uint32_t hba_get_rvx_init_flag() {
  const trace_config_values* settings = cfg_get_trace_cfg_values();
  if (settings == nullptr || !settings->iscsi_cli_trace_irvx_0_code.active) return 0;
  return leadingDecimal(settings->iscsi_cli_trace_irvx_0_code.text);
}

uint32_t hba_get_irvxapi_bit_mask_1() {
  return maskFromKey(&trace_config_values::iscsi_cli_trace_irvx_1_code);
}
uint32_t hba_get_irvxapi_bit_mask_2() {
  return maskFromKey(&trace_config_values::iscsi_cli_trace_irvx_2_code);
}

uint32_t hba_get_value_from_hex_str(const char* text, uint32_t* error) {
  if (error == nullptr) return 0;
  if (text == nullptr) {
    *error = kHexMaskNullText;
    return 0;
  }
  // strncpy writes no terminator when the text fills all 62 characters. The zeroed extra byte
  // supplies it, and a longer text is merely cut short in the traces.
  char copy[kMaskCopyChars + 1] = {};
  strncpy(copy, text, kMaskCopyChars);
  trimBoth(copy);
  const size_t length = strlen(text);
  // An empty text counts as no mask rather than as an error.
  if (length == 0) {
    *error = kHexMaskOk;
    return 0;
  }
  if (length <= kMaskShortest) {
    *error = kHexMaskTooShort;
    LOG_TRACE("Str \"%s\" is too short. Expecting at least 3 chars starting with 0x.\n", copy);
    return 0;
  }
  if (length >= kMaskLongest) {
    *error = kHexMaskTooLong;
    LOG_TRACE("Str \"%s\" is too long. Expecting max 10 chars. 8 chars following 0x.\n", copy);
    return 0;
  }
  if (copy[0] != '0' || (copy[1] != 'x' && copy[1] != 'X')) {
    *error = kHexMaskNoPrefix;
    LOG_TRACE("Str \"%s\" not formatted correctly. Expecting 0x.\n", copy);
    return 0;
  }
  // The digits right-aligned in a field of eight, then trimmed: blanks at either end fall away,
  // blanks between digits stay and read as zeros.
  const char* digits = copy + 2;
  char field[kMaskDigits + 1] = {};
  // The cap keeps the subtraction in the copy below from wrapping and the copy inside the field.
  const size_t count = strlen(digits) < kMaskDigits ? strlen(digits) : kMaskDigits;
  // Fills eight bytes and leaves the ninth at zero, so the field stays a terminated string.
  memset(field, ' ', kMaskDigits);
  memcpy(field + kMaskDigits - count, digits, count);
  trimBoth(field);
  // "0x1234" becomes four blanks and "1234", trims to four characters and fails here. Short masks
  // are not padded with zeros.
  if (strlen(field) != kMaskDigits) {
    *error = kHexMaskNotEightDigits;
    LOG_TRACE("Str \"%s\" not formatted correctly. Expecting  8 chars at this point.\n", copy);
    return 0;
  }
  // "0x12 45678" reaches this point as "12 45678" and becomes "12045678". Only spaces are
  // replaced, so an inner tab fails the digit check that follows.
  for (char& c : field) {
    if (c == ' ') c = '0';
  }
  for (size_t i = 0; i < kMaskDigits; ++i) {
    if (!isxdigit(static_cast<unsigned char>(field[i]))) {
      *error = kHexMaskNotHex;
      LOG_TRACE("Str \"%s\" not formatted correctly. Expecting only hex chars.\n", copy);
      return 0;
    }
  }
  *error = kHexMaskOk;
  // The field holds exactly eight hex digits without the prefix, which always fit in 32 bits.
  const uint32_t value = CORE_hex_to_bin_uint32(field, error);
  LOG_TRACE("str=\"%s\" str_buf=\"0x%s\" hex=0x%08x\n", copy, field, value);
  return value;
}

// Sets no length limit and allows no prefix: "1F" gives 1, but "0x1F" gives 0 because x is not a
// hex digit.
int32_t hba_str_contains_only_hex_char(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (!isxdigit(static_cast<unsigned char>(*c))) return 0;
  }
  return 1;
}
