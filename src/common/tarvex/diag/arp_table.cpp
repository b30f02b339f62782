// The ARP table of a port, read through the device API and listed entry by entry.
#include "diag/arp_table.h"

#include <vector>

#include "api/log_api.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

void displayArpTableForUsers(const ARPENTRY* entries, uint32_t count, uint32_t* shown) {
  for (uint32_t i = 0; i < count; ++i) {
    const ARPENTRY& entry = entries[i];
    const uint8_t* ip = entry.IPAddress.IPAddress;
    PRINT("\n\nARP Table Entry number %d\n", static_cast<int32_t>(i));
    PRINT("-------------------------------\n");
    PRINT("\tIPAddress = %d.%d.%d.%d\n", ip[0], ip[1], ip[2], ip[3]);
    PRINT("\tMAC Address = %s\n", getMACStr(entry.MacAddress));
    ++*shown;
  }
}

uint32_t hbaDiag_displayArpTableByInstance(uint32_t instance, uint32_t* shown) {
  LOG_ENTER();
  if (shown == nullptr) return CORE_ERR_INV;
  *shown = 0;
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;

  std::vector<ARPENTRY> entries(kArpReadEntries);
  uint32_t count = kArpReadEntries;
  const RVXGT_STATUS status = RVGetLogs(hba->device, kLogArpTable, &count, entries.data());
  const uint32_t rc = status != RVXGT_NONE ? uint32_t{CORE_ERR_GET_ARP_TABLE} : 0;
  LOG_TRACE("inst %d Call RVGetLogs rvxrc=0x%x (rc=0x%x)\n", instance, status, rc);
  if (status != RVXGT_NONE) {
    LOG_TRACE("inst %d RVGetLogs return code = 0x%x\n", instance, status);
    LOG_ERROR("Unable to get ARP Table entries\n");
    return rc;
  }
  // The device answers at most the room it was given; a larger count is not believed.
  displayArpTableForUsers(entries.data(), count < kArpReadEntries ? count : kArpReadEntries, shown);
  if (*shown == 0) PRINT("\nNo ARP Table entries to display\n");
  return 0;
}

uint32_t hbaDiag_displayArpTable() {
  LOG_ENTER();
  const auto instance = static_cast<uint32_t>(HBA_getCurrentInstance());
  uint32_t rc = 0;
  if (hba_suppress_DisplayARPTable_forInstance(instance) != 0) {
    PRINT("Display ARP Table feature not supported for this release.\n");
  } else {
    uint32_t shown = 0;
    rc = hbaDiag_displayArpTableByInstance(instance, &shown);
  }
  if (checkPause() == 0) ui_pause(nullptr);
  return rc;
}
