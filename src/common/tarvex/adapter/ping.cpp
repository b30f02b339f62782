// Ping from a port.
#include "adapter/ping.h"

#include <cstring>

#include "api/diag_api.h"
#include "base/action_records.h"
#include "core/core_errors.h"
#include "core/host_services.h"
#include "core/trace.h"
#include "ports/port_table.h"

namespace {

constexpr uint32_t kPingPauseMs = 500;

}  // namespace

uint32_t HBA_Ping(uint32_t instance, const char* addressText, const uint8_t* address, uint16_t type,
                  uint32_t count, uint16_t packetSize, uint32_t option) {
  // An empty slot has no handle of its own; its handle would name another port.
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || address == nullptr) return CORE_ERR_NO_HBA;
  const char* shown = addressText != nullptr ? addressText : "";
  PingRecord ping{};
  memcpy(ping.Address.IPAddress, address, sizeof ping.Address.IPAddress);
  ping.Address.Type = type;
  ping.PacketSize = packetSize;
  for (uint32_t attempt = 1; attempt <= count; ++attempt) {
    if (attempt > 1) {
      LOG_TRACE("Sleeping 500 milliseconds before ping\n");
      dwix_OSSSleepMilliseconds(kPingPauseMs);
    }
    const RVXGT_STATUS status = RVDiagPing(hba->device, &ping, option);
    const auto shownAttempt = static_cast<int>(attempt);
    const auto shownCount = static_cast<int>(count);
    if (status == RVXGT_NONE) {
      PRINT("Ping to %s successful (%d of %d).\n", shown, shownAttempt, shownCount);
    } else {
      LOG_TRACE("ERROR Ping to %s failed (%d of %d) ret=0x%x.\n", shown, shownAttempt, shownCount,
                status);
      PRINT("Ping to %s failed (%d of %d).\n", shown, shownAttempt, shownCount);
    }
  }
  return CORE_STATUS_GOOD;
}
