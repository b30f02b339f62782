// The network display of a port: IPv4 settings, IPv6 addresses with their states and iSNS
// settings, labelled for people or as "|"-separated fields (-FLD) for scripts.
#include "screens/network_display.h"

#include <cstdio>
#include <cstring>

#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "core/version_gates.h"
#include "framework/menu.h"
#include "params/option_bits.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "support/address_text.h"
#include "support/display_string_scope.h"

namespace {

// Bits of the image that the display reads.
constexpr uint16_t kTcpDhcp = 0x200;
constexpr uint16_t kIPv4Enabled = 0x8000;
constexpr uint16_t kLinkLocalAuto = 0x1;
constexpr uint16_t kRoutableAuto = 0x2;
constexpr uint8_t kFirstGenerationImage = 1;
constexpr uint8_t kStateValid = 5;
/// Router states under which the default router's address means something.
constexpr uint8_t kRouterConfigured = 1;
constexpr uint8_t kRouterAdvertised = 3;
constexpr uint8_t kRouterStale = 4;
/// Room for a printed address.
constexpr size_t kAddressTextRoom = 128;
constexpr uint32_t kNewlineFlag = 1;

/// A label in the 25-character form, as a normal output line.
void label(const char* text) { PRINT("%-25s: ", text); }

/// The rest of a line, exactly as formatted.
#define VALUE(...) PRINT_RAW(__VA_ARGS__)

void endLine(uint32_t newline) {
  if (newline == kNewlineFlag) VALUE("\n");
}

/// The name of a state byte and its number: "%s (0x%x)\n". A state beyond the table shows its
/// number in place of a name.
template <size_t kCount>
void stateLine(const char* text, uint8_t state, const char* const (&names)[kCount]) {
  char number[8];
  snprintf(number, sizeof number, "%u", state);
  label(text);
  VALUE("%s (0x%x)\n", state < kCount ? names[state] : number, state);
}

bool fieldOutput() { return checkFieldOutput() == kParamOk; }

bool isnsServedBy(const hbaEntry_t* hba) {
  return HBA_iSNSSupported(hba) != 0 &&
         OSD_iSNSSupported(stringOf(hba->PortalInfo.DriverVersion).c_str()) == 0;
}

void isnsNotSupported(const hbaEntry_t* hba) {
  PRINT("ISNS not supported by driver version %s\n",
        stringOf(hba->PortalInfo.DriverVersion).c_str());
}

/// One address of the IPv6 part: "Source Address Not Valid" while it is obtained automatically
/// and not yet valid, else the address and its state line.
void ipv6AddressLines(const char* text, const char* stateText, const ISCSIIPADDR& address,
                      uint8_t state, bool automatic) {
  label(text);
  if (automatic && state != kStateValid) {
    VALUE("Source Address Not Valid\n");
    return;
  }
  displayIPv6add(address.IPAddress, kNewlineFlag);
  stateLine(stateText, state, IP_ADDR_STATE_STRING);
}

}  // namespace

void displayIPadd(const uint8_t* address, uint32_t newline) {
  if (address == nullptr) return;
  VALUE("%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
  endLine(newline);
}

void displayIPv6add(const uint8_t* address, uint32_t newline) {
  if (address == nullptr) return;
  char text[kAddressTextRoom] = {};
  ipv6addr_build_ipv6_str_compact(address, 0, text);
  VALUE("%s", text);
  endLine(newline);
}

void displayRV_UINT16(uint16_t value, uint32_t newline) {
  VALUE("%u", value);
  endLine(newline);
}

void buildLLAddress(const FW* image, char* text, uint8_t* address) {
  uint8_t bytes[kAddressBytes] = {};
  IPaddStrToUint("fe80::", bytes, kProtocolIPv6);
  if (image != nullptr) {
    memcpy(bytes + kAddressBytes - sizeof image->IPv6InterfaceID, image->IPv6InterfaceID,
           sizeof image->IPv6InterfaceID);
  }
  if (address != nullptr) memcpy(address, bytes, sizeof bytes);
  if (text != nullptr) ipv6addr_build_ipv6_str_compact(bytes, 0, text);
}

void displayLLAddress(const FW* image) {
  uint8_t bytes[kAddressBytes];
  char text[kAddressTextRoom];
  buildLLAddress(image, text, bytes);
  displayIPv6add(bytes, kNewlineFlag);
}

void displayIFW_IPv4(const FW* image, uint32_t /*newline*/) {
  if (image == nullptr) return;
  const DeviceInfo& info = image->DeviceInfo;
  PRINT("%s", (info.TCPOptions & kTcpDhcp) != 0 ? "Using DHCP to obtain an IP Addresses."
                                                : "User Defined IP Address.");
  VALUE("\n");
  if ((info.IPOptions & kIPv4Enabled) != 0 || image->Version == kFirstGenerationImage) {
    label("IPv4 Address");
    displayIPadd(image->IPAddr.IPAddress, kNewlineFlag);
    label("Gateway");
    displayIPadd(image->Gateway.IPAddress, kNewlineFlag);
    label("Subnet Mask");
    displayIPadd(image->SubnetMask.IPAddress, kNewlineFlag);
    VALUE("\n");
  } else {
    label("IPv4 Address");
    VALUE("Source Address Not Valid\n");
  }
}

void displayIFW_IPv6(const FW* image, uint32_t /*newline*/) {
  if (image == nullptr) return;
  label("Link Local Address");
  if ((image->IPv6AddOptions & kLinkLocalAuto) != 0 &&
      image->IPv6LinkLocalAddrState != kStateValid) {
    VALUE("Source Address Not Valid\n");
  } else {
    displayLLAddress(image);
    stateLine("IPv6 Local Address State", image->IPv6LinkLocalAddrState, IP_ADDR_STATE_STRING);
  }
  const bool routableAuto = (image->IPv6AddOptions & kRoutableAuto) != 0;
  ipv6AddressLines("IPv6 Address 0", "IPv6 Address 0 State", image->IPv6Address0,
                   image->IPv6Address0State, routableAuto);
  ipv6AddressLines("IPv6 Address 1", "IPv6 Address 1 State", image->IPv6Address1,
                   image->IPv6Address1State, routableAuto);
  label("IPv6 Default Router");
  const uint8_t router = image->IPv6DefaultRouterState;
  if (router == kRouterConfigured || router == kRouterAdvertised || router == kRouterStale) {
    displayIPv6add(image->IPv6DefaultRouterIPAddr.IPAddress, kNewlineFlag);
    stateLine("IPv6 Default Router State", router, DEFAULT_ROUTER_STATE_STRING);
  } else {
    VALUE("Router Address Not Valid\n");
  }
  label("IPv6 Port Number");
  displayRV_UINT16(image->DeviceInfo.IPv6PortNumber, kNewlineFlag);
  label("IPv6 Router Adv Link MTU");
  VALUE("%u bytes", image->IPv6RouterAdvLinkMTU);
  VALUE("\n");
  VALUE("\n");
}

void displayIFW(const FW* image, uint32_t newline) {
  if (image == nullptr) return;
  if (fieldOutput()) {
    DisplayStringScope fields;
    VALUE("%s", (image->DeviceInfo.TCPOptions & kTcpDhcp) != 0 ? "on" : "off");
    VALUE("|");
    displayIPadd(image->IPAddr.IPAddress, newline);
    VALUE("|");
    displayIPadd(image->Gateway.IPAddress, newline);
    VALUE("|");
    displayIPadd(image->SubnetMask.IPAddress, newline);
    VALUE("|");
    return;
  }
  // The support and enable tests concern the current port: callers make the shown port current.
  if (HBA_isIPv6Supported(kCurrentPortInstance) == 0) {
    displayIFW_IPv4(image, newline);
    return;
  }
  if (HBA_isIPv4Enabled(kCurrentPortInstance) != 0) {
    displayIFW_IPv4(image, newline);
  } else {
    PRINT("IPv4 Protocol is currently disabled.\n");
  }
  if (HBA_isIPv6Enabled(kCurrentPortInstance) != 0) {
    displayIFW_IPv6(image, newline);
  } else {
    PRINT("IPv6 Protocol is currently disabled.\n");
  }
}

void displayiSNSIPadd(const RVX_ISNS_CONFIG* isns, uint32_t newline) {
  if (isns == nullptr) return;
  if (isns->ipAddr.Type != 0) {
    displayIPv6add(isns->ipAddr.IPAddress, newline);
  } else {
    displayIPadd(isns->ipAddr.IPAddress, newline);
  }
}

void displayiSNSIPort(const RVX_ISNS_CONFIG* isns, uint32_t newline) {
  if (isns == nullptr) return;
  label("iSNS Port Number");
  VALUE("%u\n", isns->PortNumber);
  endLine(newline);
}

void displayiSNSConnOpen(const RVX_ISNS_CONFIG* isns, uint32_t newline) {
  if (isns == nullptr) return;
  if ((isns->StatusFlags & kIsnsConnectionValid) != 0) {
    label("iSNS Server Conn Status");
    VALUE("%s", isns->iSNSConnectionOpen != 0 ? "open\n" : "closed\n");
  }
  endLine(newline);
}

void displayiSNS(const RVX_ISNS_CONFIG* isns, uint32_t newline) {
  if (isns == nullptr) return;
  const bool enabled = isns->performiSNSDiscovery != 0;
  if (fieldOutput()) {
    DisplayStringScope fields;
    VALUE("%s", enabled ? "on" : "off");
    VALUE("|");
    displayiSNSIPadd(isns, newline);
    displayiSNSIPort(isns, newline);
    if (enabled) displayiSNSConnOpen(isns, newline);
    VALUE("%s", newline != kNewlineFlag ? "|" : "\n");
    return;
  }
  if (!enabled) {
    PRINT("iSNS                     : Disabled.");
    VALUE("\n");
    return;
  }
  PRINT("iSNS                     : Enabled.");
  VALUE("\n");
  label("iSNS IP Address");
  displayiSNSIPadd(isns, kNewlineFlag);
  displayiSNSIPort(isns, 0);
  displayiSNSConnOpen(isns, newline);
}

uint32_t HBA_DisplayHBANetSet(uint32_t instance, uint32_t newline) {
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) {
    LOG_AT(TraceLevel::Low, "DBG:No HBA w/instance %d in detected.\n", instance);
    return 0;
  }
  if (hba->IFW == nullptr) {
    const int32_t result = HBA_getHbaIFW(instance);
    if (result != 0 || hba->IFW == nullptr) {
      LOG_AT(TraceLevel::Low, "DBG:HBA_getHbaIFW inst %d rc=%d\n", instance, result);
      return result != 0 ? static_cast<uint32_t>(result) : CORE_ERR_NO_HBA;
    }
  }
  displayIFW(&hba->IFW->IFW_image, newline);
  endLine(newline);
  if (isnsServedBy(hba)) {
    displayiSNS(&hba->IFW->iSNSInfo, newline);
    endLine(newline);
  } else {
    isnsNotSupported(hba);
  }
  return 0;
}

uint32_t HBA_DisplayiSNSSet_forInstance(uint32_t instance) {
  const hbaEntry_t* hba = instance == kCurrentPortInstance
                              ? HBA_getCurrentHBA()
                              : HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (isnsServedBy(hba) && hba->IFW != nullptr) {
    displayiSNS(&hba->IFW->iSNSInfo, 0);
  } else {
    isnsNotSupported(hba);
  }
  return 0;
}

uint32_t HBA_DisplayiSNSSet() {
  // The caller ensures a current port; without one there is nothing to show.
  HBA_DisplayiSNSSet_forInstance(kCurrentPortInstance);
  if (checkPause() == kParamOk) ui_pause(nullptr);
  return 0;
}
