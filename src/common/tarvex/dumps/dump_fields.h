// The field tables of the record dumps and the one routine that walks them: each field of a record
// is named, has a line form, a place and a size, and is written in its form by dump_fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "base/firmware_records.h"

enum class FieldForm {
  kUnsigned,  ///< dump_unsigned of the field's width
  kSigned,    ///< dump_int
  kFloat,     ///< dump_float
  kAddress,   ///< dump_ISCSIIPADDR
  kBytes,     ///< dump_raw_data
  kHexGroups  ///< dump_targetAddr
};

/// One field of a record: its printed name, form, place and size.
struct DumpField {
  const char* name;
  FieldForm form;
  size_t offset;
  uint32_t size;
};

/// Only named inside sizeof, to reach the size of a nested member.
template <typename Record>
constexpr const Record* recordPointer = nullptr;

#define TARV_FIELD_AS(Record, member, name, form) \
  DumpField { name, form, offsetof(Record, member), sizeof(recordPointer<Record>->member) }
#define TARV_FIELD(Record, member, form) TARV_FIELD_AS(Record, member, #member, form)
#define RECORD_FIELD(Record, member, form) TARV_FIELD(Record, member, FieldForm::form)
#define RECORD_FIELD_AS(Record, member, name, form) \
  TARV_FIELD_AS(Record, member, name, FieldForm::form)

/// The unsigned value of a field of up to 8 bytes, in the host's order.
inline uint64_t dump_fieldValue(const uint8_t* record, const DumpField& field) {
  uint64_t value = 0;
  memcpy(&value, record + field.offset, field.size < sizeof value ? field.size : sizeof value);
  return value;
}
inline ISCSIIPADDR dump_fieldAddress(const uint8_t* record, const DumpField& field) {
  ISCSIIPADDR address;
  memcpy(&address, record + field.offset, sizeof address);
  return address;
}

/// Writes one field of `record` in its form. A `prefix` (null for none) goes before the name.
void dump_field(uint32_t instance, uint32_t level, const uint8_t* record, const DumpField& field,
                const char* label, const char* prefix = nullptr);
/// Writes every field of the table in order.
void dump_fields(uint32_t instance, uint32_t level, const void* record,
                 std::span<const DumpField> fields, const char* label,
                 const char* prefix = nullptr);
