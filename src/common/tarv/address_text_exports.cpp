// Address text for the host.
#include <cstring>

#include "support/address_text.h"
#include "tarv/tarv.h"

namespace {

// The protocol words of the address text.
constexpr int32_t kByAddressBytes = 0;
constexpr int32_t kIPv4 = 4;
constexpr int32_t kIPv6 = 6;

/// Each of the three text exports has a result buffer of this size.
constexpr size_t kResultSize = 64;

const char* formatInto(char (&result)[kResultSize], const uint8_t* address, int32_t protocol) {
  memset(result, 0, sizeof result);
  if (address != nullptr) IPaddToStr(address, result, protocol);
  return result;
}

}  // namespace

TARV_STATUS tarv_IPAddToStr_Implementation(const uint8_t* address, char* text, uint32_t family) {
  if (address == nullptr || text == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  const auto protocol = static_cast<int32_t>(family);
  if (protocol != kByAddressBytes && protocol != kIPv4 && protocol != kIPv6) {
    return TARV_STATUS_INVALID_CALL_PARAMETER;
  }
  IPaddToStr(address, text, protocol);
  return TARV_STATUS_SUCCESS;
}

const char* tarv_IPToStr(const TARV_IPADDR* address) {
  static char result[kResultSize];
  if (address == nullptr) return formatInto(result, nullptr, kByAddressBytes);
  const int32_t protocol = address->type == TARV_IPADDR_TYPE_IPV4   ? kIPv4
                           : address->type == TARV_IPADDR_TYPE_IPV6 ? kIPv6
                                                                    : kByAddressBytes;
  return formatInto(result, address->address, protocol);
}

const char* tarv_IPv6ToStr(const uint8_t* address) {
  static char result[kResultSize];
  return formatInto(result, address, kIPv6);
}

const char* tarv_IPv4ToStr(const uint8_t* address) {
  static char result[kResultSize];
  return formatInto(result, address, kIPv4);
}
