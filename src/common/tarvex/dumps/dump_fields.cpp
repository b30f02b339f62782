// The walker of the record dumps' field tables.
#include "dumps/dump_fields.h"

#include <string>

#include "dumps/dump_lines.h"

void dump_field(uint32_t instance, uint32_t level, const uint8_t* record, const DumpField& field,
                const char* label, const char* prefix) {
  std::string prefixed;
  const char* name = field.name;
  if (prefix != nullptr) {
    prefixed = std::string(prefix) + field.name;
    name = prefixed.c_str();
  }
  const uint8_t* bytes = record + field.offset;
  switch (field.form) {
    case FieldForm::kUnsigned:
      dump_unsigned(instance, level, dump_fieldValue(record, field),
                    static_cast<int32_t>(field.size), name, label);
      break;
    case FieldForm::kSigned:
      dump_int(instance, level, static_cast<int32_t>(dump_fieldValue(record, field)), field.size,
               name, label);
      break;
    case FieldForm::kFloat: {
      float value = 0;
      memcpy(&value, bytes, sizeof value);
      dump_float(instance, level, value, field.size, name, label);
      break;
    }
    case FieldForm::kAddress: {
      const ISCSIIPADDR address = dump_fieldAddress(record, field);
      dump_ISCSIIPADDR(instance, level, &address, name, label);
      break;
    }
    case FieldForm::kBytes:
      dump_raw_data(instance, level, bytes, field.size, name, label);
      break;
    case FieldForm::kHexGroups:
      dump_targetAddr(instance, level, bytes, field.size, name, label);
      break;
  }
}

void dump_fields(uint32_t instance, uint32_t level, const void* record,
                 std::span<const DumpField> fields, const char* label, const char* prefix) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  for (const DumpField& field : fields) dump_field(instance, level, bytes, field, label, prefix);
}
