// A discovered target's portal and node, from the port's RAM target entries.
#include "model/disc_target.h"

#include "model/wire.h"

namespace sim {
namespace {

constexpr size_t kAddressSize = 16;
constexpr size_t kPortalType = 16;
constexpr size_t kPortalTcpPort = 20;
constexpr size_t kPortalName = 22;
constexpr size_t kPortalNameSize = 128;
constexpr size_t kNodeSlot = 0;
constexpr size_t kNodeState = 2;
constexpr size_t kNodePortals = 4;
constexpr size_t kNodeBus = 326;
constexpr size_t kNodeTarget = 328;
constexpr size_t kNodeLun = 330;
constexpr uint16_t kTypeIpv6 = 1;

// Both builders look entries up through this, so they agree on what counts as present: an index
// past the table and a slot in state 0 both give null. The pointer leads into the port's live
// table, not to a copy. The port itself is not checked here; for driver requests serve has already
// done that.
const RamDdb* slot(const Host& host, uint32_t port, uint32_t index) {
  if (index >= kMaxRamDdbs) return nullptr;
  const RamDdb& ddb = host.state->ports[port].ddbs[index];
  return ddb.state == 0 ? nullptr : &ddb;
}

}  // namespace

// The record is cleared first, so a missing entry reads as zeros and the bytes between the fields
// never carry stack contents from the handler's uninitialised buffer.
void buildDiscPortal(const Host& host, uint32_t port, uint32_t index, MutableBytes record) {
  std::fill(record.begin(), record.end(), 0);
  const RamDdb* ddb = slot(host, port, index);
  if (!ddb) return;
  const Bytes entry(ddb->entry, wire::kDdbSize);
  putBytes(record, 0, entry.subspan(wire::kDdbIp, kAddressSize));
  // The option bit decides the type: 1 when it is set, 0 for IPv4. All 16 address bytes are copied
  // either way.
  const bool ipv6 = get16(entry, wire::kDdbOptions) & wire::kDdbOptionIpv6;
  put16(record, kPortalType, ipv6 ? kTypeIpv6 : 0);
  put16(record, kPortalTcpPort, get16(entry, wire::kDdbPort));
  putBytes(record, kPortalName, entry.subspan(wire::kDdbName, kPortalNameSize));
}

void buildDiscNode(const Host& host, uint32_t port, uint32_t index, MutableBytes record) {
  std::fill(record.begin(), record.end(), 0);
  const RamDdb* ddb = slot(host, port, index);
  if (!ddb) return;
  put16(record, kNodeSlot, uint16_t(index));
  put16(record, kNodeState, uint16_t(ddb->state));
  put16(record, kNodePortals, 1);
  put16(record, kNodeBus, 0);
  put16(record, kNodeTarget, uint16_t(index));
  put16(record, kNodeLun, 0);
}

// An empty slot is not refused: its zeroed record is answered like any other, so the caller has to
// look at the contents.
void handleQueryDiscPortal(Host& host, const DriverRequest& request, DriverReply& reply) {
  uint8_t record[kDiscPortalSize];
  buildDiscPortal(host, request.port, request.instanceWord, MutableBytes(record, sizeof record));
  answer(request, reply, Bytes(record, sizeof record));
}

void handleQueryDiscNode(Host& host, const DriverRequest& request, DriverReply& reply) {
  uint8_t record[kDiscNodeSize];
  buildDiscNode(host, request.port, request.instanceWord, MutableBytes(record, sizeof record));
  answer(request, reply, Bytes(record, sizeof record));
}

}  // namespace sim
