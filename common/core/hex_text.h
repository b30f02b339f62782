// Hexadecimal text: bytes to text and the fixed-width parsers of typed values. Digits are 0-9,
// a-f and A-F.
#pragma once

#include <cstdint>

/// Writes `count` bytes from the last to the first as "%02x" joined by ',' into `out`, which
/// holds 3 × count bytes (a little-endian number, most significant byte first). Returns `out`.
char* CoreBytesToAscii(const uint8_t* bytes, uint32_t count, char* out);
/// The same in memory order.
char* CoreBytesToAsciiNoEndian(const uint8_t* bytes, uint32_t count, char* out);

/// Up to 8 digits, right-aligned, into a number. A longer text sets `*error` to 1 and gives 0; a
/// character that is no digit counts as 0. `*error` is written only on failure.
uint32_t CORE_hex_to_bin_uint32(const char* text, uint32_t* error);
/// The same for up to 2 digits.
uint8_t bit8_hex_to_bin(const char* text, uint32_t* error);

// The verifiers take "0x" (or "0X") and digits and return 0, or 100 for any other text.

/// 1 to 8 digits into `*value` (0 on failure).
uint32_t CORE_verifyRestrictedHexStr(const char* text, uint32_t* value);
/// An IPv6 flow label: 1 to 5 digits into 3 bytes, most significant first, the first masked to
/// its low 4 bits.
uint32_t CORE_verifyFlowLabelHexStr(const char* text, uint8_t* bytes);
/// Digits into `byteCount` bytes, most significant first; the template ("0x" and as many digits
/// as the field holds, for example "0x123456123456" for 6 bytes) sets the field's width and must
/// match `byteCount`.
uint32_t CORE_verifyHexStr(const char* text, uint8_t* bytes, uint32_t byteCount,
                           const char* templateText);
