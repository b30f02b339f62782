// The statistics requests of the driver: the general counters (subcode 1), the J315's block
// (subcode 2), the later models' block (subcode 14) and the two resets; and the counting of the
// port's traffic into them.
#include "model/statistics.h"

#include <algorithm>
#include <cstring>

#include "base/ids.h"
#include "model/catalogue.h"
#include "model/wire.h"

namespace sim {
namespace {

constexpr uint32_t kSizeJ315 = 288;
constexpr uint32_t kSizeJ327 = 936;
constexpr uint32_t kSizeJ339 = 1048;
constexpr uint32_t kSizeConverged = 1040;
constexpr uint32_t kGeneralSize = 64;
constexpr uint32_t kResetGeneralSize = 64;
constexpr uint32_t kResetIscsiSize = 288;
constexpr uint32_t kWord = 8;
// Checks that the largest block fits the port's buffer and that 8 general counters of 8 bytes make
// up the 64-byte record.
static_assert(kSizeJ339 <= kStatisticsBytes && kGeneralSize == kGeneralCounters * kWord);

// What a frame carries besides its payload.
constexpr uint32_t kEthernetOverhead = 18;  // header and CRC
constexpr uint32_t kMinimumFrame = 64;
constexpr uint32_t kIpv4Header = 20;
constexpr uint32_t kIpv6Header = 40;
constexpr uint32_t kIcmpHeader = 8;
constexpr uint32_t kTcpHeader = 20;
constexpr uint32_t kIscsiHeader = 48;
constexpr uint32_t kMegabyteShift = 20;

/// The counters that traffic moves, named as the records name them.
enum Counter : uint8_t {
  // The enumerators index BlockLayout::word, so their order must match the three layout tables; a
  // counter added here needs an entry at the same place in each.
  kMacTxFrames,
  kMacTxBytes,
  kMacRxFrames,
  kMacRxBytes,
  kIpTxPackets,
  kIpTxBytes,
  kIpRxPackets,
  kIpRxBytes,
  kIpv6TxPackets,
  kIpv6TxBytes,
  kIpv6RxPackets,
  kIpv6RxBytes,
  kTcpTxSegments,
  kTcpTxBytes,
  kTcpRxSegments,
  kTcpRxBytes,
  kTcpRetransmitTimer,
  kIscsiTxPdus,
  kIscsiTxBytes,
  kIscsiRxPdus,
  kIscsiRxBytes,
  kIscsiCompleteIos,
  kCounterCount,
};

// Cannot clash with a real entry, as the highest word in the tables is 76.
constexpr uint8_t kAbsent = 0xFF;

/// The word of each counter in a family's block; kAbsent where the block has none.
struct BlockLayout {
  // Counted in 8-byte words, not bytes: word 16 lies at byte 128.
  uint8_t word[kCounterCount];
};

// J315: its basic block; the retransmissions are in TCPTimerExpiredCount.
constexpr BlockLayout kLayoutJ315{{0,       1,  2,  3,  6,  7,  9,  10, kAbsent, kAbsent, kAbsent,
                                   kAbsent, 16, 17, 18, 19, 20, 25, 26, 27,      28,      29}};
// Of the IPv6 counters this block has only the received packets, at word 38; IPv6 traffic still
// moves its MAC, TCP and iSCSI counters.
constexpr BlockLayout kLayoutJ327{{0,       1,  15, 16, 31, 32, 34, 35, kAbsent, kAbsent, 38,
                                   kAbsent, 43, 44, 45, 46, 48, 58, 59, 60,      61,      62}};
// J339 and the converged models.
constexpr BlockLayout kLayoutLater{
    {0, 1, 15, 16, 32, 33, 35, 36, 44, 45, 47, 48, 56, 57, 58, 59, 61, 72, 73, 74, 75, 76}};

// Words of the general counters.
enum General : uint8_t {
  // Indexes into PortState::general, which has eight words; the eighth has no name here.
  kPortErrors,
  kDevicePortErrors,
  kIoCount,
  kIoMegabytes,
  kInterrupts,
  kLinkFailures,
  kInvalidCrcs,
};

const BlockLayout& layoutOf(const Model& model) {
  if (model.code == kModelJ315) return kLayoutJ315;
  if (model.code == kModelJ327) return kLayoutJ327;
  return kLayoutLater;
}

// A counter that the model's block lacks is dropped silently, so the counting functions below need
// not know the model.
void add(Host& host, uint32_t port, Counter counter, uint64_t by) {
  const uint8_t word = layoutOf(host.modelOfPort(port)).word[counter];
  if (word == kAbsent) return;
  const MutableBytes block(host.state->ports[port].statistics);
  putLe(block, word * kWord, get64(block, word * kWord) + by);
}

/// One IP packet carrying `payload` bytes above the IP header, sent or received.
void packet(Host& host, uint32_t port, bool ipv6, bool received, uint32_t payload) {
  const uint32_t ipBytes = payload + (ipv6 ? kIpv6Header : kIpv4Header);
  add(host, port, received ? kMacRxFrames : kMacTxFrames, 1);
  // Short frames count as 64 bytes: a bare TCP segment over IPv4 is 20 + 20 + 18 = 58 and is
  // raised, while over IPv6 it is 78 and stands.
  add(host, port, received ? kMacRxBytes : kMacTxBytes,
      std::max(ipBytes + kEthernetOverhead, kMinimumFrame));
  if (ipv6) {
    add(host, port, received ? kIpv6RxPackets : kIpv6TxPackets, 1);
    add(host, port, received ? kIpv6RxBytes : kIpv6TxBytes, ipBytes);
  } else {
    add(host, port, received ? kIpRxPackets : kIpTxPackets, 1);
    add(host, port, received ? kIpRxBytes : kIpTxBytes, ipBytes);
  }
}

/// One TCP segment carrying `payload` bytes.
void segment(Host& host, uint32_t port, bool ipv6, bool received, uint32_t payload) {
  // The TCP header counts towards the IP and MAC bytes, but the TCP byte counters take the payload
  // alone.
  packet(host, port, ipv6, received, payload + kTcpHeader);
  add(host, port, received ? kTcpRxSegments : kTcpTxSegments, 1);
  add(host, port, received ? kTcpRxBytes : kTcpTxBytes, payload);
}

/// One iSCSI PDU with `data` bytes behind its header, in one segment.
void pdu(Host& host, uint32_t port, bool ipv6, bool received, uint32_t data) {
  // Each layer adds its own header on the way down. 512 data bytes over IPv4 count as 560 iSCSI
  // and TCP bytes, 600 IP bytes and 618 MAC bytes.
  segment(host, port, ipv6, received, kIscsiHeader + data);
  add(host, port, received ? kIscsiRxPdus : kIscsiTxPdus, 1);
  add(host, port, received ? kIscsiRxBytes : kIscsiTxBytes, kIscsiHeader + data);
}

}  // namespace

uint32_t statisticsSize(const Host& host, uint32_t port) {
  const Model& model = host.modelOfPort(port);
  // Tested before the model codes, so every converged model gets the same size.
  if (isConverged(model)) return kSizeConverged;
  if (model.code == kModelJ315) return kSizeJ315;
  if (model.code == kModelJ327) return kSizeJ327;
  return kSizeJ339;
}

void buildStatistics(const Host& host, uint32_t port, MutableBytes out) {
  std::fill(out.begin(), out.end(), 0);
  // A shorter `out` receives the start of the block, and a longer one keeps zeros behind it.
  const uint32_t size = std::min<uint32_t>(statisticsSize(host, port), uint32_t(out.size()));
  putBytes(out, 0, Bytes(host.state->ports[port].statistics, size));
}

void buildGeneralStatistics(const Host& host, uint32_t port, MutableBytes out) {
  std::fill(out.begin(), out.end(), 0);
  const PortState& state = host.state->ports[port];
  // Writes whole words only: an `out` of 20 bytes gets two counters and four zero bytes.
  for (uint32_t word = 0; word < kGeneralCounters && (word + 1) * kWord <= out.size(); ++word) {
    putLe(out, word * kWord, state.general[word]);
  }
}

// ioBytes has to go with the general counters; otherwise the next SCSI command would bring the old
// megabyte count back.
void clearStatistics(PortState& port) {
  memset(port.statistics, 0, sizeof port.statistics);
  memset(port.general, 0, sizeof port.general);
  port.ioBytes = 0;
}

// An unanswered ping moves the transmit counters only, but counts one interrupt either way. An
// answer is taken to be as long as the request.
void countPing(Host& host, uint32_t port, bool ipv6, uint32_t payload, bool answered) {
  packet(host, port, ipv6, false, payload + kIcmpHeader);
  if (answered) packet(host, port, ipv6, true, payload + kIcmpHeader);
  ++host.state->ports[port].general[kInterrupts];
}

// A login that connects counts three segments sent and two received, one of each carrying a bare
// 48-byte PDU. One that does not connect leaves a single sent segment, a retransmission and a
// device error.
void countLogin(Host& host, uint32_t port, bool ipv6, bool connected) {
  PortState& state = host.state->ports[port];
  ++state.general[kInterrupts];
  segment(host, port, ipv6, false, 0);  // the connection request
  if (!connected) {
    add(host, port, kTcpRetransmitTimer, 1);
    ++state.general[kDevicePortErrors];
    return;
  }
  segment(host, port, ipv6, true, 0);  // its acceptance
  segment(host, port, ipv6, false, 0);
  pdu(host, port, ipv6, false, 0);  // the login request and its response
  pdu(host, port, ipv6, true, 0);
}

void countScsiCommand(Host& host, uint32_t port, bool ipv6, uint32_t dataOut, uint32_t dataIn) {
  PortState& state = host.state->ports[port];
  // Data to the target is counted in the command's own PDU and data from it in the response's, so
  // a command is always one PDU each way, whatever its size.
  pdu(host, port, ipv6, false, dataOut);
  pdu(host, port, ipv6, true, dataIn);
  add(host, port, kIscsiCompleteIos, 1);
  ++state.general[kIoCount];
  ++state.general[kInterrupts];
  // Widened before the addition, so two large 32-bit lengths cannot wrap.
  state.ioBytes += uint64_t{dataOut} + dataIn;
  // Derived from the running byte total, so that small transfers add up: two commands of 512 KB
  // give 1, where shifting each by itself would give 0.
  state.general[kIoMegabytes] = state.ioBytes >> kMegabyteShift;
}

void handleGeneralStatistics(Host& host, const DriverRequest& request, DriverReply& reply) {
  uint8_t record[kGeneralSize];
  buildGeneralStatistics(host, request.port, MutableBytes(record, sizeof record));
  answer(request, reply, Bytes(record, sizeof record));
}

void handleIscsiStatistics(Host& host, const DriverRequest& request, DriverReply& reply) {
  // This subcode serves the J315 alone, which is why the record can have a fixed size.
  if (host.modelOfPort(request.port).code != kModelJ315) {
    reply.status = wire::kStatusUnsupportedSubcode;
    return;
  }
  uint8_t record[kSizeJ315];
  buildStatistics(host, request.port, MutableBytes(record, sizeof record));
  answer(request, reply, Bytes(record, sizeof record));
}

void handleLaterStatistics(Host& host, const DriverRequest& request, DriverReply& reply) {
  const Model& model = host.modelOfPort(request.port);
  if (!isConverged(model) && model.code != kModelJ339) {
    reply.status = wire::kStatusUnsupportedSubcode;
    return;
  }
  // Sized for the largest block; a converged model fills and returns 1040 of its 1048 bytes.
  uint8_t record[kSizeJ339];
  const uint32_t size = statisticsSize(host, request.port);
  buildStatistics(host, request.port, MutableBytes(record, size));
  answer(request, reply, Bytes(record, size));
}

void handleResetStatistics(Host& host, const DriverRequest& request, DriverReply& reply) {
  const bool general = request.subCode == kSetResetGeneralStatistics;
  // The request must be as long as the record it resets, 64 or 288 bytes, and the 288 holds for
  // every model. The contents are not read, and a refused request leaves the counters as they
  // were.
  if (request.in.size() < (general ? kResetGeneralSize : kResetIscsiSize)) {
    reply.status = wire::kStatusInvalidParameter;
    return;
  }
  PortState& state = host.state->ports[request.port];
  if (general) {
    memset(state.general, 0, sizeof state.general);
    state.ioBytes = 0;
  } else {
    // Clears the whole buffer, not just the part that the model's block uses.
    memset(state.statistics, 0, sizeof state.statistics);
  }
}

}  // namespace sim
