// Descriptors of parameter rows and the generic callbacks made from them. A row of the port
// settings table, the target table, the CHAP table or the iSNS table says which pending value it
// keeps (a row of its table), which field of which record it edits and how; its callbacks are
// instances of the templates below over that descriptor:
//
//   constexpr OptionBit<FW, DeviceInfo> kNagle{{HBAParam, PAR_TCP_Nagle}, &DeviceInfo::TCPOptions,
//                                              0x20, Sense::kInverted};
//   constexpr auto TCPNtoIFW = writeOptionBit<kNagle>;
//   constexpr auto getTCPN = readOptionBit<kNagle>;
//
// Callbacks are plain function pointers without context, so each instance is bound to its
// descriptor at compile time. Descriptors must have static storage duration.
//
// Conventions (framework/param_entry.h): number and on/off values are 4-byte integers, on 1 and
// off 2; address values are 16 bytes; to-record callbacks return 0 or 100 (missing record or value,
// or a value the field does not take); get callbacks return the setting or write its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "base/firmware_records.h"
#include "framework/param_entry.h"
#include "ports/port_record.h"

/// Where a setting's pending value lives: a row of a parameter table. Rows that are second names
/// of a setting name the first row's value.
struct ValueRow {
  paramEntry_t* table;
  uint32_t row;
  paramEntry_t& entry() const { return table[row]; }
  void* value() const { return table[row].value; }
};

inline constexpr int32_t kValueOn = 1;
inline constexpr int32_t kValueOff = 2;

/// The 4-byte number a row holds; null when none.
inline const int32_t* pendingNumber(const ValueRow& row) {
  return static_cast<const int32_t*>(row.value());
}

/// Whether "on" sets the bits or clears them.
enum class Sense : uint8_t { kDirect, kInverted };

/// The part of a record that holds a field: the record itself, or its DeviceInfo (the
/// initialise-firmware image and a target entry share that part).
template <class Part, class Record>
constexpr Part& partOf(Record& record) {
  if constexpr (std::is_same_v<Part, Record>) {
    return record;
  } else {
    return record.DeviceInfo;
  }
}

/// An on/off setting: the mask's bits of a 16-bit word.
template <class Record, class Part = Record>
struct OptionBit {
  using RecordType = Record;
  using PartType = Part;
  ValueRow value;
  uint16_t Part::*word;
  uint16_t mask;
  Sense sense;
};

/// A number stored into a field of the field's width, cut to it.
template <class Record, class Field, class Part = Record>
struct NumberField {
  using RecordType = Record;
  using PartType = Part;
  using FieldType = Field;
  ValueRow value;
  Field Part::*field;
};

/// A number stored into a bit range of a 16-bit word: the `clear` bits are cleared, then
/// (value & valueMask) << shift is ORed in. Read back as (word >> shift) & valueMask.
template <class Record, class Part = Record>
struct WordBits {
  using RecordType = Record;
  using PartType = Part;
  ValueRow value;
  uint16_t Part::*word;
  uint16_t valueMask;
  uint8_t shift;
  uint16_t clear;
};

/// How an address value is written into its field.
enum class AddressForm : uint8_t {
  kKeepType,  ///< the 16 bytes; the field's type word stays (shown by that type)
  kIPv6,      ///< the 16 bytes; the type word becomes kAddressIPv6
};

/// An address setting: 16 value bytes into an address field.
template <class Record, class Part = Record>
struct AddressField {
  using RecordType = Record;
  using PartType = Part;
  ValueRow value;
  ISCSIIPADDR Part::*field;
  AddressForm form;
};

/// A text setting copied into a fixed byte field: at most `chars` characters and never more than
/// the field, the rest zero (so a text that fills the field has no terminator).
template <class Record, class FieldArray, class Part = Record>
struct TextField {
  using RecordType = Record;
  using PartType = Part;
  ValueRow value;
  FieldArray Part::*field;
  uint32_t chars;
};

/// An on/off setting of a port's link word: on sets `onSet`; off clears `offClear` and sets
/// `offSet`; it reads as on while `shown` is set. Every write raises linkConfigModified; a row
/// without a pending value writes nothing and gives 100. The record is the port's hbaEntry_t.
struct LinkBits {
  ValueRow value;
  uint16_t onSet;
  uint16_t offClear;
  uint16_t offSet;
  uint16_t shown;
};

template <const auto& kDesc>
using DescriptorOf = std::remove_cvref_t<decltype(kDesc)>;

template <const auto& kDesc>
auto& fieldPart(void* record) {
  using Desc = DescriptorOf<kDesc>;
  return partOf<typename Desc::PartType>(*static_cast<typename Desc::RecordType*>(record));
}

/// Sets (kDirect) or clears (kInverted) the mask for on, the opposite for off. 0, or 100 for a
/// missing value or any other value, the word unchanged.
inline uint32_t applyOptionBit(uint16_t& word, const int32_t* value, uint16_t mask, Sense sense) {
  if (value == nullptr || (*value != kValueOn && *value != kValueOff)) return kParamInvalid;
  const bool set = (*value == kValueOn) == (sense == Sense::kDirect);
  word = set ? static_cast<uint16_t>(word | mask) : static_cast<uint16_t>(word & ~mask);
  return kParamOk;
}

// Option bits.

template <const auto& kBit>
uint32_t writeOptionBit(void* record, uint32_t /*mode*/) {
  if (record == nullptr) return kParamInvalid;
  return applyOptionBit(fieldPart<kBit>(record).*kBit.word, pendingNumber(kBit.value), kBit.mask,
                        kBit.sense);
}

/// The masked bits for a direct bit, 1 or 0 for an inverted one; 0 without record.
template <const auto& kBit>
uint32_t readOptionBit(void* record, char* /*text*/) {
  if (record == nullptr) return 0;
  const uint32_t bits = fieldPart<kBit>(record).*kBit.word & kBit.mask;
  return kBit.sense == Sense::kDirect ? bits : (bits == 0 ? 1 : 0);
}

// Numbers.

template <const auto& kField>
uint32_t writeNumber(void* record, uint32_t /*mode*/) {
  const int32_t* number = pendingNumber(kField.value);
  if (record == nullptr || number == nullptr) return kParamInvalid;
  using Field = typename DescriptorOf<kField>::FieldType;
  fieldPart<kField>(record).*kField.field = static_cast<Field>(*number);
  return kParamOk;
}

template <const auto& kField>
uint32_t readNumber(void* record, char* /*text*/) {
  if (record == nullptr) return 0;
  return static_cast<uint32_t>(fieldPart<kField>(record).*kField.field);
}

template <const auto& kBits>
uint32_t writeWordBits(void* record, uint32_t /*mode*/) {
  const int32_t* number = pendingNumber(kBits.value);
  if (record == nullptr || number == nullptr) return kParamInvalid;
  uint16_t& word = fieldPart<kBits>(record).*kBits.word;
  const uint32_t bits = (static_cast<uint32_t>(*number) & kBits.valueMask) << kBits.shift;
  word = static_cast<uint16_t>((word & ~kBits.clear) | bits);
  return kParamOk;
}

template <const auto& kBits>
uint32_t readWordBits(void* record, char* /*text*/) {
  if (record == nullptr) return 0;
  return (static_cast<uint32_t>(fieldPart<kBits>(record).*kBits.word) >> kBits.shift) &
         kBits.valueMask;
}

// Addresses.

template <const auto& kAddress>
uint32_t writeAddress(void* record, uint32_t /*mode*/) {
  const void* bytes = kAddress.value.value();
  if (record == nullptr || bytes == nullptr) return kParamInvalid;
  ISCSIIPADDR& field = fieldPart<kAddress>(record).*kAddress.field;
  memcpy(field.IPAddress, bytes, sizeof field.IPAddress);
  if (kAddress.form == AddressForm::kIPv6) field.Type = kAddressIPv6;
  return kParamOk;
}

/// Writes an address field as text into a kParamGetTextSize buffer: compact IPv6 text when the
/// form is kIPv6 or the type word is kAddressIPv6, else dotted IPv4 of the first four bytes.
/// Returns 0.
uint32_t formatAddressField(const ISCSIIPADDR& field, AddressForm form, char* text);

template <const auto& kAddress>
uint32_t readAddress(void* record, char* text) {
  if (record == nullptr || text == nullptr) return kParamInvalid;
  return formatAddressField(fieldPart<kAddress>(record).*kAddress.field, kAddress.form, text);
}

// Texts.

template <const auto& kText>
uint32_t writeText(void* record, uint32_t /*mode*/) {
  const char* value = static_cast<const char*>(kText.value.value());
  if (record == nullptr || value == nullptr) return kParamInvalid;
  auto& field = fieldPart<kText>(record).*kText.field;
  const size_t room = sizeof field < kText.chars ? sizeof field : kText.chars;
  memset(field, 0, sizeof field);
  memcpy(field, value, strnlen(value, room));
  return kParamOk;
}

/// The field up to its terminator and never past its end.
template <const auto& kText>
uint32_t readText(void* record, char* text) {
  if (record == nullptr || text == nullptr) return kParamInvalid;
  const auto& field = fieldPart<kText>(record).*kText.field;
  const char* bytes = reinterpret_cast<const char*>(field);
  size_t length = strnlen(bytes, sizeof field);
  if (length >= kParamGetTextSize) length = kParamGetTextSize - 1;
  memcpy(text, bytes, length);
  text[length] = '\0';
  return kParamOk;
}

// The link word.

template <const auto& kLink>
uint32_t writeLinkBits(void* record, uint32_t /*mode*/) {
  const int32_t* value = pendingNumber(kLink.value);
  // Without a value the row has nothing to say: "off" would switch the port's setting off.
  if (record == nullptr || value == nullptr) return kParamInvalid;
  hbaPortConfig_t& link = static_cast<hbaEntry_t*>(record)->portConfigParams;
  if (*value == kValueOn) {
    link.linkConfig = static_cast<uint16_t>(link.linkConfig | kLink.onSet);
  } else {
    link.linkConfig = static_cast<uint16_t>((link.linkConfig & ~kLink.offClear) | kLink.offSet);
  }
  link.linkConfigModified = 1;
  return kParamOk;
}

/// 1 while the `shown` bit is set, else 0.
template <const auto& kLink>
uint32_t readLinkBits(void* record, char* /*text*/) {
  if (record == nullptr) return 0;
  const uint16_t word = static_cast<hbaEntry_t*>(record)->portConfigParams.linkConfig;
  return (word & kLink.shown) != 0 ? 1 : 0;
}

// Set, check and read callbacks over a descriptor's value row.

/// Stores the text by the row's own kind (a read-only kind is refused with 201).
template <const auto& kDesc>
uint32_t storeByKind(const char* text) {
  paramEntry_t& entry = kDesc.value.entry();
  return FW_SetParam(text, entry.kind, &entry.value);
}

/// 0 when the row holds a value, else 100.
template <const auto& kDesc>
uint32_t checkPresent() {
  return kDesc.value.value() != nullptr ? kParamOk : kParamInvalid;
}

/// 0 when the row holds a number from kMin to kMax, compared as signed, else 100.
template <const auto& kDesc, int64_t kMin, int64_t kMax>
uint32_t checkSignedRange() {
  const int32_t* number = pendingNumber(kDesc.value);
  if (number == nullptr) return kParamInvalid;
  return *number >= kMin && *number <= kMax ? kParamOk : kParamInvalid;
}

/// The same, compared as unsigned.
template <const auto& kDesc, uint64_t kMin, uint64_t kMax>
uint32_t checkUnsignedRange() {
  const int32_t* number = pendingNumber(kDesc.value);
  if (number == nullptr) return kParamInvalid;
  const uint64_t value = static_cast<uint32_t>(*number);
  return value >= kMin && value <= kMax ? kParamOk : kParamInvalid;
}

/// The pending choice (1 on, 2 off, or the number), kParamNotApplicable while none is pending.
template <const auto& kDesc>
uint32_t readPendingChoice() {
  const int32_t* number = pendingNumber(kDesc.value);
  return number != nullptr ? static_cast<uint32_t>(*number) : kParamNotApplicable;
}
