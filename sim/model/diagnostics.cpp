// The diagnostics requests of the simulated driver and the builders the closed library shares.
#include "model/diagnostics.h"

#include <algorithm>
#include <cstring>

#include "model/address_tables.h"
#include "model/catalogue.h"
#include "model/statistics.h"
#include "model/targets.h"
#include "model/wire.h"

namespace sim {
namespace {

constexpr size_t kPingSize = 24;
constexpr size_t kPingTypeAt = 16;
constexpr uint16_t kPingIpv6Type = 1;
constexpr size_t kPingSizeAt = 20;
constexpr size_t kPingOptionAt = 22;
constexpr uint16_t kPingIpv6Option = 0x1;
constexpr size_t kRouterSolicitationSize = 32;
constexpr size_t kDiagTestSize = 128;
constexpr size_t kCommandAt = 0;
constexpr size_t kTypeAt = 4;
constexpr size_t kSubCommandAt = 16;
constexpr size_t kCompletionAt = 32;
constexpr size_t kDetailAt = 36;
constexpr uint32_t kLoopback = 0x75;
constexpr uint32_t kBeacon = 0x125;
constexpr uint32_t kInternal = 7;
constexpr uint32_t kExternal = 8;
constexpr uint32_t kBeaconOn = 14;
constexpr uint32_t kBeaconOff = 13;
constexpr uint32_t kDone = 0x4000;
constexpr uint32_t kCommandFailure = 0x4005;
constexpr uint32_t kParameterFailure = 0x4006;
/// The loopback failure type of an external test without a link: no data came back.
constexpr uint32_t kNoDataReceived = 1;

struct Completion {
  uint32_t status;
  uint32_t detail;
};

// An internal loopback needs no link; an external one does. The type is checked before the link,
// so an unknown type gives 0x4006 even on a port that is down.
Completion loopback(const Host& host, uint32_t port, uint32_t type) {
  if (type == kInternal) return {kDone, 0};
  if (type != kExternal) return {kParameterFailure, 0};
  if (!host.state->ports[port].linkUp) return {kCommandFailure, kNoDataReceived};
  return {kDone, 0};
}

}  // namespace

// Decides from the request alone; the link is runPing's concern. A type other than 1 is treated as
// IPv4, and such a ping can match either the portal or the iSNS server.
bool pingAnswers(Bytes request) {
  if (request.size() < kPingSize) return false;
  const uint16_t option = get16(request, kPingOptionAt);
  if (get16(request, kPingTypeAt) == kPingIpv6Type) {
    // The firmware takes an IPv6 ping only with its IPv6 option bit.
    return (option & kPingIpv6Option) != 0 &&
           memcmp(request.data(), network::kPortalIpv6, sizeof network::kPortalIpv6) == 0;
  }
  // An IPv4 ping carries its 4 address bytes and nothing else.
  if (option != 0 || std::any_of(request.begin() + 4, request.begin() + kPingTypeAt,
                                 [](uint8_t byte) { return byte != 0; })) {
    return false;
  }
  return memcmp(request.data(), network::kPortalIpv4, sizeof network::kPortalIpv4) == 0 ||
         memcmp(request.data(), network::kIsnsServer, sizeof network::kIsnsServer) == 0;
}

bool runPing(Host& host, uint32_t port, Bytes request) {
  // Nothing leaves a port without link.
  if (request.size() < kPingSize || !host.state->ports[port].linkUp) return false;
  const bool answered = pingAnswers(request);
  const bool ipv6 = get16(request, kPingTypeAt) == kPingIpv6Type;
  // Counted before the answer is looked at, so an unanswered ping is passed to the counters too,
  // while the address tables below learn from answered ones only.
  countPing(host, port, ipv6, get16(request, kPingSizeAt), answered);
  if (!answered) return false;
  if (ipv6) {
    // The way to the portal went through the router, whose advertisement came first.
    learnIpv6Router(host, port);
    learnIpv6Portal(host, port);
  } else {
    learnIpv4Address(host, port, request);
  }
  return true;
}

// Takes the test's parameters from the record and writes the result back into it, at bytes 32 and
// 36, leaving the others as they came. A record shorter than 128 bytes is left untouched, so a
// caller that needs a result must check the size first.
void runDiagTest(const Host& host, uint32_t port, MutableBytes request) {
  if (request.size() < kDiagTestSize) return;
  // This preset is the result for a command that is neither loopback nor beacon.
  Completion done{kCommandFailure, 0};
  const uint32_t command = get32(request, kCommandAt);
  if (command == kLoopback) {
    done = loopback(host, port, get32(request, kTypeAt));
  } else if (command == kBeacon) {
    const uint32_t sub = get32(request, kSubCommandAt);
    if (!isConverged(host.modelOfPort(port))) {
      // A refused beacon repeats its failure code in the detail word, 0x4005 here and 0x4006 for
      // an unknown subcommand, unlike a loopback, whose detail is 0 or the failure type.
      done = {kCommandFailure, kCommandFailure};
    } else if (sub == kBeaconOn || sub == kBeaconOff) {
      done = {kDone, 0};
    } else {
      done = {kParameterFailure, kParameterFailure};
    }
  }
  put32(request, kCompletionAt, done.status);
  put32(request, kDetailAt, done.detail);
}

void loopbackMailbox(const Host& host, uint32_t port, uint32_t type, uint32_t (&out)[8]) {
  const Completion done = loopback(host, port, type);
  // Both loopback failures become the same mailbox error; the detail tells them apart, 1 for an
  // external test without link and 0 for an unknown type. Words 2 to 7 are not written.
  out[0] = done.status == kDone ? wire::kMailboxComplete : wire::kMailboxParameterError;
  out[1] = done.detail;
}

void handleDiagPing(Host& host, const DriverRequest& request, DriverReply& reply) {
  if (!runPing(host, request.port, request.in)) {
    // Covers a short request, a port without link and an unanswered ping alike.
    reply.status = wire::kStatusUnknown;
    return;
  }
  answer(request, reply, request.in.first(std::min(request.in.size(), kPingSize)));
}

void handleDiagTest(Host& host, const DriverRequest& request, DriverReply& reply) {
  if (request.in.size() < kDiagTestSize || request.out.size() < kDiagTestSize) {
    reply.status = wire::kStatusInvalidParameter;
    return;
  }
  uint8_t record[kDiagTestSize];
  // The test edits its record in place, so it gets a copy. A failed test still sends the record
  // back, with the failure in its completion word.
  memcpy(record, request.in.data(), sizeof record);
  runDiagTest(host, request.port, MutableBytes(record, sizeof record));
  answer(request, reply, Bytes(record, sizeof record));
}

void handleRouterSolicitation(Host& host, const DriverRequest& request, DriverReply& reply) {
  // The length is all that is checked; the contents are not read, and a port without IPv6 learns
  // nothing.
  if (request.in.size() < kRouterSolicitationSize) {
    reply.status = wire::kStatusInvalidParameter;
    return;
  }
  // The router answers with its advertisement.
  learnIpv6Router(host, request.port);
}

}  // namespace sim
