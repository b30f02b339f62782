// The line forms of the record dumps: one field per line, every line beginning with the port
// instance and the record's label.
#include "dumps/dump_lines.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/trace.h"
#include "support/ipv6_text.h"

namespace {

/// Bytes of a hex-and-text listing shown at most, and bytes per listing line.
constexpr uint32_t kRawDataShown = 768;
constexpr uint32_t kRawDataLineBytes = 16;
/// Groups of "0x%02x " that a hexadecimal-groups line holds.
constexpr uint32_t kTargetAddrGroups = 38;
/// Bits per hexadecimal digit, and the widest field a bit-group text covers.
constexpr uint32_t kBitsPerDigit = 4;
constexpr int32_t kWidestField = 8;
constexpr uint8_t kFirstPrintable = 32;
constexpr uint8_t kLastPrintable = 126;
/// Room for an address text of a dump line.
constexpr size_t kAddressTextSize = 128;

// The process-wide bit-group texts: 64 characters and a terminator, and 32 for the 32-bit form.
char g_binText[kWidestField * 2 * kBitsPerDigit + 1];
char g_binText32[4 * 2 * kBitsPerDigit + 1];

const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

const char* typeWord(int64_t width) {
  switch (width) {
    case 1:
      return "RV_UINT8";
    case 2:
      return "RV_UINT16";
    case 4:
      return "RV_UINT32";
    case 8:
      return "RV_UINT64";
    default:
      return nullptr;
  }
}

/// Writes the bits of the value's 2 * width hexadecimal digits into `text`.
void buildBinText(int32_t width, uint64_t value, char* text) {
  text[0] = '\0';
  if (width <= 0 || width > kWidestField) return;
  const uint32_t bits = static_cast<uint32_t>(width) * 2 * kBitsPerDigit;
  for (uint32_t i = 0; i < bits; ++i) {
    const uint32_t bit = bits - 1 - i;
    text[i] = ((value >> bit) & 1) != 0 ? '1' : '0';
  }
  text[bits] = '\0';
}

/// The listing text of one block of up to 16 bytes starting at `offset`.
std::string rawDataLine(const uint8_t* bytes, uint32_t offset, uint32_t count) {
  char piece[16];
  snprintf(piece, sizeof piece, "  0x%04x : ", offset);
  std::string text = piece;
  for (uint32_t i = 0; i < kRawDataLineBytes; ++i) {
    if (i < count) {
      snprintf(piece, sizeof piece, " %02x", bytes[offset + i]);
      text += piece;
    } else {
      text += "   ";
    }
  }
  text += "  :  ";
  for (uint32_t i = 0; i < kRawDataLineBytes; ++i) {
    if (i >= count) {
      text += ' ';
    } else {
      const uint8_t byte = bytes[offset + i];
      text += dump_is_printable(byte) ? static_cast<char>(byte) : '.';
    }
  }
  return text;
}

void dumpAddressLines(uint32_t instance, uint32_t level, const ISCSIIPADDR* address,
                      const char* field, const char* label) {
  char text[kAddressTextSize];
  dump_build_ipaddr_str(address->Type, address->IPAddress, text);
  const uint8_t* b = address->IPAddress;
  LOG_AT(level, "inst %d %s %s.Type =0x%x(%u)(%s)\n", instance, label, field, address->Type,
         address->Type, dump_get_bin_str(2, address->Type));
  LOG_AT(level, "inst %d %s %s.Reserved =0x%x(%u)(%s)\n", instance, label, field, address->Reserved,
         address->Reserved, dump_get_bin_str(2, address->Reserved));
  LOG_AT(level,
         "inst %d %s %s.IPAddress =%s (0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x "
         "0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x 0x%02x)\n",
         instance, label, field, text, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9],
         b[10], b[11], b[12], b[13], b[14], b[15]);
}

}  // namespace

bool dump_isWanted(uint32_t level, const void* record, uint32_t switchOn) {
  return trace_is_trace_needed(static_cast<int32_t>(level)) == 1 && record != nullptr &&
         switchOn != 0;
}

void dump_unsigned(uint32_t instance, uint32_t level, uint64_t value, int32_t width,
                   const char* field, const char* label) {
  const char* type = typeWord(width);
  if (type == nullptr) return;
  if (width == 8) {
    LOG_AT(level, "inst %d %s %s %s =0x%" PRIx64 "\n", instance, orEmpty(label), type,
           orEmpty(field), value);
    return;
  }
  const uint32_t shown = static_cast<uint32_t>(value);
  LOG_AT(level, "inst %d %s %s %s =0x%x(%u)(%s)\n", instance, orEmpty(label), type, orEmpty(field),
         shown, shown, dump_get_bin_str(width, value));
}

void dump_int(uint32_t instance, uint32_t level, int32_t value, uint64_t /*width*/,
              const char* field, const char* label) {
  LOG_AT(level, "inst %d %s %s %s =0x%x(%d)\n", instance, orEmpty(label), "int", orEmpty(field),
         static_cast<uint32_t>(value), value);
}

void dump_float(uint32_t instance, uint32_t level, float value, uint32_t /*width*/,
                const char* field, const char* label) {
  uint32_t bits = 0;
  memcpy(&bits, &value, sizeof bits);
  LOG_AT(level, "inst %d %s %s %s =0x%x(%f)\n", instance, orEmpty(label), "int", orEmpty(field),
         bits, static_cast<double>(value));
}

void dump_ISCSIIPADDR(uint32_t instance, uint32_t level, const ISCSIIPADDR* address,
                      const char* field, const char* label) {
  if (address == nullptr) return;
  dumpAddressLines(instance, level, address, orEmpty(field), orEmpty(label));
}

void dump_targetAddr(uint32_t instance, uint32_t level, const uint8_t* bytes, uint32_t length,
                     const char* field, const char* label) {
  if (bytes == nullptr) return;
  std::string text;
  char group[8];
  for (uint32_t i = 0; i < length && i < kTargetAddrGroups; ++i) {
    snprintf(group, sizeof group, "0x%02x ", bytes[i]);
    text += group;
  }
  LOG_AT(level, "inst %d %s RV_UINT8 %s = %s\n", instance, orEmpty(label), orEmpty(field),
         text.c_str());
}

void dump_raw_data(uint32_t instance, uint32_t level, const uint8_t* bytes, uint32_t length,
                   const char* field, const char* label) {
  if (bytes == nullptr) return;
  label = orEmpty(label);
  uint32_t shown = length;
  if (length > kRawDataShown) {
    LOG_AT(level, "inst %d %s Actual Buffer Length %d. Will show only %d \n", instance, label,
           length, kRawDataShown);
    shown = kRawDataShown;
  }
  LOG_AT(level, "inst %d %s Length Showing = %d\n", instance, label, shown);
  for (uint32_t offset = 0; offset < shown; offset += kRawDataLineBytes) {
    const uint32_t count = shown - offset < kRawDataLineBytes ? shown - offset : kRawDataLineBytes;
    LOG_AT(level, "inst %d %s %s: %s\n", instance, label, orEmpty(field),
           rawDataLine(bytes, offset, count).c_str());
  }
}

void dump_unsigned_cmp(uint32_t instance, uint32_t level, uint64_t value, uint32_t width,
                       const char* field, uint64_t previous, const char* label) {
  dump_unsigned(instance, level, value, static_cast<int32_t>(width), field, label);
  if (value == previous) return;
  LOG_AT(TraceLevel::Warning, "*** MODIFIED Value %s; Previous value follows:\n", orEmpty(field));
  dump_unsigned(instance, level, previous, static_cast<int32_t>(width), field, label);
}

void dump_ISCSIIPADDR_cmp(uint32_t instance, uint32_t level, const ISCSIIPADDR* address,
                          const char* field, const ISCSIIPADDR* previous, const char* label) {
  dump_ISCSIIPADDR(instance, level, address, field, label);
  if (address == nullptr || previous == nullptr) return;
  if (memcmp(address, previous, sizeof *address) == 0) return;
  LOG_AT(TraceLevel::Warning, "*** MODIFIED Value %s;Previous value follows:\n", orEmpty(field));
  dump_ISCSIIPADDR(instance, level, previous, field, label);
}

void dump_raw_data_cmp(uint32_t instance, uint32_t level, const uint8_t* bytes, uint32_t length,
                       const char* field, const uint8_t* previous, const char* label) {
  dump_raw_data(instance, level, bytes, length, field, label);
  if (bytes == nullptr || previous == nullptr) return;
  if (memcmp(bytes, previous, length) == 0) return;
  LOG_AT(TraceLevel::Warning, "*** MODIFIED Value %s;Previous value follows:\n", orEmpty(field));
  dump_raw_data(instance, level, previous, length, field, label);
}

void dump_mksprintf(char* buffer, int32_t size, const char* format, ...) {
  if (buffer == nullptr || size <= 0) return;
  memset(buffer, 0, static_cast<size_t>(size));
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(buffer, static_cast<size_t>(size), format, arguments);
  va_end(arguments);
}

const char* dump_get_bin_str(int32_t width, uint64_t value) {
  buildBinText(width, value, g_binText);
  return g_binText;
}

const char* dump_get_bin_str_32(int32_t width, uint64_t value) {
  buildBinText(width <= 4 ? width : 0, value, g_binText32);
  return g_binText32;
}

void dump_build_ipaddr_str(uint16_t type, const uint8_t* address, char* text) {
  if (text == nullptr) return;
  text[0] = '\0';
  if (address == nullptr) return;
  if (type == kAddressIPv6) {
    ipv6addr_build_ipv6_str_compact(address, 0, text);
  } else {
    snprintf(text, kIPv4TextSize, "%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
  }
}

void dump_str(uint32_t instance, uint32_t level, const char* text, uint32_t length,
              const char* field, const char* label) {
  if (text == nullptr || !trace_is_trace_needed(static_cast<int32_t>(level))) return;
  if (text[0] != '\0' && dump_all_printable(text, length)) {
    LOG_AT(level, "inst %d %s RV_UINT8 %s[%d] =\"%.*s\"\n", instance, orEmpty(label),
           orEmpty(field), length, static_cast<int>(length), text);
    return;
  }
  // Each byte may become "(0x%02x)": six characters.
  const size_t size = static_cast<size_t>(length) * 6 + 1;
  std::unique_ptr<char[]> shown(new (std::nothrow) char[size]);
  if (shown == nullptr) {
    LOG_AT(level, "inst %d %s RV_UINT8 %s[%d] =\"%s\"\n", instance, orEmpty(label), orEmpty(field),
           length, "Contains Unprintable chars");
    return;
  }
  dump_build_printable_string(text, length, shown.get(), static_cast<uint32_t>(size));
  LOG_AT(level, "inst %d %s RV_UINT8 %s[%d] =\"%s\"\n", instance, orEmpty(label), orEmpty(field),
         length, shown.get());
}

void dump_hex_str(uint32_t instance, uint32_t level, const uint8_t* bytes, uint32_t length,
                  const char* field, const char* label) {
  if (bytes == nullptr || !trace_is_trace_needed(static_cast<int32_t>(level))) return;
  std::string text;
  char group[8];
  for (uint32_t i = 0; i < length; ++i) {
    snprintf(group, sizeof group, "0x%02x ", bytes[i]);
    text += group;
  }
  LOG_AT(level, "inst %d %s %s[%d] = %s\n", instance, orEmpty(label), orEmpty(field), length,
         text.c_str());
}

int32_t dump_is_printable(uint8_t byte) {
  return byte >= kFirstPrintable && byte <= kLastPrintable ? 1 : 0;
}

int32_t dump_all_printable(const char* text, uint32_t length) {
  if (text == nullptr) return 0;
  for (uint32_t i = 0; i < length; ++i) {
    if (!dump_is_printable(static_cast<uint8_t>(text[i]))) return 0;
  }
  return 1;
}

void dump_build_printable_string(const char* bytes, uint32_t length, char* text, uint32_t size) {
  if (text == nullptr || size == 0) return;
  text[0] = '\0';
  if (bytes == nullptr) return;
  size_t used = 0;
  for (uint32_t i = 0; i < length; ++i) {
    const uint8_t byte = static_cast<uint8_t>(bytes[i]);
    char piece[8];
    if (dump_is_printable(byte)) {
      piece[0] = static_cast<char>(byte);
      piece[1] = '\0';
    } else {
      snprintf(piece, sizeof piece, "(0x%02x)", byte);
    }
    const size_t pieceLength = strlen(piece);
    if (used + pieceLength + 1 > size) break;
    memcpy(text + used, piece, pieceLength);
    used += pieceLength;
  }
  text[used] = '\0';
}

uint64_t get_value_of_bin_str(const char* text) {
  uint64_t value = 0;
  if (text == nullptr) return 0;
  for (const char* c = text; *c != '\0'; ++c) value = value * 2 + sump_a_to_i(*c);
  return value;
}

uint32_t sump_a_to_i(char digit) {
  return digit >= '0' && digit <= '9' ? static_cast<uint32_t>(digit - '0') : 0;
}
