// The line forms of the record dumps into the trace. Every line starts "inst %d"; a null label
// prints as the empty text. The dumps write only when a line of their level would be written,
// the record is present and the dump's config switch is on.
#pragma once

#include <cstdint>

#include "base/firmware_records.h"

/// The gate of every record dump: true when a line of `level` would be written, the record is
/// present and the dump's config switch is on (a dump without a switch passes 1).
bool dump_isWanted(uint32_t level, const void* record, uint32_t switchOn);

void dump_unsigned(uint32_t instance, uint32_t level, uint64_t value, int32_t width,
                   const char* field, const char* label);
void dump_int(uint32_t instance, uint32_t level, int32_t value, uint64_t width, const char* field,
              const char* label);
void dump_float(uint32_t instance, uint32_t level, float value, uint32_t width, const char* field,
                const char* label);
void dump_ISCSIIPADDR(uint32_t instance, uint32_t level, const ISCSIIPADDR* address,
                      const char* field, const char* label);
void dump_targetAddr(uint32_t instance, uint32_t level, const uint8_t* bytes, uint32_t length,
                     const char* field, const char* label);
void dump_raw_data(uint32_t instance, uint32_t level, const uint8_t* bytes, uint32_t length,
                   const char* field, const char* label);
void dump_unsigned_cmp(uint32_t instance, uint32_t level, uint64_t value, uint32_t width,
                       const char* field, uint64_t previous, const char* label);
void dump_ISCSIIPADDR_cmp(uint32_t instance, uint32_t level, const ISCSIIPADDR* address,
                          const char* field, const ISCSIIPADDR* previous, const char* label);
void dump_raw_data_cmp(uint32_t instance, uint32_t level, const uint8_t* bytes, uint32_t length,
                       const char* field, const uint8_t* previous, const char* label);
/// Clears the buffer and formats into it, at most size - 1 characters.
void dump_mksprintf(char* buffer, int32_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
/// The bit-group text of a value of `width` bytes, in a buffer the next call overwrites.
const char* dump_get_bin_str(int32_t width, uint64_t value);
/// The same for widths up to 4, in a buffer of its own.
const char* dump_get_bin_str_32(int32_t width, uint64_t value);
/// The address text of a type word and 16 bytes.
void dump_build_ipaddr_str(uint16_t type, const uint8_t* address, char* text);
void dump_str(uint32_t instance, uint32_t level, const char* text, uint32_t length,
              const char* field, const char* label);
void dump_hex_str(uint32_t instance, uint32_t level, const uint8_t* bytes, uint32_t length,
                  const char* field, const char* label);
/// 1 for the bytes 32 to 126, else 0.
int32_t dump_is_printable(uint8_t byte);
int32_t dump_all_printable(const char* text, uint32_t length);
/// The bytes with each unprintable one as "(0x%02x)", into `text` of `size` bytes.
void dump_build_printable_string(const char* bytes, uint32_t length, char* text, uint32_t size);
/// The value of a text of the characters 0 and 1.
uint64_t get_value_of_bin_str(const char* text);
/// The value of one digit character.
uint32_t sump_a_to_i(char digit);
