// The builders of the connection error log, the ARP table and the IPv6 tables, and the driver's
// handler of the IPv6 tables.
#include "model/address_tables.h"

#include <algorithm>
#include <cstring>

#include "base/ids.h"
#include "model/catalogue.h"
#include "model/port_view.h"
#include "model/targets.h"
#include "model/wire.h"

namespace sim {
namespace {

constexpr size_t kLogSlots = 100;
constexpr size_t kLogEntrySize = 20;
constexpr size_t kLogCountAt = 2000;
constexpr size_t kLogSize = 2004;
constexpr size_t kLogTargetAt = 8;
constexpr size_t kLogStateAt = 10;
constexpr size_t kLogTypeAt = 12;
constexpr size_t kLogErrorAt = 13;
constexpr size_t kLogConsecutiveAt = 16;
/// A login that got no connection: entry type 1, error 2.
constexpr uint8_t kLoginFailedType = 1;
constexpr uint8_t kNoConnectionError = 2;
/// The state a RAM entry takes when its target cannot be reached.
constexpr uint32_t kUnreachableState = 6;

constexpr size_t kArpEntrySize = 12;
constexpr size_t kArpMacAt = 4;
constexpr size_t kArpFlagsAt = 10;
constexpr uint8_t kArpValid = 0x01;
constexpr uint8_t kArpMore = 0x80;
constexpr uint8_t kPortalMac[6] = {0x02, 0x00, 0x5E, 0x00, 0x02, 0x64};
constexpr uint8_t kIsnsMac[6] = {0x02, 0x00, 0x5E, 0x00, 0x02, 0x35};

constexpr size_t kHeader = 8;
constexpr uint8_t kRouterIpv6[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
constexpr uint8_t kRouterMac[6] = {0x02, 0x00, 0x5E, 0x00, 0x02, 0x01};
constexpr uint8_t kNeighborReachable = 5;
constexpr uint16_t kPathMtu = 1500;
constexpr uint8_t kDestinationValid = 1;
constexpr uint16_t kRouterState = 1;
constexpr uint16_t kRouterLifetime = 1800;
constexpr uint16_t kPrefixState = 1;
constexpr uint16_t kPrefixBits = 64;
constexpr uint32_t kPrefixValid = 2592000;
constexpr uint32_t kPrefixPreferred = 604800;

struct Ipv6Layout {
  uint16_t subCode;
  uint32_t slots;
  uint32_t entrySize;
};
constexpr Ipv6Layout kIpv6Layouts[] = {
    {kDataNeighborCache, 128, 40},
    {kDataDestinationCache, 128, 56},
    {kDataDefaultRouters, 3, 40},
    {kDataLocalPrefixes, 5, 32},
};

const Ipv6Layout* findLayout(uint16_t subCode) {
  for (const Ipv6Layout& layout : kIpv6Layouts) {
    if (layout.subCode == subCode) return &layout;
  }
  return nullptr;
}

void putArp(std::vector<uint8_t>& bytes, size_t at, const uint8_t (&address)[4],
            const uint8_t (&mac)[6], uint8_t flags) {
  MutableBytes out(bytes);
  put32(out, at,
        uint32_t(address[0]) << 24 | uint32_t(address[1]) << 16 | uint32_t(address[2]) << 8 |
            address[3]);
  putBytes(out, at + kArpMacAt, Bytes(mac, sizeof mac));
  put8(out, at + kArpFlagsAt, flags);
}

}  // namespace

void buildConnErrorLog(const Host& host, uint32_t port, std::vector<uint8_t>& bytes) {
  bytes.assign(kLogSize, 0);
  MutableBytes out(bytes);
  const PortState& state = host.state->ports[port];
  const uint64_t ms = firmwareUptimeMs(host, port);
  uint32_t written = 0;
  for (uint32_t index = 0; index < host.modelOfPort(port).maxRamDdbs; ++index) {
    if (state.ddbs[index].state != kUnreachableState) continue;
    const size_t at = (written % kLogSlots) * kLogEntrySize;
    put32(out, at, uint32_t(ms / 1000));
    put32(out, at + 4, uint32_t(ms % 1000));
    put16(out, at + kLogTargetAt, uint16_t(index));
    put16(out, at + kLogStateAt, uint16_t(wire::kTargetNoConnection));
    put8(out, at + kLogTypeAt, kLoginFailedType);
    put8(out, at + kLogErrorAt, kNoConnectionError);
    put8(out, at + kLogConsecutiveAt, 1);
    ++written;
  }
  put32(out, kLogCountAt, written);
}

void buildArpTable(const Host&, uint32_t, std::vector<uint8_t>& bytes) {
  bytes.assign(2 * kArpEntrySize, 0);
  putArp(bytes, 0, network::kPortalIpv4, kPortalMac, kArpValid | kArpMore);
  putArp(bytes, kArpEntrySize, network::kIsnsServer, kIsnsMac, kArpValid);
}

uint32_t ipv6TableSize(uint16_t subCode) {
  const Ipv6Layout* layout = findLayout(subCode);
  return layout ? uint32_t(kHeader + layout->slots * layout->entrySize) : 0;
}

bool buildIpv6Table(const Host& host, uint32_t port, uint16_t subCode, MutableBytes out) {
  const Ipv6Layout* layout = findLayout(subCode);
  const Model& model = host.modelOfPort(port);
  if (!layout || (!isConverged(model) && model.code != kModelJ339)) return false;
  std::fill(out.begin(), out.end(), 0);
  const uint64_t ms = firmwareUptimeMs(host, port);
  const Bytes portal(network::kPortalIpv6, sizeof network::kPortalIpv6);
  const Bytes router(kRouterIpv6, sizeof kRouterIpv6);
  switch (subCode) {
    case kDataNeighborCache:
      // The portal in slot 0 and the router in slot 2, with a free slot between them.
      for (const uint32_t slot : {0u, 2u}) {
        const size_t at = kHeader + slot * layout->entrySize;
        putBytes(out, at, slot == 0 ? portal : router);
        putBytes(out, at + 16, Bytes(slot == 0 ? kPortalMac : kRouterMac, 6));
        put8(out, at + 22, kNeighborReachable);
        put32(out, at + 24, uint32_t(ms / 1000));
        put32(out, at + 28, uint32_t(ms % 1000));
      }
      break;
    case kDataDestinationCache:
      putBytes(out, kHeader, portal);
      putBytes(out, kHeader + 16, portal);
      put16(out, kHeader + 32, kPathMtu);
      put8(out, kHeader + 34, kDestinationValid);
      put32(out, kHeader + 36, uint32_t(ms / 1000));
      break;
    case kDataDefaultRouters:
      putBytes(out, kHeader, router);
      put16(out, kHeader + 16, kRouterState);
      put16(out, kHeader + 18, kRouterLifetime);
      put32(out, kHeader + 20, uint32_t(ms / 1000));
      break;
    default:
      putBytes(out, kHeader, portal.first(8));
      put16(out, kHeader + 8, kPrefixState);
      put16(out, kHeader + 10, kPrefixBits);
      put32(out, kHeader + 12, kPrefixValid);
      put32(out, kHeader + 16, kPrefixPreferred);
      break;
  }
  return true;
}

void handleIpv6Table(Host& host, const DriverRequest& request, DriverReply& reply) {
  const uint32_t size = ipv6TableSize(request.subCode);
  std::vector<uint8_t> table(size);
  if (!buildIpv6Table(host, request.port, request.subCode, MutableBytes(table))) {
    reply.status = wire::kStatusUnsupportedSubcode;
    return;
  }
  answer(request, reply, Bytes(table));
}

}  // namespace sim
