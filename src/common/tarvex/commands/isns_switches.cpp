#include "commands/isns_switches.h"

#include <cstdio>

#include "adapter/isns_settings.h"
#include "commands/command_frame.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "params/isns_param_table.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/address_text.h"

namespace {

constexpr uint32_t kMinArguments = 1;
constexpr uint32_t kMaxArguments = 2;
constexpr uint32_t kAddressArgument = 1;
/// The address parser's word for "IPv4, else IPv6", and the families it reports.
constexpr uint32_t kProtocolEither = 0;
constexpr int32_t kFoundIPv4 = 4;
constexpr int32_t kFoundIPv6 = 6;
constexpr uint32_t kPortMask = 0xFFFF;

constexpr const char* kIsnsGuardTrace =
    "OPXAPI RELATED: iSNS feature suppressed at OPXAPI level.\n";

uint32_t commandInstance() { return static_cast<uint32_t>(optionNumber(kOptInstance)); }

/// The server port: -ISNSPORT when given, cut to 16 bits; else the port's default.
uint32_t storeServerPort() {
  if (paramTable[kOptIsnsPort].check() == kParamOk) {
    char text[sizeof "65535"];
    snprintf(text, sizeof text, "%u",
             static_cast<uint32_t>(optionNumber(kOptIsnsPort)) & kPortMask);
    if (setISNS_PORT(text) != kParamOk || checkISNS_PORT() != kParamOk) return CORE_ERR_INV;
    return kParamOk;
  }
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr || hba->IFW == nullptr) return CORE_ERR_INV;
  // The default reaches the port's record through the row when the handler applies it; until
  // then the record stays as it was, so that a line refused later (no DHCP or address, no iSNS,
  // no write privilege) leaves no changed server port behind in memory.
  const uint16_t before = hba->IFW->iSNSInfo.PortNumber;
  setiSNSPortDefault(hba);
  hba->IFW->iSNSInfo.PortNumber = before;
  return kParamOk;
}

}  // namespace

uint32_t cl_isns() {
  if (cl_featureRefused(hba_isISNSFeatureSupportedAtOPXAPILevel, kIsnsGuardTrace)) return 0;
  return HBAFW_iSNSSeti_CL(commandInstance());
}

uint32_t cl_isns6() {
  if (cl_featureRefused(hba_isISNSFeatureSupportedAtOPXAPILevel, kIsnsGuardTrace)) return 0;
  return HBAFW_iSNSSeti_CL_IPv6(commandInstance());
}

uint32_t cl_isns_params(uint32_t count, char** arguments) {
  // Every iSNS value comes from this line: rows left by a dialog or an earlier line go first.
  ISNSParam_clearAll();
  if (count < kMinArguments || count > kMaxArguments) {
    LOG_ERROR("Suspected umber of parameters (%d)\n", count);
    return CORE_ERR_INV;
  }
  if (cl_ReqHba(count, arguments) != kParamOk) return CORE_ERR_NO_HBA;
  if (HBA_isIPv6Supported(commandInstance()) == 1) {
    PRINT("Function to be used for IPv4 legacy cards that do not support IPv6\n");
    return CORE_ERR_NOT_SUPPORTED;
  }
  if (count == kMaxArguments) {
    if (setISNSON("on") != kParamOk) return CORE_ERR_INV;
    // A port without IPv6 takes an IPv4 server only; an IPv6 text would become a wrong one.
    if (setISNSA_IPv4(arguments[kAddressArgument]) != kParamOk || checkISNSA_IPv4() != kParamOk) {
      LOG_ERROR("Suspected IP address\n");
      return CORE_ERR_INV;
    }
  } else {
    setISNSON("off");
  }
  return storeServerPort();
}

uint32_t cl_isns6_params(uint32_t count, char** arguments) {
  ISNSParam_clearAll();
  setISNSIPv6ON("off");
  if (count < kMinArguments || count > kMaxArguments) {
    LOG_ERROR("Suspected number (%d) of online parameters\n", count);
    return CORE_ERR_INV;
  }
  if (cl_ReqHba(count, arguments) != kParamOk) {
    LOG_ERROR("Invalid instance number\n");
    return CORE_ERR_NO_HBA;
  }
  const uint32_t instance = commandInstance();
  if (HBA_isIPv6Supported(instance) != 1) return CORE_ERR_NOT_SUPPORTED;
  if (count == kMinArguments) return setISNSON("off");

  uint32_t result = setISNSON("on") | checkISNSON();
  const char* address = arguments[kAddressArgument];
  uint8_t bytes[kAddressBytes] = {};
  int32_t found = kProtocolNone;
  IPaddStrToUintWithProtType(address, bytes, kProtocolEither, &found);
  if (found == kFoundIPv6) {
    if (HBA_isIPv6Enabled(instance) != 1) {
      LOG_RAW_AT(TraceLevel::Warning, "Warning: NOT IPv6 Enabled HBA\n");
    }
    if (result == kParamOk) result |= setISNSA_IPv6(address) | checkISNSA_IPv6();
    result |= setISNSIPv6ON("on");
  } else if (found == kFoundIPv4) {
    if (HBA_isIPv4Enabled(instance) != 1) {
      LOG_RAW_AT(TraceLevel::Warning, "Warning: NOT IPv4 Enabled HBA\n");
    }
    if (result == kParamOk) result |= setISNSA_IPv4(address) | checkISNSA_IPv4();
  } else {
    LOG_ERROR("Invalid IP address\n");
    return CORE_ERR_INV;
  }
  if (result == kParamOk && storeServerPort() != kParamOk) result = CORE_ERR_INV;
  return result;
}
