#include "access/field_copy.h"

#include <cstddef>

#include "base/firmware_records.h"

namespace fieldcopy {

void toApi(const Place& field, MutableBytes record, uint32_t at) {
  ByteReader from(field.block);
  ByteWriter to(record);
  switch (field.kind) {
    case Kind::kU8:
      to.u8(at, from.u8(field.offset));
      break;
    case Kind::kU16:
      to.le16(at, from.le16(field.offset));
      break;
    case Kind::kU16BigEndian:
      to.le16(at, from.be16(field.offset));
      break;
    case Kind::kU32:
      to.le32(at, from.le32(field.offset));
      break;
    case Kind::kBytes:
      to.bytes(at, from.bytes(field.offset, field.size));
      break;
    case Kind::kAddress:
    case Kind::kReadOnlyAddress:
      to.bytes(at, from.bytes(field.offset, field.size));
      to.le16(at + offsetof(ISCSIIPADDR, Type),
              field.size >= kIPv6AddressSize ? kAddressIPv6 : kAddressIPv4);
      break;
  }
}

void toDevice(const Place& field, Bytes record, uint32_t at) {
  ByteReader from(record);
  ByteWriter to(field.block);
  switch (field.kind) {
    case Kind::kU8:
      to.u8(field.offset, from.u8(at));
      break;
    case Kind::kU16:
      to.le16(field.offset, from.le16(at));
      break;
    case Kind::kU16BigEndian:
      to.be16(field.offset, from.le16(at));
      break;
    case Kind::kU32:
      to.le32(field.offset, from.le32(at));
      break;
    case Kind::kBytes:
    case Kind::kAddress:
      to.bytes(field.offset, from.bytes(at, field.size));
      break;
    case Kind::kReadOnlyAddress:
      break;
  }
}

}  // namespace fieldcopy
