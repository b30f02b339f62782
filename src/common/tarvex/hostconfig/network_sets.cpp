// The import sets that copy adapter-level values and the port's initialise-firmware image: H, N,
// I and F. They change the destination's in-memory copies and raise its marks; the commit writes
// them.
#include <cstring>
#include <span>

#include "base/text.h"
#include "core/core_errors.h"
#include "framework/param_entry.h"
#include "hostconfig/import_sets.h"
#include "params/suphba_table.h"
#include "ports/capabilities.h"
#include "ports/current_port_scope.h"
#include "ports/port_table.h"

namespace {

/// IPv6AddOptions: the routable addresses are configured automatically.
constexpr uint16_t kIPv6RoutableAutoConfig = 0x2;

/// An address with its type word, so that an IPv6 address stays IPv6; the reserved word stays.
void copyAddress(ISCSIIPADDR& to, const ISCSIIPADDR& from) {
  memcpy(to.IPAddress, from.IPAddress, sizeof to.IPAddress);
  to.Type = from.Type;
}

template <size_t N>
void copyTextField(char (&to)[N], const char (&from)[N]) {
  copyText(std::span<char>(to), textOf(std::span<const char>(from)));
}
template <size_t N>
void copyTextField(uint8_t (&to)[N], const uint8_t (&from)[N]) {
  copyText(std::span<uint8_t>(to), textOf(std::span<const uint8_t>(from)));
}

bool bothHaveIPv6(const hbaEntry_t& destination, const hbaEntry_t& source) {
  return destination.IPv6Supported == 1 && source.IPv6Supported == 1;
}

/// Whether the interactive answers decide: interactive mode is on and the caller gave them.
bool answersApply(const importNetOptions_t* options) {
  return options != nullptr && in_interactive_mode() == 1;
}

/// Raises the alias mark of the destination's instance, which the port's commit reads.
void raiseAliasMark(const hbaEntry_t& destination) {
  if (destination.tableInst < 0) return;
  CurrentPortScope scope;
  HBA_setCurrentInstance(static_cast<uint32_t>(destination.tableInst));
  setHBAAliasModified(1);
}

/// The values of set H and its marks; nothing without an adapter-level block on either side.
void copyHbaLevel(hbaEntry_t& destination, const hbaEntry_t& source) {
  if (destination.hbaParms == nullptr || source.hbaParms == nullptr) return;
  HbaParms& to = destination.hbaParms->hbaParms;
  const HbaParms& from = source.hbaParms->hbaParms;
  copyTextField(to.Alias, from.Alias);
  to.TCPMaxWindowSize = from.TCPMaxWindowSize;
  to.FragReassTimeout = from.FragReassTimeout;
  to.ReservedTCPConfig = from.ReservedTCPConfig;
  destination.hbaParms->modified = 1;
  // A converged port writes its alias only when the alias mark says so.
  if (destination.tableInst >= 0 && hba_isK7K(static_cast<uint32_t>(destination.tableInst)) == 1) {
    raiseAliasMark(destination);
  }
}

}  // namespace

int32_t hbaImport_setHbaLevelParams(hbaEntry_t* destination, const hbaEntry_t* source,
                                    const importNetOptions_t* /*options*/) {
  if (destination == nullptr || source == nullptr) return CORE_ERR_INV;
  copyHbaLevel(*destination, *source);
  return CORE_STATUS_GOOD;
}

int32_t hbaImport_setNetworkSettings(hbaEntry_t* destination, const hbaEntry_t* source,
                                     const importNetOptions_t* options) {
  if (destination == nullptr || source == nullptr) return CORE_ERR_INV;
  if (destination->IFW == nullptr || source->IFW == nullptr) return CORE_STATUS_GOOD;
  hbaIFW_t& ifw = *destination->IFW;
  FW& to = ifw.IFW_image;
  const FW& from = source->IFW->IFW_image;

  uint16_t& tcp = to.DeviceInfo.TCPOptions;
  tcp = static_cast<uint16_t>((tcp & ~kImportNetworkTcpBits) |
                              (from.DeviceInfo.TCPOptions & kImportNetworkTcpBits));
  const bool asked = answersApply(options);
  if (!asked || options->ipv4Choice == kImportCopyAddresses) {
    copyAddress(to.IPAddr, from.IPAddr);
    copyAddress(to.Gateway, from.Gateway);
    copyAddress(to.SubnetMask, from.SubnetMask);
  } else if (options->ipv4Choice == kImportTurnOnDhcp) {
    tcp = static_cast<uint16_t>(tcp | kImportDhcpBit);
  }
  copyAddress(to.PrimaryDNS.IPAddr, from.PrimaryDNS.IPAddr);
  copyAddress(to.SLPDAAddr, from.SLPDAAddr);

  const bool isns = HBA_iSNSSupported(destination) == 1;
  if (isns) {
    RVX_ISNS_CONFIG& settings = ifw.iSNSInfo;
    const RVX_ISNS_CONFIG& recorded = source->IFW->iSNSInfo;
    copyAddress(settings.ipAddr, recorded.ipAddr);
    settings.AutomaticiSNSDiscovery = recorded.AutomaticiSNSDiscovery;
    settings.performiSNSDiscovery = recorded.performiSNSDiscovery;
    settings.PortNumber = recorded.PortNumber;
  }
  to.TCPWindowScaleFactor = from.TCPWindowScaleFactor;

  if (bothHaveIPv6(*destination, *source)) {
    to.IPv6AddOptions = from.IPv6AddOptions;
    if (!asked || options->ipv6AutoConfig == 0) {
      to.IPv6Address0 = from.IPv6Address0;
      to.IPv6Address1 = from.IPv6Address1;
      to.IPv6DefaultRouterIPAddr = from.IPv6DefaultRouterIPAddr;
    } else {
      to.IPv6AddOptions = static_cast<uint16_t>(to.IPv6AddOptions | kIPv6RoutableAutoConfig);
    }
    if (isns) to.IPv6iSNSServerIPAddr = from.IPv6iSNSServerIPAddr;
  }

  raiseImageMark(ifw, IFW_MOD_ACB);
  if (isns) ifw.isnsModified = 1;
  return CORE_STATUS_GOOD;
}

int32_t hbaImport_setiSCSIName(hbaEntry_t* destination, const hbaEntry_t* source,
                               const importNetOptions_t* /*options*/) {
  if (destination == nullptr || source == nullptr) return CORE_ERR_INV;
  if (destination->IFW == nullptr || source->IFW == nullptr) return CORE_STATUS_GOOD;
  if (HBA_iSNSSupported(destination) != 1) return CORE_STATUS_GOOD;
  uint8_t* name = destination->IFW->IFW_image.iSCSIName;
  memcpy(name, source->IFW->IFW_image.iSCSIName, kImportNameChars);
  name[kImportNameChars] = 0;
  raiseImageMark(*destination->IFW, IFW_MOD_ACB);
  return CORE_STATUS_GOOD;
}

int32_t hbaImport_setFirmwareSettings(hbaEntry_t* destination, const hbaEntry_t* source,
                                      const importNetOptions_t* /*options*/) {
  if (destination == nullptr || source == nullptr) return CORE_ERR_INV;
  if (destination->IFW != nullptr && source->IFW != nullptr) {
    hbaIFW_t& ifw = *destination->IFW;
    FW& to = ifw.IFW_image;
    const FW& from = source->IFW->IFW_image;
    to.FWOptions = from.FWOptions;
    to.addFWOptions = from.addFWOptions;
    to.wakeupThreshold = from.wakeupThreshold;
    to.Reserved1 = from.Reserved1;
    to.Version = from.Version;
    to.ACBVersion = from.ACBVersion;
    to.EthernetMTU = from.EthernetMTU;
    to.TCI = from.TCI;
    to.ZIO = from.ZIO;
    copyTextField(to.Alias, from.Alias);
    // The DHCP bit is the user's answer when the network set ran in this import.
    const uint16_t dhcp = to.DeviceInfo.TCPOptions & kImportDhcpBit;
    to.DeviceInfo = from.DeviceInfo;
    if (Parameters[kImportNetwork].selected == 1) {
      to.DeviceInfo.TCPOptions =
          static_cast<uint16_t>((to.DeviceInfo.TCPOptions & ~kImportDhcpBit) | dhcp);
    }
    to.TCPWindowScaleFactor = from.TCPWindowScaleFactor;
    if (bothHaveIPv6(*destination, *source)) {
      to.IPv6DadCount = from.IPv6DadCount;
      to.IPv6HopLimit = from.IPv6HopLimit;
      memcpy(to.IPv6InterfaceID, from.IPv6InterfaceID, sizeof to.IPv6InterfaceID);
      to.IPv6VLANTagControlInfo = from.IPv6VLANTagControlInfo;
      memcpy(to.Reserved3, from.Reserved3, sizeof to.Reserved3);
    }
    // MTU, options and time-outs live outside the address control block: the whole block goes.
    raiseImageMark(ifw, IFW_MOD_INITFW);
  }
  copyHbaLevel(*destination, *source);
  return CORE_STATUS_GOOD;
}
