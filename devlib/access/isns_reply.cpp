// iSNS discovery results: the query responses of the newer driver request, one record per
// distinct target portal, and the copies of the older request's target records.
#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "access/discovery_replies.h"
#include "base/bytes.h"
#include "base/text.h"
#include "base/trace.h"

namespace {

/// The result of a malformed or failed response: all bits set.
constexpr RVXGT_STATUS kMalformedResponse = 0xFFFFFFFF;

constexpr uint16_t kDevAttrQryRsp = 0x8002;
enum IsnsMessageOffset : uint32_t {
  kFunctionId = 2,
  kPduLength = 4,
  kQueryStatus = kIsnsHeaderSize,
  kFirstAttribute = kIsnsHeaderSize + 4,
};
constexpr uint32_t kAttributeHeaderSize = 8;

enum IsnsTag : uint32_t {
  kTagDelimiter = 0,
  kTagEntityProtocol = 2,
  kTagPortalIpAddress = 16,
  kTagPortalPort = 17,
  kTagIscsiName = 32,
  kTagIscsiNodeType = 33,
  kTagIscsiAlias = 34,
  kTagPgPortalIpAddress = 49,
  kTagPgPortalPort = 50,
  kTagPgTag = 51,
  kTagDiscoveryDomain = kIsnsDiscoveryDomainTag,
};
constexpr uint32_t kProtocolIscsi = 2;
constexpr uint32_t kNodeTypeTarget = 1;
constexpr uint32_t kPortMask = 0xFFFF;
constexpr size_t kMaxNameChars = 256;
constexpr size_t kMaxAliasChars = 32;

constexpr size_t kAddressSize = 16;
/// An IPv4-mapped IPv6 address: ten zero bytes and two 0xFF bytes before the IPv4 address.
constexpr uint8_t kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
constexpr size_t kIpv4Size = 4;

struct PortalEntry {
  uint16_t port;
  uint8_t address[kAddressSize];
  uint16_t ipv6;

  bool operator==(const PortalEntry&) const = default;
};

/// What one response says of its target.
struct IsnsTarget {
  char name[256];
  char alias[32];
  uint16_t portalGroupTag;
  uint32_t discoveryDomain;
  std::vector<PortalEntry> portals;
};

struct Attribute {
  uint32_t tag;
  Bytes value;
};

/// The attribute at `at`, when its tag and length words and its whole value lie in `message`.
std::optional<Attribute> attributeAt(Bytes message, uint64_t at) {
  ByteReader reader(message);
  const uint32_t tag = reader.be32(at);
  const uint32_t length = reader.be32(at + 4);
  const Bytes value = reader.bytes(at + kAttributeHeaderSize, length);
  if (!reader.ok()) return std::nullopt;
  return Attribute{tag, value};
}

/// A numeric value: the big-endian word it starts with.
uint32_t numberOf(Bytes value) { return ByteReader(value).be32(0); }

enum class Step { kGoOn, kNoRecords, kOutOfMemory };

Step takeAttribute(RVXGT_HANDLE device, const Attribute& attribute, IsnsTarget& target) {
  switch (attribute.tag) {
    case kTagEntityProtocol:
      if (numberOf(attribute.value) != kProtocolIscsi) {
        DEV_LOG_FOR(device, kDevError, "Entity does not support iSCSI protocol\n");
      }
      return Step::kGoOn;
    case kTagPortalIpAddress:
    case kTagPgPortalIpAddress: {
      PortalEntry entry{};
      uint8_t value[kAddressSize] = {};
      copyBytes(value, attribute.value);
      if (memcmp(value, kMappedPrefix, sizeof kMappedPrefix) == 0) {
        memcpy(entry.address, value + sizeof kMappedPrefix, kIpv4Size);
        entry.ipv6 = kAddressIPv4;
      } else {
        memcpy(entry.address, value, kAddressSize);
        entry.ipv6 = kAddressIPv6;
      }
      try {
        target.portals.push_back(entry);
      } catch (const std::bad_alloc&) {
        return Step::kOutOfMemory;
      }
      return Step::kGoOn;
    }
    case kTagPortalPort:
    case kTagPgPortalPort:
      if (!target.portals.empty()) {
        target.portals.back().port = static_cast<uint16_t>(numberOf(attribute.value) & kPortMask);
      }
      return Step::kGoOn;
    case kTagIscsiName: {
      const std::string_view name = textOf(attribute.value);
      if (name.size() > kMaxNameChars) return Step::kNoRecords;
      copyText(target.name, name);
      return Step::kGoOn;
    }
    case kTagIscsiNodeType:
      if (numberOf(attribute.value) != kNodeTypeTarget) {
        DEV_LOG_FOR(device, kDevError, "Node type is not Target\n");
        return Step::kNoRecords;
      }
      return Step::kGoOn;
    case kTagIscsiAlias: {
      const std::string_view alias = textOf(attribute.value);
      if (alias.size() <= kMaxAliasChars) copyText(target.alias, alias);
      return Step::kGoOn;
    }
    case kTagPgTag:
      target.portalGroupTag = static_cast<uint16_t>(numberOf(attribute.value));
      return Step::kGoOn;
    case kTagDiscoveryDomain:
      target.discoveryDomain = numberOf(attribute.value);
      return Step::kGoOn;
    default:
      return Step::kGoOn;
  }
}

void fillRecord(ISNS_DISCOVERED_TARGET& record, const IsnsTarget& target,
                const PortalEntry& portal) {
  record = {};
  record.PortalCount = 1;
  IsnsPortal& first = record.Portal[0];
  memcpy(first.Addr.IPAddress, portal.address, sizeof first.Addr.IPAddress);
  first.Addr.Type = portal.ipv6;
  first.Port = portal.port;
  first.PortalGroupTag = target.portalGroupTag | kPortalGroupValid;
  record.Tag2065Value = target.discoveryDomain;
  copyText(record.iSCSIName, textOf(target.name));
  copyText(record.Alias, textOf(target.alias));
}

}  // namespace

RVXGT_STATUS oxutil_parseiSNSBuffer(RVXGT_HANDLE device, ISNS_DISCOVERED_TARGET** position,
                                    const uint8_t* buffer, uint32_t* count, uint32_t capacity,
                                    uint32_t length) {
  if (position == nullptr || count == nullptr || (buffer == nullptr && length != 0) ||
      (*position == nullptr && capacity != 0)) {
    return RVXGT_INVALID_PARAMETER;
  }
  ByteReader whole(Bytes(buffer, length));
  const uint64_t messageLength =
      uint64_t{kIsnsHeaderSize} + whole.be16(kIsnsMessageOffset + kPduLength);
  const Bytes message = whole.bytes(kIsnsMessageOffset, messageLength);
  if (!whole.ok()) {
    DEV_LOG_FOR(device, kDevError, "oxutil_parseiSNSBuffer: invalid buffer size in pdu\n");
    return kMalformedResponse;
  }
  ByteReader reader(message);
  const uint16_t function = reader.be16(kFunctionId);
  if (function != kDevAttrQryRsp) {
    DEV_LOG_FOR(device, kDevError, "Invalid Function ID %04x in iSNS response\n", function);
    return kMalformedResponse;
  }
  const uint32_t queryStatus = reader.be32(kQueryStatus);
  if (!reader.ok()) {  // a payload too short for its status
    DEV_LOG_FOR(device, kDevError, "oxutil_parseiSNSBuffer: invalid buffer size in pdu\n");
    return kMalformedResponse;
  }
  if (queryStatus != 0) {
    DEV_LOG_FOR(device, kDevError, "iSNS Query failed.  error_code %x.\n", queryStatus);
    return kMalformedResponse;
  }

  // The message key, up to the delimiter, names what was asked and is passed over.
  uint64_t at = kFirstAttribute;
  bool delimited = false;
  while (const auto attribute = attributeAt(message, at)) {
    at += kAttributeHeaderSize + attribute->value.size();
    if (attribute->tag == kTagDelimiter) {
      delimited = true;
      break;
    }
  }
  if (!delimited) return kMalformedResponse;

  IsnsTarget target{};
  while (const auto attribute = attributeAt(message, at)) {
    at += kAttributeHeaderSize + attribute->value.size();
    switch (takeAttribute(device, *attribute, target)) {
      case Step::kGoOn:
        continue;
      case Step::kNoRecords:
        return RVXGT_NONE;
      case Step::kOutOfMemory:
        return RVXGT_OUT_OF_MEMORY;
    }
  }
  if (target.name[0] == '\0') return kMalformedResponse;

  RVXGT_STATUS status = *count >= capacity ? RVXGT_BUFFER_TOO_SMALL : RVXGT_NONE;
  const std::vector<PortalEntry>& portals = target.portals;
  for (auto entry = portals.begin(); entry != portals.end(); ++entry) {
    // Of equal entries the last one counts.
    if (std::find(entry + 1, portals.end(), *entry) != portals.end()) continue;
    if ((*count)++ < capacity) {
      fillRecord(**position, target, *entry);
      ++*position;
    } else {
      status = RVXGT_BUFFER_TOO_SMALL;
    }
  }
  return status;
}

void oxutil_copyiSNSTarget(ISNS_DISCOVERED_TARGET* destination, const DriverIsnsTarget* source) {
  if (destination == nullptr || source == nullptr) return;
  *destination = {};
  // The record has room for kIsnsPortals; a larger count would read past it.
  const uint32_t portals = std::min(source->PortalCount, kIsnsPortals);
  destination->PortalCount = portals;
  destination->Tag2065Value = source->DDID;
  copyText(destination->Alias, textOf(source->Alias));
  copyText(destination->iSCSIName, textOf(source->iSCSIName));
  for (uint32_t i = 0; i < portals; ++i) {
    destination->Portal[i].Addr = source->Portals[i].Address;
    destination->Portal[i].Port = source->Portals[i].Port;
  }
}

void oxutil_iSNSTargetOnePortal(ISNS_DISCOVERED_TARGET* destination, const DriverIsnsTarget* source,
                                int32_t index) {
  if (destination == nullptr || source == nullptr || index < 0 ||
      static_cast<uint32_t>(index) >= kIsnsPortals) {
    return;
  }
  *destination = {};
  destination->PortalCount = 1;
  destination->Tag2065Value = source->DDID;
  copyText(destination->Alias, textOf(source->Alias));
  copyText(destination->iSCSIName, textOf(source->iSCSIName));
  destination->Portal[0].Addr = source->Portals[index].Address;
  destination->Portal[0].Port = source->Portals[index].Port;
}
