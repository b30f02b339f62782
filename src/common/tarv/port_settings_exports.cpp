// The exports that edit one settings group of a port, restore a J315 port's firmware defaults and
// show a port's network settings. Each selects the port and hands the work to the handler of the
// port settings menus; the edits stay in the port's image until a save export commits them.
#include "export_frame.h"
#include "screens/port_settings_handlers.h"

namespace {

/// An Interactive export without a feature guard.
template <typename Handler>
int32_t interactive(uint32_t instance, Handler handler) {
  return exportInteractive(instance, nullptr, nullptr, handler);
}

}  // namespace

int32_t tarv_ConfigureISCSISettingsIntearactive(uint32_t instance) {
  return interactive(instance, HBAFW_ISCSISet);
}

int32_t tarv_ConfigureFirmwareSettingsIntearactive(uint32_t instance) {
  return interactive(instance, HBAFW_FWSet);
}

int32_t tarv_ConfigureDeviceSettingsIntearactive(uint32_t instance) {
  return interactive(instance, HBAFW_DevSet);
}

int32_t tarv_ConfigureBasicSettingsIntearactive(uint32_t instance) {
  return interactive(instance, HBAFW_BasicSet);
}

int32_t tarv_ConfigureAdvancedSettingsIntearactive(uint32_t instance) {
  return interactive(instance, HBAFW_AdvSet);
}

int32_t tarv_ConfigureIPv6SettingsIntearactive(uint32_t instance) {
  return interactive(instance, HBAFW_IPv6Set);
}

int32_t tarv_ConfigureIPv6TCPSettingsIntearactive(uint32_t instance) {
  return interactive(instance, HBAFW_IPv6TCPSet);
}

int32_t tarv_ConfigureIPv4SettingsIntearactive(uint32_t instance) {
  return interactive(instance, HBAFW_IPv4SetNewByGroup);
}

int32_t tarv_CLegacyJ315RestoreDefaultPortSettingsIntearactive(uint32_t instance) {
  return interactive(instance, HBAFW_SetDefIFW);
}

int32_t tarv_GetNetworkSettingsFormatted(uint32_t instance, const TARV_OUTPUT* output) {
  // The display asks the closed library's network-read switch itself.
  return exportFormatted(instance, output, nullptr, nullptr, HBA_NetDisplaySet);
}
