// The network settings record: read by running the network display silently while it copies
// each value it shows, written into the port's pending settings block for a later save.
#include <cstring>
#include <string>
#include <utility>

#include "address_records.h"
#include "base/text.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "core/version_gates.h"
#include "export_frame.h"
#include "network_settings.h"
#include "params/option_bits.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "screens/network_display.h"
#include "support/address_text.h"
#include "support/display_string_scope.h"
#include "support/ipv6_text.h"

namespace {

// These masks belong to different words of the image: 0x200 to TCPOptions, 0x8000 to IPOptions and
// IPv6Options, and the three automatic bits to IPv6AddOptions. The display and
// tarv_SetNetworkSettings share them, so a setting is written to the bit it is read from.
constexpr uint16_t kTcpDhcp = 0x200;
constexpr uint16_t kProtocolEnabled = 0x8000;
constexpr uint16_t kLinkLocalAuto = 0x1;
constexpr uint16_t kRoutableAuto = 0x2;
constexpr uint16_t kRouterAuto = 0x10;
// An image with this Version shows its IPv4 addresses even when the enabled bit is clear.
constexpr uint8_t kFirstGenerationImage = 1;
// The one state in which an automatically obtained address is shown and stored.
constexpr uint8_t kStateValid = 5;
// The default router's address is shown in states 1, 3 and 4 only.
constexpr uint8_t kRouterConfigured = 1;
constexpr uint8_t kRouterAdvertised = 3;
constexpr uint8_t kRouterStale = 4;
constexpr uint32_t kNewlineFlag = 1;
constexpr size_t kAddressTextRoom = 128;

/// Output made silent for its lifetime, then put back as it was.
class SilentScope {
 public:
  SilentScope() {
    // The old value is read before it is overwritten, so a caller who was already silent stays
    // silent afterwards. The destructor puts it back on an early return or an exception too.
    tarv_GetSilent(&previous_);
    tarv_SetSilent(1);
  }
  // A copy would restore the old value a second time, possibly over a later change.
  SilentScope(const SilentScope&) = delete;
  SilentScope& operator=(const SilentScope&) = delete;
  ~SilentScope() { tarv_SetSilent(previous_); }

 private:
  uint8_t previous_ = 0;
};

// Pads the name to 25 characters so that the colons line up: "Gateway" is followed by 18 spaces.
// The value is printed next, on the same line.
void label(const char* text) { PRINT("%-25s: ", text); }
#define VALUE(...) PRINT_RAW(__VA_ARGS__)

// The table's length is deduced from the array, so a state from the firmware can never index past
// its end. State 12 with a table of six names prints as "12 (0xc)".
template <size_t kCount>
void stateLine(const char* text, uint8_t state, const char* const (&names)[kCount]) {
  label(text);
  if (state < kCount) {
    VALUE("%s (0x%x)\n", names[state], state);
  } else {
    VALUE("%u (0x%x)\n", state, state);
  }
}

// Chooses the form of tarv_displayIFW: one line of fields separated by bars, or the labelled
// screen.
bool fieldOutput() { return checkFieldOutput() == kParamOk; }

/// Copies an address of the image into the record; the translation's result.
uint32_t copyAddress(const ISCSIIPADDR& in, TARV_IPADDR* out) {
  // The firmware's address type and the export's differ in name but must match in size; the
  // assertion stops the build if they part, since the bytes are copied across unconverted.
  TARV_ISCSIIPADDR source{};
  static_assert(sizeof source == sizeof in);
  memcpy(&source, &in, sizeof source);
  return static_cast<uint32_t>(tarv_translate_ISCSIIPADDR_to_TARV_IPADDR(&source, out));
}

/// The three IPv4 addresses into the record: the first failing copy, else 0.
uint32_t copyIPv4(const FW& image, TARV_NETWORK_SETTINGS* settings) {
  // All three addresses are copied even after one fails, so the record gets what can be had.
  // Results of 0, 5 and 7 give 5.
  uint32_t rc = copyAddress(image.IPAddr, &settings->ipv4Address);
  const uint32_t mask = copyAddress(image.SubnetMask, &settings->ipv4SubnetMask);
  if (rc == 0) rc = mask;
  const uint32_t gateway = copyAddress(image.Gateway, &settings->ipv4Gateway);
  if (rc == 0) rc = gateway;
  return rc;
}

/// An IPv6 address stored as the record's IPv6 type.
void storeIPv6(const uint8_t* bytes, TARV_IPADDR* out) {
  *out = TARV_IPADDR{};
  // Reads as many bytes as the record's address field holds, so the source must be at least that
  // long.
  memcpy(out->address, bytes, sizeof out->address);
  out->type = TARV_IPADDR_TYPE_IPV6;
}

/// One routable address: not valid while obtained automatically and not yet valid, else shown
/// and stored with its state.
void routableAddress(const char* text, const char* stateText, const ISCSIIPADDR& address,
                     uint8_t state, bool automatic, TARV_IPADDR* out, uint8_t* outState,
                     uint8_t* filled) {
  label(text);
  // State 3 is refused for an automatic address but shown for one set by hand.
  if (automatic && state != kStateValid) {
    VALUE("Source Address Not Valid\n");
    // Leaves the address, its state and the filled mark untouched. In a record cleared by
    // tarv_GetNetworkSettings the mark therefore stays 0, which tells the caller that there is no
    // address.
    return;
  }
  tarv_displayIPv6add(address.IPAddress, kNewlineFlag);
  storeIPv6(address.IPAddress, out);
  stateLine(stateText, state, IP_ADDR_STATE_STRING);
  *filled = 1;
  *outState = state;
}

// Changes one bit and keeps the rest: clearing 0x200 in 0x8201 gives 0x8001. Any value of `on` but
// 0 sets the bit. The cast is needed because the operators work on int.
void setBit(uint16_t& word, uint16_t bit, uint8_t on) {
  word = static_cast<uint16_t>(on != 0 ? word | bit : word & ~bit);
}

}  // namespace

uint32_t tarv_displayIPv6add(const uint8_t* address, uint32_t newline) {
  // A null address prints nothing, not even the newline, and counts as success.
  if (address == nullptr) return 0;
  char text[kAddressTextRoom] = {};
  ipv6addr_build_ipv6_str_compact(address, 0, text);
  DisplayStringScope shown;
  VALUE("%s", text);
  if (newline == kNewlineFlag) VALUE("\n");
  return 0;
}

uint32_t tarv_displayLLAddress(const FW* image, TARV_NETWORK_SETTINGS* settings) {
  uint8_t bytes[kAddressBytes] = {};
  const uint32_t rc = IPaddStrToUint("fe80::", bytes, kProtocolIPv6);
  if (rc == 0) {
    // The identifier goes over the last bytes of the address, behind the fe80 prefix; an
    // identifier of 8 bytes in an address of 16 starts at byte 8.
    memcpy(bytes + kAddressBytes - sizeof image->IPv6InterfaceID, image->IPv6InterfaceID,
           sizeof image->IPv6InterfaceID);
  }
  storeIPv6(bytes, &settings->ipv6LinkLocalAddress);
  tarv_displayIPv6add(bytes, kNewlineFlag);
  return rc;
}

uint32_t tarv_displayIFW_IPv4(const FW* image, uint32_t /*fieldFlag*/,
                              TARV_NETWORK_SETTINGS* settings) {
  const DeviceInfo& info = image->DeviceInfo;
  LOG_AT(TraceLevel::Low, "DBG:tarv_displayIFW_IPv4 0x%x\n", info.TCPOptions);
  const bool dhcp = (info.TCPOptions & kTcpDhcp) != 0;
  {
    DisplayStringScope shown;
    VALUE("%s\n", dhcp ? "Using DHCP to obtain an IP Addresses." : "User Defined IP Address.");
  }
  // Stored before the validity test, so the caller learns the DHCP setting even when no address
  // can be shown.
  settings->ipv4Dhcp = dhcp ? 1 : 0;
  // Both conditions must hold to refuse: the enabled bit clear and a Version other than 1. The
  // record's three addresses then stay as they were.
  if ((info.IPOptions & kProtocolEnabled) == 0 && image->Version != kFirstGenerationImage) {
    label("IPv4 Address");
    VALUE("Source Address Not Valid\n");
    return 0;
  }
  // Copied before anything is printed, with the result kept until the end, so a failing copy does
  // not cut the display short.
  const uint32_t rc = copyIPv4(*image, settings);
  label("IPv4 Address");
  displayIPadd(image->IPAddr.IPAddress, kNewlineFlag);
  label("Gateway");
  displayIPadd(image->Gateway.IPAddress, kNewlineFlag);
  label("Subnet Mask");
  displayIPadd(image->SubnetMask.IPAddress, kNewlineFlag);
  VALUE("\n");
  return rc;
}

uint32_t tarv_displayIFW_IPv6(const FW* image, uint32_t /*fieldFlag*/,
                              TARV_NETWORK_SETTINGS* settings) {
  LOG_AT(TraceLevel::Low, "DBG:tarv_displayIFW_IPv6 0x%x\n", image->DeviceInfo.IPv6TCPOptions);
  const uint16_t options = image->IPv6AddOptions;
  label("Link Local Address");
  // The automatic link-local switch lives in the address options, as on the menus' screen; the
  // same bit of the IPv6 options word means nothing.
  if ((options & kLinkLocalAuto) != 0 && image->IPv6LinkLocalAddrState != kStateValid) {
    VALUE("Source Address Not Valid\n");
  } else {
    tarv_displayLLAddress(image, settings);
    stateLine("IPv6 Local Address State", image->IPv6LinkLocalAddrState, IP_ADDR_STATE_STRING);
    // The mark separates a stored address from one left at zero, which the address bytes alone
    // could not show.
    settings->ipv6LinkLocalFilled = 1;
    settings->ipv6LinkLocalState = image->IPv6LinkLocalAddrState;
  }
  // One bit governs both routable addresses, while each has its own state; address 0 may be shown
  // and address 1 refused.
  const bool routableAuto = (options & kRoutableAuto) != 0;
  routableAddress("IPv6 Address 0", "IPv6 Address 0 State", image->IPv6Address0,
                  image->IPv6Address0State, routableAuto, &settings->ipv6Address0,
                  &settings->ipv6Address0State, &settings->ipv6Address0Filled);
  routableAddress("IPv6 Address 1", "IPv6 Address 1 State", image->IPv6Address1,
                  image->IPv6Address1State, routableAuto, &settings->ipv6Address1,
                  &settings->ipv6Address1State, &settings->ipv6Address1Filled);
  // The three switches are stored whether or not their addresses were valid, in the form
  // tarv_SetNetworkSettings takes back.
  settings->ipv6LinkLocalAuto = (options & kLinkLocalAuto) != 0 ? 1 : 0;
  settings->ipv6RoutableAuto = routableAuto ? 1 : 0;
  settings->ipv6RouterAuto = (options & kRouterAuto) != 0 ? 1 : 0;
  label("IPv6 Default Router");
  const uint8_t router = image->IPv6DefaultRouterState;
  // In any other state the router's fields of the record are left alone, with the filled mark
  // unset.
  if (router == kRouterConfigured || router == kRouterAdvertised || router == kRouterStale) {
    tarv_displayIPv6add(image->IPv6DefaultRouterIPAddr.IPAddress, kNewlineFlag);
    storeIPv6(image->IPv6DefaultRouterIPAddr.IPAddress, &settings->ipv6DefaultRouter);
    stateLine("IPv6 Default Router State", router, DEFAULT_ROUTER_STATE_STRING);
    settings->ipv6DefaultRouterFilled = 1;
    settings->ipv6DefaultRouterState = router;
  } else {
    VALUE("Router Address Not Valid\n");
  }
  label("IPv6 Port Number");
  VALUE("%u\n", image->DeviceInfo.IPv6PortNumber);
  settings->ipv6PortNumber = image->DeviceInfo.IPv6PortNumber;
  label("IPv6 Router Adv Link MTU");
  VALUE("%u bytes", image->IPv6RouterAdvLinkMTU);
  settings->ipv6RouterAdvLinkMtu = image->IPv6RouterAdvLinkMTU;
  VALUE("\n\n");
  return 0;
}

uint32_t tarv_displayIFW(const FW* image, uint32_t fieldFlag, TARV_NETWORK_SETTINGS* settings) {
  LOG_AT(TraceLevel::Low, "DBG:displayIFW 0x%x\n", image->DeviceInfo.TCPOptions);
  // This form comes before the protocol tests and returns on its own. It prints the DHCP word,
  // address, gateway and mask, each followed by a bar, and stores only the IPv4 addresses and the
  // DHCP setting.
  if (fieldOutput()) {
    DisplayStringScope fields;
    const bool dhcp = (image->DeviceInfo.TCPOptions & kTcpDhcp) != 0;
    VALUE("%s", dhcp ? "on" : "off");
    settings->ipv4Dhcp = dhcp ? 1 : 0;
    VALUE("|");
    const uint32_t rc = copyIPv4(*image, settings);
    displayIPadd(image->IPAddr.IPAddress, fieldFlag);
    VALUE("|");
    displayIPadd(image->Gateway.IPAddress, fieldFlag);
    VALUE("|");
    displayIPadd(image->SubnetMask.IPAddress, fieldFlag);
    VALUE("|");
    return rc;
  }
  // Without IPv6 support IPv4 is taken as enabled without asking, and the IPv6 fields are not
  // touched.
  if (HBA_isIPv6Supported(kCurrentPortInstance) == 0) {
    settings->ipv4Enabled = 1;
    return tarv_displayIFW_IPv4(image, fieldFlag, settings);
  }
  if (HBA_isIPv4Enabled(kCurrentPortInstance) != 0) {
    settings->ipv4Enabled = 1;
    tarv_displayIFW_IPv4(image, fieldFlag, settings);
  } else {
    PRINT("IPv4 Protocol is currently disabled.\n");
    settings->ipv4Enabled = 0;
  }
  if (HBA_isIPv6Enabled(kCurrentPortInstance) != 0) {
    settings->ipv6Enabled = 1;
    tarv_displayIFW_IPv6(image, fieldFlag, settings);
  } else {
    PRINT("IPv6 Protocol is currently disabled.\n");
    settings->ipv6Enabled = 0;
  }
  return 0;
}

uint32_t tarv_displayiSNS(const RVX_ISNS_CONFIG* isns, uint32_t fieldFlag,
                          TARV_NETWORK_SETTINGS* settings) {
  if (settings == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  displayiSNS(isns, fieldFlag);
  return 0;
}

uint32_t tarv_HBA_DisplayHBANetSet(uint32_t instance, uint32_t fieldFlag,
                                   TARV_NETWORK_SETTINGS* settings) {
  if (settings == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) {
    LOG_AT(TraceLevel::Low, "DBG:No HBA w/instance %d in detected.\n", instance);
    return 0;
  }
  // The block is read only when the port holds none. One already held is shown as it stands,
  // including changes tarv_SetNetworkSettings made that are not saved yet.
  if (hba->IFW == nullptr) {
    const int32_t rc = HBA_getHbaIFW(instance);
    if (rc != 0 || hba->IFW == nullptr) {
      LOG_AT(TraceLevel::Low, "DBG:Back from HBA_getHbaIFW, Error getting IFW\n");
      // A read that reports success but leaves no block must not pass as success, so it becomes
      // CORE_ERR_NO_HBA.
      return rc != 0 ? static_cast<uint32_t>(rc) : CORE_ERR_NO_HBA;
    }
  }
  LOG_AT(TraceLevel::Low, "DBG:Going to display IFW\n");
  tarv_displayIFW(&hba->IFW->IFW_image, fieldFlag, settings);
  if (fieldFlag == kNewlineFlag) VALUE("\n");
  const std::string driver = stringOf(hba->PortalInfo.DriverVersion);
  // The two tests have opposite senses: the adapter's answer must be non-zero and the driver's
  // must be 0 for the iSNS part to be shown.
  if (HBA_iSNSSupported(hba) != 0 && OSD_iSNSSupported(driver.c_str()) == 0) {
    tarv_displayiSNS(&hba->IFW->iSNSInfo, fieldFlag, settings);
    if (fieldFlag == kNewlineFlag) VALUE("\n");
  } else {
    PRINT("ISNS not supported by driver version %s\n", driver.c_str());
  }
  return 0;
}

uint32_t tarv_HBA_NetDisplaySet(TARV_NETWORK_SETTINGS* settings) {
  if (settings == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  // Works on the current port, so the caller must have selected one first, as
  // tarv_GetNetworkSettings does. The flag of 0 passed on below leaves out the blank lines between
  // the parts.
  const int32_t instance = HBA_getCurrentInstance();
  LOG_AT(TraceLevel::Low, "HBA instance obtained is %d\n", instance);
  return tarv_HBA_DisplayHBANetSet(static_cast<uint32_t>(instance), 0, settings);
}

int32_t tarv_GetNetworkSettings(uint32_t instance, TARV_NETWORK_SETTINGS* settings) {
  if (settings == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    *settings = TARV_NETWORK_SETTINGS{};
    // Must come before the support test and the display, which both ask about the current port and
    // not about `instance`.
    exportSelectPort(instance);
    // An empty slot has no settings to give: a cleared record with success would read as a
    // port without addresses.
    if (HBA_getHBA(static_cast<int32_t>(instance)) == nullptr) return int32_t{CORE_ERR_NO_HBA};
    // The values are copied by the same functions that print them, so the display has to run in
    // full; this only keeps its text from the caller's console.
    const SilentScope silent;
    if (HBA_isIPv6Supported(kCurrentPortInstance) != 0) settings->ipv6Supported = 1;
    return static_cast<int32_t>(tarv_HBA_NetDisplaySet(settings));
  });
}

int32_t tarv_SetNetworkSettings(uint32_t instance, const TARV_NETWORK_SETTINGS* settings,
                                uint8_t /*unused*/) {
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [&] {
    // Asked before the pointer is tested, so a refused feature returns success even for a null
    // record.
    if (exportFeatureRefused(hba_isSetNetworkFeatureSupportedAtOPXAPILevel, nullptr)) {
      return int32_t{TARV_STATUS_SUCCESS};
    }
    if (settings == nullptr) return int32_t{TARV_STATUS_INVALID_CALL_PARAMETER};
    exportSelectPort(instance);
    const SilentScope silent;
    hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
    // The block is not read here, unlike in the display. It must already be held, for instance
    // after tarv_GetNetworkSettings for the same port; otherwise nothing is changed.
    if (hba == nullptr || hba->IFW == nullptr) return int32_t{CORE_ERR_NO_HBA};
    // Settings already pending that need the whole block keep that mark: an address-control-block
    // write would drop them while the save reports success.
    if (hba->IFW->modified != IFW_MOD_INITFW) hba->IFW->modified = IFW_MOD_ACB;
    // The changes go to the block in memory only; the mark set above tells the later save how to
    // write them. No error return follows the mark.
    FW& image = hba->IFW->IFW_image;
    setBit(image.DeviceInfo.TCPOptions, kTcpDhcp, settings->ipv4Dhcp);
    TARV_ISCSIIPADDR address{};
    static_assert(sizeof address == sizeof image.IPAddr);
    // Each pair joins an address of the record to its place in the image. The translation goes
    // through one temporary of the export's type, whose bytes are then copied over.
    for (auto [from, to] : {std::pair{&settings->ipv4Address, &image.IPAddr},
                            std::pair{&settings->ipv4SubnetMask, &image.SubnetMask},
                            std::pair{&settings->ipv4Gateway, &image.Gateway}}) {
      tarv_translate_TARV_IPADDR_to_ISCSIIPADDR(from, &address);
      memcpy(to, &address, sizeof address);
    }
    setBit(image.DeviceInfo.IPOptions, kProtocolEnabled, settings->ipv4Enabled);
    // On a port without IPv6 support the IPv6 words keep their bits, whatever the record says.
    if (HBA_isIPv6Supported(kCurrentPortInstance) != 0) {
      setBit(image.DeviceInfo.IPv6Options, kProtocolEnabled, settings->ipv6Enabled);
      setBit(image.IPv6AddOptions, kLinkLocalAuto, settings->ipv6LinkLocalAuto);
      setBit(image.IPv6AddOptions, kRoutableAuto, settings->ipv6RoutableAuto);
      setBit(image.IPv6AddOptions, kRouterAuto, settings->ipv6RouterAuto);
    }
    return int32_t{TARV_STATUS_SUCCESS};
  });
}
