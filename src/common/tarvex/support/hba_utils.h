// Small utilities of the application: text comparison and trimming, CHAP secrets in hex, boolean
// words, firmware-version texts and the bounded view of fixed text fields.
#pragma once

#include <cstddef>
#include <cstdint>

int32_t iutils__MIN(int32_t a, int32_t b);

/// 1 when both texts are NULL, or equal ignoring letter case; else 0.
int32_t iutils__cmp_ignore_case(const char* a, const char* b);

/// The byte of the first two characters as hex digits, high nibble first. Fewer than two
/// characters or one that is no hex digit sets `*error` to 100 (the result holds the nibbles
/// converted so far). A NULL `error` gives 0.
uint8_t iutils__hex_to_bin(const char* text, uint32_t* error);

/// The longest CHAP secret, in bytes.
inline constexpr size_t kMaxSecretBytes = 99;

/// 0 when the text is an even number (at most 198) of hex digits, else 100.
uint32_t iutils__is_valid_secret_in_hex(const char* text);

/// Zero-fills `buffer` and decodes the hex text into it: 0, or 100 for a NULL buffer, size 0, an
/// invalid text or a secret longer than size − 1 bytes. The secret is never logged.
uint32_t iutils__hex_to_bin_secret(const char* text, uint8_t* buffer, size_t size);

/// "false" for 0, else "true"; "No" for 0, else "Yes".
const char* dsp_get_boolean_true_false_description(int32_t value);
const char* dsp_get_boolean_yes_no_description(int32_t value);

/// Room for the firmware-version texts below.
inline constexpr size_t kVersionTextSize = 64;

/// "%d.%02d.%02d" of the first three numbers (missing ones 0), or the text itself when it is no
/// version; "" for NULL. A static buffer that the next call overwrites.
const char* iutils_format_str_x_yy_xxx(const char* version);

/// The same, traced, in a static buffer of its own.
const char* iutils_get_trimmed_fw_version(const char* version);

/// Room for the copies of `CORE_AdjustSizeForKlocworkSatisfaction`.
inline constexpr size_t kFieldCopySize = 128;

/// A fixed text field of `size` bytes as a terminated text: for a size below `kFieldCopySize` a
/// copy in a static buffer that the next call overwrites, else the field itself.
const char* CORE_AdjustSizeForKlocworkSatisfaction(const char* field, size_t size);

/// Removes blanks, tabs and newlines at the start (or end) of the text, in place.
void iutils_trim_left(char* text);
void iutils_trim_right(char* text);

/// Writes the first word of `text`, cut before its n-th '.', trimmed: 0, or 100 for NULL texts,
/// n or size 0.
uint32_t iutils_trim_str_to_n_fields(const char* text, char* out, size_t size, uint32_t n);
