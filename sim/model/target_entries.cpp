/*
 * Stores target entries in a port's RAM table and reports on them. The mailbox command cuts the
 * entry out of its data and passes it to the slot write, which copies the bytes, derives the
 * target's state from them and reports the attempt through `loginTried`. The current-address query
 * reads the same slot, so it shows the stored state and does not test the portal again.
 */
#include "model/target_entries.h"

#include <algorithm>
#include <cstring>

#include "model/address_tables.h"
#include "model/driver.h"
#include "model/send_targets.h"
#include "model/targets.h"
#include "model/wire.h"

namespace sim {
namespace {

constexpr uint16_t kOptionDiscovery = 0x40;
constexpr uint32_t kStateDiscovering = 2;
constexpr uint32_t kStateSessionFailed = 6;
constexpr uint32_t kDetailRange = 0x2;
constexpr size_t kCurrentAddressType = 16;
constexpr size_t kCurrentAddressState = 24;
constexpr size_t kAddressBytes = 16;

}  // namespace

// The checks run in order of precedence: options 0x48, both disabled and discovery, give 1 without
// a look at the portal. The entry must reach at least the name at byte 192.
uint32_t derivedTargetState(Bytes entry) {
  const uint16_t options = get16(entry, wire::kDdbOptions);
  if (options & wire::kDdbOptionDisabled) return wire::kTargetNoConnection;
  // A discovery session opens only to a portal that answers.
  if (options & kOptionDiscovery) {
    return discoveryPortalReachable(entry) ? kStateDiscovering : kStateSessionFailed;
  }
  if (entry[wire::kDdbName] != 0 && network::reachable(entry)) return wire::kTargetSessionActive;
  return kStateSessionFailed;
}

bool setRamTarget(Host& host, uint32_t port, uint32_t index, Bytes entry) {
  if (index >= host.modelOfPort(port).maxRamDdbs) return false;
  RamDdb& ddb = host.state->ports[port].ddbs[index];
  // A mailbox write carries at most 464 of the 512 bytes, so without this clearing the tail, with
  // the marker at 508, would keep the previous entry's bytes. `entry` must not view this slot.
  memset(ddb.entry, 0, sizeof ddb.entry);
  memcpy(ddb.entry, entry.data(), std::min(entry.size(), sizeof ddb.entry));
  // Saved before the overwrite, because `loginTried` takes the previous state.
  const uint32_t before = ddb.state;
  ddb.state = derivedTargetState(ddb.entry);
  loginTried(host, port, index, before);
  return true;
}

void buildDefaultTarget(bool ipv6, MutableBytes entry) {
  std::fill(entry.begin(), entry.end(), 0);
  put16(entry, wire::kDdbOptions, ipv6 ? wire::kDdbOptionIpv6 : 0);
  put16(entry, wire::kDdbPort, network::kPortalPort);
}

void mailboxSetTarget(Host& host, uint32_t port, Bytes command, uint32_t* out) {
  const uint32_t index = get32(command, wire::kMailboxIn + 4);
  // A command of 528 bytes yields the full 464; one of 64 bytes or fewer yields an empty entry,
  // which is refused before the slot is touched. On success `out` is left unchanged.
  const Bytes entry =
      command.size() > wire::kMailboxData
          ? command.subspan(wire::kMailboxData,
                            std::min(command.size() - wire::kMailboxData, kRamWriteEntryBytes))
          : Bytes{};
  if (entry.empty() || !setRamTarget(host, port, index, entry)) {
    out[0] = wire::kMailboxParameterError;
    out[1] = kDetailRange;
  }
}

size_t mailboxDefaultTarget(Bytes command, MutableBytes data) {
  uint8_t entry[wire::kDdbSize];
  buildDefaultTarget(get32(command, wire::kMailboxIn + 4) == 1, MutableBytes(entry));
  return putBytes(data, 0, Bytes(entry, kRamWriteEntryBytes));
}

bool buildCurrentAddress(const Host& host, uint32_t port, uint32_t index, MutableBytes out) {
  if (index >= host.modelOfPort(port).maxRamDdbs) return false;
  const RamDdb& ddb = host.state->ports[port].ddbs[index];
  std::fill(out.begin(), out.end(), 0);
  const bool ipv6 = (get16(ddb.entry, wire::kDdbOptions) & wire::kDdbOptionIpv6) != 0;
  // An IPv4 address takes 4 bytes and the other 12 stay zero. A slot in state 0 is still a
  // successful answer.
  putBytes(out, 0, Bytes(ddb.entry + wire::kDdbIp, ipv6 ? kAddressBytes : 4));
  put16(out, kCurrentAddressType, ipv6 ? 1 : 0);
  put32(out, kCurrentAddressState, ddb.state);
  return true;
}

void handleCurrentTargetAddress(Host& host, const DriverRequest& request, DriverReply& reply) {
  uint8_t record[kCurrentAddressSize];
  if (!buildCurrentAddress(host, request.port, request.instanceWord, MutableBytes(record))) {
    reply.status = wire::kStatusInvalidParameter;
    return;
  }
  answer(request, reply, Bytes(record));
}

}  // namespace sim
