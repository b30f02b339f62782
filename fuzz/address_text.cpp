// Address text as it is typed or read from a file: the IPv4 and IPv6 parsers and their small text
// routines, and the text written back for an accepted address, which must parse to the same bytes.
// The bytes before the first NUL are the address, those after it a second address to compare.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/trace.h"
#include "support/address_text.h"
#include "support/ipv6_text.h"

namespace {

constexpr uint32_t kProtocols[] = {kProtocolIPv4, kProtocolIPv6, 0};
constexpr size_t kPartRoom = 64;
constexpr uint32_t kMaskWords = 16;

/// An accepted address written out and read again must give the bytes it was written from.
void checkRoundTrip(const uint8_t* bytes, int32_t found) {
  char text[kIPv6TextSize] = {};
  IPaddToStr(bytes, text, found);
  uint8_t again[kAddressBytes] = {};
  int32_t foundAgain = kProtocolNone;
  if (IPaddStrToUintWithProtType(text, again, static_cast<uint32_t>(found), &foundAgain) != 0 ||
      foundAgain != found) {
    __builtin_trap();
  }
  const size_t compared = found == static_cast<int32_t>(kProtocolIPv4) ? 4 : kAddressBytes;
  if (memcmp(bytes, again, compared) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  trace_set_silent(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string first = input.substr(0, input.find('\0'));
  const size_t split = input.find('\0');
  const std::string second = split == std::string::npos ? first : input.substr(split + 1);
  const char* text = first.c_str();

  uint8_t bytes[kAddressBytes] = {};
  IPv4addStrToUint(text, bytes);
  for (const uint32_t protocol : kProtocols) {
    int32_t found = kProtocolNone;
    if (IPaddStrToUintWithProtType(text, bytes, protocol, &found) == 0)
      checkRoundTrip(bytes, found);
    const uint32_t mask[kMaskWords] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    ipv6addr_str_equal(text, second.c_str(), mask, protocol);
  }
  int32_t error = 0;
  ipv6addr_IsIPv4Address(text, &error);
  if (ipv6addr_IsIPv6Address(text, &error, bytes)) {
    char built[kIPv6TextSize] = {};
    ipv6addr_build_ipv6_str(bytes, 1, built);
    ipv6addr_build_ipv6_str_compact(bytes, 0, built);
    ipv6addr_couldbe_ipv4_as_ipv6_mixed_notation(bytes, built);
  }
  tokenize_ipv6_addr(text, bytes);
  determine_DDB_v6ddbFlag(text);

  get_tokens_cnt(text, ":.", &error);
  contains_pat_in_str_cnt(text, "::");
  char part[kPartRoom] = {};
  get_str_before_or_after(text, part, sizeof part, kPartBefore, "/");
  get_str_before_or_after(text, part, sizeof part, kPartAfter, "::");
  get_str_after_chars(text, part, sizeof part, ":");
  uint16_t group = 0;
  hex_to_bin(text, &group);
  dec_to_bin(text, &group);
  is_dot_loc_ok(text);
  return 0;
}
