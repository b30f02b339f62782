// The one-port summary with which ports are listed, its firmware line, and the list of all ports.
#include <string>

#include "access/identity.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/address_text.h"
#include "support/hba_utils.h"

namespace {

constexpr uint8_t kIPv4StateActive = 5;
constexpr uint16_t kMediaFiber = 2;

const char* mediaType(const hbaEntry_t& hba, const CHIPINFO& chip) {
  if (hba.PortalInfo.Type == kMediaCopper || chip.boardId == kBoardIdCopper ||
      chip.boardId == kBoardIdCopper2) {
    return "Copper";
  }
  return hba.PortalInfo.Type == kMediaFiber ? "Fiber" : "Unknown";
}

/// Turns the trace's display-string mode on for its life, and back off.
struct DisplayStringOnly {
  DisplayStringOnly() { trace_set_display_str_only(1); }
  ~DisplayStringOnly() { trace_set_display_str_only(0); }
  DisplayStringOnly(const DisplayStringOnly&) = delete;
  DisplayStringOnly& operator=(const DisplayStringOnly&) = delete;
};

void printAddressLine(const hbaEntry_t& hba) {
  const FW& image = hba.IFW->IFW_image;
  char address[kIPv4TextSize] = {};
  HBA_IPAdd2Str(image.IPAddr.IPAddress, address);
  if (hba.IPv6Supported == 1 && ipv4EnabledIn(&hba) == 0) {
    PRINT("    IP Address: %s\n", "0.0.0.0 (IPv4 Disabled)");
  } else if (image.IPv4AddrState != kIPv4StateActive) {
    PRINT("    IP Address: %s %s\n", address, "(Not Active)");
  } else {
    PRINT("    IP Address: %s\n", address);
  }
}

}  // namespace

RVXGT_STATUS displayFWVersionAndType(const hbaEntry_t* hba, const char* leading, uint32_t newline) {
  if (hba == nullptr) return CORE_ERR_INV;
  CHIPINFO chip = {};
  // Only a loaded port has a device to ask; a record read from a host file has none.
  const bool loaded = HBA_getHBA(hba->tableInst) == hba;
  const RVXGT_STATUS status =
      loaded ? RVGetHbaDeviceChipPropertyiSCSI(hba->device, &chip) : RVXGT_NONE;
  if (status != RVXGT_NONE) {
    LOG_ERROR("RVGetHbaDeviceChipPropertyiSCSI failed, status 0x%x\n", status);
    chip = {};
  }
  if (leading != nullptr) PRINT("%s", leading);
  const std::string version = stringOf(hba->PortalInfo.FWVersion);
  DisplayStringOnly bare;
  PRINT("FW Version: %s Type: %s%s", iutils_get_trimmed_fw_version(version.c_str()),
        mediaType(*hba, chip), "");
  if (newline != 0) PRINT("\n");
  return status;
}

int32_t HBA_displayHBA(const hbaEntry_t* hba, uint32_t countFromOne) {
  if (hba == nullptr) return CORE_ERR_HBAINV;
  const bool fromOne = countFromOne != 0 && in_interactive_mode() != 0;
  const int32_t shown = hba->tableInst + (fromOne ? 1 : 0);
  char label[kIPv4TextSize];
  snprintf(label, sizeof label, "%2d.", shown);
  PRINT("%s HBA: %d Port: %d HBA Port %s: %d HBA Model: %s\n", label, hba->hbaNumber, hba->hbaPort,
        fromOne ? "Index" : "Instance", shown, stringOf(hba->BoardType).c_str());
  PRINT("    HBA Serial Number: (%s)", stringOf(hba->PortalInfo.SerialNum).c_str());
  displayFWVersionAndType(hba, " ", 0);
  PRINT("\n");
  if (hba->IFW != nullptr) {
    printAddressLine(*hba);
    const FW& image = hba->IFW->IFW_image;
    // Neither text need be terminated within its field.
    PRINT("    Alias: %s\n", stringOf(image.Alias).c_str());
    PRINT("    iSCSI Name: %s  \n", stringOf(image.iSCSIName).c_str());
  }
  if (CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba->hbaModel)) != 0) {
    PRINT("    PCI Function Number: %x\n", hba->NodeInfo.PciFunctionNumber);
  }
  return 0;
}

int32_t HBA_displayHBAInst(int32_t instance, uint32_t countFromOne) {
  return HBA_displayHBA(HBA_getHBA(instance), countFromOne);
}

int32_t listHBAs() {
  bool shown = false;
  for (int32_t instance = 0; instance < kMaxPorts; ++instance) {
    if (HBA_displayHBAInst(instance, 1) == 0) shown = true;
  }
  if (shown) return 0;
  PRINT("No HBAs Detected in system\n\n");
  return CORE_ERR_NO_HBAS;
}

int32_t HBA_listHBAInstances() {
  const int32_t result = listHBAs();
  if (checkPause() == 0) ui_pause(nullptr);
  return result;
}
