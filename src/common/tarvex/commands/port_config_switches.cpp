// The switches that show and change a port's configuration: -c, -i, -ch, -n, -nh, -b, -acb and
// -rdf.
// The parameter handlers store the given values as pending values of the settings tables; the
// handlers hand them to the commit of the adapter model.
#include "commands/port_config_switches.h"

#include <strings.h>

#include <cstring>

#include "adapter/adapter_params.h"
#include "adapter/commit.h"
#include "adapter/j315_defaults.h"
#include "adapter/refresh.h"
#include "adapter/reset.h"
#include "commands/command_frame.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "params/suphba_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "screens/settings_display.h"
#include "support/address_text.h"

namespace {

/// The prefix tests of setting names compare this many letters.
constexpr size_t kPrefixChars = 3;
/// A name/value switch gets the port and at least one whole pair.
constexpr uint32_t kMinPairArguments = 3;

/// The on/off values of a pending number.
constexpr int32_t kPendingOn = 1;
// Off is 2 and not 0, so a pending 0 is neither state and the trace shows it as "inv".
constexpr int32_t kPendingOff = 2;

/// The instance the -I row holds, or -1 when none.
int32_t givenInstance() {
  // The value -1 stands for "no instance", because 0 is a valid one. Callers therefore test for a
  // negative number.
  if (paramTable[kOptInstance].value == nullptr) return -1;
  return static_cast<int32_t>(optionNumber(kOptInstance));
}

/// The -I row holds a loaded port.
bool instanceChecks() { return checkInstParam() == kParamOk; }

bool hasPrefix(const char* name, const char* prefix) {
  // Case is ignored and only three letters count, so "HBA_x" and "hbax" both match "hba". A
  // shorter name does not match, since its end differs from the prefix letter.
  return strncasecmp(name, prefix, kPrefixChars) == 0;
}

/// 116 unless the arguments are the port and whole name/value pairs.
uint32_t checkPairCount(uint32_t count) {
  // The count includes the port, so it must be odd: 3 and 5 pass, 1 has no pair, and 4 has a name
  // without a value.
  return count >= kMinPairArguments && count % 2 == 1 ? kParamOk : CORE_ERR_NO_PAIR;
}

/// The handlers that need the -I port: its instance, or the refusal they print and return.
bool requirePort(uint32_t* instance) {
  // On refusal the caller's instance is left unwritten, so it may be used only after a true
  // result.
  if (!instanceChecks()) {
    LOG_ERROR("No HBA Instance specified.\n\n");
    return false;
  }
  *instance = static_cast<uint32_t>(optionNumber(kOptInstance));
  return true;
}

// The row must have a value, as most branches dereference it; dump_HBAParam skips rows without
// one.
void dumpPendingValue(const paramEntry_t& row) {
  // The mask strips the other bits of kind, and each "kept" kind prints like its plain partner.
  switch (row.kind & kParamKindMask) {
    case kParamNumber:
    case kParamKeptNumber:
      LOG_AT(TraceLevel::Low, "DBG:%d\n", *static_cast<const int32_t*>(row.value));
      break;
    case kParamText:
    case kParamKeptText:
      LOG_AT(TraceLevel::Low, "DBG:%s\n", static_cast<const char*>(row.value));
      break;
    case kParamWideText:
    case kParamKeptWideText:
      LOG_AT(TraceLevel::Low, "DBG:%ls\n", static_cast<const wchar_t*>(row.value));
      break;
    case kParamOnOff:
    case kParamKeptOnOff: {
      const int32_t value = *static_cast<const int32_t*>(row.value);
      LOG_AT(TraceLevel::Low, "DBG:%s\n",
             value == kPendingOn    ? "on"
             : value == kPendingOff ? "off"
                                    : "inv");
      break;
    }
    case kParamIPv4:
    case kParamIPv6: {
      char text[kIPv6TextSize] = {};
      HBA_IPAdd2Str(static_cast<const uint8_t*>(row.value), text);
      LOG_AT(TraceLevel::Low, "DBG:%s\n", text);
      break;
    }
    case kParamUnsigned:
      LOG_AT(TraceLevel::Low, "DBG:%u\n", *static_cast<const uint32_t*>(row.value));
      break;
    default:
      break;
  }
}

}  // namespace

// The three display switches use cl_OptHba, since their handlers have a branch for a missing
// instance. -b and -acb use cl_ReqHba, since their handlers refuse to run without a port.
uint32_t cl_HBACFG_params(uint32_t count, char** arguments) { return cl_OptHba(count, arguments); }
uint32_t cl_HBAINFO_params(uint32_t count, char** arguments) { return cl_OptHba(count, arguments); }
uint32_t cl_GETHBACFG_params(uint32_t count, char** arguments) {
  return cl_OptHba(count, arguments);
}
uint32_t cl_BOOTHBA_params(uint32_t count, char** arguments) { return cl_ReqHba(count, arguments); }
uint32_t cl_DisplayACBSupport_params(uint32_t count, char** arguments) {
  return cl_ReqHba(count, arguments);
}

uint32_t cl_HBACFG() {
  const int32_t instance = givenInstance();
  if (instance < 0) return HBA_DisplayAllFWSet();
  // The current instance is moved to the port before its settings are displayed; the display of
  // all ports leaves that to the called function.
  HBA_setCurrentInstance(static_cast<uint32_t>(instance));
  return HBA_DisplayInstFWSet(static_cast<uint32_t>(instance));
}

uint32_t cl_HBAINFO() {
  const int32_t instance = givenInstance();
  // The list pauses by itself.
  if (instance < 0) return static_cast<uint32_t>(HBA_listHBAInstances());
  const int32_t result = HBA_displayHBAInst(instance, 1);
  // Only the single-port display pauses here; adding a pause to the list branch would make the
  // user confirm twice.
  cl_pauseAfterCommand();
  return static_cast<uint32_t>(result);
}

uint32_t cl_GETHBACFG() {
  const int32_t instance = givenInstance();
  if (instance < 0) return static_cast<uint32_t>(SHBA_DisplayAllHBASet());
  HBA_setCurrentInstance(static_cast<uint32_t>(instance));
  return static_cast<uint32_t>(SHBA_DisplayInstHBASet(static_cast<uint32_t>(instance)));
}

uint32_t cl_SETCFG_params(uint32_t count, char** arguments) {
  const uint32_t pairs = checkPairCount(count);
  if (pairs != kParamOk) return pairs;
  const uint32_t port = cl_ReqHba(count, arguments);
  if (port != kParamOk) return port;
  // The model can be asked only now, after cl_ReqHba has accepted the port argument.
  const bool j315 = isJ315Model(static_cast<uint32_t>(optionNumber(kOptInstance))) != 0;
  // Position 0 is the port, so names sit at odd positions: a count of 5 visits 1 and 3, with
  // values at 2 and 4.
  for (uint32_t at = 1; at + 1 < count; at += 2) {
    const char* name = arguments[at];
    const char* value = arguments[at + 1];
    // The length test lets a bare three-letter "tgt" go on to the table lookup, while any longer
    // name with that prefix is refused.
    if (strlen(name) > kPrefixChars && hasPrefix(name, "tgt")) {
      LOG_ERROR("Suspected parameter name (unexpected TGT prefix): %s\n", name);
      return kParamInvalid;
    }
    // Names with this prefix belong to cl_SETHBACFG_params, which in turn refuses names without
    // it.
    if (hasPrefix(name, "hba")) {
      LOG_ERROR("Suspected parameter name (unexpected HBA prefix): %s\n", name);
      return kParamInvalid;
    }
    // Two lookups are tried in turn: only when cl_setParam refuses the pair does cl_setHbaParam
    // get it, and the second refusal is the one returned.
    if (cl_setParam(name, value) != kParamOk) {
      const uint32_t option = cl_setHbaParam(name, value);
      if (option != kParamOk) return option;
    }
    // Runs after the pair was stored, so it is the returned code, not the state of the row, that
    // carries the refusal.
    if (j315 && (strcmp(name, "Large_Frames") == 0 || strcmp(name, "LRGFRM") == 0)) {
      LOG_ERROR("Unable to set %s for J315 HBAs\n", name);
      return kParamInvalid;
    }
  }
  return kParamOk;
}

uint32_t cl_SETCFG() {
  // The handler checks the port again by itself before it applies anything, and does not rely on
  // the parameter step.
  if (!instanceChecks()) return CORE_ERR_HBAINV;
  const auto instance = static_cast<uint32_t>(optionNumber(kOptInstance));
  dump_HBAParam();
  // Any failure to apply becomes CORE_ERR_POSTTOIFW and skips the save, whose own result is
  // otherwise returned.
  if (ParamsToIFW(HBAParam, instance) != 0) return CORE_ERR_POSTTOIFW;
  return static_cast<uint32_t>(HBA_SaveHBASettings(instance));
}

uint32_t cl_SETHBACFG_params(uint32_t count, char** arguments) {
  const uint32_t pairs = checkPairCount(count);
  if (pairs != kParamOk) return pairs;
  const uint32_t port = cl_ReqHba(count, arguments);
  if (port != kParamOk) return port;
  uint32_t firstRefusal = kParamOk;
  for (uint32_t at = 1; at + 1 < count; at += 2) {
    const char* name = arguments[at];
    const char* value = arguments[at + 1];
    // Starts as invalid, so the branches below that only log a bad name still count as refusals.
    uint32_t result = kParamInvalid;
    // Three letters or fewer cannot be a prefix plus a name, so "hba" alone is refused here.
    if (strlen(name) <= kPrefixChars) {
      LOG_ERROR("Suspected parameter name (too short): %s\n", name);
    } else if (hasPrefix(name, "tgt")) {
      LOG_ERROR("Suspected parameter name (unexpected TGT prefix): %s\n", name);
    } else if (!hasPrefix(name, "hba")) {
      LOG_ERROR("Suspected parameter name (expecting HBA prefix): %s\n", name);
    } else {
      result = cl_setSHbaParam(name, value);
      if (result != kParamOk) {
        // The mode reported by tarvON decides whether the message goes to the normal output or to
        // the trace as a warning.
        if (tarvON() != 0) {
          PRINT("Parameter %s is invalid.\n", name);
        } else {
          LOG_WARNING("Parameter %s is invalid.\n", name);
        }
      }
    }
    // Every pair is still checked and reported, but one refusal keeps the whole line from being
    // written: a partial commit would leave the adapter in a state nobody asked for.
    if (result != kParamOk && firstRefusal == kParamOk) firstRefusal = result;
  }
  // Pairs accepted before or after a refusal stay pending in the table; the nonzero result is what
  // tells the caller not to commit.
  return firstRefusal;
}

uint32_t cl_SETHBACFG() {
  if (!instanceChecks()) return CORE_ERR_HBAINV;
  const auto instance = static_cast<uint32_t>(optionNumber(kOptInstance));
  dump_HBAParam();
  // The pending values come from suphbaTable here, where cl_SETCFG applies HBAParam; both then end
  // in the same save.
  if (ParamsToHbaParms(suphbaTable, instance) != 0) return CORE_ERR_POSTTOIFW;
  return static_cast<uint32_t>(HBA_SaveHBASettings(instance));
}

uint32_t cl_BOOTHBA() {
  uint32_t instance = 0;
  if (!requirePort(&instance)) return CORE_ERR_HBAINV;
  return static_cast<uint32_t>(HBA_Reset(instance));
}

uint32_t cl_DisplayACBSupport() {
  uint32_t instance = 0;
  if (!requirePort(&instance)) return CORE_ERR_HBAINV;
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  // A port that is not found or has no IFW record is reported as not supported, and the command
  // returns 0 either way.
  if (hba != nullptr && hba->IFW != nullptr && hba->IFW->acbSupported != 0) {
    PRINT("ACB is supported for port instance %d\n", instance);
  } else {
    PRINT("ACB is NOT supported for port instance %d\n", instance);
  }
  return 0;
}

uint32_t cl_rdf() {
  if (cl_featureRefused(hba_isFlashMgmtFeatureSupportedAtOPXAPILevel,
                        "OPXAPI RELATED:Restore Factory Defaults feature suppressed at OPXAPI "
                        "level.\n")) {
    return 0;
  }
  if (!instanceChecks()) return CORE_ERR_HBAINV;
  const auto instance = static_cast<uint32_t>(optionNumber(kOptInstance));
  // The model test comes before HBAFW_SetDefIFW_CL, so other models are sent to -rdh with nothing
  // changed.
  if (isJ315Model(instance) == 0) {
    PRINT("This option is supported for J315 HBAs only, Use -rdh instead.\n");
    return CORE_ERR_NOT_SUPPORTED_FOR_HBA;
  }
  return HBAFW_SetDefIFW_CL(instance);
}

int32_t ParamsToParams(paramEntry_t* table, uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  int32_t result = 0;
  // The walk has no length to go by, so the table must end with a row whose id is kParamEndId.
  for (uint32_t row = 0; table[row].id != kParamEndId; ++row) {
    const paramEntry_t& entry = table[row];
    // The group must equal the link group exactly; a row that combines it with other bits is
    // skipped. The null tests come first because both callbacks are called through the row.
    if (entry.groupMask != HBAPARAM_GRP_LINK || entry.check == nullptr ||
        entry.toRecord == nullptr || entry.check() != kParamOk) {
      continue;
    }
    result = static_cast<int32_t>(entry.toRecord(hba, 0));
  }
  return result;
}

void dump_HBAParam() {
  // Tested once up front, so the table is not walked and no addresses are formatted when this
  // trace level is off.
  if (!trace_is_trace_needed(TraceLevel::Low)) return;
  for (uint32_t row = 0; HBAParam[row].id != kParamEndId; ++row) {
    if (HBAParam[row].value != nullptr) dumpPendingValue(HBAParam[row]);
  }
}
