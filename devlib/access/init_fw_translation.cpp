// The initialise-firmware block and its two API forms, `FW` and `ACB`, from one table of fields;
// the DHCP boot settings kept in the same block; and the copy of `FW` into the `ACB` layout.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

#include "access/device_table.h"
#include "access/field_copy.h"
#include "access/record_translation.h"
#include "base/bytes.h"
#include "base/ids.h"
#include "base/utilities.h"

namespace {

using namespace fieldcopy;

/// One field of the block: where it lies, how it is stored, and where `FW` and `ACB` keep it.
struct InitFwField {
  uint16_t block;
  Kind kind;
  uint16_t size;  ///< bytes in the block
  uint16_t fw;
  uint16_t acb = kNoField;
  bool needsAcbSupport = false;  ///< only when the device handles the address control block
};

#define FW_AT(member) uint16_t(offsetof(FW, member))
#define ACB_AT(member) uint16_t(offsetof(ACB, member))

namespace ib = InitFwBlock;

constexpr InitFwField kCommonFields[] = {
    {ib::kVersion, Kind::kU8, 1, FW_AT(Version)},
    {ib::kFWOptions, Kind::kU16, 2, FW_AT(FWOptions)},
    {ib::kExeThrottle, Kind::kU16, 2, FW_AT(DeviceInfo.exeThrottle)},
    {ib::kZIO, Kind::kU8, 1, FW_AT(ZIO)},
    {ib::kEthernetMTU, Kind::kU16, 2, FW_AT(EthernetMTU)},
    {ib::kAddFWOptions, Kind::kU16, 2, FW_AT(addFWOptions)},
    {ib::kBlockWord16, Kind::kU16, 2, FW_AT(BlockWord16)},
    {ib::kISCSIOptions, Kind::kU16, 2, FW_AT(DeviceInfo.iSCSIOptions), ACB_AT(iSCSIOptions)},
    {ib::kTCPOptions, Kind::kU16, 2, FW_AT(DeviceInfo.TCPOptions), ACB_AT(TCPOptions)},
    {ib::kIPOptions, Kind::kU16, 2, FW_AT(DeviceInfo.IPOptions), ACB_AT(IPOptions)},
    {ib::kMaxRxDataSegmentLen, Kind::kU16, 2, FW_AT(DeviceInfo.MaxRxDataSegmentLen),
     ACB_AT(MaxRxDataSegmentLen)},
    {ib::kIPv4TOS, Kind::kU8, 1, FW_AT(DeviceInfo.IPv4TOS), ACB_AT(IPv4TOS)},
    {ib::kIPv4TTL, Kind::kU8, 1, FW_AT(DeviceInfo.IPv4TTL), ACB_AT(IPv4TTL)},
    {ib::kACBVersion, Kind::kU8, 1, FW_AT(ACBVersion)},
    {ib::kTaskMngmntTimeout, Kind::kU16, 2, FW_AT(DeviceInfo.taskMngmntTimeout),
     ACB_AT(taskMngmntTimeout)},
    {ib::kFirstBurstSize, Kind::kU16, 2, FW_AT(DeviceInfo.firstBurstSize), ACB_AT(firstBurstSize)},
    {ib::kDefaultTime2Wait, Kind::kU16, 2, FW_AT(DeviceInfo.DefaultTime2Wait)},
    {ib::kDefaultTime2Retain, Kind::kU16, 2, FW_AT(DeviceInfo.DefaultTime2Retain)},
    {ib::kMaxOutstandingR2T, Kind::kU16, 2, FW_AT(DeviceInfo.maxOutstandingR2T),
     ACB_AT(maxOutstandingR2T)},
    {ib::kKeepAliveTimeout, Kind::kU16, 2, FW_AT(DeviceInfo.keepAliveTimeout)},
    {ib::kPortNumber, Kind::kU16, 2, FW_AT(DeviceInfo.portNumber), ACB_AT(portNumber)},
    {ib::kMaxBurstSize, Kind::kU16, 2, FW_AT(DeviceInfo.maxBurstSize), ACB_AT(maxBurstSize)},
    {ib::kIPAddr, Kind::kAddress, 4, FW_AT(IPAddr), ACB_AT(IPAddr)},
    {ib::kTCI, Kind::kU16BigEndian, 2, FW_AT(TCI), ACB_AT(TCI)},
    {ib::kIPv4AddrState, Kind::kU8, 1, FW_AT(IPv4AddrState), ACB_AT(IPv4AddrState), true},
    {ib::kSubnetMask, Kind::kAddress, 4, FW_AT(SubnetMask), ACB_AT(SubnetMask)},
    {ib::kGateway, Kind::kAddress, 4, FW_AT(Gateway), ACB_AT(Gateway)},
    {ib::kAlias, Kind::kBytes, ib::kAliasSize, FW_AT(Alias), ACB_AT(Alias)},
    {ib::kAbortTimer, Kind::kU8, 1, FW_AT(AbortTimer), ACB_AT(AbortTimer)},
    {ib::kTCPWindowScaleFactor, Kind::kU8, 1, FW_AT(TCPWindowScaleFactor),
     ACB_AT(TCPWindowScaleFactor)},
    {ib::kIPv4iSNSServer, Kind::kReadOnlyAddress, 4, FW_AT(IPv4iSNSServerIPAddr),
     ACB_AT(IPv4iSNSServerIPAddr)},
    {ib::kISCSIName, Kind::kBytes, ib::kNameSize, FW_AT(iSCSIName), ACB_AT(iSCSIName)},
};

constexpr InitFwField kIPv6Fields[] = {
    {ib::kIPv6PortNumber, Kind::kU16, 2, FW_AT(DeviceInfo.IPv6PortNumber), ACB_AT(IPv6PortNumber)},
    {ib::kIPv6Options, Kind::kU16, 2, FW_AT(DeviceInfo.IPv6Options), ACB_AT(IPv6Options)},
    {ib::kIPv6AddOptions, Kind::kU16, 2, FW_AT(IPv6AddOptions), ACB_AT(IPv6AddOptions)},
    {ib::kIPv6TCPOptions, Kind::kU16, 2, FW_AT(DeviceInfo.IPv6TCPOptions), ACB_AT(IPv6TCPOptions)},
    {ib::kIPv6TCPWindowScale, Kind::kU8, 1, FW_AT(IPv6TCPWindowScale), ACB_AT(IPv6TCPWindowScale)},
    {ib::kIPv6FlowLabel, Kind::kBytes, 3, FW_AT(DeviceInfo.IPv6FlowLabel), ACB_AT(IPv6FlowLabel)},
    {ib::kIPv6DefaultRouter, Kind::kAddress, 16, FW_AT(IPv6DefaultRouterIPAddr),
     ACB_AT(IPv6DefaultRouterIPAddr)},
    {ib::kIPv6VLANTagControlInfo, Kind::kU16BigEndian, 2, FW_AT(IPv6VLANTagControlInfo),
     ACB_AT(IPv6VLANTagControlInfo)},
    {ib::kIPv6LinkLocalAddrState, Kind::kU8, 1, FW_AT(IPv6LinkLocalAddrState),
     ACB_AT(IPv6LinkLocalAddrState)},
    {ib::kIPv6Address0State, Kind::kU8, 1, FW_AT(IPv6Address0State), ACB_AT(IPv6Address0State)},
    {ib::kIPv6Address1State, Kind::kU8, 1, FW_AT(IPv6Address1State), ACB_AT(IPv6Address1State)},
    {ib::kIPv6DefaultRouterState, Kind::kU8, 1, FW_AT(IPv6DefaultRouterState),
     ACB_AT(IPv6DefaultRouterState)},
    {ib::kIPv6TrafficClass, Kind::kU8, 1, FW_AT(DeviceInfo.IPv6TrafficClass),
     ACB_AT(IPv6TrafficClass)},
    {ib::kIPv6HopLimit, Kind::kU8, 1, FW_AT(IPv6HopLimit), ACB_AT(IPv6HopLimit)},
    {ib::kIPv6InterfaceID, Kind::kBytes, 8, FW_AT(IPv6InterfaceID), ACB_AT(IPv6InterfaceID)},
    {ib::kIPv6Address0, Kind::kAddress, 16, FW_AT(IPv6Address0), ACB_AT(IPv6Address0)},
    {ib::kIPv6Address1, Kind::kAddress, 16, FW_AT(IPv6Address1), ACB_AT(IPv6Address1)},
    {ib::kIPv6NDReachableTimeMSec, Kind::kU32, 4, FW_AT(IPv6NDReachableTimeMSec),
     ACB_AT(IPv6NDReachableTimeMSec)},
    {ib::kIPv6NDRetransTimerMSec, Kind::kU32, 4, FW_AT(IPv6NDRetransTimerMSec),
     ACB_AT(IPv6NDRetransTimerMSec)},
    {ib::kIPv6NDStaleTimeoutMSec, Kind::kU32, 4, FW_AT(IPv6NDStaleTimeoutMSec),
     ACB_AT(IPv6NDStaleTimeoutMSec)},
    {ib::kIPv6DadCount, Kind::kU8, 1, FW_AT(IPv6DadCount), ACB_AT(IPv6DadCount)},
    {ib::kIPv6CacheID, Kind::kU8, 1, FW_AT(IPv6CacheID), ACB_AT(IPv6CacheID)},
    {ib::kIPv6iSNSServer, Kind::kReadOnlyAddress, 16, FW_AT(IPv6iSNSServerIPAddr),
     ACB_AT(IPv6iSNSServerIPAddr)},
    {ib::kIPv6RouterAdvLinkMTU, Kind::kU32, 4, FW_AT(IPv6RouterAdvLinkMTU),
     ACB_AT(IPv6RouterAdvLinkMTU)},
};

enum class Form { kFW, kACB };

/// Moves every field of `fields` that the form has, in `direction`.
void translateFields(std::span<const InitFwField> fields, Form form, bool acbSupported,
                     uint32_t direction, MutableBytes record, MutableBytes block) {
  for (const InitFwField& field : fields) {
    const uint16_t at = form == Form::kFW ? field.fw : field.acb;
    if (at == kNoField || (form == Form::kACB && field.needsAcbSupport && !acbSupported)) {
      continue;
    }
    const Place device{block, field.block, field.size, field.kind};
    if (direction == kToApi) {
      toApi(device, record, at);
    } else {
      toDevice(device, record, at);
    }
  }
}

void translateBlock(RVXGT_HANDLE device, Form form, uint32_t direction, MutableBytes record,
                    uint8_t* block) {
  const MutableBytes bytes(block, ib::kSize);
  const bool acbSupported = isDeviceHandle(device) && globalDevice[device].acbNotSupported == 0;
  translateFields(kCommonFields, form, acbSupported, direction, record, bytes);
  if (isIPv6CapablePort(device)) {
    translateFields(kIPv6Fields, form, acbSupported, direction, record, bytes);
  }
  if (direction != kToApi) ByteWriter(bytes).le32(ib::kMarker, ib::kMarkerValue);
}

}  // namespace

bool isIPv6CapableModel(int32_t model) {
  return model == kModelJ339 || oxutil_IsiSCSIGen2ChipSupported(model) != 0;
}

bool isIPv6CapablePort(RVXGT_HANDLE device) {
  return isDeviceHandle(device) && isIPv6CapableModel(globalDevice[device].hbaModel);
}

void translatePassthruIP(ISCSIIPADDR* address, const uint8_t* source, uint32_t count) {
  const uint32_t copied = std::min<uint32_t>(count, sizeof address->IPAddress);
  memcpy(address->IPAddress, source, copied);
  address->Type = count >= kIPv6AddressSize ? kAddressIPv6 : kAddressIPv4;
}

RVXGT_STATUS translatePassthruInitFW(RVXGT_HANDLE device, uint32_t direction, FW* fw,
                                     uint8_t* block) {
  translateBlock(device, Form::kFW, direction, mutableBytesOf(*fw), block);
  if (direction == kToApi) {
    fw->iSCSIName[ib::kNameSize] = 0;
    fw->DeviceInfo.retryCount = 0;
  } else {
    block[ib::kISCSIName + ib::kNameSize - 1] = 0;
  }
  return RVXGT_NONE;
}

RVXGT_STATUS translatePassthruACB(RVXGT_HANDLE device, uint32_t direction, ACB* acb,
                                  uint8_t* block) {
  translateBlock(device, Form::kACB, direction, mutableBytesOf(*acb), block);
  return RVXGT_NONE;
}

RVXGT_STATUS translatePassthruBootcodeDHCP(uint32_t direction, BootcodeDhcpData* dhcp,
                                           uint8_t* block) {
  const MutableBytes bytes(block, ib::kSize);
  ByteWriter writer(bytes);
  uint16_t options = ByteReader(bytes).le16(ib::kIPOptions);
  if (direction == kToApi) {
    dhcp->UseRequireVIDLearnIQN = options & ib::kDhcpVendorIdBits;
    dhcp->UseRequireRootPath = options & ib::kDhcpRootPathBits;
    const uint8_t vendorLength =
        std::min<uint8_t>(block[ib::kDhcpVendorIdLength], ib::kDhcpVendorIdSize);
    dhcp->VendorIDLength = vendorLength;
    memcpy(dhcp->VendorID, block + ib::kDhcpVendorId, vendorLength);
    dhcp->VendorID[vendorLength] = 0;
    if (options & ib::kDhcpAltClientIdBit) {
      // The stored length counts the type byte in front of the ID.
      const uint8_t stored =
          std::min<uint8_t>(block[ib::kDhcpAltClientIdLength], ib::kDhcpAltClientIdSize + 1);
      const uint8_t idLength = stored == 0 ? 0 : stored - 1;
      dhcp->AltClientIDLength = idLength;
      memcpy(dhcp->AltClientID, block + ib::kDhcpAltClientId, idLength);
      dhcp->AltClientID[idLength] = 0;
    }
    return RVXGT_NONE;
  }

  if (dhcp->VendorIDLength != 0) {
    options = uint16_t((options & ~ib::kDhcpVendorIdBits) |
                       (dhcp->UseRequireVIDLearnIQN & ib::kDhcpVendorIdBits));
    // The block has room for 11 bytes; a longer length would make the firmware read past them.
    const uint8_t length = std::min<uint8_t>(dhcp->VendorIDLength, ib::kDhcpVendorIdSize);
    block[ib::kDhcpVendorIdLength] = length;
    memcpy(block + ib::kDhcpVendorId, dhcp->VendorID, length);
  } else {
    options &= uint16_t(~ib::kDhcpVendorIdBits);
    block[ib::kDhcpVendorIdLength] = 0;
    block[ib::kDhcpVendorId] = 0;
  }
  if (dhcp->AltClientIDLength != 0) {
    dhcp->AltClientIDLength = std::min<uint8_t>(dhcp->AltClientIDLength, ib::kDhcpAltClientIdSize);
    options |= ib::kDhcpAltClientIdBit;
    block[ib::kDhcpAltClientIdType] = ib::kDhcpAltClientIdSet;
    block[ib::kDhcpAltClientIdLength] = uint8_t(dhcp->AltClientIDLength + 1);
    memcpy(block + ib::kDhcpAltClientId, dhcp->AltClientID, dhcp->AltClientIDLength);
  } else {
    options &= uint16_t(~ib::kDhcpAltClientIdBit);
    block[ib::kDhcpAltClientIdType] = ib::kDhcpAltClientIdNone;
    block[ib::kDhcpAltClientIdLength] = 0;
  }
  options = uint16_t((options & ~ib::kDhcpRootPathBits) |
                     (dhcp->UseRequireRootPath & ib::kDhcpRootPathBits));
  writer.le16(ib::kIPOptions, options);
  writer.le32(ib::kMarker, ib::kMarkerValue);
  return RVXGT_NONE;
}

namespace {

/// The fields that `initFWToACB` copies, at their places in both records.
struct AcbCopy {
  uint16_t fw;
  uint16_t acb;
  uint16_t size;
  bool ipv6Address = false;  ///< the destination's type word becomes IPv6
};

#define COPY(fwMember, acbMember) \
  { FW_AT(fwMember), ACB_AT(acbMember), uint16_t(sizeof(ACB::acbMember)) }

constexpr AcbCopy kAcbCopies[] = {
    COPY(DeviceInfo.iSCSIOptions, iSCSIOptions),
    COPY(DeviceInfo.TCPOptions, TCPOptions),
    COPY(DeviceInfo.IPOptions, IPOptions),
    COPY(DeviceInfo.IPv6Options, IPv6Options),
    COPY(DeviceInfo.IPv6TCPOptions, IPv6TCPOptions),
    COPY(IPv6AddOptions, IPv6AddOptions),
    COPY(DeviceInfo.MaxRxDataSegmentLen, MaxRxDataSegmentLen),
    COPY(DeviceInfo.firstBurstSize, firstBurstSize),
    COPY(DeviceInfo.maxOutstandingR2T, maxOutstandingR2T),
    COPY(DeviceInfo.maxBurstSize, maxBurstSize),
    COPY(DeviceInfo.taskMngmntTimeout, taskMngmntTimeout),
    COPY(DeviceInfo.portNumber, portNumber),
    COPY(DeviceInfo.IPv6PortNumber, IPv6PortNumber),
    COPY(TCI, TCI),
    COPY(IPv6VLANTagControlInfo, IPv6VLANTagControlInfo),
    COPY(IPAddr, IPAddr),
    COPY(SubnetMask, SubnetMask),
    COPY(Gateway, Gateway),
    COPY(IPv4AddrState, IPv4AddrState),
    COPY(AbortTimer, AbortTimer),
    COPY(TCPWindowScaleFactor, TCPWindowScaleFactor),
    COPY(IPv6TCPWindowScale, IPv6TCPWindowScale),
    COPY(DeviceInfo.IPv4TOS, IPv4TOS),
    COPY(DeviceInfo.IPv4TTL, IPv4TTL),
    COPY(DeviceInfo.IPv6TrafficClass, IPv6TrafficClass),
    COPY(IPv6HopLimit, IPv6HopLimit),
    COPY(Alias, Alias),
    {FW_AT(iSCSIName), ACB_AT(iSCSIName), uint16_t(ib::kNameSize)},
    COPY(DeviceInfo.IPv6FlowLabel, IPv6FlowLabel),
    COPY(IPv6InterfaceID, IPv6InterfaceID),
    {FW_AT(IPv6Address0), ACB_AT(IPv6Address0), 16, true},
    {FW_AT(IPv6Address1), ACB_AT(IPv6Address1), 16, true},
    {FW_AT(IPv6DefaultRouterIPAddr), ACB_AT(IPv6DefaultRouterIPAddr), 16, true},
    COPY(IPv6LinkLocalAddrState, IPv6LinkLocalAddrState),
    COPY(IPv6Address0State, IPv6Address0State),
    COPY(IPv6Address1State, IPv6Address1State),
    COPY(IPv6DefaultRouterState, IPv6DefaultRouterState),
    COPY(IPv6NDReachableTimeMSec, IPv6NDReachableTimeMSec),
    COPY(IPv6NDRetransTimerMSec, IPv6NDRetransTimerMSec),
    COPY(IPv6NDStaleTimeoutMSec, IPv6NDStaleTimeoutMSec),
    COPY(IPv6RouterAdvLinkMTU, IPv6RouterAdvLinkMTU),
    COPY(IPv6DadCount, IPv6DadCount),
    COPY(IPv6CacheID, IPv6CacheID),
};

#undef COPY

}  // namespace

RVXGT_STATUS initFWToACB(const FW* fw, ACB* acb) {
  const Bytes from = bytesOf(*fw);
  const MutableBytes to = mutableBytesOf(*acb);
  for (const AcbCopy& copy : kAcbCopies) {
    copyBytes(to.subspan(copy.acb, copy.size), from.subspan(copy.fw, copy.size));
    if (copy.ipv6Address) {
      ByteWriter(to).le16(copy.acb + offsetof(ISCSIIPADDR, Type), kAddressIPv6);
    }
  }
  return RVXGT_NONE;
}
