// A port's iSNS discovery settings: read from the adapter into the fields of the API record that
// the adapter reports, and written once the port's interface can reach the server.
#include <cstring>
#include <span>

#include "access/device_call.h"
#include "access/device_request.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "api/init_fw_api.h"
#include "api/isns_api.h"
#include "base/bytes.h"
#include "base/text.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/driver_nodes.h"
#include "osdep/ext_ioctl.h"

namespace {

namespace Record = IsnsServerRecord;

constexpr uint32_t kAddressBytes = sizeof(ISCSIIPADDR::IPAddress);
constexpr uint32_t kStateTextSize = 32;
constexpr const char* kStateUndefined = "Not Defined";

using ServerRecord = uint8_t[Record::kSize];

/// One address state of the initialise-firmware record, with the name it is traced under.
struct AddressState {
  const char* label;
  uint8_t FW::*state;
};

constexpr AddressState kAddressStates[] = {
    {"IPv4", &FW::IPv4AddrState},
    {"IPv6 link-local", &FW::IPv6LinkLocalAddrState},
    {"IPv6 address 0", &FW::IPv6Address0State},
    {"IPv6 address 1", &FW::IPv6Address1State},
};

void traceAddressStates(const FW& fw) {
  for (const AddressState& row : kAddressStates) {
    const uint8_t state = fw.*row.state;
    char text[kStateTextSize] = {};
    if (oxutil_PortIPAddrString(state, sizeof text, text) != RVXGT_NONE) {
      copyText(std::span(text), kStateUndefined);
    }
    DEV_TRACE("RVSet_iSNSDiscoveryConfig: %s address state %u, %s\n", row.label, state, text);
  }
}

/// Whether the port has an active interface of the server's kind, and for an IPv4 server whether
/// the address suits the port's network. 0, or the refusal.
RVXGT_STATUS checkInterface(RVXGT_HANDLE device, const RVX_ISNS_CONFIG& config) {
  FW fw{};
  const RVXGT_STATUS status = RVGetInitFW(device, &fw);
  if (status != RVXGT_NONE) {
    // Without the port's addresses the write cannot be judged, and is not made.
    DEV_ERROR("RVSet_iSNSDiscoveryConfig: RVGetInitFW failed, ret = %x\n", status);
    return status;
  }
  traceAddressStates(fw);
  if (config.ipAddr.Type == kAddressIPv6) {
    const bool active = fw.IPv6LinkLocalAddrState == kAddressStateValid ||
                        fw.IPv6Address0State == kAddressStateValid ||
                        fw.IPv6Address1State == kAddressStateValid;
    if (!active) {
      DEV_REFUSAL(
          "Enter: RVSet_iSNSDiscoveryConfig, cannot be completed without active IPv6 Network "
          "Interface\n");
      return RVXGT_ISNS_IPV6_NOT_ACTIVE;
    }
    return RVXGT_NONE;
  }
  if (fw.IPv4AddrState != kAddressStateValid) {
    DEV_REFUSAL(
        "Enter: RVSet_iSNSDiscoveryConfig, cannot be completed without active IPv4 Network "
        "Interface\n");
    return RVXGT_ISNS_IPV4_NOT_ACTIVE;
  }
  const uint32_t subnetTest = (g_IRVApiFeatures.bitmask2 & kM2NoIsnsSubnetCheck) != 0 ? 0 : 1;
  if (oxutil_IsIPv4AddressValid(fw.IPAddr.IPAddress, fw.SubnetMask.IPAddress,
                                config.ipAddr.IPAddress, subnetTest) != RVXGT_NONE) {
    DEV_REFUSAL("RVSet_iSNSDiscoveryConfig: invalid iSNS server address\n");
    return RVXGT_ISNS_INVALID_IPV4_ADDRESS;
  }
  return RVXGT_NONE;
}

/// The driver's record of a write.
void buildServerRecord(const RVX_ISNS_CONFIG& config, MutableBytes record) {
  ByteWriter write(record);
  write.u8(Record::kPerform, config.performiSNSDiscovery);
  write.u8(Record::kAutomatic, config.AutomaticiSNSDiscovery);
  write.bytes(Record::kAddress, bytesOf(config.ipAddr.IPAddress));
  write.le16(Record::kAddressType, config.ipAddr.Type);
  const bool unset = config.PortNumber == 0 || config.PortNumber == kIsnsPortUnset;
  write.le16(Record::kPort, unset ? kIsnsDefaultPort : config.PortNumber);
  write.u8(Record::kRequestFlags, uint8_t(config.RequestFlags | kIsnsWriteFlag));
  // The record is zeroed, so the byte after the name is its terminator.
  const std::string_view name =
      textOf(std::span<const uint8_t>(config.initiatorName).first(kIsnsNameChars));
  write.bytes(Record::kInitiatorName,
              Bytes(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
}

/// The fields the adapter reports, from its record into the caller's.
void takeServerRecord(Bytes record, RVX_ISNS_CONFIG* config) {
  ByteReader read(record);
  config->performiSNSDiscovery = read.u8(Record::kPerform);
  config->AutomaticiSNSDiscovery = read.u8(Record::kAutomatic);
  config->iSNSNotSupported = read.u8(Record::kNotSupported);
  config->iSNSConnectionOpen = read.u8(Record::kConnectionOpen);
  // The name up to its end, zero-padded, and a terminator after kIsnsNameChars; the bytes after
  // that keep their values.
  copyText(std::span<uint8_t>(config->initiatorName).first(kIsnsNameChars + 1),
           textOf(read.bytes(Record::kInitiatorName, kIsnsNameChars)));
  config->ipAddr.Type = read.le16(Record::kAddressType);
  if (config->ipAddr.Type == kAddressIPv4 || config->ipAddr.Type == kAddressIPv6) {
    const uint32_t length = config->ipAddr.Type == kAddressIPv4 ? kIPv4AddressSize : kAddressBytes;
    copyBytes(MutableBytes(config->ipAddr.IPAddress, length), read.bytes(Record::kAddress, length));
  } else {
    DEV_TRACE("Invalid IP Type! => %d\n", config->ipAddr.Type);
  }
  config->PortNumber = read.le16(Record::kPort);
  config->StatusFlags = read.u8(Record::kStatusFlags);
}

}  // namespace

RVXGT_STATUS RVGet_iSNSDiscoveryConfig(RVXGT_HANDLE device, RVX_ISNS_CONFIG* config) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (config == nullptr) {
    DEV_REFUSAL("RVGet_iSNSDiscoveryConfig: Null Parameter");
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  ServerRecord record = {};
  record[Record::kRequestFlags] = config->RequestFlags;
  RVXGT_STATUS status;
  if (call.viaLibrary()) {
    status = IFOPXGetISNSServer(call.port().OPXHandle, record);
    if (status == OPXMGT_COMMAND_NOT_SUPPORTED) {
      DEV_TRACE(
          "Debug: RVGet_iSNSDiscoveryConfig,  not currently supported for open-iscsi driver or "
          "this OS.\n");
      return call.finish(status);
    }
  } else {
    uint32_t returned = 0;
    status = OSD_ioctl(device, EXT_CC_GET_DATA, kGetIsnsConfig, record, sizeof record, record,
                       sizeof record, &returned, 0, 0, kRequestAndResponse, nullptr);
  }
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGet_iSNSDiscoveryConfig: ioctl failed, ret = %x\n", status);
    return call.finish(status);
  }
  takeServerRecord(Bytes(record), config);
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVSet_iSNSDiscoveryConfig(RVXGT_HANDLE device, const RVX_ISNS_CONFIG* config) {
  DeviceCall call(device, __func__, kWriteLines);
  if (call.failed()) return call.status();
  if (config == nullptr) {
    DEV_REFUSAL("RVSet_iSNSDiscoveryConfig: Null Parameter");
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  if ((g_IRVApiFeatures.bitmask1 & kM1LibraryExtras) == 0 && call.viaLibrary()) {
    // The library's wrapper would drop the write and answer success; the settings would be lost.
    DEV_REFUSAL("RVSet_iSNSDiscoveryConfig: the closed library's iSNS write is not enabled\n");
    return call.finish(RVXGT_COMMAND_NOT_SUPPORTED);
  }
  if ((g_IRVApiFeatures.bitmask2 & kM2NoIsnsStateCheck) == 0) {
    const RVXGT_STATUS checked = checkInterface(device, *config);
    if (checked != RVXGT_NONE) return call.finish(checked);
  }
  ServerRecord record = {};
  buildServerRecord(*config, MutableBytes(record));
  RVXGT_STATUS status;
  if (call.viaLibrary()) {
    status = IFOPXSetISNSServer(call.port().OPXHandle, record);
  } else {
    uint32_t returned = 0;
    status = OSD_ioctl(device, EXT_CC_SET_DATA, kSetIsnsConfig, record, sizeof record, nullptr, 0,
                       &returned, 0, 0, kRequestOnly, nullptr);
    // The firmware takes the settings up in its own time, whether or not it answered.
    OSD_SleepMillis(kIsnsWriteSettleMs);
  }
  return call.finish(status);
}
