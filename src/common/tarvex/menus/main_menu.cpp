// The current-port banner above every menu, the address-state texts it shows, the system
// information display and the main menu with its exit handler.
#include "menus/main_menu.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "adapter/refresh.h"
#include "base/ids.h"
#include "base/text.h"
#include "commands/help_printers.h"
#include "core/core_errors.h"
#include "core/host_services.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "menus/level_menus.h"
#include "menus/menu_items.h"
#include "menus/version_display.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "screens/network_display.h"
#include "support/address_text.h"
#include "support/program_version.h"

namespace {

constexpr const char kSeparator[] =
    "-------------------------------------------------------------\n";
constexpr const char kNotAvailable[] = "Not Available";
// Stands in for an address that is still to be obtained automatically, until its state is 5.
constexpr const char kSourceNotValid[] = "Source Address Not Valid";
/// The text of the banner's IC field.
constexpr uint32_t kIcValue = 0x20;

/// Address states by number; 5 is valid.
constexpr const char* kAddressStateNames[] = {"Unconfigured", "Invalid", "Acquiring", "Tentative",
                                              "Deprecated",   "Valid",   "Disabling"};
// Also the index of "Valid" in kAddressStateNames, so the table's order must not change.
constexpr uint8_t kStateValid = 5;

// Bits of the image that the banner reads.
constexpr uint16_t kTcpDhcpBit = 0x200;
constexpr uint16_t kIPv6LinkLocalAutoBit = 0x1;  ///< of IPv6AddOptions and DeviceInfo.IPv6Options
constexpr uint16_t kIPv6RoutableAutoBit = 0x2;
constexpr uint16_t kIPv6EnableBit = 0x8000;

// Upper limits on the characters that the banner and the system information take from fixed text
// fields; longer texts are cut.
constexpr size_t kModelChars = 64;
constexpr size_t kNameChars = 223;
constexpr size_t kAliasChars = 31;
constexpr size_t kHostChars = 127;
constexpr size_t kTextSize = 256;

// Decides by model whether the banner has IPv6 lines and whether ipv4Text looks at the DHCP bit.
// It is separate from the record's IPv6Supported field.
bool ipv6Model(const hbaEntry_t& hba) {
  const auto model = static_cast<int32_t>(hba.hbaModel);
  return model == kModelJ339 || CORE_IsiSCSIGen2ChipSupported(model);
}

/// " (name, 0x5)"; a state beyond the table shows its number as its name.
std::string stateText(uint8_t state) {
  // The table covers 0 to 6, so state 3 gives " (Tentative, 0x3)" and state 12 gives " (12, 0xc)".
  const std::string name =
      state < std::size(kAddressStateNames) ? kAddressStateNames[state] : std::to_string(state);
  return formatText(" (%s, 0x%x)", name.c_str(), state);
}

// Shared by the three state getters: `bit` is the automatic-configuration bit of the address,
// `linkLocal` picks the options word that holds it, and `state` points to the image field to read.
int32_t writeState(const hbaEntry_t* hba, char* text, uint16_t bit, bool linkLocal,
                   uint8_t FW::*state) {
  if (text == nullptr) return 1;
  // Emptied before the other checks, so a caller with a buffer has a valid string even when the
  // result is 1.
  text[0] = '\0';
  if (hba == nullptr || hba->IFW == nullptr) return 1;
  const FW& image = hba->IFW->IFW_image;
  const uint16_t options = linkLocal ? image.DeviceInfo.IPv6Options : image.IPv6AddOptions;
  // An automatic address gets a state text only once it is valid. With the bit clear, every state
  // is written, so state 1 gives " (Invalid, 0x1)".
  if ((options & bit) != 0 && image.*state != kStateValid) return 1;
  // The span takes the buffer to be kAddressStateText bytes long; a shorter one could be overrun.
  copyText(std::span<char>(text, kAddressStateText), stateText(image.*state));
  return 0;
}

/// The address text of a routable IPv6 address, or that it is not valid yet.
std::string routableText(const FW& image, const ISCSIIPADDR& address, uint8_t state) {
  // Only an automatic address is held back by its state; with the bit clear the stored address is
  // shown in any state.
  if ((image.IPv6AddOptions & kIPv6RoutableAutoBit) != 0 && state != kStateValid) {
    return kSourceNotValid;
  }
  char text[kIPv6TextSize] = {};
  IPaddToStr(address.IPAddress, text, 6);
  return text;
}

void printIPv6Line(const char* format, const std::string& address,
                   int32_t (*state)(const hbaEntry_t*, char*), const hbaEntry_t& hba) {
  PRINT(format, address.c_str());
  char text[kAddressStateText];
  // Stays on for the state text and the newline that complete the line, and must be turned off
  // afterwards or it would affect later output.
  trace_set_display_str_only(1);
  if (state(&hba, text) == 0) PRINT("%s", text);
  PRINT("\n");
  trace_set_display_str_only(0);
}

void printIPv6Lines(const hbaEntry_t& hba) {
  const uint32_t instance = static_cast<uint32_t>(hba.tableInst);
  if (HBA_isIPv4Enabled(instance) == 0) PRINT("IPv4 Protocol is currently disabled.\n");
  // A missing image counts as IPv6 disabled. The return also protects the image reference taken
  // below.
  if (hba.IFW == nullptr || (hba.IFW->IFW_image.DeviceInfo.IPv6Options & kIPv6EnableBit) == 0) {
    PRINT("IPv6 Protocol is currently disabled.\n");
    return;
  }
  const FW& image = hba.IFW->IFW_image;
  std::string linkLocal = kSourceNotValid;
  // The link-local address is built when it is not automatic or has become valid; otherwise the
  // "not valid" text stays.
  if ((image.IPv6AddOptions & kIPv6LinkLocalAutoBit) == 0 ||
      image.IPv6LinkLocalAddrState == kStateValid) {
    char text[kTextSize] = {};
    buildLLAddress(&image, text, nullptr);
    linkLocal = text;
  }
  printIPv6Line("IPv6 Link Local Address: %s", linkLocal, get_IPv6LinkLocalAddrState, hba);
  printIPv6Line("IPv6 Routable Address 0: %s",
                routableText(image, image.IPv6Address0, image.IPv6Address0State),
                get_IPv6Address0State, hba);
  printIPv6Line("IPv6 Routable Address 1: %s",
                routableText(image, image.IPv6Address1, image.IPv6Address1State),
                get_IPv6Address1State, hba);
}

// The caller must have checked hba.IFW, which is used here without a test; MM_DispCurrent calls
// this only for a known port.
std::string ipv4Text(const hbaEntry_t& hba) {
  const FW& image = hba.IFW->IFW_image;
  // Only models with IPv6 lines replace a pending DHCP address by the "not valid" text. Other
  // models go on and show the stored address marked as not active.
  if (ipv6Model(hba) && (image.DeviceInfo.TCPOptions & kTcpDhcpBit) != 0 &&
      image.IPv4AddrState != kStateValid) {
    return kSourceNotValid;
  }
  // An unexpected type is only traced; the bytes are still formatted as an IPv4 address.
  if (image.IPAddr.Type != 0) {
    LOG_AT(TraceLevel::Low, "hba->IFW->IFW_image.IPAddr.Type != RVXGT_IPV4_TYPE (Type=%x)",
           image.IPAddr.Type);
  }
  char address[kIPv6TextSize] = {};
  IPaddToStr(image.IPAddr.IPAddress, address, 4);
  if (image.IPv4AddrState != kStateValid) return formatText("%s %s", address, " (Not Active)");
  return address;
}

uint32_t listPorts() { return static_cast<uint32_t>(HBA_listHBAInstances()); }

// The three level items open menus of their own. Each handler returns here when its menu ends, and
// only MM_exitMenu lowers this menu's running word.
menuItem_t cmdList1[] = {
    plainItem("notUsed", "DPV", "Display Program Version Information", MM_displayVersion),
    plainItem("NOTused", "NOTused", "Host Level Info & Operations",
              HBA_HOSTLevelInfoAndOperationsMenu),
    plainItem("NOTused", "NOTused", "HBA Level Info & Operations",
              HBA_HBALevelInfoAndOperationsMenu),
    plainItem("NOTused", "NOTused", "Port Level Info & Operations",
              HBA_PORTLevelInfoAndOperationsMenu),
    plainItem("notUsed", "LAH", "List All Oxbrel iSCSI HBA Ports detected", listPorts),
    plainItem("NOTused", "Help", "Help", printHelpInteractive),
    plainItem("NOTused", "SWA", "Select HBA Port", selectPort),
    plainItem("R", "refresh", "Refresh", refreshPorts),
    plainItem("E", "quit", "Exit", MM_exitMenu),
    kMenuEndItem,
};

uint32_t bannerHeader() {
  MM_DispCurrent();
  return 0;
}

menuTbl_t mainMenuTable[] = {
    {"tarvex Main Menu", "main Interactive Menu", "enter selection", 1, 0, bannerHeader, cmdList1},
    {nullptr, "End Of Table"}};

}  // namespace

// A reference to the table's own record, not a copy, so lowering running through it acts on the
// menu that MM_MainMenu entered.
menuTbl_t& mainMenu = mainMenuTable[0];

// Link-local takes its bit from DeviceInfo.IPv6Options; the two routable getters below share one
// bit of IPv6AddOptions and differ only in the state field.
int32_t get_IPv6LinkLocalAddrState(const hbaEntry_t* hba, char* text) {
  return writeState(hba, text, kIPv6LinkLocalAutoBit, true, &FW::IPv6LinkLocalAddrState);
}

int32_t get_IPv6Address0State(const hbaEntry_t* hba, char* text) {
  return writeState(hba, text, kIPv6RoutableAutoBit, false, &FW::IPv6Address0State);
}

int32_t get_IPv6Address1State(const hbaEntry_t* hba, char* text) {
  return writeState(hba, text, kIPv6RoutableAutoBit, false, &FW::IPv6Address1State);
}

void MM_DispCurrent() {
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  // Name, alias, address and link need both the record and its image. Without either they keep
  // "Not Available", and the banner is still printed in full.
  const bool known = hba != nullptr && hba->IFW != nullptr;
  std::string model;
  std::string name = kNotAvailable;
  std::string alias = kNotAvailable;
  std::string address = kNotAvailable;
  std::string link = kNotAvailable;
  if (known) {
    const FW& image = hba->IFW->IFW_image;
    model = std::string(textOf(hba->BoardType).substr(0, kModelChars));
    name = std::string(textOf(image.iSCSIName).substr(0, kNameChars));
    alias = std::string(textOf(image.Alias).substr(0, kAliasChars));
    link = hba->PortalInfo.linkStatus == kLinkUp ? "Up" : "Down";
    LOG_AT(TraceLevel::Low, "hba->IFW->IFW_image.IPv4AddrState = 0x%x\n", image.IPv4AddrState);
    address = ipv4Text(*hba);
  }

  PRINT("%s", kSeparator);
  PRINT("Program Version: %s", getProgramVersion());
  PRINT(" ");
  if (hba != nullptr) PRINT("Driver Version: %s", stringOf(hba->PortalInfo.DriverVersion).c_str());
  char ic[kAddressStateText];
  // Printed in hexadecimal, so 0x20 appears as " IC: 20".
  snprintf(ic, sizeof ic, " IC: %x", kIcValue);
  PRINT("%s", ic);
  PRINT("\n");
  if (hba != nullptr) displayFWVersionAndType(hba, "", 1);
  // This alias comes from the adapter parameters, which may be missing even when the port's image
  // is there; it is then left empty. The port's own alias is printed further down.
  const std::string adapterAlias =
      hba != nullptr && hba->hbaParms != nullptr ? stringOf(hba->hbaParms->hbaParms.Alias) : "";
  PRINT("Current HBA/Port Information: HBA Alias: %s\n", adapterAlias.c_str());
  if (hba != nullptr) {
    // tableInst counts from 0 and the user sees it from 1, so instance 0 is shown as index 1.
    PRINT("HBA: %d Port: %d HBA Port Index: %d HBA Model: %s\n", hba->hbaNumber, hba->hbaPort,
          hba->tableInst + 1, model.c_str());
  } else {
    PRINT("HBA/Port Information: Not Available\n");
  }
  // The 0 is never looked up: without a record, the condition below is already true before
  // HBA_isIPv4Enabled is reached.
  const uint32_t instance = hba != nullptr ? static_cast<uint32_t>(hba->tableInst) : 0;
  // The IPv4 line, which also carries the link state, is left out only when the port supports IPv6
  // and has IPv4 disabled.
  if (hba == nullptr || hba->IPv6Supported == 0 || HBA_isIPv4Enabled(instance) != 0) {
    PRINT("IP Address: %s    Link: %s \n", address.c_str(), link.c_str());
  }
  if (hba != nullptr && ipv6Model(*hba)) printIPv6Lines(*hba);
  PRINT("Port iSCSI Name: %s \n", name.c_str());
  PRINT("Port iSCSI Alias: %s \n", alias.c_str());
  PRINT("%s", kSeparator);
}

uint32_t MM_DisplaySysInfo() {
  // Zeroed so that a field the call does not fill prints as empty text.
  OSS_HostInformation info = {};
  dwix_OSSGetHostInformation(&info);
  PRINT("\n");
  PRINT("Host Name   : %s\n", std::string(textOf(info.hostName).substr(0, kHostChars)).c_str());
  PRINT("Host Version: %s\n", std::string(textOf(info.hostVersion).substr(0, kHostChars)).c_str());
  PRINT("Host Type   : %s\n", std::string(textOf(info.hostType).substr(0, kHostChars)).c_str());
  PRINT("User Type   : %s\n", OSD_is_privileged_usr() != 0
                                  ? "Privileged; Adapter setup allowed"
                                  : "Non Privileged; Adapter setup not allowed");
  PRINT("\n");
  if (checkPause() == 0) ui_pause(nullptr);
  return 0;
}

uint32_t MM_MainMenu() { return ui_enterMenu(&mainMenu); }

uint32_t MM_exitMenu() {
  // Goes through every instance, whereas the exits of the link and port settings menus ask for the
  // current port only. The running word is lowered after the last question.
  for (uint32_t instance = 0; instance < static_cast<uint32_t>(kMaxPorts); ++instance) {
    if (HBA_checkForChanges(instance) == 1) HBA_askToSaveChanges(instance);
  }
  mainMenu.running = 0;
  return 0;
}

uint32_t dummy() {
  PRINT("command called, can't tell you which really\n");
  return 0;
}
