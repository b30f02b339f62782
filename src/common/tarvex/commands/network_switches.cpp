/*
 * Turns address options into pending HBAParam rows that are then committed to one port, and prints
 * the iSNS state of one port or of all of them. The option rows of paramTable are the input and
 * the rows of HBAParam are the shared store between the steps. An addressing handler reads the
 * instance, stores the rows and only then calls applyAndSave, so a refusal it returns earlier
 * leaves the port uncommitted. The iSNS displays test whether the instance row holds a value: with
 * one they show that port, without one they walk the ports.
 */
#include "commands/network_switches.h"

#include <cstring>
#include <initializer_list>

#include "adapter/commit.h"
#include "adapter/refresh.h"
#include "api/isns_api.h"
#include "base/text.h"
#include "commands/command_frame.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "core/version_gates.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/current_port_scope.h"
#include "ports/port_table.h"
#include "screens/network_display.h"
#include "support/address_text.h"

namespace {

/// Bit of the image's TCP options word: the SLP directory agent comes by DHCP.
constexpr uint16_t kTcpOptionSlpDaByDhcp = 0x80;
/// The iSNS display commands take at most the port.
constexpr uint32_t kMaxIsnsInfoArguments = 1;

constexpr const char* kIsnsGuardTrace =
    "OPXAPI RELATED: iSNS feature suppressed at OPXAPI level.\n";
constexpr const char* kIsnsTitle = "iSNS Settings";

/// An option counts as given when its check passes.
bool given(uint32_t row) {
  // A row without a check function never counts as given. The null test has to stay first, because
  // the call goes through the same pointer.
  return paramTable[row].check != nullptr && paramTable[row].check() == kParamOk;
}

// Stops at the first match, so the checks of later rows may not run. An empty list gives false.
bool anyGiven(std::initializer_list<uint32_t> rows) {
  for (uint32_t row : rows) {
    if (given(row)) return true;
  }
  return false;
}

// The value pointer is untyped, so this cast is right only for rows that hold text. copyGiven
// calls it only after the row's check has passed.
const char* optionText(uint32_t row) { return static_cast<const char*>(paramTable[row].value); }

/// Stores `text` into an HBAParam row through its set callback.
uint32_t setRow(uint32_t row, const char* text) { return HBAParam[row].set(text); }

/// Copies each given option into its row, in order; the first refusal is the result.
struct OptionToRow {
  uint32_t option;
  uint32_t row;
};
// There is no rollback: with address, netmask and gateway given and the netmask refused, the
// address row stays set and the gateway is not tried. Callers must therefore return on a nonzero
// result instead of going on to applyAndSave.
uint32_t copyGiven(std::initializer_list<OptionToRow> pairs) {
  for (const OptionToRow& pair : pairs) {
    if (!given(pair.option)) continue;
    const uint32_t result = setRow(pair.row, optionText(pair.option));
    if (result != kParamOk) return result;
  }
  return kParamOk;
}

constexpr std::initializer_list<uint32_t> kIPv4Statics = {kOptIpAddress, kOptIpNetmask,
                                                          kOptIpGateway};
// The switch that disables IPv6 is left out on purpose of this group: cl_netconf6 compares the two
// to notice when both are present.
constexpr std::initializer_list<uint32_t> kIPv6Switches = {
    kOptIpLinkLocal,    kOptIpLinkLocalAuto, kOptIpRoutable0, kOptIpRoutable1,
    kOptIpRoutableAuto, kOptIpRouter,        kOptIpRouterAuto};

uint32_t commandInstance() { return static_cast<uint32_t>(optionNumber(kOptInstance)); }

/// Applies the pending rows to the port and commits it.
uint32_t applyAndSave(uint32_t instance) {
  // The save runs only after ParamsToIFW has returned 0. Its failure code is passed on unchanged,
  // while cl_SETCFG replaces it with CORE_ERR_POSTTOIFW.
  const int32_t applied = ParamsToIFW(HBAParam, instance);
  if (applied != 0) return static_cast<uint32_t>(applied);
  return static_cast<uint32_t>(HBA_SaveHBASettings(instance));
}

/// The ambiguities of -netconf6 that end it: the first one found, printed; else 0.
struct Exclusion {
  // One given option from each side is enough for a conflict; the members of one side do not
  // exclude each other.
  std::initializer_list<uint32_t> first;
  std::initializer_list<uint32_t> second;
  const char* message;
};
uint32_t refuseExclusive() {
  // The order of the entries decides which message appears. With IPR1 and IPR01A as well as IPRR
  // and IPRRA given, only the IPR01A message is printed.
  const Exclusion exclusions[] = {
      {kIPv4Statics,
       {kOptIPv4Dhcp},
       "Ambiguous. Switch IPV4DHCP and (IPADDR,IPNM,IPGW) are exclusive\n"},
      {{kOptIpLinkLocal},
       {kOptIpLinkLocalAuto},
       "Ambiguous. Switch IPLL and IPLLA are exclusive\n"},
      {{kOptIpRoutable0, kOptIpRoutable1},
       {kOptIpRoutableAuto},
       "Ambiguous. Switch IPR01A and (IPR0,IPR1) are exclusive\n"},
      {{kOptIpRouter}, {kOptIpRouterAuto}, "Ambiguous. Switch IPRR and IPRRA are exclusive\n"},
  };
  for (const Exclusion& exclusion : exclusions) {
    if (anyGiven(exclusion.first) && anyGiven(exclusion.second)) {
      PRINT("%s", exclusion.message);
      return CORE_ERR_INV;
    }
  }
  return kParamOk;
}

/// The IPv4 part of -netconf6: first match wins.
uint32_t netconf6IPv4() {
  // Disabling ends the IPv4 part here, so addresses or DHCP given beside it are not stored. The
  // result of the row is dropped, and the IPv6 part still runs.
  if (given(kOptDisableIPv4)) {
    setRow(PAR_ENABLE_IPV4, "off");
    return kParamOk;
  }
  // The enable row does not apply to every model, so its result is not the command's.
  if (given(kOptIPv4Dhcp)) {
    setRow(PAR_ENABLE_IPV4, "on");
    return setRow(PAR_TCP_DHCP, "on");
  }
  // Without an IPv4 switch the rows stay untouched, so a command that only carries IPv6 switches
  // does not turn IPv4 on or change DHCP.
  if (!anyGiven(kIPv4Statics)) return kParamOk;
  setRow(PAR_ENABLE_IPV4, "on");
  // DHCP has to accept "off" before any static address is stored; otherwise its refusal ends the
  // command with the address rows as they were.
  const uint32_t dhcp = setRow(PAR_TCP_DHCP, "off");
  if (dhcp != kParamOk) return dhcp;
  return copyGiven({{kOptIpAddress, PAR_IP_Address},
                    {kOptIpNetmask, PAR_IP_Subnet_Mask},
                    {kOptIpGateway, PAR_IP_Gateway}});
}

/// One automatic-or-given choice of the IPv6 part: automatic on, else the given addresses with
/// automatic off.
uint32_t autoOrGiven(uint32_t autoOption, uint32_t autoRow,
                     std::initializer_list<OptionToRow> addresses) {
  // The given addresses are ignored on this path. refuseExclusive has already ended a command that
  // carries both forms.
  if (given(autoOption)) return setRow(autoRow, "on");
  bool any = false;
  for (const OptionToRow& pair : addresses) any = any || given(pair.option);
  // With neither form given, the automatic row keeps its value. A command with only IPRR, for
  // example, leaves the link-local and routable choices alone.
  if (!any) return kParamOk;
  const uint32_t off = setRow(autoRow, "off");
  if (off != kParamOk) return off;
  return copyGiven(addresses);
}

/// The IPv6 part of -netconf6: first match wins.
uint32_t netconf6IPv6() {
  if (given(kOptDisableIPv6)) return setRow(PAR_ENABLE_IPV6, "off");
  if (!anyGiven(kIPv6Switches)) return kParamOk;
  // The steps below form a chain: each one runs only while the result is still kParamOk, so the
  // first refusal is what the caller gets.
  uint32_t result = setRow(PAR_ENABLE_IPV6, "on");
  if (result == kParamOk) {
    result = autoOrGiven(kOptIpLinkLocalAuto, PAR_LOC_LINK_AUTO,
                         {{kOptIpLinkLocal, PAR_IPv6_Addr_Local_link}});
  }
  if (result == kParamOk) {
    result = autoOrGiven(
        kOptIpRoutableAuto, PAR_ROUTABLE_AUTO,
        {{kOptIpRoutable0, PAR_IPv6_Addr_Routable0}, {kOptIpRoutable1, PAR_IPv6_Addr_Routable1}});
  }
  if (result != kParamOk) return result;
  // The router does not go through autoOrGiven in this case, because turning discovery on also has
  // to overwrite the manual address.
  if (given(kOptIpRouterAuto)) {
    result = setRow(PAR_LDROUTER_AUTO, "on");
    // Automatic discovery replaces whatever router was set by hand.
    if (result == kParamOk) result = setRow(PAR_Default_IPv6_Router, "::");
    return result;
  }
  // The automatic option was ruled out just above, so this call either stores the given router
  // with discovery off or changes nothing.
  return autoOrGiven(kOptIpRouterAuto, PAR_LDROUTER_AUTO,
                     {{kOptIpRouter, PAR_Default_IPv6_Router}});
}

uint32_t isnsInfoParams(uint32_t count, char** arguments) {
  if (count > kMaxIsnsInfoArguments) {
    LOG_ERROR("Suspected umber of parameters (%d)\n", count);
    return CORE_ERR_INV;
  }
  return cl_OptHba(count, arguments);
}

// Gives cl_displayEveryPort a function that takes just the instance.
uint32_t displayIsns(uint32_t instance) { return HBA_DisplayiSNSSet_forInstance(instance); }

void printIsnsRecord(uint32_t instance, const hbaEntry_t& hba, const RVX_ISNS_CONFIG& isns) {
  // Both texts hold exactly one %d, so the single argument fits whichever is chosen. A changed
  // text must keep that.
  PRINT(HBA_iSNSSupported(&hba) == 1 ? "=== inst %d iSNS Supported\n"
                                     : "=== inst %d iSNS Not Supported\n",
        instance);
  PRINT("iSNSNotSupported        : 0x%x\n", isns.iSNSNotSupported);
  PRINT("performiSNSDiscovery    : 0x%x\n", isns.performiSNSDiscovery);
  PRINT("AutomaticiSNSDiscovery  : 0x%x\n", isns.AutomaticiSNSDiscovery);
  PRINT("initiatorName           : \"%s\"\n", stringOf(isns.initiatorName).c_str());
  // The connection state is printed only when the flags mark it valid. After a failed read the
  // record is zeroed, so this line is left out.
  if ((isns.StatusFlags & kIsnsConnectionValid) != 0) {
    PRINT(isns.iSNSConnectionOpen != 0 ? "Connection Status       : open\n"
                                       : "Connection Status       : not open\n");
  }
  char address[kIPv6TextSize] = {};
  // Any type other than kAddressIPv6 is formatted as IPv4, which includes the zeroed record unless
  // zero is the IPv6 value.
  IPaddToStr(
      isns.ipAddr.IPAddress, address,
      static_cast<int32_t>(isns.ipAddr.Type == kAddressIPv6 ? kProtocolIPv6 : kProtocolIPv4));
  PRINT("ipAddr.Type             : 0x%x\n", isns.ipAddr.Type);
  PRINT("ipAddr.IPAddress        : \"%s\"\n", address);
  PRINT("ipAddr.Reserved         : 0x%x\n", isns.ipAddr.Reserved);
  PRINT("PortNumber              : 0x%x\n", isns.PortNumber);
  PRINT("Reserved2               : 0x%x 0x%x\n", isns.Reserved2[0], isns.Reserved2[1]);
  const std::string driver = stringOf(hba.PortalInfo.DriverVersion);
  // Here 0 selects the supported text, while the HBA_iSNSSupported test above expects 1. The two
  // calls have opposite senses.
  PRINT(OSD_iSNSSupported(driver.c_str()) == 0
            ? "For hba->PortalInfo.DriverVersion: %s -> iSNS Supoorted\n"
            : "For hba->PortalInfo.DriverVersion: %s -> iSND Not Supoorted\n",
        driver.c_str());
}

}  // namespace

uint32_t cl_netconf() {
  const uint32_t instance = commandInstance();
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  // The IFW test is needed because acbSupported and the image's TCP options are read through that
  // pointer below.
  if (hba == nullptr || hba->IFW == nullptr) return CORE_ERR_HBAINV;
  if (HBA_isIPv6Supported(instance) != 0) return CORE_ERR_NOT_SUPPORTED;
  // These are starting values for a port with ACB: with no static address DHCP stays on, and with
  // one it is switched off again further down. Both results are ignored.
  if (hba->IFW->acbSupported != 0) {
    setRow(PAR_ENABLE_J327IPV4, "on");
    setRow(PAR_TCP_DHCP, "on");
  }
  const uint32_t copied = copyGiven({{kOptIpAddress, PAR_IP_Address},
                                     {kOptIpNetmask, PAR_IP_Subnet_Mask},
                                     {kOptIpGateway, PAR_IP_Gateway}});
  if (copied != kParamOk) return copied;
  if (anyGiven(kIPv4Statics)) {
    setRow(PAR_TCP_DHCP, "off");
    // Once DHCP is off it can no longer supply the directory agent, so both SLP rows go off too,
    // but only if the image has the bit. Options of 0x81 give 0x81 & 0x80 = 0x80 and enter; 0x01
    // gives 0 and does not.
    if ((hba->IFW->IFW_image.DeviceInfo.TCPOptions & kTcpOptionSlpDaByDhcp) != 0) {
      setRow(PAR_TCP_SLP_DA_Via_DHCP, "off");
      setRow(PAR_TCP_SLP_Use_DA, "off");
    }
  }
  return applyAndSave(instance);
}

uint32_t cl_netconf6() {
  const uint32_t instance = commandInstance();
  if (HBA_getHBA(static_cast<int32_t>(instance)) == nullptr) return CORE_ERR_HBAINV;
  if (HBA_isIPv6Supported(instance) == 0) return CORE_ERR_NOT_SUPPORTED;
  // The disable switches are kept out of these two flags, so that the code below can tell "disable
  // alone" from "disable together with other switches".
  const bool ipv4 = anyGiven(kIPv4Statics) || given(kOptIPv4Dhcp);
  const bool ipv6 = anyGiven(kIPv6Switches);
  if (!ipv4 && !ipv6 && !given(kOptDisableIPv4) && !given(kOptDisableIPv6)) {
    PRINT("Ambiguous. At least one switch has to be present\n");
    return CORE_ERR_INV;
  }
  // Tested before the DISN4 warning, so a command with static addresses and DHCP is refused
  // without that warning. The same condition is the first entry in refuseExclusive, so the call
  // returns CORE_ERR_INV.
  if (anyGiven(kIPv4Statics) && given(kOptIPv4Dhcp)) return refuseExclusive();
  if (given(kOptDisableIPv4) && ipv4) {
    LOG_RAW_AT(TraceLevel::Warning,
               "Warning: Switch DISN4  will take precedence over (IPADDR,IPNM,IPGW,IPV4DHCP)\n");
  }
  // Conflicting IPv6 switches are refused even when DISN6 is given and would have made them
  // irrelevant.
  const uint32_t exclusive = refuseExclusive();
  if (exclusive != kParamOk) return exclusive;
  if (given(kOptDisableIPv6) && ipv6) {
    LOG_RAW_AT(TraceLevel::Warning,
               "Warning: Switch DISN6  will take precedence over other IPv6 switches\n");
  }
  uint32_t result = netconf6IPv4();
  if (result == kParamOk) result = netconf6IPv6();
  if (result != kParamOk) return result;
  return applyAndSave(instance);
}

uint32_t cl_ipdhcp() {
  const uint32_t instance = commandInstance();
  // The commit depends on the DHCP row accepting "on"; a refusal is returned with nothing applied.
  const uint32_t dhcp = setRow(PAR_TCP_DHCP, "on");
  if (dhcp != kParamOk) return dhcp;
  return applyAndSave(instance);
}

uint32_t cl_dnsdhcp_obsolete() { return kParamOk; }
uint32_t cl_slp_obsolete() { return kParamOk; }

uint32_t cl_isns_info_params(uint32_t count, char** arguments) {
  return isnsInfoParams(count, arguments);
}
uint32_t cl_isns6_info_params(uint32_t count, char** arguments) {
  return isnsInfoParams(count, arguments);
}

uint32_t cl_isns_info() {
  // A suppressed feature ends with 0, so the caller does not see it as an error.
  if (cl_featureRefused(hba_isISNSFeatureSupportedAtOPXAPILevel, kIsnsGuardTrace)) return 0;
  // The pointer is tested, not the number, because 0 is itself a usable instance.
  if (paramTable[kOptInstance].value == nullptr)
    return cl_displayEveryPort(displayIsns, kIsnsTitle);
  const uint32_t instance = commandInstance();
  PRINT("\ninst %d *** %s ***\n", instance, kIsnsTitle);
  return HBA_DisplayiSNSSet_forInstance(instance);
}

uint32_t cl_isns6_info() { return cl_isns_info(); }

uint32_t cl_isnstable_params(uint32_t count, char** arguments) {
  return cl_OptHba(count, arguments);
}

int32_t cl_isnstable_implementation(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_HBAINV;
  RVX_ISNS_CONFIG isns{};
  // The request flags must be set before the read, since the record is otherwise all zero at this
  // point.
  isns.RequestFlags = kIsnsReadFlags;
  LOG_TRACE("inst %d RVGet_iSNSDiscoveryConfig\n", instance);
  const RVXGT_STATUS status = RVGet_iSNSDiscoveryConfig(hba->device, &isns);
  LOG_TRACE("inst %d RVGet_iSNSDiscoveryConfig status = 0x%x\n", instance, status);
  int32_t result = 0;
  if (status != RVXGT_NONE) {
    LOG_ERROR("inst %d RVGet_iSNSDiscoveryConfig return code = 0x%x\n", instance, status);
    // The record is shown as read, zeroed; the command still reports the failed read.
    isns = RVX_ISNS_CONFIG{};
    result = CORE_ERR_RVX_FAIL;
  }
  printIsnsRecord(instance, *hba, isns);
  return result;
}

uint32_t cl_isnstable() {
  if (paramTable[kOptInstance].value != nullptr) {
    return static_cast<uint32_t>(cl_isnstable_implementation(commandInstance()));
  }
  // Lives until the function returns and so spans the loop below, which moves the current instance
  // from port to port.
  CurrentPortScope restore;
  uint32_t result = kParamOk;
  uint32_t visited = 0;
  // A port whose read fails must not hide the ports after it.
  for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
    const hbaEntry_t* hba = HBA_getHBA(slot);
    if (hba == nullptr) continue;
    HBA_setCurrentInstance(static_cast<uint32_t>(hba->tableInst));
    const auto shown =
        static_cast<uint32_t>(cl_isnstable_implementation(static_cast<uint32_t>(hba->tableInst)));
    // Keeps the first failure and still goes on: results of 0, 102 and 0 give 102.
    if (result == kParamOk) result = shown;
    ++visited;
  }
  // The count tells an empty table from ports that were all shown without error, as result is
  // kParamOk in both cases.
  if (visited == 0) {
    PRINT("No HBAs Detected in system\n\n");
    return CORE_ERR_NO_HBAS;
  }
  return result;
}
