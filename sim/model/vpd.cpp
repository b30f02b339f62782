/*
 * Lays out an adapter's product data as tagged sections of keyword fields and seals it with a
 * checksum. Each section's header is skipped first and filled in once its fields are placed,
 * because its length is known only then. Sealing comes last and covers the bytes up to the
 * checksum field, so a later change to any of them needs a new seal.
 */
#include <string>

#include "image/image_builder.h"
#include "model/factory.h"
#include "model/field.h"

namespace sim {
namespace {

constexpr uint8_t kIdentifierTag = 0x82;
constexpr uint8_t kReadOnlyTag = 0x90;
constexpr uint8_t kReadWriteTag = 0x91;
constexpr uint8_t kEndTag = 0x78;
constexpr size_t kVpdSize = 1024;

struct Field {
  const char* keyword;
  std::string value;
};

// Appends "KW", a length byte and the value; returns the next position.
size_t putField(MutableBytes vpd, size_t at, const Field& field) {
  // The keyword must have at least two characters, and the value at most 255 to fit its length
  // byte. "EC" with "A01" takes 6 bytes.
  putBytes(vpd, at, textBytes(std::string_view(field.keyword, 2)));
  put8(vpd, at + 2, static_cast<uint8_t>(field.value.size()));
  putBytes(vpd, at + 3, textBytes(field.value));
  return at + 3 + field.value.size();
}

}  // namespace

void buildVpd(const Model& model, const std::string& serial, MutableBytes vpd) {
  std::fill(vpd.begin(), vpd.end(), 0);
  const std::string identifier = "OX" + std::string(model.boardText.substr(2)) + " iSCSI adapter";
  size_t at = 0;
  put8(vpd, at, kIdentifierTag);
  put16(vpd, at + 1, static_cast<uint16_t>(identifier.size()));
  putBytes(vpd, at + 3, textBytes(identifier));
  at += 3 + identifier.size();

  const size_t readOnly = at;
  at += 3;
  const Field identityFields[] = {
      {"PN", std::string(model.boardText.substr(2)) + "-2P"},
      {"EC", "A01"},
      {"SN", serial},
      {"MN", "4F58"},
      {"V0", "10 Gb converged port"},
  };
  for (const Field& field : identityFields) at = putField(vpd, at, field);
  // The version fields, in the forms an update writes them, then the image version and the sum.
  for (const image::VpdField& field : image::factoryVpdFields(model)) {
    at = putField(vpd, at, {field.keyword.c_str(), field.value});
  }
  at = putField(vpd, at, {"RM", std::string(model.packageVersion)});
  // The explicit count makes a one-byte value, the place for the checksum; a plain "\0" literal
  // would give an empty string.
  at = putField(vpd, at, {"RV", std::string(1, '\0')});
  put8(vpd, readOnly, kReadOnlyTag);
  put16(vpd, readOnly + 1, static_cast<uint16_t>(at - readOnly - 3));

  const size_t readWrite = at;
  at += 3;
  at = putField(vpd, at, {"YA", "none"});
  at = putField(vpd, at, {"RW", std::string(16, ' ')});
  put8(vpd, readWrite, kReadWriteTag);
  // The length leaves out the 3 header bytes: 7 for "YA" and 19 for "RW" make 26.
  put16(vpd, readWrite + 1, static_cast<uint16_t>(at - readWrite - 3));
  put8(vpd, at, kEndTag);
  sealVpd(slice(vpd, 0, kVpdSize));
}

bool sealVpd(MutableBytes vpd) {
  // The first "RV" byte pair is taken as the field, wherever it stands.
  for (size_t i = 0; i + 3 < vpd.size(); ++i) {
    if (vpd[i] != 'R' || vpd[i + 1] != 'V') continue;
    uint8_t sum = 0;
    for (size_t j = 0; j < i + 3; ++j) sum = static_cast<uint8_t>(sum + vpd[j]);
    // The bytes through this one now add up to 0 modulo 256: a sum of 0xF4 stores 0x0C. The old
    // value is not summed, so sealing again is harmless.
    vpd[i + 3] = static_cast<uint8_t>(-sum);
    return true;
  }
  return false;
}

}  // namespace sim
