// The DCBX settings of converged ports: the displays, prompts and saves of the CEE settings (Brisa,
// K7K and Corra adapters) and of the IEEE switches (Corra adapters). The displays show what the
// adapter holds now; the prompts edit the port record's copy; the saves send the copy's fields
// over a fresh read of the adapter's record.
#include "adapter/dcbx_settings.h"

#include <cstdlib>

#include "adapter/commit.h"
#include "api/dcbx_api.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

/// The longest answer read at a DCBX prompt.
constexpr uint32_t kAnswerSize = 128;
/// What a dialog returns when standard input ends at one of its prompts.
constexpr RVXGT_STATUS kInputEnded = CORE_ERR_INV;

constexpr const char* kPauseTypes[] = {"Disabled", "Standard", "Per Priority"};
constexpr const char* kTxModes[] = {"Bandwidth", "Strict"};

template <size_t kCount>
const char* namedValue(const char* const (&names)[kCount], uint32_t value) {
  return value < kCount ? names[value] : "Unknown";
}

const char* trueFalse(uint32_t value) { return value != 0 ? "true" : "false"; }

void pauseWhenAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

uint32_t currentInstance() { return static_cast<uint32_t>(HBA_getCurrentInstance()); }

bool ceeSupported(uint32_t instance) {
  return hba_isBrisaAdapter(instance) != 0 || hba_isK7Kdapter(instance) != 0 ||
         hba_isCorraAdapter(instance) != 0;
}

/// Reads one answer; false at the end of input.
bool readAnswer(char (&answer)[kAnswerSize]) { return ui_readUserInput(answer, kAnswerSize) == 0; }

/// Asks until the answer is true or false (in any case); false at the end of input.
template <typename Prompt>
bool askTrueFalse(Prompt prompt, uint8_t* value) {
  char answer[kAnswerSize];
  for (;;) {
    prompt();
    if (!readAnswer(answer)) return false;
    if (utils_theAnswerIsTRUE(answer) != 0) {
      *value = 1;
      return true;
    }
    if (utils_theAnswerIsFALSE(answer) != 0) {
      *value = 0;
      return true;
    }
  }
}

/// Asks for a decimal number (an empty or non-numeric answer is 0), until it is at most `limit`;
/// false at the end of input.
template <typename Prompt>
bool askNumber(Prompt prompt, uint32_t limit, uint32_t* value) {
  char answer[kAnswerSize];
  for (;;) {
    prompt();
    if (!readAnswer(answer)) return false;
    const auto number = static_cast<uint32_t>(std::strtoul(answer, nullptr, 10));
    if (number <= limit) {
      *value = number;
      return true;
    }
  }
}

constexpr uint32_t kAnyNumber = 0xFFFFFFFF;
constexpr uint32_t kChoiceMax = 1;

/// The low eight bits of a typed number.
template <typename Prompt>
bool askByte(Prompt prompt, uint8_t* value) {
  uint32_t number = 0;
  if (!askNumber(prompt, kAnyNumber, &number)) return false;
  *value = static_cast<uint8_t>(number);
  return true;
}

bool askPriorityGroups(hbaDcbxSettings_t& copy) {
  uint8_t* pg = copy.PGBandwidthPercentage;
  return askByte([&] { PRINT("Priority Group 0 Percentage[%u]:", pg[0]); }, &pg[0]) &&
         askByte([&] { PRINT("Priority Group 1 Percentage[%u]:", pg[1]); }, &pg[1]) &&
         askByte([&] { PRINT("Priority Group 2 Percentage[%u]:", pg[2]); }, &pg[2]) &&
         askByte([&] { PRINT("Priority Group 3 Percentage[%u]:", pg[3]); }, &pg[3]) &&
         askByte([&] { PRINT("Priority Group 4 Percentage[%u]:", pg[4]); }, &pg[4]) &&
         askByte([&] { PRINT("Priority Group 5 Percentage[%d]:", pg[5]); }, &pg[5]) &&
         askByte([&] { PRINT("Priority Group 6 Percentage[%u]:", pg[6]); }, &pg[6]) &&
         askByte([&] { PRINT("Priority Group 7 Percentage[%u]:", pg[7]); }, &pg[7]);
}

/// The CEE prompts in their order; false at the end of input.
bool askCeeSettings(hbaDcbxSettings_t& c, bool k7k) {
  const bool common =
      askTrueFalse([&] { PRINT("DCBX Enable(true,false)[%s]:", trueFalse(c.DCBxEnabled)); },
                   &c.DCBxEnabled) &&
      askTrueFalse([&] { PRINT("Willing(true,false)[%s]:", trueFalse(c.Willing)); }, &c.Willing) &&
      askNumber(
          [&] {
            PRINT(
                "Port Pause Type options:\n 0=Disabled,\n 1=Per Priority Pause \n Port Pause "
                "Type[%s]:",
                c.PortPauseType != 0 ? "Per Priority Pause" : "Disabled");
          },
          kChoiceMax, &c.PortPauseType) &&
      askNumber([&] { PRINT("SAN Priority COS[%u]:", c.SANPriorityCoS); }, kAnyNumber,
                &c.SANPriorityCoS) &&
      askNumber([&] { PRINT("FCoE Priority COS[%u]:", c.FCoEPriorityCoS); }, kAnyNumber,
                &c.FCoEPriorityCoS) &&
      askNumber(
          [&] {
            PRINT("Priority TX Mode options:\n 0=Bandwidth,\n 1=Strict\n Priority TX Mode[%s]:",
                  c.PriorityTxMode != 0 ? "Strict" : "Bandwidth");
          },
          kChoiceMax, &c.PriorityTxMode) &&
      askByte([&] { PRINT("LAN Unused Bandwidth to SAN[%u]:", c.LANUnusedBandwidthToSAN); },
              &c.LANUnusedBandwidthToSAN) &&
      askByte([&] { PRINT("SAN Unused Bandwidth to LAN[%u]:", c.SANUnusedBandwidthToLAN); },
              &c.SANUnusedBandwidthToLAN);
  if (!common) return false;
  if (!k7k) return askPriorityGroups(c);
  return askNumber([&] { PRINT("SAN Bandwidth Percentage[%u]:", c.SANBandwidthPercentage); },
                   kAnyNumber, &c.SANBandwidthPercentage) &&
         askNumber([&] { PRINT("LAN Bandwidth Percentage[%u]:", c.LANBandwidthPercentage); },
                   kAnyNumber, &c.LANBandwidthPercentage);
}

/// Writes the record and traces the outcome.
RVXGT_STATUS writeConfig(RVXGT_HANDLE device, const RVX_DCBX_CONFIG& config) {
  const RVXGT_STATUS status = RVSetiDCBXConfig(device, &config);
  if (status == RVXGT_NONE) {
    LOG_TRACE(" RVSetiDCBXConfig call was successful with rc =%d\n", status);
  } else {
    LOG_TRACE(" RVSetiDCBXConfig call failed with rc = %d\n", status);
  }
  return status;
}

}  // namespace

RVXGT_STATUS dcbxDisplayForAllPorts(const char* heading, RVXGT_STATUS (*display)()) {
  const int32_t previous = HBA_getCurrentInstance();
  RVXGT_STATUS combined = RVXGT_NONE;
  bool anyPort = false;
  for (int32_t inst = 0; inst < kMaxPorts && combined == RVXGT_NONE; ++inst) {
    if (HBA_getHBA(inst) == nullptr) continue;
    anyPort = true;
    PRINT("\n");
    PRINT(heading, inst);
    HBA_setCurrentInstance(static_cast<uint32_t>(inst));
    combined |= display();
  }
  HBA_setCurrentInstance(static_cast<uint32_t>(previous));
  if (!anyPort) {
    PRINT("No HBAs Detected in system\n\n");
    return CORE_ERR_NO_HBAS;
  }
  return combined;
}

RVXGT_STATUS hbaDisplayDCBXPortSettings() {
  const uint32_t instance = currentInstance();
  if (!ceeSupported(instance)) {
    LOG_TRACE("-dcbx command not supported for this adapter.\n");
    pauseWhenAsked();
    return RVXGT_NONE;
  }
  LOG_TRACE(" hbaDisplayDCBXPortSettings supported for this adapter.\n");
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  RVXGT_STATUS status = RVXGT_NONE;
  if (hba != nullptr) {
    RVX_DCBX_CONFIG a{};
    status = RVGetiDCBXConfig(hba->device, &a);
    if (status == RVXGT_NONE) {
      PRINT("Display DCBX Port Settings\n");
      PRINT("--------------------------\n");
      PRINT("DCBX                      \n");
      PRINT("--------------------------\n");
      PRINT("DCBxEnabled: %s\n", trueFalse(a.DCBxEnabled));
      PRINT("Willing: %s\n", trueFalse(a.Willing));
      PRINT("Port Pause Type: %s\n", namedValue(kPauseTypes, a.PortPauseType));
      PRINT("SAN Priority CoS: %u\n", a.SANPriorityCoS);
      PRINT("FCoE Priority CoS: %u\n", a.FCoEPriorityCoS);
      PRINT("\n");
      PRINT("--------------------------\n");
      PRINT("ETS                       \n");
      PRINT("--------------------------\n");
      PRINT("Priority Tx Mode: %s\n", namedValue(kTxModes, a.PriorityTxMode));
      PRINT("LAN Bandwidth Percentage: %u\n", a.LANBandwidthPercentage);
      if (hba_isK7Kdapter(instance) != 0) {
        PRINT("SAN Bandwidth Percentage: %u\n", a.SANBandwidthPercentage);
      } else {
        for (uint32_t group = 0; group < std::size(a.PGBandwidthPercentage); ++group) {
          PRINT("Priority Group %u Bandwidth Percentage: %u\n", group,
                a.PGBandwidthPercentage[group]);
        }
      }
      PRINT("LAN Unused Bandwidth To SAN: %u\n", a.LANUnusedBandwidthToSAN);
      PRINT("SAN Unused Bandwidth To LAN: %u\n", a.SANUnusedBandwidthToLAN);
    }
  }
  pauseWhenAsked();
  return status;
}

RVXGT_STATUS hbaConfigureDCBXPortSettings() {
  const uint32_t instance = currentInstance();
  if (!ceeSupported(instance)) {
    LOG_TRACE("-set_dcbxparam command not supported for this adapter.\n");
    return RVXGT_NONE;
  }
  LOG_TRACE(" hbaConfigureDCBXPortSettings supported for this adapter.\n");
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return RVXGT_NONE;
  const hbaDcbxSettings_t before = hba->dcbxSettings;
  if (askCeeSettings(hba->dcbxSettings, hba_isK7Kdapter(instance) != 0)) return RVXGT_NONE;
  // An unfinished dialog leaves nothing behind for a later save to send.
  hba->dcbxSettings = before;
  return kInputEnded;
}

RVXGT_STATUS hbaSaveDCBXPortSettings() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return RVXGT_NONE;
  if (const int32_t rc = HBA_checkWritePrivilege(); rc != CORE_STATUS_GOOD) return rc;
  RVX_DCBX_CONFIG a{};
  const RVXGT_STATUS status = RVGetiDCBXConfig(hba->device, &a);
  if (status != RVXGT_NONE) return status;
  const hbaDcbxSettings_t& c = hba->dcbxSettings;
  a.DCBxEnabled = c.DCBxEnabled;
  a.Willing = c.Willing;
  a.PortPauseType = c.PortPauseType;
  a.SANPriorityCoS = c.SANPriorityCoS;
  a.LANBandwidthPercentage = c.LANBandwidthPercentage;
  a.SANBandwidthPercentage = c.SANBandwidthPercentage;
  a.LANUnusedBandwidthToSAN = c.LANUnusedBandwidthToSAN;
  a.SANUnusedBandwidthToLAN = c.SANUnusedBandwidthToLAN;
  for (size_t i = 0; i < std::size(a.PGBandwidthPercentage); ++i) {
    a.PGBandwidthPercentage[i] = c.PGBandwidthPercentage[i];
  }
  a.FCoEPriorityCoS = c.FCoEPriorityCoS;
  a.PriorityTxMode = c.PriorityTxMode;
  return writeConfig(hba->device, a);
}

RVXGT_STATUS hbaDisplayIEEEDCBXPortSettings() {
  RVXGT_STATUS status = RVXGT_NONE;
  if (hba_isCorraAdapter(currentInstance()) == 0) {
    LOG_TRACE("-ieeedcbx command not supported for this adapter.\n");
  } else if (const hbaEntry_t* hba = HBA_getCurrentHBA(); hba != nullptr) {
    LOG_TRACE(" hbaDisplayIEEEDCBXPortSettings supported for this adapter.\n");
    RVX_DCBX_CONFIG a{};
    status = RVGetiDCBXConfig(hba->device, &a);
    if (status == RVXGT_NONE) {
      PRINT("Display IEEE DCBX Port Settings\n");
      PRINT("-------------------------------\n");
      PRINT(" IEEE DCBX                     \n");
      PRINT("-------------------------------\n");
      PRINT("IEEE DCBxEnabled   : %s\n", trueFalse(a.IEEEDCBxEnabled));
      PRINT("ETS Config Willing : %s\n", trueFalse(a.ETSConfigWilling));
      PRINT("PFC Config Willing : %s\n", trueFalse(a.PFCConfigWilling));
      PRINT("Make Recommendation: %s\n", trueFalse(a.MakeRecommendation));
    }
  } else {
    LOG_TRACE(" hbaDisplayIEEEDCBXPortSettings supported for this adapter.\n");
  }
  pauseWhenAsked();
  return status;
}

RVXGT_STATUS hbaConfigureIEEEDCBXPortSettings() {
  if (hba_isCorraAdapter(currentInstance()) == 0) {
    LOG_TRACE("-set_dcbxieee command not supported for this adapter.\n");
    return RVXGT_NONE;
  }
  LOG_TRACE(" hbaConfigureIEEEDCBXPortSettings supported for this adapter.\n");
  hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return RVXGT_NONE;
  hbaDcbxSettings_t& c = hba->dcbxSettings;
  const hbaDcbxSettings_t before = c;
  const bool answered =
      askTrueFalse(
          [&] { PRINT("IEEE DCBX Enable(true,false)[%s]:", trueFalse(c.IEEEDCBxEnabled)); },
          &c.IEEEDCBxEnabled) &&
      askTrueFalse(
          [&] {
            PRINT("ETS Configuration Willing(true,false)[%s]:", trueFalse(c.ETSConfigWilling));
          },
          &c.ETSConfigWilling) &&
      askTrueFalse(
          [&] {
            PRINT("PFC Configuration Willing(true,false)[%s]:", trueFalse(c.PFCConfigWilling));
          },
          &c.PFCConfigWilling) &&
      askTrueFalse(
          [&] { PRINT("Make Recommendation(true,false)[%s]:", trueFalse(c.MakeRecommendation)); },
          &c.MakeRecommendation);
  if (answered) return RVXGT_NONE;
  c = before;
  return kInputEnded;
}

RVXGT_STATUS hbaSaveIEEEDCBXPortSettings() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return RVXGT_NONE;
  if (const int32_t rc = HBA_checkWritePrivilege(); rc != CORE_STATUS_GOOD) return rc;
  RVX_DCBX_CONFIG a{};
  const RVXGT_STATUS status = RVGetiDCBXConfig(hba->device, &a);
  if (status != RVXGT_NONE) return status;
  const hbaDcbxSettings_t& c = hba->dcbxSettings;
  a.IEEEDCBxEnabled = c.IEEEDCBxEnabled;
  a.ETSConfigWilling = c.ETSConfigWilling;
  a.PFCConfigWilling = c.PFCConfigWilling;
  a.MakeRecommendation = c.MakeRecommendation;
  return writeConfig(hba->device, a);
}

RVXGT_STATUS hbaDisplayDCBXSettingsForAllPorts() {
  LOG_TRACE("hbaDisplayDCBXSettingsForAllPorts\n");
  return dcbxDisplayForAllPorts("inst %d *** DCBX Parameters ***\n", hbaDisplayDCBXPortSettings);
}

RVXGT_STATUS hbaDisplayIEEEDCBXSettingsForAllPorts() {
  LOG_TRACE("hbaDisplayIEEEDCBXSettingsForAllPorts\n");
  return dcbxDisplayForAllPorts("inst %d *** DCBX Parameters ***\n",
                                hbaDisplayIEEEDCBXPortSettings);
}
