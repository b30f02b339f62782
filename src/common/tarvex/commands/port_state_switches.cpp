// The switches that show and set a port's mini-dump capture settings (-minidump_mask), tell
// whether its firmware is ready (-isready) and since when its firmware runs (-btime).
#include "commands/port_state_switches.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "api/port_api.h"
#include "base/api_records.h"
#include "base/firmware_records.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/time_text.h"
#include "core/trace.h"
#include "diag/minidump_mask.h"
#include "params/hba_param_callbacks.h"
#include "params/option_table.h"
#include "ports/current_port_scope.h"
#include "ports/port_table.h"

namespace {

// -minidump_mask: the words and their places.
constexpr uint32_t kMaskWordsMax = 4;
// The words are read by position, so an index is valid exactly when count is greater than it.
// "count > kPortWord" therefore asks whether a second word was given.
constexpr uint32_t kOperationWord = 0;
constexpr uint32_t kPortWord = 1;
constexpr uint32_t kStateWord = 2;
constexpr uint32_t kLevelWord = 3;
// "set" needs the operation, the port and the state. The level is the optional fourth word, which
// is why this minimum is one below kMaskWordsMax.
constexpr uint32_t kSetWordsMin = 3;
constexpr uint32_t kLevelMax = 7;
/// Longer digit texts are refused before their value could overflow.
constexpr size_t kLevelDigitsMax = 9;
constexpr uint32_t kStateOn = 1;
constexpr uint32_t kStateOff = 0;

/// What one -minidump_mask line asks for, checked before anything runs.
struct MaskRequest {
  bool set = false;
  // False means that the port is the one takePort stored in -I; the instance itself is not kept
  // here.
  bool everyPort = false;
  uint32_t state = kKeepSetting;
  // Keeps kKeepSetting when "set" comes without a level word, and that value is then passed on as
  // the level. "set all on" thus asks for state 1 and kKeepSetting.
  uint32_t level = kKeepSetting;
};

/// The port word: "all", or a port stored in -I. 0, 100 or 103, with their messages.
uint32_t takePort(const char* word, MaskRequest* request) {
  // Tested before setInstParam, so the word "all" is not stored and -I keeps what it held.
  if (HBA_equal_case_insensitive(word, "all") != 0) {
    request->everyPort = true;
    return CORE_STATUS_GOOD;
  }
  if (setInstParam(word) != 0) {
    PRINT("Invalid input.\n");
    return CORE_ERR_INV;
  }
  // The check judges the value stored just above, so it has to come second. A word that cannot be
  // stored gives 100, a stored one that is refused as a port gives 103.
  if (checkInstParam() != 0) {
    PRINT("Invalid input for instance.\n");
    return CORE_ERR_NO_HBA;
  }
  return CORE_STATUS_GOOD;
}

/// The state word and the optional level of "set": 0, or 100 with its message.
uint32_t takeSetting(uint32_t count, char** arguments, MaskRequest* request) {
  // Must stay ahead of the read of arguments[kStateWord], which exists only with three words or
  // more.
  if (count < kSetWordsMin) {
    PRINT("Invalid input.\n");
    return CORE_ERR_INV;
  }
  const char* state = arguments[kStateWord];
  if (HBA_equal_case_insensitive(state, "on") != 0) {
    request->state = kStateOn;
  } else if (HBA_equal_case_insensitive(state, "off") != 0) {
    request->state = kStateOff;
  } else {
    PRINT("Invalid input.\n");
    return CORE_ERR_INV;
  }
  if (count > kLevelWord) {
    const char* level = arguments[kLevelWord];
    // The order matters: digits first, then the length, then the value. Nine digits give at most
    // 999999999, which fits even a 32-bit unsigned long. "7" passes and "8" is refused by value,
    // while "0000000007" is refused for its ten characters although its value is 7.
    if (CORE_verifyNumStr(level) != 0 || strlen(level) > kLevelDigitsMax ||
        strtoul(level, nullptr, 10) > kLevelMax) {
      PRINT("Invalid input.\n");
      return CORE_ERR_INV;
    }
    request->level = static_cast<uint32_t>(strtoul(level, nullptr, 10));
  }
  return CORE_STATUS_GOOD;
}

/// The heading and the operation on one port, made current.
uint32_t maskOnPort(const MaskRequest& request, uint32_t instance) {
  if (request.set) {
    PRINT("\ninst %d *** Mini Dump Capture Mask Setting ***\n", static_cast<int>(instance));
  } else {
    PRINT("\ninst %d *** Mini Dump Capture Mask Info ***\n", static_cast<int>(instance));
  }
  // Neither mini-dump operation takes a port argument, so the port has to be current before the
  // call. The previous port is not restored here; the "all" loop does that with its scope object.
  HBA_setCurrentInstance(instance);
  const int64_t result = request.set ? HBA_MiniDumpWithCaptureMask_Set(request.state, request.level)
                                     : HBA_MiniDumpWithCaptureMask_Info();
  return static_cast<uint32_t>(result);
}

/// One flag and its text, tested in table order.
struct StateText {
  uint32_t bit;
  // Begins with a space that follows the one in the report's format, so the state line shows two
  // spaces before the text.
  const char* text;
};
// The row order decides when several bits are set: a state with both the login and the error bit
// is reported as " Login", because that row comes first. Moving a row changes the reported text.
constexpr StateText kFwStateTexts[] = {
    {kFwStateConfigWait, " Config Wait"},
    {kFwStateLogin, " Login"},
    {kFwStateError, " Error"},
    {kFwStateDhcpInProgress, " DHCP in Progress"},
};
// The DHCP bits are tested from this one down. 0x6 gives " Enabled" since 0x2 wins, 0x0 and 0x8
// give " DHCP In Progress" since 0x4 is clear, 0xC gives " Lease Expired" and 0x4 alone gives "
// Unknown".
constexpr uint32_t kDhcpEnabled = 0x2;
constexpr uint32_t kDhcpDone = 0x4;
constexpr uint32_t kDhcpLeaseExpired = 0x8;
constexpr const char kUnknownText[] = " Unknown";

// Returns the buffer so that a description can stand directly among the arguments of PRINT. The
// buffer must have kFwStateTextSize bytes; a text of more than 31 characters would be cut.
const char* writeText(char* out, const char* text) {
  snprintf(out, kFwStateTextSize, "%s", text);
  return out;
}

/// The boot or current time as the reports show it; empty when it cannot be converted.
void localTimeText(time_t seconds, char* out, size_t size) {
  // Set first, so that a failed conversion leaves an empty string for the caller to print.
  out[0] = '\0';
  tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return;
  // strftime returns 0 when the text does not fit and leaves the buffer's contents unspecified, so
  // the text is emptied again.
  if (strftime(out, size, "%a %b %d, %Y %I:%M:%S %p", &local) == 0) out[0] = '\0';
}

constexpr size_t kTimeTextSize = 128;

// This adapter and the next turn the signed results into the unsigned ones that
// cl_forPortOrEveryPort takes from its operation.
uint32_t portReady(uint32_t instance) {
  return static_cast<uint32_t>(cl_is_port_ready_implementation(instance));
}
uint32_t bootTime(uint32_t instance) {
  return static_cast<uint32_t>(displayBootTime_Implementation(instance));
}

}  // namespace

uint32_t cl_minidump_mask_params(uint32_t count, char** arguments) {
  LOG_ENTER();
  MaskRequest request;
  // Null when there is no argument. The count test in the condition below short-circuits, so the
  // comparisons do not see the null.
  const char* operation = count >= 1 ? arguments[kOperationWord] : nullptr;
  if (count == 0 || count > kMaskWordsMax ||
      (HBA_equal_case_insensitive(operation, "info") == 0 &&
       HBA_equal_case_insensitive(operation, "set") == 0)) {
    PRINT("Invalid input. Expected values: info|set.\n");
    return CORE_ERR_INV;
  }
  request.set = HBA_equal_case_insensitive(operation, "set") != 0;
  // A missing port word counts as "all". A lone "info" therefore reports every port, while a lone
  // "set" gets past this step and is refused by takeSetting for having fewer than three words.
  const uint32_t port = takePort(count > kPortWord ? arguments[kPortWord] : "all", &request);
  if (port != 0) return port;
  if (request.set) {
    // The whole line is checked before the first port is touched, so a bad level cannot leave some
    // ports changed and others not.
    const uint32_t setting = takeSetting(count, arguments, &request);
    if (setting != 0) return setting;
  }

  if (!request.everyPort) {
    // takePort has stored and checked -I by now, so the number read here is the port word of this
    // line.
    return maskOnPort(request, static_cast<uint32_t>(optionNumber(kOptInstance)));
  }
  // "all" is every present port, whatever -I holds.
  CurrentPortScope restore;
  // A failing port does not end the loop. The ports after it still run, and their separate codes
  // are folded into one 100 at the end.
  bool failed = false;
  for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
    const hbaEntry_t* hba = HBA_getHBA(slot);
    if (hba == nullptr) continue;
    if (maskOnPort(request, static_cast<uint32_t>(hba->tableInst)) != 0) failed = true;
  }
  return failed ? CORE_ERR_INV : CORE_STATUS_GOOD;
}

uint32_t cl_minidump_mask() { return CORE_STATUS_GOOD; }

uint32_t cl_is_port_ready() { return cl_forPortOrEveryPort(portReady, nullptr); }
uint32_t cl_discplay_boottime() { return cl_forPortOrEveryPort(bootTime, nullptr); }

const char* getFWStateDesc(uint32_t state, char* out) {
  // Tested apart from the table because no bit test can match a zero state.
  if (state == 0) return writeText(out, " Ready");
  for (const StateText& row : kFwStateTexts) {
    if ((state & row.bit) != 0) return writeText(out, row.text);
  }
  return writeText(out, kUnknownText);
}

const char* getDHCPStateDesc(uint32_t state, char* out) {
  if ((state & kDhcpEnabled) != 0) return writeText(out, " Enabled");
  if ((state & kDhcpDone) == 0) return writeText(out, " DHCP In Progress");
  if ((state & kDhcpLeaseExpired) != 0) return writeText(out, " Lease Expired");
  return writeText(out, kUnknownText);
}

// A non-zero word without the link-up bit is neither up nor down and is reported as unknown.
const char* getLinkStatusDesc(uint32_t state, char* out) {
  if (state == 0) return writeText(out, " Link Down");
  if ((state & kFwLinkUpBit) != 0) return writeText(out, " Link Up");
  return writeText(out, kUnknownText);
}

int32_t cl_is_port_ready_implementation(uint32_t instance) {
  LOG_ENTER();
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_HBAINV;
  FWSTATEPROPS state{};
  LOG_TRACE("inst %d About to call RVGetHbaFWStateProps\n", static_cast<int>(instance));
  const RVXGT_STATUS status = RVGetHbaFWStateProps(hba->device, &state);
  LOG_TRACE("inst %d Call RVGetHbaFWStateProps rvxrc=0x%x\n", static_cast<int>(instance), status);
  if (status != RVXGT_NONE) {
    LOG_ERROR("RVGetHbaFWStateProps return code = 0x%x\n", status);
    return CORE_ERR_RVX_FAIL;
  }
  // The whole word has to be zero for the port to count as ready; one set bit, even one without a
  // text of its own, gives NOT ready.
  if (state.State == 0) {
    PRINT("=== inst %d Port ready\n", static_cast<int>(instance));
  } else {
    PRINT("=== inst %d Port NOT ready\n", static_cast<int>(instance));
  }
  // One buffer serves all three descriptions. Each PRINT may use it once only, since a second
  // description in the same call would overwrite the first before it is printed.
  char text[kFwStateTextSize];
  PRINT("State                     =0x%x %s\n", state.State, getFWStateDesc(state.State, text));
  PRINT("dhcpState                 =0x%x %s\n", state.dhcpState,
        getDHCPStateDesc(state.dhcpState, text));
  PRINT("linkStatus                =0x%x %s\n", state.linkStatus,
        getLinkStatusDesc(state.linkStatus, text));
  PRINT("flowControlDuplexLinkSpeed=0x%x\n", state.flowControlDuplexLinkSpeed);
  PRINT("Reserved                  =0x%x\n", state.Reserved[0]);
  return CORE_STATUS_GOOD;
}

int32_t displayBootTime_Implementation(uint32_t instance) {
  LOG_ENTER();
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_HBAINV;
  const auto inst = static_cast<int>(instance);
  if (hba->IFW == nullptr || hba->IFW->acbSupported != 1) {
    PRINT("inst %d Unable to tetermine BOOT time for this HBA (no ACB support)\n", inst);
    // Missing support is reported but is not a failure, so a run over every port goes on to the
    // next one.
    return CORE_STATUS_GOOD;
  }
  FWBOOTTIME boot{};
  LOG_TRACE("inst %d About to call RVGetFWBootTime\n", inst);
  const RVXGT_STATUS status = RVGetFWBootTime(hba->device, &boot);
  LOG_TRACE("inst %d Call RVGetFWBootTime rvxrc=0x%x\n", inst, status);
  if (status != RVXGT_NONE) {
    LOG_ERROR("inst %d RVGetFWBootTime return code = 0x%x\n", inst, status);
    return CORE_ERR_RVX_FAIL;
  }
  char bootText[kTimeTextSize];
  localTimeText(static_cast<time_t>(boot.time), bootText, sizeof bootText);
  PRINT("inst %d BOOTTIME: %s\n", inst, bootText);

  const int64_t elapsed = static_cast<int64_t>(time(nullptr)) - boot.time;
  if (elapsed < 0)
    LOG_WARNING("inst %d Suspected elapsed time: %ld\n", inst, static_cast<long>(elapsed));
  // A clock behind the boot time shows no elapsed time rather than a wrapped count.
  const uint64_t seconds = elapsed < 0 ? 0 : static_cast<uint64_t>(elapsed);
  // The line is built from several PRINT calls and gets its newline from the last. The count is
  // narrowed to 32 bits for %u, while the duration text is made from the full value.
  PRINT("inst %d Elapsed %u second(s) since boottime", inst, static_cast<uint32_t>(seconds));
  char duration[kDurationTextSize] = "";
  CORE_format_secs(seconds, duration);
  // The parentheses appear only when the formatter wrote something, so an empty duration leaves no
  // "()" in the line.
  if (duration[0] != '\0') PRINT(" (%s)", duration);
  char now[kTimeTextSize] = "";
  CORE_getCurrentTime(now, sizeof now);
  PRINT(" as of %s\n", now);
  return CORE_STATUS_GOOD;
}
