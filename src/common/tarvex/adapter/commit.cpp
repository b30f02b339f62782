// The commit of a port's pending changes, the one entry of every save: the privilege and boot
// warnings, the choice of one or both ports of the adapter, the reset a written setting needs and
// the re-read that makes the records match the adapter again; and the alias-only save.
#include "adapter/commit.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "adapter/boot_code.h"
#include "adapter/refresh.h"
#include "adapter/reset.h"
#include "adapter/save_actions.h"
#include "api/adapter_params_api.h"
#include "api/isns_api.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "params/option_table.h"
#include "params/suphba_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

/// An answer of up to this many characters.
constexpr uint32_t kAnswerChars = 128;

constexpr uint16_t kTcpOptionDhcp = 0x200;
constexpr uint16_t kIPv6LinkLocalAuto = 0x1;
constexpr uint16_t kIPv6RoutableAuto = 0x2;
constexpr uint16_t kBootFlagDhcp = 0x10;
constexpr uint16_t kBootLearnIqnWithDhcp = 0x700;

void pauseWhenAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

bool allZero(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

bool hasBothPorts(const hbaEntry_t* hba) {
  return hba->parent_hba != nullptr && hba->parent_hba->port0 != nullptr &&
         hba->parent_hba->port1 != nullptr;
}

/// The port's commit when it has an address, else the message and 105.
int32_t saveWhenAddressed(hbaEntry_t* hba, uint32_t* resetNeeded) {
  if (HBA_checkIfCanSavePort(hba) == CORE_STATUS_GOOD) return HBA_SavePort(hba, resetNeeded);
  HBA_validateIPbeforeSaveMsg(1);
  return CORE_ERR_SAVE_INITFW;
}

/// Commits this port, or both ports of its adapter when the user wants it and both can be saved.
int32_t commitPorts(hbaEntry_t* hba, uint32_t* resetNeeded) {
  if (!in_interactive_mode() || !hasBothPorts(hba)) return saveWhenAddressed(hba, resetNeeded);
  if (AskSaveBothPorts() != 1) return saveWhenAddressed(hba, resetNeeded);
  if (HBA_checkIfCanSavePort(hba) != CORE_STATUS_GOOD) {
    HBA_validateIPbeforeSaveMsg(1);
    return CORE_ERR_SAVE_INITFW;
  }
  hbaEntry_t* port0 = hba->parent_hba->port0;
  hbaEntry_t* port1 = hba->parent_hba->port1;
  if (HBA_checkIfCanSavePort(port0) != CORE_STATUS_GOOD ||
      HBA_checkIfCanSavePort(port1) != CORE_STATUS_GOOD) {
    return HBA_SavePort(hba, resetNeeded);
  }
  const int32_t rc = HBA_SavePort(port0, resetNeeded);
  return rc == CORE_STATUS_GOOD ? HBA_SavePort(port1, resetNeeded) : rc;
}

/// Re-reads a port; the alias it read replaces any alias still pending for it, so its mark goes
/// too, and a later save of the port does not count a change it no longer holds.
void rereadPort(int32_t instance) {
  HBA_RefreshByInst(static_cast<uint32_t>(instance));
  HBA_clearAliasModifiedFor(instance);
}

/// Set by HBA_setBootQuestionAnswered.
uint32_t bootQuestionAnswered = 0;

/// 1 when this port or the other port of its adapter boots from SAN.
bool adapterBoots(const hbaEntry_t* hba, uint32_t instance) {
  return hbaBootcode_IsEnabled(hba) == 1 || HBA_canReset(instance) == 0;
}

}  // namespace

int32_t HBA_askDefaultYes(const char* question) {
  PRINT("%s", question);
  char answer[kAnswerChars + 1];
  if (ui_readUserInput(answer, sizeof answer) != 0) return 0;
  ui_strToUpper(answer);
  return utils_theAnswerIsEMPTY(answer) == 1 || utils_theAnswerIsYES(answer) == 1 ? 1 : 0;
}

int32_t AskSaveBothPorts() {
  if (saveWithoutAsking == 1) return 1;
  return HBA_askDefaultYes(
      "There are multiple ports on this HBA.\nChanges for all ports on this HBA can be saved by "
      "answering \"yes\".\nTo save changes only for the selected HBA port answer \"no\".\nNOTE "
      "1:If just the selected port is saved, then unsaved changes, if any, on other ports will be "
      "lost.\nNOTE 2:All ports to be saved each need to have an IP address configured.\nDo you "
      "want to save all ports on this HBA?[Yes]\n");
}

void HBA_setBootQuestionAnswered(uint32_t answered) { bootQuestionAnswered = answered; }

int32_t AskSaveWhenBootEnable() {
  if (saveWithoutAsking == 1) return 1;
  return HBA_askDefaultYes("Save with boot enabled?[Yes]\n");
}

int32_t HBA_validateIPbeforeSaveMsg(uint32_t flag) {
  if (flag != 0) {
    PRINT("%s\n",
          "There must always be a valid IP address configured before any save operation to the "
          "card.");
    PRINT("%s\n", "Save operation abandoned.");
  }
  return 0;
}

int32_t HBA_checkIfCanSavePort(const hbaEntry_t* hba) {
  if (hba == nullptr) return CORE_ERR_INV;
  if (hba->IFW == nullptr) return CORE_ERR_SAVE_INITFW;
  const FW& image = hba->IFW->IFW_image;
  const auto instance = static_cast<uint32_t>(hba->tableInst);
  if (HBA_isIPv4Enabled(instance) == 1 && ((image.DeviceInfo.TCPOptions & kTcpOptionDhcp) != 0 ||
                                           !allZero(image.IPAddr.IPAddress, kIPv4AddressSize))) {
    return CORE_STATUS_GOOD;
  }
  if (HBA_isIPv6Enabled(instance) == 1 &&
      ((image.IPv6AddOptions & kIPv6LinkLocalAuto) != 0 ||
       !allZero(image.IPv6InterfaceID, sizeof image.IPv6InterfaceID) ||
       (image.IPv6AddOptions & kIPv6RoutableAuto) != 0 ||
       !allZero(image.IPv6Address0.IPAddress, kIPv6AddressSize) ||
       !allZero(image.IPv6Address1.IPAddress, kIPv6AddressSize))) {
    return CORE_STATUS_GOOD;
  }
  return CORE_ERR_SAVE_INITFW;
}

void HBA_SyncBootcodeDHCP(hbaEntry_t* hba) {
  if (hba == nullptr || hba->IFW == nullptr) return;
  const bool dhcp = (hba->IFW->IFW_image.DeviceInfo.TCPOptions & kTcpOptionDhcp) != 0;
  BootcodeData& data = hba->BootcodeInfo.BootcodeData;
  BootcodeDhcpData& dhcpData = hba->BootcodeInfo.BootcodeDhcpData;
  const uint16_t flags =
      dhcp ? uint16_t(data.Flags | kBootFlagDhcp) : uint16_t(data.Flags & ~kBootFlagDhcp);
  const uint16_t learn = dhcp ? kBootLearnIqnWithDhcp : 0;
  if (flags == data.Flags && learn == dhcpData.UseRequireVIDLearnIQN) return;
  data.Flags = flags;
  dhcpData.UseRequireVIDLearnIQN = learn;
  hba->BootcodeInfo.modified = 1;
}

void HBA_printResetDeferred(uint32_t instance) {
  LOG_WARNING(
      "inst %u: the saved changes take effect only after an HBA reset, which was not done.\n"
      "Reset the HBA (or reboot) before changing this port again: the next save would undo this "
      "one.\n",
      instance);
}

int32_t HBA_SaveHBASettings(uint32_t instance) {
  LOG_ENTER();
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (const int32_t rc = HBA_checkWritePrivilege(); rc != CORE_STATUS_GOOD) return rc;
  if (hba->IFW == nullptr) return CORE_STATUS_GOOD;

  // A reset of an adapter the host boots from may crash the host: only a user who was asked and
  // said yes lets the commit reset it.
  bool resetAccepted = false;
  if (in_interactive_mode() && adapterBoots(hba, instance) && bootQuestionAnswered == 1) {
    resetAccepted = true;
  } else if (in_interactive_mode() && adapterBoots(hba, instance)) {
    LOG_WARNING("Possible OS Crash if booted from iSCSI and HBA is reset\n");
    LOG_WARNING("or boot target is logged out, or chap is converted.\n");
    const bool asked = saveWithoutAsking != 1;
    if (AskSaveWhenBootEnable() != 1) return CORE_STATUS_GOOD;
    resetAccepted = asked;
  }
  if (HBAFW_CheckZIO() == 1) {
    PRINT(
        "If ZIO mode is enabled, the ZIO count must be valid (2 - 16).\nYou must either disable "
        "ZIO mode or enter a valid ZIO count before proceeding.\n");
    pauseWhenAsked();
    return CORE_ERR_INV;
  }

  uint32_t resetNeeded = 0;
  int32_t rc = commitPorts(hba, &resetNeeded);
  if (HBAFW_get_force_NORESET() != 0 && resetNeeded != 0) {
    LOG_TRACE("inst %u save without reset: reset skipped\n", instance);
    resetNeeded = 0;
    HBA_printResetDeferred(instance);
  }
  if (resetNeeded != 0 && HBA_canReset(instance) == 0 && !resetAccepted) {
    LOG_TRACE("inst %u boot enabled on the adapter: reset skipped\n", instance);
    resetNeeded = 0;
    HBA_printResetDeferred(instance);
  }
  if (resetNeeded != 0) {
    const int32_t reset = HBA_Reset(instance);
    if (reset != 0) {
      const char* message = RVGetErrorStringiSCSI(static_cast<RVXGT_STATUS>(reset));
      LOG_TRACE("inst %u HBA_Reset rc=0x%x (%s)\n", instance, reset, message);
      LOG_ERROR("Error Reseting the HBA\n");
      CORE_setExtErrStr(message);
      rc = CORE_ERR_EXT;
    } else {
      hba->IFW->modified = IFW_MOD_NONE;
    }
  } else {
    LOG_AT(TraceLevel::Low, "DBG: No reset ...\n");
  }
  if (ipConfigSaveFlag == 1) ipConfigSaveFlag = 0;

  if (hasBothPorts(hba)) {
    hbaEntry_t* port1 = hba->parent_hba->port1;
    rereadPort(hba->parent_hba->port0->tableInst);
    rereadPort(port1->tableInst);
  } else {
    rereadPort(hba->tableInst);
  }
  return rc;
}

int32_t HBAFW_SaveHBA_Only_impl(uint32_t instance) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr || hba->hbaParms == nullptr ||
      HBA_aliasModifiedFor(static_cast<int32_t>(instance)) != 1) {
    return CORE_STATUS_GOOD;
  }
  if (const int32_t rc = HBA_checkWritePrivilege(); rc != CORE_STATUS_GOOD) return rc;
  const char* alias = hba->hbaParms->hbaParms.Alias;
  const RVXGT_STATUS status = RVSetHBAAlias(hba->device, alias);
  int32_t rc = CORE_STATUS_GOOD;
  if (status == RVXGT_NONE) {
    PRINT("Successfully updated alias.\n");
    LOG_TRACE("Successfully updated alias: \"%s\"\n", alias);
  } else {
    PRINT("Failed to update alias.\n");
    LOG_TRACE("Failed to update alias: \"%s\"\n", alias);
    rc = CORE_ERR_WRITE_FAILED;
  }
  // The alias belongs to the adapter: both ports show it.
  const std::string written(textOf(std::span<const char>(alias, kHbaAliasChars)));
  if (parentHBA_t* parent = hba->parent_hba; parent != nullptr) {
    for (hbaEntry_t* port : {parent->port0, parent->port1}) {
      if (port == nullptr || port->hbaParms == nullptr) continue;
      char* field = port->hbaParms->hbaParms.Alias;
      if (textOf(std::span<const char>(field, kHbaAliasSize)) == written) continue;
      copyText(std::span<char>(field, kHbaAliasSize), written);
    }
  }
  pauseWhenAsked();
  HBA_clearAliasModifiedFor(static_cast<int32_t>(instance));
  return rc;
}

RVXGT_STATUS tmp_print(hbaEntry_t* hba, uint32_t instance, RVXGT_HANDLE device, const char* tag) {
  if (hba == nullptr || HBA_iSNSSupported(hba) != 1) return RVXGT_NONE;
  RVX_ISNS_CONFIG isns{};
  isns.RequestFlags = kIsnsReadFlags;
  const RVXGT_STATUS status = RVGet_iSNSDiscoveryConfig(device, &isns);
  fprintf(stdout, "%s performiSNSDiscovery=%u status=0x%x device=%u inst=%u\n",
          tag != nullptr ? tag : "", isns.performiSNSDiscovery, status, device, instance);
  return status;
}
