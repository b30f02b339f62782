// The adapter-level one-value editors.
#include "adapter/hba_level_editors.h"

#include <charconv>
#include <cstring>
#include <span>
#include <string>

#include "base/ids.h"
#include "base/port_records.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/hex_text.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/hba_param_callbacks.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

/// The longest answer read at each prompt.
constexpr uint32_t kAnswerChars = 128;

// The upper limit is the largest value a uint16_t holds, so the narrowing cast in
// HBA_TCPMaxWindowSize loses nothing once the range check has passed.
constexpr uint32_t kWindowMin = 4096;
constexpr uint32_t kWindowMax = 65535;
constexpr uint32_t kReassemblyMin = 4;
constexpr uint32_t kReassemblyMax = 60;

// Goes into the block's modified mark, and only after a value has been stored; a refused answer
// leaves the mark as it was.
constexpr int32_t kModified = 1;

constexpr const char kNoPorts[] = "No HBAs Detected in system\n\n";
constexpr const char kNotSupported[] = "Not supported for this HBA\n";

void pauseWhenAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

/// The current port's adapter-level block, or null.
HBA_PARAMS* currentParams() {
  hbaEntry_t* hba = HBA_getCurrentHBA();
  // A record without a valid slot number counts as no port, and a port without a parameter block
  // gives null as well, so callers handle all three cases with one test.
  if (hba == nullptr || hba->tableInst == kNoCurrentPort) return nullptr;
  return hba->hbaParms.get();
}

/// The J339 and the converged adapters keep the TCP tuning words.
bool keepsTcpTuning() {
  // The record is used without a null test, so call this only after currentParams() has returned a
  // block.
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  const auto model = static_cast<int32_t>(hba->hbaModel);
  return model == kModelJ339 || CORE_IsiSCSIGen2ChipSupported(model) != 0;
}

/// The answer to `prompt`; false at the end of input.
bool ask(const char* prompt, std::string& answer) {
  PRINT("%s", prompt);
  // Zero-filled, so the text is a terminated, empty string even when the read stores nothing.
  char text[kAnswerChars + 1] = {};
  const bool answered = ui_readUserInput(text, sizeof text) == 0;
  answer = text;
  return answered;
}

/// A decimal answer within [low, high]; false for any other text.
bool decimalIn(const std::string& text, uint32_t low, uint32_t high, uint32_t& value) {
  if (CORE_verifyNumStr(text.c_str()) != CORE_STATUS_GOOD) return false;
  // The whole text must be one number that fits 32 bits. With the window limits, "4096" passes,
  // "70000" parses but is above the maximum, and "4294967296" gives a range error. The output may
  // be written even when the result is false, so use it only on true.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

uint32_t outOfRange() {
  LOG_ERROR("Value out of range.\n");
  pauseWhenAsked();
  return CORE_ERR_INV;
}

uint32_t refused(const char* message) {
  PRINT("%s", message);
  pauseWhenAsked();
  return CORE_ERR_INV;
}

/// The port and model checks of the delayed-ACK and TCP-config editors, with their messages:
/// the block to edit, or null with `result` set.
HBA_PARAMS* tuningParams(uint32_t& result) {
  // The port check has to come first because the model check reads the current port's record.
  HBA_PARAMS* params = currentParams();
  if (params == nullptr) {
    PRINT("%s", kNoPorts);
    pauseWhenAsked();
    result = CORE_ERR_NO_HBA;
    return nullptr;
  }
  if (!keepsTcpTuning()) {
    PRINT("%s", kNotSupported);
    pauseWhenAsked();
    result = CORE_ERR_NOT_SUPPORTED_FOR_HBA;
    return nullptr;
  }
  return params;
}

}  // namespace

uint32_t SHBA_HbaLevelAlias() {
  HBA_PARAMS* params = currentParams();
  if (params == nullptr) return CORE_ERR_NO_HBA;
  std::string answer;
  // A closed console is no answer: the alias stays as it was.
  if (!ask("Enter the desired HBA Level Alias: ", answer)) return CORE_ERR_INV;
  // The answer can be longer than the alias field; the span carries the field's size to the copy.
  copyText(std::span<char>(params->hbaParms.Alias), answer);
  params->modified = kModified;
  return CORE_STATUS_GOOD;
}

uint32_t HBA_TCPMaxWindowSize() {
  HBA_PARAMS* params = currentParams();
  if (params == nullptr) return CORE_ERR_NO_HBA;
  std::string answer;
  ask("Enter the desired TCPMaxWindowSize (range = 4096 - 65535): ", answer);
  uint32_t value = 0;
  // The result of the prompt is not tested here: an empty answer is no number and is refused like
  // any other bad text.
  if (!decimalIn(answer, kWindowMin, kWindowMax, value)) return outOfRange();
  params->hbaParms.TCPMaxWindowSize = static_cast<uint16_t>(value);
  params->modified = kModified;
  return CORE_STATUS_GOOD;
}

uint32_t HBA_FragReassTimeout() {
  HBA_PARAMS* params = currentParams();
  if (params == nullptr) return CORE_ERR_NO_HBA;
  // Checked before the prompt, so an unsupported model is never asked for a value.
  if (!keepsTcpTuning()) return CORE_ERR_NOT_SUPPORTED_FOR_HBA;
  std::string answer;
  ask("Enter the desired Fragmentation Reassembly Timeout (range = 4 - 60): ", answer);
  uint32_t value = 0;
  if (!decimalIn(answer, kReassemblyMin, kReassemblyMax, value)) return outOfRange();
  params->hbaParms.FragReassTimeout = static_cast<uint16_t>(value);
  params->modified = kModified;
  return CORE_STATUS_GOOD;
}

uint32_t HBA_DelayedACK() {
  uint32_t result = CORE_STATUS_GOOD;
  HBA_PARAMS* params = tuningParams(result);
  if (params == nullptr) return result;
  std::string answer;
  ask("Enter the desired Delayed ACK Value [on|off] : ", answer);
  // Returns ahead of the mark, so an empty line does not cause a save.
  if (answer.empty()) return CORE_STATUS_GOOD;
  // A nonzero result means the texts match. Either branch changes just the delayed-ACK bits and
  // keeps the rest of the configuration word.
  if (HBA_equal_case_insensitive(answer.c_str(), "on") != 0) {
    params->hbaParms.ReservedTCPConfig |= kDelayedAckOn;
  } else if (HBA_equal_case_insensitive(answer.c_str(), "off") != 0) {
    params->hbaParms.ReservedTCPConfig &= ~kDelayedAckOn;
  } else {
    return refused("Invalid Delayed ACK Value.\n");
  }
  params->modified = kModified;
  return CORE_STATUS_GOOD;
}

uint32_t HBA_ReservedTCPConfig() {
  uint32_t result = CORE_STATUS_GOOD;
  HBA_PARAMS* params = tuningParams(result);
  if (params == nullptr) return result;
  std::string answer;
  ask("Enter the desired Reserved TCP Config value : ", answer);
  uint32_t value = 0;
  if (CORE_verifyRestrictedHexStr(answer.c_str(), &value) != CORE_STATUS_GOOD) {
    return refused("Invalid TCP Config Value.\n");
  }
  // Replaces the whole word, including the delayed-ACK setting that HBA_DelayedACK keeps in it;
  // whichever editor runs last decides that setting.
  params->hbaParms.ReservedTCPConfig = value;
  params->modified = kModified;
  return CORE_STATUS_GOOD;
}
