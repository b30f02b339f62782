// The state of one of a port's IP addresses, from its running block.
#include "model/ip_state.h"

#include "model/wire.h"

namespace sim {
namespace {

constexpr size_t kIndex = 0;
constexpr size_t kState = 4;
constexpr size_t kAddress = 8;
constexpr size_t kIpv4Size = 4;
constexpr uint32_t kIpv4Index = 0;

}  // namespace

void buildIpState(const Host& host, uint32_t port, uint32_t index, MutableBytes record) {
  std::fill(record.begin(), record.end(), 0);
  put32(record, kIndex, index);
  if (index != kIpv4Index) return;
  const Bytes block(host.state->ports[port].initFw, wire::kInitFwSize);
  put32(record, kState, get8(block, wire::kInitFwIpState));
  putBytes(record, kAddress, block.subspan(wire::kInitFwIp, kIpv4Size));
}

void handleQueryIpState(Host& host, const DriverRequest& request, DriverReply& reply) {
  uint8_t record[kIpStateSize];
  buildIpState(host, request.port, request.callerWord, MutableBytes(record, sizeof record));
  answer(request, reply, Bytes(record, sizeof record));
}

}  // namespace sim
