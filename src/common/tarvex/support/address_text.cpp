#include "support/address_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/core_errors.h"
#include "core/trace.h"

namespace {

// Dotted decimal holds four bytes, or all sixteen of an address.
constexpr size_t kIPv4Bytes = 4;
constexpr size_t kDotsOfQuad = 3;
constexpr size_t kDotsOfWhole = 15;
constexpr size_t kMaxDottedText = 255;
constexpr uint32_t kMaxByte = 255;

bool allDigits(std::string_view part) {
  if (part.empty()) return false;
  for (const char c : part) {
    if (!isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

uint32_t partValue(std::string_view part) {
  uint32_t value = 0;
  for (const char c : part) {
    value = value * 10 + uint32_t(c - '0');
    if (value > kMaxByte) return kMaxByte + 1;
  }
  return value;
}

// An IPv4 address is a dotted quad; the sixteen-number form is no IPv4 address.
uint32_t parseIPv4(const char* text, uint8_t* bytes) {
  uint8_t parsed[kAddressBytes] = {};
  const uint32_t rc = IPv4addStrToUint(text, parsed);
  if (rc != CORE_STATUS_GOOD) return rc;
  if (std::count(text, text + strlen(text), '.') != kDotsOfQuad) return CORE_ERR_IP_ADD_INV;
  memcpy(bytes, parsed, kIPv4Bytes);
  return CORE_STATUS_GOOD;
}

uint32_t parseAddress(const char* text, uint8_t* bytes, uint32_t protocol, int32_t* found,
                      bool logReason) {
  int32_t ignored = 0;
  int32_t& kind = found ? *found : ignored;
  kind = kProtocolNone;
  memset(bytes, 0, kAddressBytes);
  ipv6addr_init_error_msg();
  if (!text) return CORE_ERR_INV;
  if (strlen(text) > kMaxAddressText) return CORE_ERR_IP_ADD_INV;

  uint32_t rc = CORE_ERR_IP_ADD_INV;
  if (protocol != kProtocolIPv6) {
    rc = parseIPv4(text, bytes);
    if (rc == CORE_STATUS_GOOD) {
      kind = int32_t(kProtocolIPv4);
      return rc;
    }
    memset(bytes, 0, kAddressBytes);
    if (protocol == kProtocolIPv4) return rc;
  }
  ipv6addr_init_error_msg();
  int32_t error = 0;
  if (ipv6addr_IsIPv6Address(text, &error, bytes) == 1) {
    kind = int32_t(kProtocolIPv6);
    return CORE_STATUS_GOOD;
  }
  memset(bytes, 0, kAddressBytes);
  if (logReason && ipv6addr_get_error_msg()[0] != '\0') {
    LOG_ERROR("%s\n", ipv6addr_get_error_msg());
  }
  return CORE_ERR_IP_ADD_INV;
}

}  // namespace

uint32_t IPv4addStrToUint(const char* text, uint8_t* bytes) {
  if (!text || !bytes) return CORE_ERR_INV;
  // A cut text could end in part of a number and so name another address.
  if (strlen(text) > kMaxDottedText) return CORE_ERR_IP_ADD_INV;
  const std::string copy(text);
  const size_t dots = size_t(std::count(copy.begin(), copy.end(), '.'));
  uint8_t parsed[kAddressBytes] = {};
  size_t stored = 0;
  size_t start = 0;
  while (true) {
    const size_t dot = copy.find('.', start);
    const std::string_view part = std::string_view(copy).substr(start, dot - start);
    if (!allDigits(part)) {
      return stored == kDotsOfQuad || stored == kDotsOfWhole ? CORE_ERR_INV : CORE_ERR_IP_ADD_INV;
    }
    const uint32_t value = partValue(part);
    if (value > kMaxByte || stored == kAddressBytes) return CORE_ERR_IP_ADD_INV;
    parsed[stored++] = uint8_t(value);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (dots != kDotsOfQuad && dots != kDotsOfWhole) return CORE_ERR_IP_ADD_INV;
  memcpy(bytes, parsed, stored);
  return CORE_STATUS_GOOD;
}

uint32_t IPaddStrToUintWithProtType(const char* text, uint8_t* bytes, uint32_t protocol,
                                    int32_t* found) {
  if (!bytes) return CORE_ERR_INV;
  return parseAddress(text, bytes, protocol, found, true);
}

uint32_t IPaddStrToUint(const char* text, uint8_t* bytes, uint32_t protocol) {
  if (!text || !bytes) return CORE_ERR_INV;
  return parseAddress(text, bytes, protocol, nullptr, true);
}

void IPv4addToStr(const uint8_t* bytes, char* out) {
  snprintf(out, kIPv4TextSize, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
}

void HBA_IPAdd2Str(const uint8_t* bytes, char* out) { IPv4addToStr(bytes, out); }

void IPaddToStr(const uint8_t* bytes, char* out, int32_t protocol) {
  if (!bytes || !out) return;
  if (protocol != int32_t(kProtocolIPv4) && protocol != int32_t(kProtocolIPv6)) {
    bool beyondIPv4 = false;
    for (size_t i = kIPv4Bytes; i < kAddressBytes; ++i) beyondIPv4 = beyondIPv4 || bytes[i] != 0;
    protocol = int32_t(beyondIPv4 ? kProtocolIPv6 : kProtocolIPv4);
  }
  if (protocol == int32_t(kProtocolIPv4)) {
    memset(out, 0, kIPv4TextSize);
    IPv4addToStr(bytes, out);
  } else {
    memset(out, 0, kIPv6TextSize);
    ipv6addr_build_ipv6_str_compact(bytes, 0, out);
  }
}

int32_t determine_DDB_v6ddbFlag(const char* text) {
  uint8_t bytes[kAddressBytes];
  int32_t found = kProtocolNone;
  if (parseAddress(text, bytes, 0, &found, false) != CORE_STATUS_GOOD) return -1;
  return found == int32_t(kProtocolIPv6) ? 1 : 0;
}
