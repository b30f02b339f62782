#include "model/isns.h"

#include <cstring>
#include <string_view>

#include "model/isns_settings.h"
#include "model/targets.h"
#include "model/wire.h"

namespace sim {
namespace {

constexpr uint16_t kIsnsVersion = 1;
constexpr uint16_t kDevAttrQueryResponse = 0x8002;
constexpr size_t kHeaderSize = 12;
constexpr uint32_t kTagDelimiter = 0;
constexpr uint32_t kTagEntityProtocol = 2;
constexpr uint32_t kTagPortalIp = 16;
constexpr uint32_t kTagPortalPort = 17;
constexpr uint32_t kTagIscsiName = 32;
constexpr uint32_t kTagNodeType = 33;
constexpr uint32_t kTagPgTag = 51;
constexpr uint32_t kTagDdId = 2065;
constexpr uint32_t kProtocolIscsi = 2;
constexpr uint32_t kNodeTarget = 1;
constexpr uint32_t kDiscoveryDomain = 1;
constexpr uint32_t kPortalGroup = 1;

class Message {
 public:
  explicit Message(MutableBytes bytes) : bytes_(bytes) {}

  void be32(uint32_t value) {
    put32(bytes_, at_, __builtin_bswap32(value));
    at_ += 4;
  }
  void attribute(uint32_t tag, Bytes value) {
    const size_t padded = (value.size() + 3) & ~size_t{3};
    be32(tag);
    be32(static_cast<uint32_t>(padded));
    putBytes(bytes_, at_, value);
    at_ += padded;
  }
  void number(uint32_t tag, uint32_t value) {
    const uint32_t big = __builtin_bswap32(value);
    attribute(tag, Bytes(reinterpret_cast<const uint8_t*>(&big), sizeof big));
  }
  void text(uint32_t tag, std::string_view value) {
    uint8_t field[260] = {};
    memcpy(field, value.data(), std::min(value.size(), sizeof field - 1));
    attribute(tag, Bytes(field, value.size() + 1));
  }
  size_t size() const { return at_; }
  void skipHeader() { at_ = kHeaderSize; }

 private:
  MutableBytes bytes_;
  size_t at_ = 0;
};

}  // namespace

size_t buildIsnsResponse(uint32_t target, MutableBytes out) {
  MutableBytes message = slice(out, kIsnsMessageOffset);
  std::fill(message.begin(), message.end(), 0);
  Message writer(message);
  writer.skipHeader();
  writer.be32(0);  // status
  writer.text(kTagIscsiName, network::targetName(target));
  writer.attribute(kTagDelimiter, {});
  writer.number(kTagEntityProtocol, kProtocolIscsi);
  uint8_t mapped[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  memcpy(mapped + 12, network::kPortalIpv4, 4);
  writer.attribute(kTagPortalIp, mapped);
  writer.number(kTagPortalPort, network::kPortalPort);
  writer.text(kTagIscsiName, network::targetName(target));
  writer.number(kTagNodeType, kNodeTarget);
  writer.number(kTagPgTag, kPortalGroup);
  writer.number(kTagDdId, kDiscoveryDomain);
  put16(message, 0, __builtin_bswap16(kIsnsVersion));
  put16(message, 2, __builtin_bswap16(kDevAttrQueryResponse));
  put16(message, 4, __builtin_bswap16(static_cast<uint16_t>(writer.size() - kHeaderSize)));
  return kIsnsMessageOffset + writer.size();
}

uint32_t nextIsnsResponse(Host& host, uint32_t portIndex, MutableBytes out) {
  PortState& port = host.state->ports[portIndex];
  std::fill(out.begin(), out.end(), 0);
  if (port.isnsReplies == 0 && !isnsServerConfigured(port)) return wire::kStatusIsnsNotEnabled;
  uint32_t total = port.isnsReplies;
  if (total == 0 && isnsServerReachable(port)) total = network::kTargetCount;
  if (port.isnsNext >= total) {
    port.isnsNext = 0;  // the empty buffer that ends the query
    return wire::kStatusOk;
  }
  const uint32_t index = port.isnsNext++;
  if (port.isnsReplies != 0) {
    const InjectedReply& injected = port.isns[index];
    putBytes(out, 0,
             Bytes(injected.bytes, std::min<size_t>(injected.length, sizeof injected.bytes)));
  } else {
    buildIsnsResponse(index, out);
  }
  out[0] = 1;  // more to come, this one included
  return wire::kStatusOk;
}

uint32_t nextIsnsList(Host& host, uint32_t portIndex, Bytes request, MutableBytes out) {
  constexpr size_t kListSize = 12552;
  constexpr size_t kListTotal = 0;
  constexpr size_t kListCount = 4;
  constexpr size_t kListTargets = 8;
  constexpr size_t kTargetPortals = 4;
  constexpr size_t kPortalPortOffset = 20;
  constexpr size_t kTargetDomain = 100;
  constexpr size_t kTargetName = 104;
  constexpr size_t kNameSize = 256;
  if (request.size() < kListSize || out.size() < kListSize) return wire::kStatusBufferTooSmall;
  PortState& port = host.state->ports[portIndex];
  if (!isnsServerConfigured(port)) return wire::kStatusIsnsNotEnabled;
  const uint32_t delivered = get32(request, kListTotal);
  const uint32_t total = isnsServerReachable(port) ? network::kTargetCount : 0;
  std::fill(out.begin(), out.end(), 0);
  put32(out, kListTotal, port.isnsListTotalLost != 0 ? 0 : delivered);
  if (delivered >= total) return wire::kStatusOk;  // a reply without targets ends the list
  put32(out, kListCount, 1);
  MutableBytes target = slice(out, kListTargets);
  put32(target, 0, 1);
  putBytes(target, kTargetPortals, network::kPortalIpv4);
  put16(target, kTargetPortals + kPortalPortOffset, network::kPortalPort);
  put32(target, kTargetDomain, kDiscoveryDomain);
  putText(target, kTargetName, kNameSize, network::targetName(delivered));
  return wire::kStatusOk;
}

}  // namespace sim
