// The driver's queries and small requests: port properties, the address control block, firmware
// information, reset and events.
#include <cstring>
#include <vector>

#include "model/clock.h"
#include "model/driver.h"
#include "model/isns.h"
#include "model/port_view.h"
#include "model/wire.h"

namespace sim {
namespace {

constexpr size_t kResetRequestSize = 8;

template <size_t kSize, typename Builder>
void answerBuilt(Host& host, const DriverRequest& request, DriverReply& reply, Builder build) {
  uint8_t record[kSize];
  build(host, request.port, MutableBytes(record, kSize));
  answer(request, reply, Bytes(record, kSize));
}

}  // namespace

void handleQueryNode(Host& host, const DriverRequest& request, DriverReply& reply) {
  answerBuilt<wire::kNodeSize>(host, request, reply, buildNode);
}

void handleQueryPortal(Host& host, const DriverRequest& request, DriverReply& reply) {
  answerBuilt<wire::kPortalSize>(host, request, reply, buildPortal);
}

void handleQueryChip(Host& host, const DriverRequest& request, DriverReply& reply) {
  answerBuilt<wire::kChipSize>(host, request, reply, buildChip);
}

void handleFwSysInfo(Host& host, const DriverRequest& request, DriverReply& reply) {
  answerBuilt<wire::kFwSysInfoSize>(host, request, reply, buildFwSysInfo);
}

void handleFwState(Host& host, const DriverRequest& request, DriverReply& reply) {
  answerBuilt<wire::kFwStateSize>(host, request, reply, buildFwStateRecord);
}

void handleFwDetail(Host& host, const DriverRequest& request, DriverReply& reply) {
  answerBuilt<wire::kFwDetailSize>(host, request, reply, buildFwDetail);
}

void handleOperationalInitFw(Host& host, const DriverRequest& request, DriverReply& reply) {
  answer(request, reply, host.state->ports[request.port].initFw);
}

void handleGetAcb(Host& host, const DriverRequest& request, DriverReply& reply) {
  answer(request, reply, host.state->ports[request.port].initFw);
}

void handleSetAcb(Host& host, const DriverRequest& request, DriverReply& reply) {
  if (request.in.size() < wire::kInitFwSize) {
    reply.status = wire::kStatusInvalidParameter;
    return;
  }
  applyAddressControlBlock(host, request.port, request.in.first(wire::kInitFwSize));
}

void handleReset(Host& host, const DriverRequest& request, DriverReply& reply) {
  if (request.in.size() < kResetRequestSize) {
    reply.status = wire::kStatusInvalidParameter;
    return;
  }
  resetByRecord(host, request.port, request.in);
}

void handleRegisterAen(Host& host, const DriverRequest& request, DriverReply& reply) {
  if (request.in.size() < wire::kAenRegisterSize) {
    reply.status = wire::kStatusInvalidParameter;
    return;
  }
  PortState& port = host.state->ports[request.port];
  port.aenEnabled = get32(request.in, 0) != wire::kAenOff;
  if (!port.aenEnabled) port.eventCount = 0;
}

void handleGetAen(Host& host, const DriverRequest& request, DriverReply& reply) {
  PortState& port = host.state->ports[request.port];
  std::fill(request.out.begin(), request.out.end(), 0);
  const uint32_t fit = static_cast<uint32_t>(request.out.size() / wire::kAenEventSize);
  const uint32_t count = std::min(port.eventCount, fit);
  putBytes(request.out, 0, Bytes(&port.events[0][0], count * wire::kAenEventSize));
  memmove(port.events, port.events[count], (port.eventCount - count) * wire::kAenEventSize);
  port.eventCount -= count;
  reply.returned = count * wire::kAenEventSize;
}

void handleIsnsTargets(Host& host, const DriverRequest& request, DriverReply& reply) {
  if (request.out.size() < kIsnsReplySize) {
    reply.status = wire::kStatusBufferTooSmall;
    return;
  }
  reply.status = nextIsnsResponse(host, request.port, request.out);
  if (reply.status == wire::kStatusOk) reply.returned = kIsnsReplySize;
}

}  // namespace sim
