#include "model/send_targets.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "model/targets.h"
#include "model/wire.h"

namespace sim {
namespace {

// The pass-through record around an IOCB: header words, the IOCB at 64, the PDU at 128.
constexpr size_t kProbeSize = 64;
constexpr size_t kProbeMarkerAt = 20;
constexpr uint32_t kProbeMarker = 0xabcddcba;
constexpr size_t kRecordPduLength = 16;
constexpr size_t kRecordIocb = 64;
constexpr size_t kRecordPdu = 128;

// The pass-through IOCB.
constexpr uint8_t kIocbPassthru = 0x52;
constexpr size_t kIocbType = 0;
constexpr size_t kIocbTarget = 8;
constexpr size_t kIocbControl = 12;
constexpr size_t kIocbPduLength = 24;
constexpr uint16_t kControlFirst = 0x1200;
constexpr uint16_t kControlContinue = 0x1208;

// iSCSI PDUs: the basic header and the data behind it.
constexpr size_t kPduHeader = 48;
constexpr size_t kPduOpcode = 0;
constexpr size_t kPduFlags = 1;
constexpr size_t kPduDataLengthHigh = 5;
constexpr size_t kPduDataLength = 6;  // low 16 bits, big-endian
constexpr size_t kPduTaskTag = 16;
constexpr size_t kPduTransferTag = 20;
constexpr uint8_t kOpcodeMask = 0x3F;
constexpr uint8_t kOpcodeTextRequest = 0x04;
constexpr uint8_t kOpcodeTextResponse = 0x24;
constexpr uint8_t kFlagFinal = 0x80;
constexpr uint8_t kFlagContinue = 0x40;
constexpr uint32_t kNoTransferTag = 0xFFFFFFFF;
/// The target transfer tags the portal hands out: this base plus where the next data starts.
constexpr uint32_t kTransferTagBase = 0x5A000000;
constexpr std::string_view kSendTargetsAll{"SendTargets=All\0", 16};
/// The data bytes of one response PDU unless a test asks for fewer.
constexpr uint32_t kSegmentBytes = 1024;

// The mailbox status of a finished Text Request.
constexpr size_t kStatusWord = 32;
constexpr size_t kSuccessWord = 36;
constexpr size_t kLengthWord = 48;
constexpr uint32_t kSucceeded = 1;

// The closed library's SendTargets record (304 bytes).
constexpr size_t kRecordSize = 304;
constexpr size_t kRecordName = 0;
constexpr size_t kRecordNameSize = 256;
constexpr size_t kRecordGroup = 256;
constexpr size_t kRecordAddress = 258;
constexpr size_t kRecordAddressType = 274;
constexpr size_t kRecordPort = 278;

constexpr uint16_t kPortalGroup = 1;
constexpr size_t kAddressBytes = 16;
constexpr size_t kIpv4Bytes = 4;
constexpr uint32_t kDiscoveryState = 2;

/// One target portal the network's portal names.
struct PortalTarget {
  std::string_view name;
  bool ipv6;
};

std::vector<PortalTarget> portalTargets(bool ipv6) {
  std::vector<PortalTarget> targets;
  for (uint32_t index = 0; index < network::kTargetCount; ++index) {
    targets.push_back({network::targetName(index), ipv6});
  }
  return targets;
}

std::string addressText(bool ipv6) {
  if (ipv6) return "[2001:db8::100]";
  std::string text;
  for (size_t i = 0; i < kIpv4Bytes; ++i) {
    if (i != 0) text += '.';
    text += std::to_string(network::kPortalIpv4[i]);
  }
  return text;
}

PortState& stateOf(Host& host, uint32_t port) { return host.state->ports[port]; }

/// Ends the exchange with a failed completion, as the firmware does for a request it refuses.
void refuse(PortState& state) {
  state.textLength = 0;
  state.textPduReady = 0;
  state.textCompletion = wire::kMailboxParameterError;
}

uint32_t segmentBytes(const PortState& state) {
  return state.textPduBytes != 0 ? state.textPduBytes : kSegmentBytes;
}

/// The data of the PDU being handed out: from the cursor, at most one segment.
uint32_t segmentLength(const PortState& state) {
  return std::min(segmentBytes(state), state.textLength - state.textCursor);
}

/// Makes the PDU at the cursor ready and its completion wait.
void makePduReady(PortState& state) {
  const bool more = state.textCursor + segmentLength(state) < state.textLength;
  state.textTransferTag =
      more ? kTransferTagBase + state.textCursor + segmentLength(state) : kNoTransferTag;
  state.textPduReady = 1;
  state.textCompletion = wire::kMailboxComplete;
}

/// The first request of an exchange: the whole response is kept.
void startExchange(PortState& state, uint16_t target, Bytes data) {
  if (data.size() != kSendTargetsAll.size() ||
      memcmp(data.data(), kSendTargetsAll.data(), data.size()) != 0) {
    return refuse(state);
  }
  const RamDdb& ddb = state.ddbs[target];
  std::string text;
  if (state.textEmptyAnswers != 0) {
    --state.textEmptyAnswers;  // a portal without targets: a final response with no data
  } else if (state.textReplyLength != 0) {
    text.assign(reinterpret_cast<const char*>(state.textReply), state.textReplyLength);
  } else {
    text = sendTargetsText((get16(ddb.entry, wire::kDdbOptions) & wire::kDdbOptionIpv6) != 0);
  }
  state.textLength =
      static_cast<uint32_t>(putBytes(MutableBytes(state.textData), 0, textBytes(text)));
  state.textTarget = target;
  state.textCursor = 0;
  makePduReady(state);
}

/// A continuation: it carries no data and the tags of the PDU handed out before.
void continueExchange(PortState& state, uint16_t target, uint32_t taskTag, uint32_t transferTag,
                      Bytes data) {
  if (state.textLength == 0 || state.textPduReady != 0 || target != state.textTarget ||
      taskTag != state.textTaskTag || transferTag != state.textTransferTag ||
      transferTag == kNoTransferTag || !data.empty()) {
    return refuse(state);
  }
  state.textCursor += segmentLength(state);
  makePduReady(state);
}

}  // namespace

bool discoveryPortalReachable(Bytes entry) {
  if (!fitsIn(entry.size(), wire::kDdbIp, kAddressBytes)) return false;
  const bool ipv6 = (get16(entry, wire::kDdbOptions) & wire::kDdbOptionIpv6) != 0;
  return ipv6 ? memcmp(entry.data() + wire::kDdbIp, network::kPortalIpv6, kAddressBytes) == 0
              : memcmp(entry.data() + wire::kDdbIp, network::kPortalIpv4, kIpv4Bytes) == 0;
}

std::string sendTargetsText(bool ipv6) {
  std::string text;
  const std::string address = addressText(ipv6) + ':' + std::to_string(network::kPortalPort) + ',' +
                              std::to_string(kPortalGroup);
  for (const PortalTarget& target : portalTargets(ipv6)) {
    text += "TargetName=";
    text += target.name;
    text += '\0';
    text += "TargetAddress=" + address;
    text += '\0';
  }
  return text;
}

size_t sendTargetsRecords(bool ipv6, MutableBytes out) {
  std::fill(out.begin(), out.end(), 0);
  size_t at = 0;
  for (const PortalTarget& target : portalTargets(ipv6)) {
    const MutableBytes record = slice(out, at, kRecordSize);
    if (record.size() == kRecordSize) {
      putText(record, kRecordName, kRecordNameSize, target.name);
      put16(record, kRecordGroup, kPortalGroup);
      putBytes(record, kRecordAddress,
               target.ipv6 ? Bytes(network::kPortalIpv6) : Bytes(network::kPortalIpv4));
      put16(record, kRecordAddressType, target.ipv6 ? 1 : 0);
      put16(record, kRecordPort, network::kPortalPort);
    }
    at += kRecordSize;
  }
  return at;
}

uint32_t writeIocbPassthru(Host& host, uint32_t port, Bytes in) {
  if (in.size() == kProbeSize && get32(in, kProbeMarkerAt) == kProbeMarker) return wire::kStatusOk;
  const uint32_t pduLength = get32(in, kRecordPduLength);
  if (pduLength < kPduHeader || !fitsIn(in.size(), kRecordPdu, pduLength)) {
    return wire::kStatusInvalidParameter;
  }
  const Bytes iocb = in.subspan(kRecordIocb, kRecordPdu - kRecordIocb);
  const Bytes pdu = in.subspan(kRecordPdu, pduLength);
  const uint16_t target = get16(iocb, kIocbTarget);
  if (get8(iocb, kIocbType) != kIocbPassthru || get32(iocb, kIocbPduLength) != pduLength ||
      target >= host.modelOfPort(port).maxRamDdbs) {
    return wire::kStatusInvalidParameter;
  }

  PortState& state = stateOf(host, port);
  const size_t dataLength =
      size_t{get8(pdu, kPduDataLengthHigh)} << 16 | get16Be(pdu, kPduDataLength);
  const uint32_t taskTag = get32(pdu, kPduTaskTag);
  const uint32_t transferTag = get32(pdu, kPduTransferTag);
  const uint16_t control = get16(iocb, kIocbControl);
  const bool first = transferTag == kNoTransferTag;
  if ((get8(pdu, kPduOpcode) & kOpcodeMask) != kOpcodeTextRequest ||
      control != (first ? kControlFirst : kControlContinue) ||
      !fitsIn(pdu.size(), kPduHeader, dataLength) || state.ddbs[target].state != kDiscoveryState) {
    refuse(state);
    return wire::kStatusOk;
  }
  const Bytes data = pdu.subspan(kPduHeader, dataLength);
  if (first) {
    state.textTaskTag = taskTag;
    startExchange(state, target, data);
  } else {
    continueExchange(state, target, taskTag, transferTag, data);
  }
  return wire::kStatusOk;
}

bool readTextCompletion(Host& host, uint32_t port, MutableBytes out) {
  const PortState& state = stateOf(host, port);
  if (state.textCompletion == 0) return false;
  std::fill(out.begin(), out.end(), 0);
  put32(out, kStatusWord, state.textCompletion);
  if (state.textCompletion == wire::kMailboxComplete) {
    put32(out, kSuccessWord, kSucceeded);
    const uint32_t length = state.textReportedLength != 0
                                ? state.textReportedLength
                                : static_cast<uint32_t>(kPduHeader + segmentLength(state));
    put32(out, kLengthWord, length);
  }
  return true;
}

uint32_t readTextResponse(Host& host, uint32_t port, MutableBytes out) {
  PortState& state = stateOf(host, port);
  if (state.textPduReady == 0) return wire::kStatusInvalidParameter;
  const uint32_t segment = segmentLength(state);
  const bool more = state.textTransferTag != kNoTransferTag;
  std::vector<uint8_t> pdu(kPduHeader + segment, 0);
  const MutableBytes bytes(pdu);
  put8(bytes, kPduOpcode, kOpcodeTextResponse);
  put8(bytes, kPduFlags, more ? kFlagContinue : kFlagFinal);
  put8(bytes, kPduDataLengthHigh, static_cast<uint8_t>(segment >> 16));
  put16Be(bytes, kPduDataLength, static_cast<uint16_t>(segment));
  put32(bytes, kPduTaskTag, state.textTaskTag);
  put32(bytes, kPduTransferTag, state.textTransferTag);
  putBytes(bytes, kPduHeader, Bytes(state.textData + state.textCursor, segment));
  std::fill(out.begin(), out.end(), 0);
  putBytes(out, 0, Bytes(pdu));
  state.textPduReady = 0;
  state.textCompletion = 0;
  if (!more) state.textLength = 0;
  return wire::kStatusOk;
}

void dropTextCompletion(Host& host, uint32_t port) { stateOf(host, port).textCompletion = 0; }

}  // namespace sim
