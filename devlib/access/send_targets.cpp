// SendTargets discovery: the Text Request asking for all targets, the IOCB that carries it to a
// logged-in target entry, and the parser of the Text Response's key=value strings.
#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

#include "access/discovery_replies.h"
#include "base/bytes.h"
#include "base/text.h"
#include "base/trace.h"

namespace {

// The Text Request's basic header.
constexpr uint8_t kTextRequestImmediate = 0x44;  ///< opcode 0x04 with the immediate bit 0x40
constexpr uint8_t kFinalBit = 0x80;
enum TextPduOffset : uint32_t {
  kPduOpcode = 0,
  kPduFlags = 1,
  kPduAhsLength = 4,
  kPduDataLengthHigh = 5,
  kPduDataLengthLow = 6,
  kPduLun = 8,
  kPduInitiatorTaskTag = 16,
  kPduTargetTransferTag = 20,
  kPduCmdSn = 24,
  kPduExpStatSn = 28,
  kPduData = 48,
};
constexpr uint32_t kLunSize = 8;
constexpr char kSendTargetsAll[] = "SendTargets=All";  // with its NUL, 16 bytes
static_assert(sizeof kSendTargetsAll == kTextPduWithData - kTextPduHeaderOnly);

// The pass-through IOCB.
constexpr uint32_t kIocbSize = 64;
constexpr uint8_t kIocbType = 0x52;
constexpr uint8_t kIocbEntryCount = 1;
constexpr uint16_t kIocbTargetBits = 0x300;
/// The firmware's fixed value of the word at kIocbFixedWord.
constexpr uint16_t kIocbFixedValue = 15;
enum IocbOffset : uint32_t {
  kIocbTypeByte = 0,
  kIocbCountByte = 3,
  kIocbTarget = 8,
  kIocbTargetWithBits = 10,
  kIocbControl = 12,
  kIocbTimeout = 14,
  kIocbPduLength = 24,
  kIocbFixedWord = 46,
};

// The Text Response.
constexpr size_t kMaxStringChars = 256;
constexpr size_t kNameChars = 223;
constexpr size_t kIpv6AddressChars = 39;
constexpr size_t kIpv4ValueChars = 223;
constexpr size_t kIpv4Parts = 4;
constexpr uint32_t kMaxIpv4Part = 255;
constexpr uint32_t kMaxPortNumber = 0xFFFF;
constexpr std::string_view kTargetName = "TargetName";
constexpr std::string_view kTargetAddress = "TargetAddress";

/// One NUL-terminated string of the data: its characters up to the NUL or the end of the data,
/// whether the NUL was there, and where the next string starts.
struct TextString {
  std::string_view text;
  bool terminated;
  uint64_t next;
};

TextString stringAt(Bytes data, uint64_t at) {
  const Bytes rest = clip(data, at);
  const auto nul = std::find(rest.begin(), rest.end(), uint8_t{0});
  const size_t length = static_cast<size_t>(nul - rest.begin());
  return {textOf(rest.first(length)), nul != rest.end(), at + length + 1};
}

bool contains(std::string_view text, std::string_view key) {
  return text.find(key) != std::string_view::npos;
}

/// A number of decimal digits only, at most `maximum`; an empty text is 0.
bool decimalNumber(std::string_view text, uint32_t maximum, uint32_t* value) {
  *value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    *value = *value * 10 + static_cast<uint32_t>(c - '0');
    if (*value > maximum) return false;
  }
  return true;
}

/// Four dot-separated decimal numbers of 0 to 255: a host name, or anything else that would only
/// parse as an address by accident, is not one.
bool isDottedQuad(std::string_view text) {
  size_t parts = 0;
  for (size_t start = 0; start <= text.size(); ++parts) {
    const size_t dot = std::min(text.find('.', start), text.size());
    uint32_t part = 0;
    if (dot == start || !decimalNumber(text.substr(start, dot - start), kMaxIpv4Part, &part)) {
      return false;
    }
    start = dot + 1;
  }
  return parts == kIpv4Parts;
}

struct TextResponse {
  RVXGT_HANDLE device;
  DISCOVERED_TARGET* targets;
  uint32_t capacity;
  uint32_t produced;
  RVXGT_STATUS status;
  uint16_t defaultPort;
  ISCSIIPADDR defaultAddress;
};

void produce(TextResponse& response, const DISCOVERED_TARGET& record) {
  if (response.produced < response.capacity) {
    response.targets[response.produced] = record;
  } else {
    response.status = RVXGT_BUFFER_TOO_SMALL;
    DEV_LOG_FOR(response.device, kDevRefusal, "RVSetSendTarget: buffer too small\n");
  }
  ++response.produced;
}

void logDefaultAddress(const TextResponse& response, const DISCOVERED_TARGET& record) {
  const uint8_t* address = record.IPADD.IPAddress;
  DEV_LOG_FOR(response.device, kDevError,
              "RVSetSendTarget: Using Default IP=%d.%d.%d.%d & Port #=%d, not specified in PDU "
              "response\n",
              address[0], address[1], address[2], address[3], record.Port);
}

/// Reads the address of `value` into the record and returns what follows it, or false.
bool readAddress(std::string_view value, DISCOVERED_TARGET& record, std::string_view* rest) {
  ISCSIIPADDR& address = record.IPADD;
  memset(address.IPAddress, 0, sizeof address.IPAddress);
  if (value.starts_with('[')) {
    address.Type = kAddressIPv6;
    const size_t close = value.find(']');
    if (close == std::string_view::npos || close - 1 > kIpv6AddressChars) return false;
    char text[kIpv6AddressChars + 1] = {};
    copyText(text, value.substr(1, close - 1));
    if (oxutil_inet6_addr(text, address.IPAddress) != 0) return false;
    *rest = value.substr(close + 1);
    return true;
  }
  address.Type = kAddressIPv4;
  const size_t end = std::min(value.find_first_of(":,"), value.size());
  if (!isDottedQuad(value.substr(0, end))) return false;
  char text[kIpv4ValueChars + 1] = {};
  copyText(text, value.substr(0, kIpv4ValueChars));
  if (oxutil_parseIPAddress(text, address.IPAddress, kIpv4Parts) < int32_t{kIpv4Parts}) {
    return false;
  }
  *rest = value.substr(end);
  return true;
}

/// One TargetAddress string: produces a record with the working record's name, or is refused.
bool takeAddress(TextResponse& response, const TextString& string, DISCOVERED_TARGET& record) {
  const size_t equals = string.text.find('=');
  if (string.text.size() > kMaxStringChars || equals == std::string_view::npos) return false;
  std::string_view rest;
  if (!readAddress(string.text.substr(equals + 1), record, &rest)) return false;

  // After the address: ":port", ",tag", ":port,tag" or nothing.
  uint32_t port = 0;
  uint32_t tag = 0;
  if (rest.empty()) {
    record.Port = response.defaultPort;
    logDefaultAddress(response, record);
  } else {
    if (rest[0] != ':' && rest[0] != ',') return false;
    const size_t comma = std::min(rest.find(','), rest.size());
    if (rest[0] == ':' && !decimalNumber(rest.substr(1, comma - 1), kMaxPortNumber, &port)) {
      return false;
    }
    if (port == 0) {
      port = response.defaultPort;
      DEV_LOG_FOR(response.device, kDevError,
                  "RVSetSendTarget: Using Default Port #=%d, not specified in PDU response\n",
                  port);
    }
    if (comma < rest.size()) {
      if (!decimalNumber(rest.substr(comma + 1), kMaxPortNumber, &tag)) return false;
      if (tag == 0) {
        DEV_LOG_FOR(response.device, kDevError, "RVSetSendTarget: using default TPGID=0\n");
      }
    } else if (!string.terminated) {
      DEV_LOG_FOR(response.device, kDevError, "RVSetSendTarget: using default TPGID\n");
    }
    record.Port = static_cast<uint16_t>(port);
  }
  record.TPGID = static_cast<uint16_t>(tag);

  DEV_LOG_FOR(response.device, kDevTrace, "oxutil_ParseTextCommandPDU: dump parsed Send Target\n");
  RVPrintRawUnlimited(response.device, kDevTrace, &record, sizeof record);
  produce(response, record);
  record.TPGID = 0;
  record.IPADD = {};
  record.Port = 0;
  return true;
}

}  // namespace

uint32_t oxutil_BuildTextCmdPdu(uint8_t* pdu, uint32_t initiatorTaskTag,
                                uint32_t targetTransferTag) {
  if (pdu == nullptr) return 0;
  const bool withData = targetTransferTag == kFirstTargetTransferTag;
  const uint32_t length = withData ? kTextPduWithData : kTextPduHeaderOnly;
  ByteWriter writer(MutableBytes(pdu, length));
  writer.u8(kPduOpcode, kTextRequestImmediate);
  writer.u8(kPduFlags, kFinalBit);
  writer.u8(kPduAhsLength, 0);
  writer.u8(kPduDataLengthHigh, 0);
  writer.be16(kPduDataLengthLow, withData ? sizeof kSendTargetsAll : 0);
  writer.le64(kPduLun, 0);
  static_assert(kPduInitiatorTaskTag - kPduLun == kLunSize);
  // The tags go back as the target sent them: their bytes, not their values, are copied.
  writer.le32(kPduInitiatorTaskTag, initiatorTaskTag);
  writer.le32(kPduTargetTransferTag, targetTransferTag);
  writer.le32(kPduCmdSn, 0);
  writer.le32(kPduExpStatSn, 0);
  if (withData) {
    writer.bytes(kPduData,
                 Bytes(reinterpret_cast<const uint8_t*>(kSendTargetsAll), sizeof kSendTargetsAll));
  }
  return length;
}

void oxutil_buildPTIOCB(uint8_t* iocb, uint16_t ddbIndex, uint16_t control, uint32_t pduLength,
                        uint16_t timeout) {
  if (iocb == nullptr) return;
  const MutableBytes bytes(iocb, kIocbSize);
  std::fill(bytes.begin(), bytes.end(), 0);
  ByteWriter writer(bytes);
  writer.u8(kIocbTypeByte, kIocbType);
  writer.u8(kIocbCountByte, kIocbEntryCount);
  writer.le16(kIocbTarget, ddbIndex);
  writer.le16(kIocbTargetWithBits, ddbIndex | kIocbTargetBits);
  writer.le16(kIocbControl, control);
  writer.le16(kIocbTimeout, timeout);
  writer.le32(kIocbPduLength, pduLength);
  writer.le16(kIocbFixedWord, kIocbFixedValue);
}

RVXGT_STATUS oxutil_ParseTextCommandPDU(RVXGT_HANDLE device, DISCOVERED_TARGET* targets,
                                        const uint8_t* data, uint32_t length, uint32_t* count,
                                        uint16_t defaultPort, ISCSIIPADDR defaultAddress) {
  if (count == nullptr || (data == nullptr && length != 0) || (targets == nullptr && *count != 0)) {
    return RVXGT_INVALID_PARAMETER;
  }
  TextResponse response{device, targets, *count, 0, RVXGT_NONE, defaultPort, defaultAddress};
  const Bytes bytes(data, length);
  uint64_t cursor = 0;
  while (cursor < length &&
         (response.status == RVXGT_NONE || response.status == RVXGT_BUFFER_TOO_SMALL)) {
    DISCOVERED_TARGET record{};
    const TextString name = stringAt(bytes, cursor);
    const size_t equals = name.text.find('=');
    if (name.text.size() > kMaxStringChars || !contains(name.text, kTargetName) ||
        equals == std::string_view::npos) {
      response.status = RVXGT_UNKNOWN;
      break;
    }
    copyText(std::span(record.Name).first(kNameChars + 1), name.text.substr(equals + 1));
    cursor = name.next;

    TextString next = stringAt(bytes, cursor);
    if (cursor >= length || next.text.empty() || !contains(next.text, kTargetAddress)) {
      record.IPADD = defaultAddress;
      record.Port = defaultPort;
      logDefaultAddress(response, record);
      produce(response, record);
      // The next target's name is read as such; any other string after a name is passed over.
      if (!contains(next.text, kTargetName)) cursor = next.next;
      continue;
    }
    while (cursor < length && contains(next.text, kTargetAddress)) {
      if (!takeAddress(response, next, record)) {
        response.status = RVXGT_UNKNOWN;
        break;
      }
      cursor = next.next;
      next = stringAt(bytes, cursor);
    }
  }
  if (response.status == RVXGT_UNKNOWN) {
    DEV_LOG_FOR(device, kDevError, "RVSetSendTarget: invalid PDU response\n");
  }
  *count = response.produced;
  return response.status;
}
