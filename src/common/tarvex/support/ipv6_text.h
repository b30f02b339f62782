// IPv6 address text: validation, parsing and building, and the small text routines of the parser.
// A validation failure leaves its reason in one process-wide error text.
#pragma once

#include <cstddef>
#include <cstdint>

/// Bytes of an address: IPv4 in the first four (network order), IPv6 as eight groups, most
/// significant byte first.
inline constexpr size_t kAddressBytes = 16;
/// Room for an IPv4 text and for an IPv6 text.
inline constexpr size_t kIPv4TextSize = 16;
inline constexpr size_t kIPv6TextSize = 40;
/// The longest address text accepted.
inline constexpr size_t kMaxAddressText = 127;
/// Room for the error text.
inline constexpr size_t kAddressErrorSize = 256;

/// The reason of the last validation failure; "" when there is none.
const char* ipv6addr_get_error_msg();
void ipv6addr_init_error_msg();

/// 1 for a valid dotted quad, else 0 with an error number in `*error` and a reason.
int32_t ipv6addr_IsIPv4Address(const char* text, int32_t* error);

/// 1 for a valid IPv6 text (with an optional /prefix, which is dropped) and its bytes, else 0 with
/// an error number and a reason. A trailing dotted quad fills the last four bytes.
int32_t ipv6addr_IsIPv6Address(const char* text, int32_t* error, uint8_t* bytes);

/// Parses a checked IPv6 text into its bytes: 0, or an error number with a reason.
int32_t tokenize_ipv6_addr(const char* text, uint8_t* bytes);

/// Eight groups joined by ':' into `out` (`kIPv6TextSize` bytes): four digits each when `full`,
/// else without leading zeros.
void ipv6addr_build_ipv6_str(const uint8_t* bytes, int32_t full, char* out);
/// The same with the longest run of zero groups (the leftmost of equal runs) written as "::".
void ipv6addr_build_ipv6_str_compact(const uint8_t* bytes, uint32_t full, char* out);

/// 1 when the address is an IPv4 address in IPv6 form (::a.b.c.d, or ::ffff:a.b.c.d), writing
/// that text into `out` (`kIPv6TextSize` bytes) unless it is NULL; else 0.
int32_t ipv6addr_couldbe_ipv4_as_ipv6_mixed_notation(const uint8_t* bytes, char* out);

/// Compares the bytes where `mask` (16 entries) is set: 1 equal, 0 different, −1 for a NULL
/// argument or an empty mask.
int32_t ipv6addr_bin_equal(const uint8_t* a, const uint8_t* b, const uint32_t* mask);
/// Parses both texts (`IPaddStrToUint`) and compares them: the parse failure, or as above.
int32_t ipv6addr_str_equal(const char* a, const char* b, const uint32_t* mask, uint32_t protocol);

// The parser's text routines.

/// Zeroes `buffer` and formats at most size − 1 characters into it.
[[gnu::format(printf, 3, 4)]] void mksprintf(char* buffer, size_t size, const char* format, ...);

/// The number of non-empty tokens between any of `delimiters`; 0 and `*error` 1 for NULL or "".
int32_t get_tokens_cnt(const char* text, const char* delimiters, int32_t* error);

/// Non-overlapping occurrences of `pattern`.
int32_t contains_pat_in_str_cnt(const char* text, const char* pattern);

inline constexpr int32_t kPartBefore = 0;
inline constexpr int32_t kPartAfter = 1;
/// Writes the part before the first `pattern` (all of the text when absent) or after it (empty
/// when absent) into `out` (`size` bytes).
void get_str_before_or_after(const char* text, char* out, size_t size, int32_t which,
                             const char* pattern);
/// Writes what follows the last occurrence of the character `pattern[0]`.
void get_str_after_chars(const char* text, char* out, size_t size, const char* pattern);

/// One hexadecimal token (at most 4 digits) into a group: 0, or 1 with a reason.
int32_t hex_to_bin(const char* token, uint16_t* group);
/// One decimal token (0 to 255): 0, or 1 or 2 with a reason.
int32_t dec_to_bin(const char* token, uint16_t* value);
/// 1 when the separator pattern (up to a '/') ends in its only three dots.
int32_t is_dot_loc_ok(const char* pattern);
