#include "support/hba_utils.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/config.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "core/version_gates.h"

namespace {

constexpr int kNibbleBits = 4;
constexpr size_t kDigitsPerByte = 2;
constexpr size_t kMaxSecretDigits = kMaxSecretBytes * kDigitsPerByte;
constexpr const char kWordDelimiters[] = " \t\n\r";

bool hexDigit(char c, uint8_t& value) {
  if (c >= '0' && c <= '9') {
    value = uint8_t(c - '0');
  } else if (c >= 'a' && c <= 'f') {
    value = uint8_t(c - 'a' + 10);
  } else if (c >= 'A' && c <= 'F') {
    value = uint8_t(c - 'A' + 10);
  } else {
    return false;
  }
  return true;
}

void formatVersion(const char* version, char* out) {
  VersionNumbers numbers{};
  if (iutils_getVersionFromVerString(&numbers, version) == 0) {
    snprintf(out, kVersionTextSize, "%d.%02d.%02d", int(numbers.number[0]), int(numbers.number[1]),
             int(numbers.number[2]));
  } else {
    snprintf(out, kVersionTextSize, "%s", version);
  }
}

}  // namespace

int32_t iutils__MIN(int32_t a, int32_t b) { return a < b ? a : b; }

int32_t iutils__cmp_ignore_case(const char* a, const char* b) {
  if (!a || !b) return !a && !b ? 1 : 0;
  return strlen(a) == strlen(b) && strcasecmp(a, b) == 0 ? 1 : 0;
}

uint8_t iutils__hex_to_bin(const char* text, uint32_t* error) {
  if (!error) return 0;
  uint8_t result = 0;
  for (size_t i = 0; i < kDigitsPerByte; ++i) {
    uint8_t nibble = 0;
    if (!text || text[i] == '\0' || !hexDigit(text[i], nibble)) {
      *error = CORE_ERR_INV;
      return result;
    }
    result = uint8_t(result << kNibbleBits | nibble);
  }
  return result;
}

uint32_t iutils__is_valid_secret_in_hex(const char* text) {
  if (!text) return CORE_ERR_INV;
  const size_t length = strlen(text);
  if (length % kDigitsPerByte != 0 || length > kMaxSecretDigits) return CORE_ERR_INV;
  for (size_t i = 0; i < length; ++i) {
    if (!isxdigit(static_cast<unsigned char>(text[i]))) return CORE_ERR_INV;
  }
  return CORE_STATUS_GOOD;
}

uint32_t iutils__hex_to_bin_secret(const char* text, uint8_t* buffer, size_t size) {
  if (!buffer || size == 0) return CORE_ERR_INV;
  memset(buffer, 0, size);
  if (iutils__is_valid_secret_in_hex(text) != CORE_STATUS_GOOD) return CORE_ERR_INV;
  const size_t bytes = strlen(text) / kDigitsPerByte;
  // One byte stays free, so that the secret is also a terminated text.
  if (bytes > size - 1) return CORE_ERR_INV;
  for (size_t i = 0; i < bytes; ++i) {
    uint32_t error = 0;
    buffer[i] = iutils__hex_to_bin(text + i * kDigitsPerByte, &error);
    if (error != 0) {
      memset(buffer, 0, size);
      return CORE_ERR_INV;
    }
  }
  return CORE_STATUS_GOOD;
}

const char* dsp_get_boolean_true_false_description(int32_t value) {
  return value == 0 ? "false" : "true";
}

const char* dsp_get_boolean_yes_no_description(int32_t value) { return value == 0 ? "No" : "Yes"; }

const char* iutils_format_str_x_yy_xxx(const char* version) {
  static char text[kVersionTextSize];
  text[0] = '\0';
  if (version) formatVersion(version, text);
  return text;
}

const char* iutils_get_trimmed_fw_version(const char* version) {
  static char text[kVersionTextSize];
  text[0] = '\0';
  if (!version) return text;
  formatVersion(version, text);
  LOG_TRACE("Trimmed fw version %s TO %s \n", version, text);
  return text;
}

const char* CORE_AdjustSizeForKlocworkSatisfaction(const char* field, size_t size) {
  static char copy[kFieldCopySize];
  if (size >= kFieldCopySize) return field;
  memset(copy, 0, sizeof copy);
  if (field) memcpy(copy, field, strnlen(field, size));
  return copy;
}

void iutils_trim_left(char* text) { cfg_trim_left(text); }

void iutils_trim_right(char* text) { cfg_trim_right(text); }

uint32_t iutils_trim_str_to_n_fields(const char* text, char* out, size_t size, uint32_t n) {
  if (!text || !out || n == 0 || size == 0) return CORE_ERR_INV;
  const std::string_view all(text);
  const size_t start = all.find_first_not_of(kWordDelimiters);
  std::string word;
  if (start != std::string_view::npos) {
    const size_t end = all.find_first_of(kWordDelimiters, start);
    word = std::string(all.substr(start, end == std::string_view::npos ? end : end - start));
  }
  size_t cut = std::string::npos;
  size_t from = 0;
  for (uint32_t dots = 0; dots < n; ++dots) {
    cut = word.find('.', from);
    if (cut == std::string::npos) break;
    from = cut + 1;
  }
  if (cut != std::string::npos) word.resize(cut);
  snprintf(out, size, "%s", word.c_str());
  cfg_trim_left(out);
  cfg_trim_right(out);
  return CORE_STATUS_GOOD;
}
