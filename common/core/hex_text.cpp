#include "core/hex_text.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/core_errors.h"
#include "core/trace.h"

namespace {

constexpr size_t kPrefixLength = 2;  // "0x"
constexpr size_t kUint32Digits = 8;
constexpr size_t kByteDigits = 2;
constexpr size_t kFlowLabelDigits = 5;
constexpr size_t kFlowLabelFieldDigits = 6;
constexpr size_t kFlowLabelBytes = 3;
constexpr uint8_t kFlowLabelTopMask = 0x0F;

uint32_t digitValue(char c) {
  if (c >= '0' && c <= '9') return uint32_t(c - '0');
  if (c >= 'a' && c <= 'f') return uint32_t(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return uint32_t(c - 'A' + 10);
  return 0;
}

bool isHexDigit(char c) { return isxdigit(static_cast<unsigned char>(c)) != 0; }

// Up to `width` digits, right-aligned; a longer text is an error.
uint32_t hexValue(const char* text, size_t width, uint32_t* error) {
  const size_t length = text ? strlen(text) : width + 1;
  if (length > width) {
    if (error) *error = 1;
    return 0;
  }
  uint32_t value = 0;
  for (size_t i = 0; i < length; ++i) value = (value << 4) | digitValue(text[i]);
  return value;
}

char* bytesToAscii(const uint8_t* bytes, uint32_t count, char* out, bool reversed) {
  char* at = out;
  *at = '\0';
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t byte = bytes[reversed ? count - 1 - i : i];
    at += sprintf(at, i + 1 < count ? "%02x," : "%02x", byte);
  }
  return out;
}

// Checks "0x" and the digits that follow it; `maxLength` bounds the whole text.
bool prefixedHex(const char* text, size_t maxLength) {
  if (!text) return false;
  const size_t length = strlen(text);
  if (length < kPrefixLength + 1 || length > maxLength) return false;
  if (text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
    PRINT("Restricted hex string must start with 0x\n");
    return false;
  }
  for (const char* at = text + kPrefixLength; *at; ++at) {
    if (!isHexDigit(*at)) return false;
  }
  return true;
}

// The digits after "0x", right-aligned in `fieldDigits` (missing leading digits are 0), read
// pair by pair into `bytes`.
bool pairsIntoBytes(const char* text, size_t fieldDigits, uint8_t* bytes) {
  const std::string digits(text + kPrefixLength);
  if (digits.size() > fieldDigits) return false;
  const std::string field = std::string(fieldDigits - digits.size(), '0') + digits;
  std::vector<uint8_t> converted(fieldDigits / kByteDigits);
  for (size_t i = 0; i < converted.size(); ++i) {
    uint32_t error = 0;
    const std::string pair = field.substr(i * kByteDigits, kByteDigits);
    converted[i] = bit8_hex_to_bin(pair.c_str(), &error);
    if (error != 0) return false;
  }
  memcpy(bytes, converted.data(), converted.size());
  return true;
}

}  // namespace

char* CoreBytesToAscii(const uint8_t* bytes, uint32_t count, char* out) {
  return bytesToAscii(bytes, count, out, true);
}

char* CoreBytesToAsciiNoEndian(const uint8_t* bytes, uint32_t count, char* out) {
  return bytesToAscii(bytes, count, out, false);
}

uint32_t CORE_hex_to_bin_uint32(const char* text, uint32_t* error) {
  return hexValue(text, kUint32Digits, error);
}

uint8_t bit8_hex_to_bin(const char* text, uint32_t* error) {
  return uint8_t(hexValue(text, kByteDigits, error));
}

uint32_t CORE_verifyRestrictedHexStr(const char* text, uint32_t* value) {
  *value = 0;
  if (!prefixedHex(text, kPrefixLength + kUint32Digits)) return CORE_ERR_INV;
  uint32_t error = 0;
  const uint32_t number = CORE_hex_to_bin_uint32(text + kPrefixLength, &error);
  if (error != 0) return CORE_ERR_INV;
  *value = number;
  return CORE_STATUS_GOOD;
}

uint32_t CORE_verifyFlowLabelHexStr(const char* text, uint8_t* bytes) {
  if (!prefixedHex(text, kPrefixLength + kFlowLabelDigits)) return CORE_ERR_INV;
  uint8_t label[kFlowLabelBytes];
  if (!pairsIntoBytes(text, kFlowLabelFieldDigits, label)) return CORE_ERR_INV;
  label[0] &= kFlowLabelTopMask;
  memcpy(bytes, label, sizeof label);
  return CORE_STATUS_GOOD;
}

uint32_t CORE_verifyHexStr(const char* text, uint8_t* bytes, uint32_t byteCount,
                           const char* templateText) {
  if (!templateText) return CORE_ERR_INV;
  const size_t templateLength = strlen(templateText);
  if (templateLength <= kPrefixLength) return CORE_ERR_INV;
  const size_t fieldDigits = templateLength - kPrefixLength;
  if (fieldDigits % kByteDigits != 0 || fieldDigits / kByteDigits != byteCount) {
    return CORE_ERR_INV;
  }
  if (!prefixedHex(text, templateLength)) return CORE_ERR_INV;
  return pairsIntoBytes(text, fieldDigits, bytes) ? CORE_STATUS_GOOD : CORE_ERR_INV;
}
