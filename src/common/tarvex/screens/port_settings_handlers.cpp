// The handlers of the port settings menus. The editors only change the port's image; the adapter
// is written by a save.
#include "screens/port_settings_handlers.h"

#include "adapter/commit.h"
#include "adapter/j315_defaults.h"
#include "adapter/refresh.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "params/group_editor.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "screens/network_display.h"
#include "screens/settings_display.h"

namespace {

/// The network display ends no value's line of its own.
constexpr uint32_t kNoNewline = 0;

void pauseWhenAsked() {
  if (checkPause() == 0) ui_pause(nullptr);
}

bool newArrangement() { return hba_use_new_FW_arrangement() != 0; }

/// The group of the arrangement in force.
uint64_t groupFor(uint64_t newGroup, uint64_t classicGroup) {
  return newArrangement() ? newGroup : classicGroup;
}

/// 113 without a current port: the editor would answer 0 having edited nothing.
uint32_t editGroup(uint64_t group) {
  if (HBA_getCurrentHBA() == nullptr) return CORE_ERR_HBAINV;
  return HBAParam_readGrp(group);
}

/// The IPv6 editors' gate: 0 when the current port can do IPv6, else the refusal (after its
/// message for a port without IPv6).
uint32_t ipv6Refusal() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return CORE_ERR_HBAINV;
  if (hba->IPv6Supported != 0) return CORE_STATUS_GOOD;
  PRINT("IPv6 not supported.\n");
  pauseWhenAsked();
  return CORE_ERR_OPERATION_NOT_SUPPORTED;
}

}  // namespace

uint32_t HBAFW_DisplayFWSet() {
  const int32_t instance = HBA_getCurrentInstance();
  LOG_AT(TraceLevel::Low, "HBA instance obtained is %d\n", instance);
  const uint32_t rc = HBA_DisplayFWSettings(static_cast<uint32_t>(instance));
  pauseWhenAsked();
  return rc;
}

uint32_t HBA_NetDisplaySet() {
  const int32_t instance = HBA_getCurrentInstance();
  LOG_AT(TraceLevel::Low, "HBA instance obtained is %d\n", instance);
  uint32_t rc = CORE_STATUS_GOOD;
  if (hba_isGetNetworkFeatureSupportedAtOPXAPILevel() == RVXGT_COMMAND_NOT_SUPPORTED) {
    PRINT("Feature not supported for this operating system version.\n");
    LOG_TRACE("OPXAPI RELATED: Get Network feature suppressed at OPXAPI level.\n");
  } else if (HBA_getCurrentHBA() == nullptr) {
    // The display itself answers 0 for a missing port; a caller must not take that as shown.
    LOG_WARNING("No HBAs Detected in system\n\n");
    rc = CORE_ERR_NO_HBA;
  } else {
    rc = HBA_DisplayHBANetSet(static_cast<uint32_t>(instance), kNoNewline);
  }
  pauseWhenAsked();
  return rc;
}

uint32_t HBAFW_ConfigFW() {
  auto* table = static_cast<paramEntry_t*>(paramTable[kOptHbaParam].value);
  if (table == nullptr) {
    PRINT("Error posting to the ifw structure");
    return CORE_ERR_INV;
  }
  const int32_t rc = ParamsToIFW(table, static_cast<uint32_t>(HBA_getCurrentInstance()));
  FW_clearParamTbl(table);
  if (rc != 0) PRINT("Error posting to the ifw structure");
  return static_cast<uint32_t>(rc);
}

uint32_t HBAFW_ISCSISet() {
  return editGroup(groupFor(HBAPARAM_GRP_NEW_ISCSI, HBAPARAM_GRP_ISCSI));
}

uint32_t HBAFW_FWSet() {
  return editGroup(groupFor(HBAPARAM_GRP_NEW_FIRMWARE, HBAPARAM_GRP_FIRMWARE));
}

uint32_t HBAFW_DevSet() { return editGroup(HBAPARAM_GRP_DEVICE); }

uint32_t HBAFW_BasicSet() { return editGroup(HBAPARAM_GRP_BASIC); }

uint32_t HBAFW_AdvSet() {
  const uint32_t rc = editGroup(HBAPARAM_GRP_ADVANCED);
  const int32_t instance = HBA_getCurrentInstance();
  if (rc != CORE_STATUS_GOOD || HBA_getCurrentHBA() == nullptr ||
      isJ315Model(static_cast<uint32_t>(instance)) != 0) {
    return rc;
  }
  return editGroup(HBAPARAM_GRP_ADVANCED_EXT);
}

uint32_t HBAFW_IPv4SetNewByGroup() {
  if (HBA_getCurrentHBA() == nullptr) return CORE_ERR_HBAINV;
  if (!newArrangement()) {
    PRINT("Feature not supported for this configuration (tarvex.cfg).\n");
    return CORE_ERR_INV;
  }
  return editGroup(HBAPARAM_GRP_NEW_IPV4);
}

uint32_t HBAFW_IPv6Set() {
  const uint32_t refused = ipv6Refusal();
  if (refused != CORE_STATUS_GOOD) return refused;
  return editGroup(groupFor(HBAPARAM_GRP_NEW_IPV6, HBAPARAM_GRP_IPV6));
}

uint32_t HBAFW_IPv6TCPSet() {
  const uint32_t refused = ipv6Refusal();
  if (refused != CORE_STATUS_GOOD) return refused;
  return editGroup(HBAPARAM_GRP_IPV6_TCP);
}

uint32_t HBAFW_SetDefIFW() {
  const int32_t instance = HBA_getCurrentInstance();
  uint32_t rc = CORE_STATUS_GOOD;
  if (isJ315Model(static_cast<uint32_t>(instance)) == 0) {
    PRINT("This option is supported for J315 HBAs only.\n");
    rc = CORE_ERR_NOT_SUPPORTED_FOR_HBA;
  } else if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) {
    // Defaults that this user could never save are not put into the image.
    rc = static_cast<uint32_t>(gate);
  } else {
    LOG_WARNING("This function is resetting the firmware to its\n");
    LOG_WARNING("default configuration.  These changes will not\n");
    LOG_WARNING("become permanent until the HBA settings are saved.\n");
    rc = HBAFW_SetDefIFWByInst(static_cast<uint32_t>(instance));
    if (rc == CORE_ERR_HBAOPEN || rc == CORE_ERR_HBAINV) {
      LOG_ERROR("The HBA specified could not be accessed.\n\n");
    } else if (rc == CORE_ERR_READ_DEF_IFW) {
      LOG_ERROR("Error Reading Default Firmware Values.\n");
    }
  }
  pauseWhenAsked();
  // The menu shows no result; an export's caller must not take a restore that failed as done.
  return rc;
}

uint32_t HBAFW_ask_DHCP_SLP(uint32_t /*unused*/) { return CORE_STATUS_GOOD; }
uint32_t HBAFW_ask_SLP_DA(uint32_t /*unused*/) { return CORE_STATUS_GOOD; }
