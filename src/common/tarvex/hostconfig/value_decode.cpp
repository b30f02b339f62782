// Decoding the text of one value element of the host-configuration file into its field: texts,
// numbers (written last byte first), byte arrays and addresses, and the index elements that choose
// a CHAP entry or a target slot.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "diag/byte_order.h"
#include "hostconfig/host_reader.h"

namespace {

/// The first byte of a text that is read: above the blank and below 128.
constexpr unsigned char kFirstPrintable = ' ' + 1;
constexpr unsigned char kFirstNonAscii = 128;
/// A piece gives the low eight bits of the number it reads.
constexpr uint32_t kByteMask = 0xFF;
constexpr uint32_t kHexBase = 16;
constexpr uint32_t kBitsPerByte = 8;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

/// Reads one piece as a hexadecimal number: leading blanks and a 0x prefix are allowed, reading
/// stops at the first other character.
uint32_t readHexPiece(const char* piece, uint32_t length) {
  uint32_t at = 0;
  while (at < length && isBlank(piece[at])) ++at;
  if (at + 1 < length && piece[at] == '0' && (piece[at + 1] == 'x' || piece[at + 1] == 'X') &&
      at + 2 < length && hexDigit(piece[at + 2]) >= 0) {
    at += 2;
  }
  uint32_t value = 0;
  for (; at < length && hexDigit(piece[at]) >= 0; ++at) {
    value = value * kHexBase + static_cast<uint32_t>(hexDigit(piece[at]));
  }
  return value;
}

void storeText(importParserState_t* state) {
  const XmlField& field = *state->field;
  uint8_t* destination = state->destination;
  if (field.stored == 0) return;
  const auto first = static_cast<unsigned char>(state->textLength > 0 ? state->text[0] : '\0');
  if (first < kFirstPrintable || first >= kFirstNonAscii) {
    destination[0] = 0;
    return;
  }
  const uint32_t length = std::min<uint32_t>(state->textLength, field.stored - 1u);
  std::memcpy(destination, state->text, length);
  destination[length] = 0;
}

void storeBytes(importParserState_t* state, bool reversed) {
  const XmlField& field = *state->field;
  uint8_t bytes[kValueBytes] = {};
  const uint32_t count =
      hbaImport_parseHexBytes(state->text, state->textLength, bytes, kValueBytes);
  if (reversed) hbaDiag_chg_endian(bytes, count);
  std::memcpy(state->destination, bytes, std::min<uint32_t>(count, field.stored));
  if ((field.flags & kFieldAddress) != 0) {
    // The file leaves the type word out: the width of the address tells it.
    auto* address = reinterpret_cast<ISCSIIPADDR*>(state->destination);
    address->Type = count >= sizeof address->IPAddress ? kAddressIPv6 : kAddressIPv4;
  }
}

/// The record of the section below the top frame: the CHAP table or the target slots.
uint8_t* parentRecord(const importParserState_t* state) {
  if (state->openSections < 2) return nullptr;
  return state->frames[state->openSections - 2].destination;
}

void storeIndex(importParserState_t* state) {
  if (state->openSections == 0) return;
  importSectionFrame_t& frame = state->frames[state->openSections - 1];
  frame.destination = nullptr;
  uint8_t bytes[kValueBytes] = {};
  const uint32_t count =
      hbaImport_parseHexBytes(state->text, state->textLength, bytes, kValueBytes);
  hbaDiag_chg_endian(bytes, count);
  const uint32_t index = bytes[0] | static_cast<uint32_t>(bytes[1]) << kBitsPerByte;
  uint8_t* table = parentRecord(state);
  if (index >= kImportIndexLimit || table == nullptr || frame.layout == nullptr) return;
  if (frame.section->id == kSectionChapEntry) {
    static_assert(kImportIndexLimit <= kChapTableRoom);
    auto& slot = reinterpret_cast<HBACHAPTBL*>(table)->ct[index];
    slot.reset(new (std::nothrow) ChapTblEntry{});
    if (slot) frame.destination = reinterpret_cast<uint8_t*>(&slot->ce);
  } else if (frame.section->id == kSectionTargetEntry) {
    static_assert(kImportIndexLimit <= kTargetSlots);
    TGTENTRY& slot = reinterpret_cast<TGTENTRY*>(table)[index];
    slot = TGTENTRY{};
    slot.dev.reset(new (std::nothrow) DEVICEENTRYISCSI{});
    if (slot.dev) frame.destination = reinterpret_cast<uint8_t*>(&slot);
  }
}

}  // namespace

uint32_t hbaImport_parseHexBytes(const char* text, uint32_t length, uint8_t* bytes, uint32_t room) {
  length = std::min(length, kValuePieceChars);
  uint32_t count = 0;
  uint32_t start = 0;
  while (start < length && count < room) {
    uint32_t end = start;
    while (end < length && text[end] != ',') ++end;
    // A piece of blanks alone is empty too, so that a value wrapped over lines reads the same.
    uint32_t first = start;
    while (first < end && isBlank(text[first])) ++first;
    if (first < end) {
      bytes[count++] = static_cast<uint8_t>(readHexPiece(text + start, end - start) & kByteMask);
    }
    start = end + 1;
  }
  return count;
}

void hbaImport_storeValue(importParserState_t* state) {
  if (state->type == kValueIndex) {
    storeIndex(state);
  } else if (state->destination != nullptr && state->field != nullptr) {
    switch (state->type) {
      case kValueText:
        storeText(state);
        break;
      case kValueNumber:
        storeBytes(state, true);
        break;
      case kValueArray:
        storeBytes(state, false);
        break;
      default:
        break;
    }
  }
  state->type = kValueNone;
  state->destination = nullptr;
  state->field = nullptr;
  state->textLength = 0;
}
