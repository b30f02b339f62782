// The ping dialogue of the port diagnostic menu and the checks of a ping's attempt count and
// packet size, which the -ping switch uses as well. The pings are sent by HBA_Ping.
#pragma once

#include <array>
#include <cstdint>

#include "base/action_records.h"

/// The attempts and packet sizes a ping takes, and the longest texts the checks read (a text of
/// this many characters or more is refused by its length).
inline constexpr int32_t kPingCountMin = 1;
inline constexpr int32_t kPingCountMax = 1000000;
inline constexpr uint32_t kPingCountTextLimit = 8;
inline constexpr int32_t kPingPacketSizeMin = 1;
inline constexpr int32_t kPingPacketSizeMax = 64000;
inline constexpr uint32_t kPingPacketSizeTextLimit = 6;
/// The packet size of an empty answer, and the size used on a port without the address control
/// block (which is never asked).
inline constexpr uint16_t kPingPacketSizeDefault = 32;
inline constexpr uint16_t kPingPacketSizeNoAcb = 1;
/// The longest address text read.
inline constexpr uint32_t kPingAddressTextSize = 256;

/// The IPv6 source choices 0 (don't care), 1 (link local), 2 (address 0) and 3 (address 1), as
/// the flag word of the ping request. -ping indexes it with its -V6ADDRFLAG value.
inline constexpr std::array<uint32_t, 4> V6_ADDRESS_FLAG{kPingSourceAny, kPingSourceLinkLocal,
                                                         kPingSourceAddress0, kPingSourceAddress1};

/// 0 when `count` lies in 1 to 1000000; else prints "Ping Count allowed range: %d ... %d\n" and
/// returns 100.
int32_t HBADIAG_validate_pingCountNumber_Numeric(int32_t count);
/// A null or empty text, or one of 8 characters or more: the range message and 100; else the
/// value of its leading digits is checked as above.
int32_t HBADIAG_validate_pingCountNumber(const char* text);
/// 0 when `size` lies in 1 to 64000; else prints "Packet Size allowed range: %d ... %d\n" and
/// returns 100. The argument is wide enough that 65537 is refused, not wrapped.
int32_t HBADIAG_valideat_pingPacketSize_Numeric(int32_t size);
/// A null or empty text, or one of 6 characters or more: the range message and 100; else the
/// whole value of its leading digits is checked as above.
int32_t HBADIAG_valideat_pingPacketSize(const char* text);

/// The dialogue on the current port: address, attempts, packet size (address-control-block ports
/// only) and, for an IPv6 address on an IPv6 port, the source; then HBA_Ping. 0 when the driver's
/// mask withdraws ping (with the notice), 103 without a port, 100 or 136 for refused input; pauses
/// after it unless pauses are off, except after the two refusals that end it at once.
uint32_t HBADIAG_Ping();
