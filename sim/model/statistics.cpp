// The statistics requests of the driver: the general counters (subcode 1), the J315's block
// (subcode 2), the later models' block (subcode 14) and the two resets.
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
/// Each counter word carries its number above the request count, so that every word differs.
constexpr uint32_t kWordNumberShift = 48;

uint64_t counter(const Host& host, uint32_t port, uint32_t word) {
  return (uint64_t(word + 1) << kWordNumberShift) | host.state->ports[port].requestCount;
}

}  // namespace

uint32_t statisticsSize(const Host& host, uint32_t port) {
  const Model& model = host.modelOfPort(port);
  if (isConverged(model)) return kSizeConverged;
  if (model.code == kModelJ315) return kSizeJ315;
  if (model.code == kModelJ327) return kSizeJ327;
  return kSizeJ339;
}

void buildStatistics(const Host& host, uint32_t port, MutableBytes out) {
  std::fill(out.begin(), out.end(), 0);
  const uint32_t size = std::min<uint32_t>(statisticsSize(host, port), uint32_t(out.size()));
  for (uint32_t word = 0; word < size / kWord; ++word) {
    putLe(out, word * kWord, counter(host, port, word));
  }
}

void buildGeneralStatistics(const Host& host, uint32_t port, MutableBytes out) {
  std::fill(out.begin(), out.end(), 0);
  for (uint32_t word = 0; word < kGeneralSize / kWord; ++word) {
    putLe(out, word * kWord, uint64_t(host.state->ports[port].requestCount) + word);
  }
}

void handleGeneralStatistics(Host& host, const DriverRequest& request, DriverReply& reply) {
  uint8_t record[kGeneralSize];
  buildGeneralStatistics(host, request.port, MutableBytes(record, sizeof record));
  answer(request, reply, Bytes(record, sizeof record));
}

void handleIscsiStatistics(Host& host, const DriverRequest& request, DriverReply& reply) {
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
  uint8_t record[kSizeJ339];
  const uint32_t size = statisticsSize(host, request.port);
  buildStatistics(host, request.port, MutableBytes(record, size));
  answer(request, reply, Bytes(record, size));
}

void handleResetStatistics(Host&, const DriverRequest& request, DriverReply& reply) {
  const size_t wanted =
      request.subCode == kSetResetGeneralStatistics ? kResetGeneralSize : kResetIscsiSize;
  if (request.in.size() < wanted) reply.status = wire::kStatusInvalidParameter;
}

}  // namespace sim
