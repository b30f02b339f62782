// The statistics switches: a port's counters shown against its baseline, the baseline saved and
// deleted, on one port or on every port until one fails.
#include "commands/stats_switches.h"

#include "diag/stats_baseline.h"
#include "diag/stats_display.h"
#include "ports/capabilities.h"

namespace {

constexpr uint32_t kWithBaseline = 1;
// The level is the last argument of the calls below and is what separates each port switch from
// its HBA counterpart.
constexpr uint32_t kPortLevel = 1;
constexpr uint32_t kHbaLevel = 0;

constexpr const char* kStatisticsRefused =
    "OPXAPI RELATED: Statistics feature suppressed at OPXAPI level.\n";

// The guard is asked once, before any port is visited. A suppressed feature therefore prints no
// heading, touches no baseline and still ends with 0. A null title means that no headings are
// printed.
uint32_t guardedForEveryPort(PortOperation operation, const char* title) {
  if (cl_featureRefused(hba_isStatisticsFeatureSupportedAtOPXAPILevel, kStatisticsRefused)) {
    return 0;
  }
  return cl_forPortOrEveryPort(operation, title);
}

// The port display goes through stats_displayStatsByInst, which also takes the baseline choice.
// The HBA display below uses another function without that argument, so a change to one does not
// reach the other.
uint32_t displayPort(uint32_t instance) {
  return static_cast<uint32_t>(stats_displayStatsByInst(instance, kWithBaseline, kPortLevel));
}
uint32_t displayHba(uint32_t instance) {
  return static_cast<uint32_t>(stats_display_statistics_implementation(instance, kHbaLevel));
}
uint32_t resetPort(uint32_t instance) {
  // The same implementation serves both reset switches. Passing the wrong level would act on the
  // other kind of statistics without a compile error, as both levels are plain numbers.
  return static_cast<uint32_t>(stats_reset_statistics_implementation(instance, kPortLevel));
}
uint32_t resetHba(uint32_t instance) {
  return static_cast<uint32_t>(stats_reset_statistics_implementation(instance, kHbaLevel));
}
uint32_t unresetPort(uint32_t instance) {
  return static_cast<uint32_t>(stats_UNreset_statistics_implementation(instance, kPortLevel));
}
uint32_t unresetHba(uint32_t instance) {
  return static_cast<uint32_t>(stats_UNreset_statistics_implementation(instance, kHbaLevel));
}

}  // namespace

uint32_t cl_stat() { return guardedForEveryPort(displayPort, "Port Statistics"); }
uint32_t cl_display_statistics() { return guardedForEveryPort(displayHba, "Statistics"); }
uint32_t cl_reset_statistics() { return guardedForEveryPort(resetPort, nullptr); }
uint32_t cl_resethba_statistics() { return guardedForEveryPort(resetHba, nullptr); }
uint32_t cl_UNreset_statistics() { return guardedForEveryPort(unresetPort, nullptr); }
uint32_t cl_UNresethba_statistics() { return guardedForEveryPort(unresetHba, nullptr); }
