// The displays of the port settings table: a group of rows, a port's firmware settings in the
// classic or the new arrangement, everything about a port, and the firmware properties.
#include "screens/settings_display.h"

#include <cstdio>
#include <string_view>

#include "adapter/adapter_params.h"
#include "api/port_api.h"
#include "base/ids.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "params/group_editor.h"
#include "params/hba_param_callbacks.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/current_port_scope.h"
#include "ports/port_table.h"
#include "screens/network_display.h"

namespace {

/// One heading and the group it introduces; a null heading shows the group without one.
struct GroupSection {
  const char* heading;
  uint64_t group;
};

constexpr GroupSection kNewArrangement[] = {
    {"*** Displaying ISCSI Settings inst=%d ***\n", HBAPARAM_GRP_NEW_ISCSI},
    {"*** Displaying Firmware Settings inst=%d ***\n", HBAPARAM_GRP_NEW_FIRMWARE},
    {"*** Displaying IPv4 Settings inst=%d ***\n", HBAPARAM_GRP_NEW_IPV4},
};
constexpr GroupSection kNewIPv6[] = {
    {"*** Displaying IPv6 Settings inst=%d ***\n", HBAPARAM_GRP_NEW_IPV6},
};
constexpr GroupSection kClassicArrangement[] = {
    {"*** Displaying ISCSI Settings inst=%d ***\n", HBAPARAM_GRP_ISCSI},
    {"*** Displaying Firmware Settings inst=%d ***\n", HBAPARAM_GRP_FIRMWARE},
    {"*** Displaying Device Settings inst=%d ***\n", HBAPARAM_GRP_DEVICE},
    {"*** Displaying Basic Settings inst=%d ***\n", HBAPARAM_GRP_BASIC},
    {"*** Displaying Advanced Settings inst=%d ***\n", HBAPARAM_GRP_ADVANCED},
};
/// Shown after the advanced settings on every model but the J315.
constexpr GroupSection kClassicAdvancedExt[] = {{nullptr, HBAPARAM_GRP_ADVANCED_EXT}};
constexpr GroupSection kClassicIPv6[] = {
    {"*** Displaying IPv6 Settings inst=%d ***\n", HBAPARAM_GRP_IPV6},
    {"*** Displaying IPv6 TCP Settings inst=%d ***\n", HBAPARAM_GRP_IPV6_TCP},
};

constexpr std::string_view kZioRows[] = {"ZIO", "FW_ZIO_Enable_Mode"};
/// Second-generation ports neither show nor take the execution throttle.
constexpr std::string_view kThrottleRows[] = {"ExeThrottle", "TGT_ExeThrottle"};
constexpr std::string_view kJ327IPv4Row = "ENABLE_J327IPV4";
/// The line of the image container's address-control-block support, always read only.
constexpr paramEntry_t kAcbSupportedLine = {0,       "ACB_Supported", nullptr,
                                            nullptr, nullptr,         kParamOnOff | kParamReadOnly};

bool named(const paramEntry_t& row, std::string_view name) {
  return row.optionName != nullptr && name == row.optionName;
}

template <size_t kCount>
bool namedAny(const paramEntry_t& row, const std::string_view (&names)[kCount]) {
  for (std::string_view name : names) {
    if (named(row, name)) return true;
  }
  return false;
}

bool isJ315(const hbaEntry_t* hba) { return hba->hbaModel == static_cast<uint32_t>(kModelJ315); }

bool fieldOutput() { return checkFieldOutput() == kParamOk; }

/// A section heading; field output carries the values alone.
void heading(const char* format, uint32_t instance) {
  if (!fieldOutput()) PRINT(format, instance);
}

template <size_t kCount>
uint32_t showSections(hbaEntry_t* hba, uint32_t instance, const GroupSection (&sections)[kCount]) {
  uint32_t result = 0;
  for (const GroupSection& section : sections) {
    if (section.heading != nullptr) heading(section.heading, instance);
    result |= HBA_DisplayFWGroupSetting(hba, section.group);
  }
  return result;
}

void closingLine() {
  if (fieldOutput()) {
    PRINT_RAW("\n");
  } else {
    PRINT("Values noted with (*) are read only.\n");
  }
}

/// The port with its image, read first when missing. Null with `*result` set otherwise.
hbaEntry_t* portWithImage(uint32_t instance, uint32_t* result) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) {
    *result = CORE_ERR_NO_HBA;
    return nullptr;
  }
  if (hba->IFW == nullptr) {
    const int32_t read = HBA_getHbaIFW(instance);
    if (read != 0 || hba->IFW == nullptr) {
      *result = read != 0 ? static_cast<uint32_t>(read) : CORE_ERR_NO_HBA;
      return nullptr;
    }
  }
  *result = 0;
  return hba;
}

uint32_t countFromOne() { return in_interactive_mode() ? 1 : 0; }

/// The listing of the settings table answers -1 whatever it printed.
constexpr int32_t kShowParamResult = -1;

}  // namespace

uint32_t HBA_DisplayGeneralGroupSetting(paramEntry_t* table, void* record, uint64_t group) {
  if (table == nullptr || record == nullptr) return CORE_ERR_INV;
  for (uint32_t i = 0; table[i].id != kParamEndId; ++i) {
    const paramEntry_t& row = table[i];
    char value[kParamGetTextSize] = {};
    HBA_getCharVal(&row, record, value);
    if (row.groupMask == kParamHiddenGroup || (row.groupMask & group) != group) continue;
    if (namedAny(row, kZioRows) && checkIfZIOSupported() != 0) continue;
    if (namedAny(row, kThrottleRows) && suppress_4_Gen2Chip() != 0) continue;
    if (named(row, kJ327IPv4Row) && row.check != nullptr && row.check() == kParamNotApplicable) {
      continue;
    }
    HBA_printSettingLine(&row, value);
  }
  return 0;
}

uint32_t HBA_DisplayFWGroupSetting(void* hba, uint64_t group) {
  auto* port = static_cast<hbaEntry_t*>(hba);
  if (port == nullptr || port->IFW == nullptr) return CORE_ERR_INV;
  return HBA_DisplayGeneralGroupSetting(HBAParam, &port->IFW->IFW_image, group);
}

uint32_t HBA_DisplayFWSettings(uint32_t instance) {
  uint32_t result = 0;
  hbaEntry_t* hba = portWithImage(instance, &result);
  if (hba == nullptr) return result;
  const bool ipv6 = HBA_isIPv6Supported(instance) != 0;
  if (hba_use_new_FW_arrangement() != 0) {
    result |= showSections(hba, instance, kNewArrangement);
    if (ipv6) result |= showSections(hba, instance, kNewIPv6);
  } else {
    result |= showSections(hba, instance, kClassicArrangement);
    if (!isJ315(hba)) result |= showSections(hba, instance, kClassicAdvancedExt);
    if (ipv6) result |= showSections(hba, instance, kClassicIPv6);
  }
  if (!isJ315(hba)) {
    heading("*** Displaying Remaining parameters inst=%d ***\n", instance);
    HBA_printSettingLine(&kAcbSupportedLine, hba->IFW->acbSupported != 0 ? "on" : "off");
  }
  closingLine();
  return result;
}

uint32_t HBA_DisplayFWSettings_OLD(uint32_t instance) {
  uint32_t result = 0;
  hbaEntry_t* hba = portWithImage(instance, &result);
  if (hba == nullptr) return result;
  for (uint32_t i = 0; HBAParam[i].id != kParamEndId; ++i) {
    const paramEntry_t& row = HBAParam[i];
    if (row.groupMask == kParamHiddenGroup) continue;
    char value[kParamGetTextSize] = {};
    HBA_getCharVal(&row, &hba->IFW->IFW_image, value);
    HBA_printSettingLine(&row, value);
  }
  closingLine();
  return 0;
}

uint32_t HBA_DisplayInstFWSet(uint32_t instance) {
  if (HBA_getHBA(static_cast<int32_t>(instance)) == nullptr) return CORE_ERR_NO_HBA;
  if (!fieldOutput()) {
    PRINT("\n");
    PRINT("*******************************\n");
    PRINT("*** Displaying Port inst=%d ***\n", instance);
    PRINT("*******************************\n");
  }
  heading("*** Displaying HBA (Adapter) Level Information inst=%d ***\n", instance);
  SHBA_Display_hbaparms_hbaparams(instance);
  heading("*** Displaying Port General Summary Information inst=%d ***\n", instance);
  uint32_t result =
      static_cast<uint32_t>(HBA_displayHBAInst(static_cast<int32_t>(instance), countFromOne()));
  // Blank lines part the labelled sections; fields stay on one line.
  result |= HBA_DisplayHBANetSet(instance, fieldOutput() ? 0 : 1);
  result |= HBA_DisplayFWSettings(instance);
  return result;
}

uint32_t HBA_DisplayAllFWSet() {
  CurrentPortScope restore;
  uint32_t shown = 0;
  for (int32_t instance = 0; instance < kMaxPorts; ++instance) {
    HBA_setCurrentInstance(static_cast<uint32_t>(instance));
    const uint32_t result = HBA_DisplayInstFWSet(static_cast<uint32_t>(instance));
    // The slots are filled densely: the first empty one ends the walk. A loaded port whose
    // display failed ends it too, and its failure is the result.
    if (result != 0) {
      if (HBA_getHBA(instance) != nullptr) return result;
      break;
    }
    ++shown;
  }
  if (shown == 0) {
    PRINT("No HBAs Detected in system\n\n");
    return CORE_ERR_NO_HBAS;
  }
  return 0;
}

uint32_t HBA_DisplayFirmwareProperties(uint32_t instance) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  HBA_displayHBAInst(static_cast<int32_t>(instance), countFromOne());
  PRINT("FW Information for Instance: %d\n", instance);
  FirmwareProps props{};
  const RVXGT_STATUS status = RVGetHbaDeviceFirmwarePropertyiSCSI(hba->device, &props);
  LOG_TRACE("inst %d RVGetHbaDeviceFirmwarePropertyiSCSI rc=0x%x\n", instance, status);
  if (status != RVXGT_NONE) {
    LOG_ERROR("inst %d RVGetHbaDeviceFirmwarePropertyiSCSI rc=0x%x\n", instance, status);
    const char* text = RVGetErrorStringiSCSI(status);
    LOG_TRACE("inst %d Call RVGetErrorStringiSCSI errMsg=%s (rc=0x%x)\n", instance, text, status);
    LOG_ERROR("inst %d Call RVGetErrorStringiSCSI errMsg=%s (rc=0x%x)\n", instance, text, status);
    CORE_setExtErrStr(text);
    return CORE_ERR_EXT;
  }
  PRINT("FW Version: %s\n", stringOf(props.FWVersion).c_str());
  PRINT("FW Attr: %lx\n", static_cast<unsigned long>(props.FWAttr));
  PRINT("FW Version2: %s\n", stringOf(props.FWVersion2).c_str());
  PRINT("FW Attr2: %lx\n", static_cast<unsigned long>(props.FWAttr2));
  PRINT("\n");
  return 0;
}

uint32_t HBA_DispAllFirmwareProperties() {
  uint32_t result = 0;
  for (int32_t instance = 0; instance < kMaxPorts; ++instance) {
    if (HBA_getHBA(instance) == nullptr) continue;
    const uint32_t shown = HBA_DisplayFirmwareProperties(static_cast<uint32_t>(instance));
    if (shown != 0) result = shown;
  }
  return result;
}

int32_t show_HBAParam() {
  for (uint32_t i = 0; HBAParam[i].id != kParamEndId; ++i) {
    const paramEntry_t& row = HBAParam[i];
    printf("ro=%d %-40s %-10s acb=%d\n", (row.kind & kParamReadOnly) != 0 ? 1 : 0,
           row.optionName != nullptr ? row.optionName : "",
           row.keyword != nullptr ? row.keyword : "", row.acbFlag);
  }
  return kShowParamResult;
}

uint32_t HBA_DisplayTableTest(paramEntry_t* table, uint32_t /*unused*/) {
  if (table == nullptr) return CORE_ERR_INV;
  for (uint32_t i = 0; table[i].id != kParamEndId; ++i) {
    printf("%s 0x%x\n", table[i].optionName != nullptr ? table[i].optionName : "", table[i].kind);
  }
  return 0;
}

uint32_t HBA_DisplayTableTestMain() {
  HBA_DisplayTableTest(HBAParam, 0);
  return 0;
}
