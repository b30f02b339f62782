// The connection error log, the ARP table and the IPv6 tables of a port: what its logins and pings
// leave in them, their builders and the driver's handler of the IPv6 tables.
#include "model/address_tables.h"

#include <algorithm>
#include <cstring>

#include "base/ids.h"
#include "model/catalogue.h"
#include "model/port_view.h"
#include "model/statistics.h"
#include "model/targets.h"
#include "model/wire.h"

namespace sim {
namespace {

// Login attempts and learned addresses leave small marks in the port's state: a ring of failure
// entries with a running count, and one bit for each network host or router that has answered. The
// builders turn these marks into tables on request, taking addresses, MACs and lifetimes from the
// constants here and time stamps from the firmware's uptime. Only the failure entries are stored
// in the form they are read in. Clearing the firmware's activity resets the marks, and the tables
// with them.
constexpr size_t kLogCountAt = kConnErrorSlots * kConnErrorEntrySize;
constexpr size_t kLogSize = kLogCountAt + 4;
constexpr size_t kLogTargetAt = 8;
constexpr size_t kLogStateAt = 10;
constexpr size_t kLogTypeAt = 12;
constexpr size_t kLogErrorAt = 13;
constexpr size_t kLogDetailAt = 14;
constexpr size_t kLogConsecutiveAt = 16;
/// A login that got no connection: entry type 1 (close cause), error 4 (unable to connect to the
/// target) with detail 6 (the TCP connection could not be established).
constexpr uint8_t kLoginFailedType = 1;
constexpr uint8_t kNoConnectionError = 4;
constexpr uint16_t kNoTcpConnectionDetail = 6;
constexpr uint16_t kOptionDiscovery = 0x40;

constexpr size_t kArpEntrySize = 12;
constexpr size_t kArpMacAt = 4;
constexpr size_t kArpFlagsAt = 10;
constexpr uint8_t kArpValid = 0x01;
constexpr uint8_t kArpMore = 0x80;
constexpr uint8_t kPortalMac[6] = {0x02, 0x00, 0x5E, 0x00, 0x02, 0x64};
constexpr uint8_t kIsnsMac[6] = {0x02, 0x00, 0x5E, 0x00, 0x02, 0x35};

/// The network's IPv4 hosts that answer, in the order of the port's `arpLearned` bits.
struct NetworkHost {
  // References to arrays keep the lengths 4 and 6 in the type, so putArp cannot be handed an
  // address of another size.
  const uint8_t (&address)[4];
  const uint8_t (&mac)[6];
};
// A row's index is its bit number: the portal is bit 0x1 and the iSNS server 0x2. Reordering the
// rows changes what the learned bits mean.
constexpr NetworkHost kNetworkHosts[] = {
    {network::kPortalIpv4, kPortalMac},
    {network::kIsnsServer, kIsnsMac},
};

// Bits of the port's `ipv6Learned`.
constexpr uint32_t kLearnedPortal = 0x1;
constexpr uint32_t kLearnedRouter = 0x2;
// The neighbour cache keeps the portal in slot 0 and the router in slot 2.
constexpr uint32_t kPortalNeighborSlot = 0;
// With 40-byte entries after the 8-byte header, slot 2 starts at byte 8 + 2 * 40 = 88.
constexpr uint32_t kRouterNeighborSlot = 2;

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

// The shape of one table: a header of kHeader bytes, then `slots` entries of fixed size, present
// whether used or not. The default routers take 8 + 3 * 40 = 128 bytes.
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
  // The first address byte becomes the highest of a little-endian word, so the address bytes 1, 2,
  // 3, 4 lie in the entry as 4, 3, 2, 1.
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
  // The slots are copied in ring order, not by age. The count after them tells where the newest
  // lies: slot (count - 1) modulo kConnErrorSlots.
  putBytes(out, 0, Bytes(&state.connErrors[0][0], kLogCountAt));
  put32(out, kLogCountAt, state.connErrorCount);
}

// Builds the entries of all learned hosts, then drops the first `first` of them. The result is
// empty when nothing is learned or `first` is past the end.
void buildArpTable(const Host& host, uint32_t port, uint32_t first, std::vector<uint8_t>& bytes) {
  const uint32_t learned = host.state->ports[port].arpLearned;
  bytes.clear();
  for (uint32_t each = 0; each < std::size(kNetworkHosts); ++each) {
    if (!(learned & (1u << each))) continue;
    const size_t at = bytes.size();
    bytes.resize(at + kArpEntrySize);
    // Whether another entry follows is not known yet, so each one gets the "more" flag and the
    // last loses it after the loop.
    putArp(bytes, at, kNetworkHosts[each].address, kNetworkHosts[each].mac, kArpValid | kArpMore);
  }
  // The last entry says that none follows.
  if (!bytes.empty()) bytes[bytes.size() - kArpEntrySize + kArpFlagsAt] = kArpValid;
  // The limit keeps the erase inside the buffer: with two entries (24 bytes), `first` 1 removes 12
  // bytes and `first` 5 removes all 24.
  const size_t skipped = std::min(bytes.size(), first * kArpEntrySize);
  bytes.erase(bytes.begin(), bytes.begin() + skipped);
}

void learnIpv4Address(Host& host, uint32_t port, Bytes address) {
  for (uint32_t each = 0; each < std::size(kNetworkHosts); ++each) {
    // The length is tested first so that memcmp never reads beyond a short address. An address
    // that matches no row leaves the bits unchanged.
    if (address.size() >= 4 && memcmp(address.data(), kNetworkHosts[each].address, 4) == 0) {
      host.state->ports[port].arpLearned |= 1u << each;
    }
  }
}

void learnIpv6Portal(Host& host, uint32_t port) {
  if (hasIpv6(host, port)) host.state->ports[port].ipv6Learned |= kLearnedPortal;
}

void learnIpv6Router(Host& host, uint32_t port) {
  if (hasIpv6(host, port)) host.state->ports[port].ipv6Learned |= kLearnedRouter;
}

bool hasIpv6(const Host& host, uint32_t port) {
  const Model& model = host.modelOfPort(port);
  return isConverged(model) || model.code == kModelJ339;
}

// Records the outcome of a login to the target in DDB slot `index`. Success teaches the port the
// portal's address; failure adds a log entry, in which `previousState` is kept. Both are counted
// in the statistics.
void loginTried(Host& host, uint32_t port, uint32_t index, uint32_t previousState) {
  PortState& state = host.state->ports[port];
  const Bytes entry(state.ddbs[index].entry);
  const uint16_t options = get16(entry, wire::kDdbOptions);
  if (entry[wire::kDdbName] == 0 || (options & (wire::kDdbOptionDisabled | kOptionDiscovery))) {
    return;  // nothing to log in to
  }
  const bool ipv6 = (options & wire::kDdbOptionIpv6) != 0;
  const bool connected = network::reachable(entry);
  countLogin(host, port, ipv6, connected);
  if (connected) {
    if (ipv6) {
      learnIpv6Portal(host, port);
    } else {
      learnIpv4Address(host, port, entry.subspan(wire::kDdbIp, 4));
    }
    return;
  }
  // A repeated failure of the same target counts on from the entry before it.
  const uint32_t written = state.connErrorCount;
  // Only the newest entry is compared, so failures of targets A, A, B, A get the counts 1, 2, 1,
  // 1. The count stays at 255 instead of wrapping to 0.
  uint8_t consecutive = 1;
  if (written != 0) {
    const Bytes last(state.connErrors[(written - 1) % kConnErrorSlots], kConnErrorEntrySize);
    if (get16(last, kLogTargetAt) == index && get8(last, kLogErrorAt) == kNoConnectionError) {
      consecutive =
          static_cast<uint8_t>(std::min<uint32_t>(get8(last, kLogConsecutiveAt) + 1u, UINT8_MAX));
    }
  }
  // The running count picks the slot, so once the ring is full the oldest entry is overwritten.
  // Clearing the slot first removes what that entry held in bytes not set below.
  const MutableBytes slot(state.connErrors[written % kConnErrorSlots], kConnErrorEntrySize);
  std::fill(slot.begin(), slot.end(), 0);
  const uint64_t ms = firmwareUptimeMs(host, port);
  // Uptime is split into whole seconds and the remaining milliseconds: 12345 ms is stored as 12
  // and 345.
  put32(slot, 0, uint32_t(ms / 1000));
  put32(slot, 4, uint32_t(ms % 1000));
  put16(slot, kLogTargetAt, uint16_t(index));
  put16(slot, kLogStateAt, uint16_t(previousState));
  put8(slot, kLogTypeAt, kLoginFailedType);
  put8(slot, kLogErrorAt, kNoConnectionError);
  put16(slot, kLogDetailAt, kNoTcpConnectionDetail);
  put8(slot, kLogConsecutiveAt, consecutive);
  state.connErrorCount = written + 1;
}

void clearFirmwareActivity(PortState& port) {
  clearStatistics(port);
  memset(port.connErrors, 0, sizeof port.connErrors);
  // With the count at 0 the next failure goes to slot 0 and starts at 1 again.
  port.connErrorCount = 0;
  port.arpLearned = 0;
  port.ipv6Learned = 0;
}

// The size buildIpv6Table needs its buffer to have, since it writes at fixed offsets without
// checking; 0 for an unknown subcode.
uint32_t ipv6TableSize(uint16_t subCode) {
  const Ipv6Layout* layout = findLayout(subCode);
  return layout ? uint32_t(kHeader + layout->slots * layout->entrySize) : 0;
}

bool buildIpv6Table(const Host& host, uint32_t port, uint16_t subCode, MutableBytes out) {
  const Ipv6Layout* layout = findLayout(subCode);
  // Refusal comes before the first write, so `out` is untouched when false is returned.
  if (!layout || !hasIpv6(host, port)) return false;
  // Unused slots and the header stay zero. A port that has learned nothing still gets a full-sized
  // table and true.
  std::fill(out.begin(), out.end(), 0);
  const uint32_t learned = host.state->ports[port].ipv6Learned;
  const uint64_t ms = firmwareUptimeMs(host, port);
  const Bytes portal(network::kPortalIpv6, sizeof network::kPortalIpv6);
  const Bytes router(kRouterIpv6, sizeof kRouterIpv6);
  switch (subCode) {
    case kDataNeighborCache:
      for (const uint32_t bit : {kLearnedPortal, kLearnedRouter}) {
        if (!(learned & bit)) continue;
        const bool isPortal = bit == kLearnedPortal;
        const size_t at =
            kHeader + (isPortal ? kPortalNeighborSlot : kRouterNeighborSlot) * layout->entrySize;
        putBytes(out, at, isPortal ? portal : router);
        putBytes(out, at + 16, Bytes(isPortal ? kPortalMac : kRouterMac, 6));
        put8(out, at + 22, kNeighborReachable);
        // The time is that of building the table, not of learning the neighbour.
        put32(out, at + 24, uint32_t(ms / 1000));
        put32(out, at + 28, uint32_t(ms % 1000));
      }
      break;
    case kDataDestinationCache:
      if (!(learned & kLearnedPortal)) break;
      putBytes(out, kHeader, portal);
      putBytes(out, kHeader + 16, portal);
      put16(out, kHeader + 32, kPathMtu);
      put8(out, kHeader + 34, kDestinationValid);
      put32(out, kHeader + 36, uint32_t(ms / 1000));
      break;
    case kDataDefaultRouters:
      if (!(learned & kLearnedRouter)) break;
      putBytes(out, kHeader, router);
      put16(out, kHeader + 16, kRouterState);
      put16(out, kHeader + 18, kRouterLifetime);
      put32(out, kHeader + 20, uint32_t(ms / 1000));
      break;
    // Only kDataLocalPrefixes gets here, because findLayout has already turned away subcodes
    // without a layout.
    default:
      // The router's advertisement carries the link's prefix.
      if (!(learned & kLearnedRouter)) break;
      // Eight bytes are the 64 bits stated in kPrefixBits; the rest of the address stays zero from
      // the fill.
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
  // An unknown subcode gives an empty table, which the builder refuses before writing. A port
  // without IPv6 gets the same status.
  std::vector<uint8_t> table(size);
  if (!buildIpv6Table(host, request.port, request.subCode, MutableBytes(table))) {
    reply.status = wire::kStatusUnsupportedSubcode;
    return;
  }
  answer(request, reply, Bytes(table));
}

}  // namespace sim
