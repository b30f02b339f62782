// Ping from a port: the diagnostics menu and the ping command send their pings through here.
#pragma once

#include <cstdint>

/// Pings `address` (16 bytes, IPv4 in the first four; `type` kAddressIPv4 or kAddressIPv6) from
/// the port `count` times, 500 ms apart, with packets of `packetSize` bytes; `option` is the IPv6
/// source-address choice. Each attempt prints its own line naming `addressText`; a failed attempt
/// is no failure of the call. 0, or 103 for an instance without a loaded port (nothing is sent).
uint32_t HBA_Ping(uint32_t instance, const char* addressText, const uint8_t* address, uint16_t type,
                  uint32_t count, uint16_t packetSize, uint32_t option);
