/*
 * Prints what is known about a port, either from its in-memory record or through the display
 * routines of the adapter and screen modules. The work has two phases that share the -I option
 * row: a parameter handler stores and checks the port there, and the command handler later reads
 * it back, so the parameter handler has to run first. The model switches accept an empty row and
 * then walk the port slots, while -dv stores port 0 itself. Results of the lower layers are mostly
 * folded into a few command codes.
 */
#include "commands/info_switches.h"

#include <string>

#include "adapter/boot_settings.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "screens/adapter_info.h"
#include "screens/network_display.h"
#include "screens/vpd_display.h"

namespace {

/// The network display's line ending when field output is off.
constexpr uint32_t kNoFieldEnding = 0;
/// The port -dv asks.
constexpr const char* kDriverVersionPort = "0";

uint32_t commandInstance() { return static_cast<uint32_t>(optionNumber(kOptInstance)); }

/// Stores `text` in -I through its set function, which makes the port current, and checks it.
uint32_t storePort(const char* text) {
  // The check callback tests what the set callback stored, so it runs only after a successful set;
  // a refused set returns its own code unchanged.
  paramEntry_t& row = paramTable[kOptInstance];
  const uint32_t stored = row.set(text);
  return stored != CORE_STATUS_GOOD ? stored : row.check();
}

uint32_t noPorts() {
  PRINT("No HBAs Detected in system\n\n");
  return CORE_ERR_NO_HBAS;
}

std::string modelOf(const hbaEntry_t& hba) { return stringOf(hba.BoardType); }

void printModelIp(const hbaEntry_t& hba) {
  // The string from modelOf is a temporary that lives until this statement ends, long enough for
  // c_str(); a pointer kept for later would dangle.
  PRINT("Instance %d: %s (Port %d)\n", hba.tableInst, modelOf(hba).c_str(), hba.hbaPort);
}

/// Prints `print` for the -I port (113 for an empty slot, after `emptySlot` when given) or for
/// every present port (172 when none).
uint32_t portOrEveryPort(void (*print)(const hbaEntry_t&), const char* emptySlot) {
  // The value pointer tells whether a port was given; the number cannot, since 0 is a valid port.
  if (paramTable[kOptInstance].value != nullptr) {
    const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(commandInstance()));
    if (hba == nullptr) {
      if (emptySlot != nullptr) PRINT("%s", emptySlot);
      return CORE_ERR_HBAINV;
    }
    print(*hba);
    return CORE_STATUS_GOOD;
  }
  uint32_t shown = 0;
  // An empty slot is skipped and does not end the walk: with ports in slots 0 and 2 only, both are
  // printed and shown ends at 2.
  for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
    if (const hbaEntry_t* hba = HBA_getHBA(slot)) {
      print(*hba);
      ++shown;
    }
  }
  return shown == 0 ? noPorts() : CORE_STATUS_GOOD;
}

/// A display's failure as 113, then the pause of -PA.
uint32_t displayed(uint32_t result) {
  // The pause comes before the result is judged, so a failed display pauses too.
  cl_pauseAfterCommand();
  return result == CORE_STATUS_GOOD ? CORE_STATUS_GOOD : CORE_ERR_HBAINV;
}

}  // namespace

uint32_t cl_pinfo_params(uint32_t count, char** arguments) { return cl_ReqHba(count, arguments); }

uint32_t cl_pinfo() {
  pinfo_implementation(commandInstance());
  return CORE_STATUS_GOOD;
}

int32_t pinfo_implementation(uint32_t instance) {
  HBA_dispHBAInfoByInst(instance);
  HBA_dispPortInfoByInst(instance);
  return static_cast<int32_t>(HBA_DisplayHBANetSet(instance, kNoFieldEnding));
}

uint32_t cl_model_params(uint32_t count, char** arguments) {
  // The port is judged before the count, so a refused port returns its own code without the
  // message below.
  const uint32_t port = cl_OptHba(count, arguments);
  if (port != CORE_STATUS_GOOD) return port;
  if (count > 1) {
    PRINT("Invalid input. Too many parameters specified.\n");
    return CORE_ERR_INV;
  }
  return CORE_STATUS_GOOD;
}

uint32_t cl_model() {
  // The lambda must stay without captures to convert to the plain function pointer portOrEveryPort
  // takes.
  return portOrEveryPort([](const hbaEntry_t& hba) { PRINT("%s\n", modelOf(hba).c_str()); },
                         "The specified HBA was invalid. Use -i option to see available ports.\n");
}

uint32_t cl_modelip() { return portOrEveryPort(printModelIp, nullptr); }

uint32_t cl_driver_version_params(uint32_t, char**) {
  return storePort(kDriverVersionPort) == CORE_STATUS_GOOD ? CORE_STATUS_GOOD : CORE_ERR_NO_HBAS;
}

uint32_t cl_driver_version() {
  const uint32_t result = cl_driver_version_implementation(commandInstance());
  if (result != CORE_STATUS_GOOD) LOG_AT(TraceLevel::Low, "Unable to provide driver version\n");
  return result;
}

uint32_t cl_driver_version_implementation(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBAS;
  const std::string version = stringOf(hba->PortalInfo.DriverVersion);
  // An empty text becomes an error here instead of a blank output line.
  if (version.empty()) return CORE_ERR_NO_DRIVER_FOUND;
  PRINT("%s\n", version.c_str());
  return CORE_STATUS_GOOD;
}

uint32_t cl_displayVPD() { return displayed(HBAFW_ShowVPDByInst(commandInstance())); }

uint32_t cl_BootcodeDisp() {
  const int32_t shown =
      hbaBootcode_DisplayBootcodeByInstance(static_cast<int32_t>(commandInstance()));
  // A negative result stays non-zero through the cast, so displayed still turns it into 113.
  return displayed(static_cast<uint32_t>(shown));
}
