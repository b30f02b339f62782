// The exported status table: every code the exports return, with its name and description.
#include <array>
#include <cstdint>

#include "core/core_err_catalogue.h"
#include "tarv/tarv.h"

namespace {

struct StatusRow {
  int64_t code;
  const char* name;
  const char* description;
};

constexpr StatusRow kSuccess{TARV_STATUS_SUCCESS, "TARV_STATUS_SUCCESS", "Success"};

// The codes of the exports themselves, after the core codes.
constexpr std::array kLibraryStatuses{
    StatusRow{TARV_STATUS_CORE_ERR_RESERVED_BY_UXT_191_0xBF_DO_NOT_USE,
              "TARV_STATUS_CORE_ERR_RESERVED_BY_UXT_191_0xBF_DO_NOT_USE", "Reserved - Not used"},
    StatusRow{TARV_STATUS_NOT_VALID_PORT, "TARV_STATUS_NOT_VALID_PORT", "Port not valid."},
    StatusRow{TARV_STATUS_INVALID_CALL_PARAMETER, "TARV_STATUS_INVALID_CALL_PARAMETER",
              "Invalid call parameter."},
    StatusRow{TARV_STATUS_LIB_NOT_INITIALIZED, "TARV_STATUS_LIB_NOT_INITIALIZED",
              "Library not initialized."},
    StatusRow{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY, "TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY",
              "Unable to allocate memory."},
    StatusRow{TARV_STATUS_ADAPTER_COUNT_MISMATCH, "TARV_STATUS_ADAPTER_COUNT_MISMATCH",
              "Adapter count mismatch."},
    StatusRow{TARV_STATUS_UNABLE_INIT_DLL_LIB, "TARV_STATUS_UNABLE_INIT_DLL_LIB",
              "Unable to initialize library."},
    StatusRow{TARV_STATUS_FN_NOT_IMPLEMENTED, "TARV_STATUS_FN_NOT_IMPLEMENTED",
              "Function not implemented."},
    StatusRow{TARV_STATUS_FEATURE_NOT_IMPLEMENTED, "TARV_STATUS_FEATURE_NOT_IMPLEMENTED",
              "Feature not implemented."},
};

constexpr size_t kStatusCount = 1 + kCoreErrCount + kLibraryStatuses.size() + 1;
constexpr int64_t kEndCode = -1;
constexpr const char kUnknownStatus[] = "Unknown Error";

constexpr TARV_STATUS_INFO infoOf(const StatusRow& row) {
  return {row.code, row.name, row.description};
}

/// Success, the catalogue codes with their table descriptions, the library codes, the end entry.
constexpr std::array<TARV_STATUS_INFO, kStatusCount> buildStatusTable() {
  std::array<TARV_STATUS_INFO, kStatusCount> table{};
  size_t next = 0;
  table[next++] = infoOf(kSuccess);
  for (const CoreErrEntry& entry : Core_err) {
    table[next++] = {entry.code, entry.statusName,
                     entry.statusDescription ? entry.statusDescription : entry.text};
  }
  for (const StatusRow& row : kLibraryStatuses) table[next++] = infoOf(row);
  table[next++] = {kEndCode, nullptr, nullptr};
  return table;
}

}  // namespace

constexpr std::array<TARV_STATUS_INFO, kStatusCount> tarv_status_info = buildStatusTable();
static_assert(tarv_status_info.size() == 91);

extern "C" const TARV_STATUS_INFO* tarv_GetStatusTable(uint32_t* count) {
  if (count) *count = tarv_status_info.size();
  return tarv_status_info.data();
}

extern "C" const char* tarv_GetStatusDescription(int64_t code) {
  for (const TARV_STATUS_INFO& entry : tarv_status_info) {
    if (entry.code == code && entry.description) return entry.description;
  }
  return kUnknownStatus;
}
