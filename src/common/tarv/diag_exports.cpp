// The diagnostic exports of a port: firmware records into files, statistics shown and reset, ping,
// loopback and read/write buffer tests, beaconing, the ARP table and IPv6 caches, the connection
// error log and the link state. Each selects the port, asks its driver-feature guard and calls
// the menu handler that does the work.
#include "adapter/crash_record.h"
#include "adapter/dump_files.h"
#include "core/trace.h"
#include "diag/arp_table.h"
#include "diag/beaconing.h"
#include "diag/buffer_test.h"
#include "diag/conn_error_log.h"
#include "diag/ipv6_caches.h"
#include "diag/link_state.h"
#include "diag/loopback_test.h"
#include "diag/ping_dialog.h"
#include "diag/stats_handlers.h"
#include "export_frame.h"
#include "ports/capabilities.h"

namespace {

constexpr FeatureGuard kStatisticsGuard = hba_isStatisticsFeatureSupportedAtOPXAPILevel;
constexpr FeatureGuard kDiagnosticsGuard = hba_isDiagnosticsFeatureSupportedAtOPXAPILevel;
constexpr FeatureGuard kIpv6LogsGuard = hba_isIPv6LogsFeatureSupportedAtOPXAPILevel;
constexpr FeatureGuard kConnErrorLogGuard = hba_isConnectionErrorLogFeatureSupportedAtOPXAPILevel;

/// An Interactive export whose guard refuses with a text (and a trace line) of its own; null
/// takes the frame's.
template <typename Handler>
int32_t interactive(uint32_t instance, FeatureGuard guard, Handler handler,
                    const char* refusal = nullptr, const char* traceLine = nullptr) {
  return exportInteractive(instance, guard, traceLine, handler, refusal);
}

}  // namespace

int32_t tarv_RetrieveFWCrashRecordInteractive(uint32_t instance) {
  return interactive(instance, nullptr, HBAFW_GetCrashRec);
}

int32_t tarv_RetrieveFWFlashAndNVRAMRecordInteractive(uint32_t instance) {
  return interactive(instance, nullptr, HBA_DumpNVRAMFlashToFile);
}

int32_t tarv_RetrieveFWCoredumpRecordInteractive(uint32_t instance) {
  return interactive(instance, nullptr, HBA_DumpCoreToFile);
}

int32_t tarv_DisplayHBALevelStatisticsInteractive(uint32_t instance) {
  return interactive(instance, kStatisticsGuard, hbaDiag_displayStatsHBA);
}

int32_t tarv_DisplayPortStatisticsInteractive(uint32_t instance) {
  return interactive(instance, kStatisticsGuard, hbaDiag_displayStatsPort);
}

int32_t tarv_ResetStatisticsInteractive(uint32_t instance) {
  return interactive(instance, kStatisticsGuard, hbaDiag_resetStats);
}

int32_t tarv_ResetHBAStatisticsInteractive(uint32_t instance) {
  return interactive(instance, kStatisticsGuard, hbaDiag_resetStatsHBA);
}

int32_t tarv_ResetPortStatisticsInteractive(uint32_t instance) {
  return interactive(instance, kStatisticsGuard, hbaDiag_resetStatsPort,
                     "Statistics feature not supported for this Linux distro.\n",
                     "Statistics feature suppressed at OPXAPI level.\n");
}

int32_t tarv_PingTargetInteractive(uint32_t instance) {
  return interactive(instance, hba_isPingFeatureSupportedAtOPXAPILevel, HBADIAG_Ping,
                     "Ping feature not supported for this release.\n");
}

int32_t tarv_PerformLoopBackTestInteractive(uint32_t instance) {
  return interactive(instance, kDiagnosticsGuard, hbaDiag_loopbackTest);
}

int32_t tarv_PerformReadWriteBufferTestInteractive(uint32_t instance) {
  return interactive(instance, nullptr, HBADIAG_RWbufferTest);
}

int32_t tarv_StartBeaconingTestInteractive(uint32_t instance) {
  return interactive(instance, kDiagnosticsGuard, HBA_StartBeaconingTest);
}

int32_t tarv_StopBeaconingTestInteractive(uint32_t instance) {
  return interactive(instance, kDiagnosticsGuard, HBA_StopBeaconingTest,
                     "Feature not supported for this operating system version..\n");
}

int32_t tarv_DisplayARPTableInteractive(uint32_t instance) {
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    exportSelectPort(instance);
    if (hba_suppress_DisplayARPTable_forInstance(instance) != 0) {
      PRINT("Display ARP Table feature not supported for this release.\n");
      return int32_t{TARV_STATUS_SUCCESS};
    }
    if (exportFeatureRefused(kIpv6LogsGuard, nullptr)) return int32_t{TARV_STATUS_SUCCESS};
    return static_cast<int32_t>(hbaDiag_displayArpTable());
  });
}

int32_t tarv_DisplayNeighborCacheIPv6Interactive(uint32_t instance) {
  return interactive(instance, kIpv6LogsGuard, hbaDiag_displayNeighCache);
}

int32_t tarv_DisplayDestinationCacheIPv6Interactive(uint32_t instance) {
  return interactive(instance, kIpv6LogsGuard, hbaDiag_displayDestCache);
}

int32_t tarv_DisplayDefaultRouterListIPv6Interactive(uint32_t instance) {
  return interactive(instance, kIpv6LogsGuard, hbaDiag_displayDefaultRouterList);
}

int32_t tarv_DisplayLocalPrefixListIPv6Interactive(uint32_t instance) {
  return interactive(instance, kIpv6LogsGuard, hbaDiag_displayLocalPrefixList);
}

int32_t tarv_DisplayConnectionErrorLogInteractive(uint32_t instance) {
  return interactive(instance, kConnErrorLogGuard, hbaDiag_displayConnectionErrors);
}

int32_t tarv_ExportConnectionErrorLogInteractive(uint32_t instance) {
  return interactive(instance, kConnErrorLogGuard, hbaDiag_exportConnectionErrors,
                     "Connection Error Log feature not supported for this release.\n");
}

int32_t tarv_GetHBAPortLinkStatus(uint32_t instance, uint32_t* status, uint32_t useStored) {
  if (status == nullptr) return TARV_STATUS_CORE_ERR_INV;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    *status = 0;
    exportSelectPort(instance);
    return hbaDiag_getPortLinkStatus(status, useStored);
  });
}
