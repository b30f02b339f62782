// The switches of a port's link settings and its factory defaults: -lc sets auto-negotiation,
// speed and flow control into the port's link word and saves the port, -lcd shows the configured
// link word, -rdh restores the lettered defaults.
#include <cstdint>
#include <cstring>

#include "adapter/commit.h"
#include "adapter/factory_defaults.h"
#include "base/api_records.h"
#include "commands/command_frame.h"
#include "commands/port_config_switches.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "menus/link_menu.h"
#include "params/hba_param_table.h"
#include "params/option_bits.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

/// The on/off values of an option row.
constexpr int64_t kOptionOn = 1;
constexpr int64_t kOptionOff = 2;
/// -rdh takes the port and the letters.
constexpr uint32_t kRestoreArguments = 2;

/// The port the -I row names, or null.
hbaEntry_t* givenPort() {
  if (paramTable[kOptInstance].value == nullptr) return nullptr;
  return HBA_getHBA(static_cast<int32_t>(optionNumber(kOptInstance)));
}

/// Stores `text` into the link row and writes the row into the port's link word.
uint32_t writeLinkRow(hbaEntry_t* hba, uint32_t row, const char* text) {
  paramEntry_t& entry = HBAParam[row];
  if (entry.set(cl_getPopulatedBuffer(text)) != kParamOk) return CORE_ERR_INV;
  return entry.toRecord(hba, 0);
}

/// What -lc writes as the speed code: a fixed speed only on a copper port with auto-negotiation
/// off, else every speed.
struct SpeedChoice {
  bool refused;      ///< auto-negotiation turned off without a fixed speed
  const char* code;  ///< null: the configured speed stays
};

SpeedChoice speedChoice(const hbaEntry_t& hba, int64_t autoNeg, bool autoNegGiven) {
  if (autoNeg != kOptionOff || hba.PortalInfo.Type != kMediaCopper) return {false, "5"};
  const char* speed = static_cast<const char*>(paramTable[kOptLinkSpeed].value);
  if (speed != nullptr && strcmp(speed, "100") == 0) return {false, "1"};
  if (speed != nullptr && strcmp(speed, "10") == 0) return {false, "2"};
  // A port already fixed to a speed keeps it when only flow control changes; turning
  // auto-negotiation off needs the speed to fix.
  return {autoNegGiven, nullptr};
}

const char* onOff(int64_t value) { return value == kOptionOn ? "on" : "off"; }

}  // namespace

uint32_t cl_LinkConfiguration() {
  hbaEntry_t* hba = givenPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  const bool autoNegGiven = paramTable[kOptAutoNeg].value != nullptr;
  const int64_t autoNeg = autoNegGiven                    ? optionNumber(kOptAutoNeg)
                          : getAUTONEG(hba, nullptr) != 0 ? kOptionOn
                                                          : kOptionOff;
  // Every value is settled before the link word changes: auto-negotiation off on copper without a
  // speed would leave the port's link undefined.
  const SpeedChoice speed = speedChoice(*hba, autoNeg, autoNegGiven);
  if (speed.refused) {
    LOG_ERROR("Link speed 100 or 10 (-LNKSPD) is needed with auto-negotiation off.\n");
    return CORE_ERR_INV;
  }
  const hbaPortConfig_t before = hba->portConfigParams;
  uint32_t rc = autoNegGiven ? writeLinkRow(hba, PAR_Auto_neg_Link_Speed, onOff(autoNeg)) : 0;
  if (rc == 0 && speed.code != nullptr) rc = writeLinkRow(hba, PAR_Link_Speed, speed.code);
  if (rc == 0 && paramTable[kOptFlowControl].value != nullptr)
    rc = writeLinkRow(hba, PAR_Duplex_Full, onOff(optionNumber(kOptFlowControl)));
  if (rc != 0) {
    // Half a link word is never left for a later save.
    hba->portConfigParams = before;
    return rc;
  }
  return static_cast<uint32_t>(HBA_SaveHBASettings(static_cast<uint32_t>(hba->tableInst)));
}

uint32_t cl_DispLinkConfig() {
  hbaEntry_t* hba = givenPort();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  return HBA_dispConfigPortInfoByHba(hba);
}

uint32_t cl_restoreDefaults_params(uint32_t count, char** arguments) {
  if (count != kRestoreArguments) {
    PRINT(count > 1 ? "Too many parameters.\n" : "Too few parameters.\n");
    return CORE_ERR_INV;
  }
  if (const uint32_t port = cl_ReqHba(count, arguments); port != kParamOk) return port;
  paramEntry_t& letters = paramTable[kOptRestoreDefaults];
  if (const uint32_t stored = letters.set(arguments[1]); stored != kParamOk) return stored;
  return letters.check();
}

uint32_t cl_restoreDefaults() {
  if (paramTable[kOptInstance].value == nullptr) return CORE_ERR_INV;
  const auto instance = static_cast<uint32_t>(optionNumber(kOptInstance));
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_HBAINV;
  if (isJ315Model(instance) != 0) {
    PRINT("This option is NOT supported for J315 HBAs. Use -rdf instead.\n");
    return CORE_ERR_NOT_SUPPORTED_FOR_HBA;
  }
  const char* letters = static_cast<const char*>(paramTable[kOptRestoreDefaults].value);
  // The restore asks for write privilege before its first change.
  return static_cast<uint32_t>(restoreDefaults_Implemention(hba, letters));
}
