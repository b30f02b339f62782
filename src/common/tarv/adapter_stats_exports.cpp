// The HBA-level statistics of a port as a report or as key/value pairs, and the software resets
// of the statistics.
#include <string_view>
#include <vector>

#include "diag/stats_display.h"
#include "diag/stats_handlers.h"
#include "export_frame.h"
#include "ports/port_table.h"
#include "stats_pairs.h"

namespace {

/// The room of the report that the pairs are taken from.
constexpr size_t kReportRoom = 10240;
constexpr uint8_t kSinceReset = 1;
constexpr uint32_t kHbaLevel = 0;

/// The capture of a report ends with the export that took it.
class ReportCapture {
 public:
  ReportCapture() = default;
  ReportCapture(const ReportCapture&) = delete;
  ReportCapture& operator=(const ReportCapture&) = delete;
  ~ReportCapture() { tarv_SetOutput(nullptr); }
};

}  // namespace

int32_t tarv_GetAdapterLevelStatisticsFormatted(uint32_t instance, const uint8_t* sinceReset,
                                                const TARV_OUTPUT* output) {
  if (sinceReset == nullptr || output == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return exportFormatted(instance, output, nullptr, nullptr, [&] {
    return stats_displayStatsByInst(static_cast<uint32_t>(HBA_getCurrentInstance()),
                                    *sinceReset == kSinceReset ? 1 : 0, kHbaLevel);
  });
}

int32_t tarv_GetAdapterLevelStatistics(uint32_t instance, const uint8_t* sinceReset,
                                       TARV_STATS_LIST* list) {
  if (sinceReset == nullptr || list == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  // An array that is not there cannot take the entries it claims room for.
  if (list->pairs == nullptr && list->capacity != 0) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    std::vector<char> report(kReportRoom, '\0');
    TARV_OUTPUT output{};
    output.mode = TARV_OUTPUT_BUFFER;
    output.buffer = report.data();
    output.size = report.size();
    const ReportCapture capture;
    const int32_t rc = tarv_GetAdapterLevelStatisticsFormatted(instance, sinceReset, &output);
    if (rc != TARV_STATUS_SUCCESS) {
      list->filled = 0;
      list->found = 0;
      return rc;
    }
    statsPairsFromReport(std::string_view(report.data()), list);
    return int32_t{TARV_STATUS_SUCCESS};
  });
}

int32_t tarv_ResetAdapterLevelStatistics(uint32_t instance, const void* unused) {
  if (unused == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return exportInteractive(instance, nullptr, nullptr, hbaDiag_resetStats);
}

int32_t tarv_ResetHBALevelStatistics(uint32_t instance) {
  return exportInteractive(instance, nullptr, nullptr, hbaDiag_resetStatsHBA);
}

int32_t tarv_ResetPortLevelStatistics(uint32_t instance) {
  return exportInteractive(instance, nullptr, nullptr, hbaDiag_resetStatsPort);
}
