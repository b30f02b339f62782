// Address text: every address that is typed or printed passes through here. See ipv6_text.h
// for the 16-byte form.
#pragma once

#include <cstdint>

#include "support/ipv6_text.h"

/// Protocol words.
inline constexpr uint32_t kProtocolIPv4 = 4;
inline constexpr uint32_t kProtocolIPv6 = 6;
inline constexpr int32_t kProtocolNone = -1;

/// Dotted decimal into bytes (`kAddressBytes`): four numbers, or sixteen for a whole 16-byte
/// address. 0; 136 for a value above 255, another count of dots or a text of more than 255
/// characters; 100 for a part that is no number after exactly three or fifteen parts.
uint32_t IPv4addStrToUint(const char* text, uint8_t* bytes);

/// Parses an address text into `bytes` (`kAddressBytes`, cleared first): IPv4 only (protocol 4),
/// IPv6 only (6), or IPv4 and then IPv6. 0 with `*found` 4 or 6; else 136 (or 100 from the IPv4
/// parser) with `*found` −1, the IPv6 reason logged at level 50 and the bytes zero.
uint32_t IPaddStrToUintWithProtType(const char* text, uint8_t* bytes, uint32_t protocol,
                                    int32_t* found);
/// The same without the protocol found; 100 for NULL.
uint32_t IPaddStrToUint(const char* text, uint8_t* bytes, uint32_t protocol);

/// Writes an address text: protocol 4 the dotted quad (`out` holds `kIPv4TextSize`), 6 the
/// shortened IPv6 text (`kIPv6TextSize`), any other IPv6 when one of bytes 4 to 15 is set, else
/// IPv4. NULL arguments do nothing.
void IPaddToStr(const uint8_t* bytes, char* out, int32_t protocol);

/// The dotted quad of four bytes (`out` holds `kIPv4TextSize`).
void IPv4addToStr(const uint8_t* bytes, char* out);
void HBA_IPAdd2Str(const uint8_t* bytes, char* out);

/// The IPv6 flag of a target entry: 0 for an IPv4 text, 1 for IPv6, −1 for neither.
int32_t determine_DDB_v6ddbFlag(const char* text);
