// The switches that test a port and show its address caches: -lb, -rwt, -beacon, -nc, -dc, -dr,
// -lp and -arp.
#include "commands/diag_switches.h"

#include <cstdint>

#include "commands/command_frame.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "diag/arp_table.h"
#include "diag/beaconing.h"
#include "diag/buffer_test.h"
#include "diag/ipv6_caches.h"
#include "diag/loopback_test.h"
#include "framework/param_entry.h"
#include "params/hba_param_callbacks.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/current_port_scope.h"
#include "ports/port_table.h"

namespace {

constexpr uint32_t kDefaultCount = 1;
constexpr uint32_t kDefaultPattern = 1;
constexpr uint32_t kBeaconArgumentsMax = 2;

constexpr const char kDiagnosticsSuppressed[] =
    "OPXAPI RELATED: Diagnostics feature suppressed at OPXAPI level.\n";
constexpr const char kIpv6LogsSuppressed[] =
    "OPXAPI RELATED: IPv6 Information feature suppressed at OPXAPI level.\n";

uint32_t optionPort() { return static_cast<uint32_t>(optionNumber(kOptInstance)); }

/// The -CNT count, or 1 without one.
uint32_t countOption() {
  return checkCount() == 0 ? static_cast<uint32_t>(optionNumber(kOptCount)) : kDefaultCount;
}

/// 1 when the flag option was given, else 0.
uint32_t flagOption(ParamCheckFn check) { return check() == 0 ? 1 : 0; }

/// Stores `word` into the beaconing row: 0 for on or off in any case, else 100.
uint32_t storeBeaconWord(const char* word) {
  paramEntry_t& row = HBAParam[PORT_ISCSI_BEACONING];
  if (row.set(word) != 0 || row.check() != 0) return CORE_ERR_INV;
  return CORE_STATUS_GOOD;
}

/// Runs one of the IPv6 table workers on the required port, behind the IPv6-logs guard.
uint32_t ipv6Table(uint32_t (*worker)(uint32_t), const char* traceLine) {
  if (cl_featureRefused(hba_isIPv6LogsFeatureSupportedAtOPXAPILevel, traceLine)) {
    return CORE_STATUS_GOOD;
  }
  return worker(optionPort());
}

}  // namespace

uint32_t cl_lb() {
  LOG_ENTER();
  if (cl_featureRefused(hba_isDiagnosticsFeatureSupportedAtOPXAPILevel, kDiagnosticsSuppressed)) {
    return CORE_STATUS_GOOD;
  }
  const uint32_t mode = flagOption(checkLBType) != 0 ? kLoopbackExternal : kLoopbackInternal;
  const uint32_t result =
      hbaDiag_loopbackTestWithAll(optionPort(), mode, flagOption(checkStop), countOption());
  cl_pauseAfterCommand();
  return result;
}

uint32_t cl_rwt() {
  LOG_ENTER();
  const uint32_t pattern =
      checkrwPat() == 0 ? static_cast<uint32_t>(optionNumber(kOptRwPattern)) : kDefaultPattern;
  const auto result =
      static_cast<uint32_t>(doRWTest(optionPort(), countOption(), flagOption(checkStop), pattern));
  cl_pauseAfterCommand();
  return result;
}

uint32_t cl_beaconing_params(uint32_t count, char** arguments) {
  if (count == 0 || count > kBeaconArgumentsMax) return CORE_ERR_INV;
  // A first word that is no number is the beacon word, for every port unless -I names one.
  const bool portGiven = CORE_verifyNumStr(arguments[0]) == 0;
  const uint32_t first = portGiven ? cl_ReqHba(1, arguments) : storeBeaconWord(arguments[0]);
  if (first != 0) return CORE_ERR_INV;
  return count == kBeaconArgumentsMax ? storeBeaconWord(arguments[1]) : CORE_STATUS_GOOD;
}

uint32_t cl_beaconing() {
  LOG_ENTER();
  if (cl_featureRefused(hba_isDiagnosticsFeatureSupportedAtOPXAPILevel, kDiagnosticsSuppressed)) {
    return CORE_STATUS_GOOD;
  }
  const auto* word = static_cast<const char*>(HBA_PARAM_VALUE(PORT_ISCSI_BEACONING));
  if (word == nullptr) return CORE_ERR_INV;
  if (hba_suppress_iSCSIBeaconingTest() != 0) {
    PRINT("\niSCSI Beaconing Functionality not supported in this release.\n");
    FW_clearParam(HBAParam, PORT_ISCSI_BEACONING);
    return CORE_STATUS_GOOD;
  }
  MenuHandler change = nullptr;
  if (HBA_equal_case_insensitive(word, "on") != 0) change = HBA_StartBeaconingTest;
  if (HBA_equal_case_insensitive(word, "off") != 0) change = HBA_StopBeaconingTest;
  // The word is not a setting of the port: it must not reach the next save.
  FW_clearParam(HBAParam, PORT_ISCSI_BEACONING);
  if (change == nullptr) return CORE_ERR_INV;

  if (checkInstParam() == 0) {
    HBA_setCurrentInstance(optionPort());
    return change();
  }
  // Any failing port fails the line; a sum of device statuses could wrap to 0.
  CurrentPortScope restore;
  bool failed = false;
  for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
    if (HBA_getHBA(slot) == nullptr) continue;
    HBA_setCurrentInstance(static_cast<uint32_t>(slot));
    if (change() != 0) failed = true;
  }
  return failed ? CORE_ERR_INV : CORE_STATUS_GOOD;
}

uint32_t cl_displayNeigborCache() {
  return ipv6Table(hbaDiag_displayNeighCacheByInst,
                   "IPv6 Information feature suppressed at OPXAPI level.\n");
}

uint32_t cl_displayDestinationCache() {
  return ipv6Table(hbaDiag_displayDestCacheByInst, kIpv6LogsSuppressed);
}

uint32_t cl_displayDefaultRouterList() {
  return ipv6Table(hbaDiag_displayDefaultRouterListByInst, kIpv6LogsSuppressed);
}

uint32_t cl_displayLocalPrefixList() {
  return ipv6Table(hbaDiag_displayLocalPrefixListByInst, kIpv6LogsSuppressed);
}

uint32_t cl_displayArpTable() {
  LOG_ENTER();
  if (checkInstParam() != 0) return CORE_ERR_INV;
  const uint32_t instance = optionPort();
  HBA_setCurrentInstance(instance);
  if (hba_suppress_DisplayARPTable_forInstance(instance) != 0) {
    PRINT("Display ARP Table feature not supported for this release.\n");
    return CORE_STATUS_GOOD;
  }
  if (cl_featureRefused(hba_isIPv6LogsFeatureSupportedAtOPXAPILevel, kIpv6LogsSuppressed)) {
    return CORE_STATUS_GOOD;
  }
  uint32_t shown = 0;
  return hbaDiag_displayArpTableByInstance(instance, &shown);
}
