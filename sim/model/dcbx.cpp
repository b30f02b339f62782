// The live DCBX state of a port as its firmware reports it: control words and the feature TLVs
// (priority groups, priority flow control, applications) of each view.
#include "model/dcbx.h"

#include <cstring>

#include "base/ids.h"
#include "model/wire.h"

namespace sim {
namespace {

constexpr uint32_t kSelectApplication = 0x800000;
constexpr uint32_t kSelectPfc = 0x400000;
constexpr uint32_t kSelectGroups = 0x200000;
constexpr uint32_t kControlWord1 = 0x00000370;  // DCBX on in firmware, peer data valid, modes
constexpr uint8_t kTypeGroups = 2;
constexpr uint8_t kTypePfc = 3;
constexpr uint8_t kTypeApplication = 4;
constexpr uint8_t kEnabledWilling = 0xC0;
constexpr size_t kTlvHeader = 6;
constexpr uint8_t kSanPriority = 3;
constexpr uint16_t kFcoeEthertype = 0x8906;
constexpr uint16_t kIscsiPortNumber = 3260;

// Byte 0 takes the type in its upper seven bits and bit 8 of the length, byte 1 the rest: type 2
// with length 21 gives 0x04 0x15. It must run after the builder has zeroed the TLV, since a later
// fill would wipe these bytes.
size_t header(MutableBytes tlv, uint8_t type, size_t length) {
  put8(tlv, 0, static_cast<uint8_t>(type << 1 | ((length >> 8) & 1)));
  put8(tlv, 1, static_cast<uint8_t>(length));
  put8(tlv, 4, kEnabledWilling);
  return length;
}

size_t groupsTlv(MutableBytes tlv) {
  std::fill_n(tlv.begin(), 21, 0);
  put8(tlv, 9, 0x10);  // priority 3 in group 1 (odd priorities in the high nibble)
  put8(tlv, 12, 60);
  put8(tlv, 13, 40);
  put8(tlv, 20, 8);
  return header(tlv, kTypeGroups, 21);
}

size_t pfcTlv(MutableBytes tlv) {
  std::fill_n(tlv.begin(), 10, 0);
  // Priority 3 counts down from the top bit here, giving 0x10; the application map counts up from
  // the bottom and gives 0x08.
  put8(tlv, 8, 1 << (7 - kSanPriority));
  put8(tlv, 9, 8);
  return header(tlv, kTypePfc, 10);
}

size_t applicationTlv(MutableBytes tlv) {
  std::fill_n(tlv.begin(), kTlvHeader + 12, 0);
  // Two 6-byte entries follow the header, FCoE at 6 and iSCSI at 12. The FCoE entry's selector
  // byte stays 0 from the fill.
  put16Be(tlv, kTlvHeader, kFcoeEthertype);
  put8(tlv, kTlvHeader + 5, 1 << kSanPriority);
  put16Be(tlv, kTlvHeader + 6, kIscsiPortNumber);
  put8(tlv, kTlvHeader + 8, 1);  // selector: a TCP port
  put8(tlv, kTlvHeader + 11, 1 << kSanPriority);
  return header(tlv, kTypeApplication, kTlvHeader + 12);
}

// One TLV of the port: an injected one when a test put it there, else the built one.
size_t oneTlv(const PortState& port, uint32_t kind, MutableBytes out) {
  // A length of 0 means nothing was injected. One above kTlvMax is cut to it, the room the caller
  // sets aside for one TLV.
  if (port.tlvLength[kind] != 0) {
    return putBytes(out, 0, Bytes(port.tlv[kind], std::min(port.tlvLength[kind], kTlvMax)));
  }
  switch (kind) {
    case 0:
      return applicationTlv(out);
    case 1:
      return pfcTlv(out);
    default:
      return groupsTlv(out);
  }
}

}  // namespace

uint32_t answerDcbx(const Host& host, uint32_t portIndex, Bytes in, MutableBytes out) {
  if (in.size() < wire::kDcbxData || out.size() < wire::kDcbxData) {
    return wire::kStatusBufferTooSmall;
  }
  // Both registers are read before the first write: in and out may be the same memory, and the
  // reply could overwrite the request.
  const uint32_t command = get32(in, wire::kDcbxCommand);
  const uint32_t selector = get32(in, wire::kDcbxSelector);
  const Model& model = host.modelOfPort(portIndex);
  const PortState& port = host.state->ports[portIndex];
  MutableBytes data = slice(out, wire::kDcbxData);
  // The mailbox error goes in the status register while the driver call itself still succeeds.
  if (model.code != kModelY623 && model.code != kModelY734) {
    put32(out, wire::kDcbxStatus, wire::kMailboxCommandError);
    put32(out, wire::kDcbxControl1, command);
    return wire::kStatusOk;
  }
  put32(out, wire::kDcbxStatus, wire::kMailboxComplete);
  if (command == wire::kMbDcbxControl) {
    put32(out, wire::kDcbxControl1, kControlWord1);
    put32(out, wire::kDcbxControl2, 0);
    return wire::kStatusOk;
  }
  if (command != wire::kMbDcbxTlv) {
    put32(out, wire::kDcbxStatus, wire::kMailboxCommandError);
    put32(out, wire::kDcbxControl1, command);
    return wire::kStatusOk;
  }
  uint8_t tlvs[3 * kTlvMax] = {};
  size_t length = 0;
  const uint32_t kinds[3] = {kSelectApplication, kSelectPfc, kSelectGroups};
  // The TLVs go out in this fixed order, whatever the selector, packed without gaps. With all
  // three chosen and none injected they start at 0, 18 and 28 and total 49 bytes. The kind number
  // also indexes the port's injected TLVs.
  for (uint32_t kind = 0; kind < 3; ++kind) {
    if (selector & kinds[kind]) {
      length += oneTlv(port, kind, MutableBytes(tlvs + length, kTlvMax));
    }
  }
  const size_t sent = putBytes(data, 0, Bytes(tlvs, length));
  put32(out, wire::kDcbxControl1, selector & 0xFF);
  put32(out, wire::kDcbxTlvLength, static_cast<uint32_t>(sent));
  return wire::kStatusOk;
}

void handleDcbxTlv(Host& host, const DriverRequest& request, DriverReply& reply) {
  reply.status = answerDcbx(host, request.port, request.in, request.out);
  // Counts the whole out buffer as returned, not just the registers and TLV bytes filled in.
  if (reply.status == wire::kStatusOk) reply.returned = static_cast<uint32_t>(request.out.size());
}

}  // namespace sim
