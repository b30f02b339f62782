// The writer of the host-configuration file: every section is written by walking its layout, so
// the rows of field_tables.cpp are the only list of what the file holds.
#include "hostconfig/host_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "core/core_errors.h"
#include "core/hex_text.h"
#include "osdep/file.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "targets/chap_table.h"

namespace {

constexpr int32_t kLineFailed = -1;
/// The characters that one byte takes in a value text ("xx,").
constexpr size_t kTextPerByte = 3;
constexpr const char* kHostSection = "Host";
constexpr const char* kHbaEndComment = "End HBA No. %d";

/// Bytes as the value text of `type`: numbers with their last byte first, arrays in memory order.
std::string valueText(XmlValueType type, const uint8_t* bytes, size_t count) {
  std::string text(count * kTextPerByte + 1, '\0');
  if (type == kXmlNumber) {
    CoreBytesToAscii(bytes, uint32_t(count), text.data());
  } else {
    CoreBytesToAsciiNoEndian(bytes, uint32_t(count), text.data());
  }
  text.resize(strlen(text.c_str()));
  return text;
}

int32_t writeValue(FILE* stream, const XmlField& field, const std::string& value) {
  return CoreWriteXmlTag(stream, value.c_str(), kXmlElement, field.type, field.name);
}

/// The index element that opens an entry of a repeated section.
int32_t writeIndex(FILE* stream, const XmlSection& layout, uint32_t index) {
  for (const XmlField& field : layout.fields) {
    if ((field.flags & kFieldIndex) == 0) continue;
    std::vector<uint8_t> bytes(field.written, 0);
    for (size_t i = 0; i < bytes.size() && i < sizeof index; ++i) {
      bytes[i] = uint8_t(index >> (8 * i));
    }
    return writeValue(stream, field, valueText(field.type, bytes.data(), bytes.size()));
  }
  return 0;
}

/// The rows of a section between its tags; the index element is the entry walks' own.
int32_t writeRows(FILE* stream, const XmlSection& layout, void* record,
                  const PortWriteContext& port) {
  int32_t result = 0;
  for (const XmlField& field : layout.fields) {
    int32_t line = 0;
    if ((field.flags & (kFieldIndex | kFieldReadOnly)) != 0) continue;
    if ((field.flags & kFieldRepeated) != 0) {
      if (record == nullptr) continue;  // a table never loaded holds no entries
      if (field.child->id == kSectionChapEntry) {
        line = hbaImport_writeChapEntries(stream, *static_cast<HBACHAPTBL*>(record),
                                          port.chapCapacity);
      } else if (field.child->id == kSectionTargetEntry) {
        line =
            hbaImport_writeTargetEntries(stream, static_cast<TGTENTRY*>(record), port.targetSlots);
      }
    } else if ((field.flags & kFieldSection) != 0) {
      void* child = field.at(record);
      // A table of entries that was never loaded is written as an empty section.
      const bool entries =
          !field.child->fields.empty() && (field.child->fields.front().flags & kFieldRepeated) != 0;
      if (child == nullptr && !entries) continue;
      line = hbaImport_writeSection(stream, *field.child, child, port);
    } else {
      line = hbaImport_writeField(stream, field, record);
    }
    if (line != 0) result = kLineFailed;
  }
  return result;
}

/// One entry of a repeated section: its tags, its index, its rows.
int32_t writeEntry(FILE* stream, const XmlSection& layout, uint32_t index, void* record,
                   const PortWriteContext& port) {
  int32_t result = 0;
  if (CoreWriteXmlTag(stream, nullptr, kXmlOpen, kXmlNumber, layout.name) != 0) {
    result = kLineFailed;
  }
  if (writeIndex(stream, layout, index) != 0) result = kLineFailed;
  if (writeRows(stream, layout, record, port) != 0) result = kLineFailed;
  if (CoreWriteXmlTag(stream, nullptr, kXmlClose, kXmlNumber, layout.name) != 0) {
    result = kLineFailed;
  }
  return result;
}

/// Whether `path` can be opened for writing, tested without changing an existing file; a file
/// made for the test is removed again.
bool writable(const char* path) {
  struct stat status {};
  if (stat(path, &status) == 0) {
    // A pipe without reader refuses at once instead of blocking.
    const UniqueFd file(open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    return static_cast<bool>(file);
  }
  UniqueFd file(open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!file) return false;
  file.close();
  unlink(path);
  return true;
}

/// An in-memory stream and the buffer it fills; the stream is closed before the buffer is freed.
struct MemoryStream {
  char* buffer = nullptr;
  size_t size = 0;
  UniqueFile stream{open_memstream(&buffer, &size)};
  ~MemoryStream() {
    stream.reset();
    free(buffer);
  }
};

}  // namespace

int32_t hbaImport_writeField(FILE* stream, const XmlField& field, void* record) {
  uint8_t* at = field.at != nullptr ? field.at(record) : nullptr;
  if (at == nullptr) return 0;
  if ((field.flags & kFieldSecret) != 0) {
    // The file never carries a secret: its bytes are written as zeros.
    const std::vector<uint8_t> zeros(field.written, 0);
    return writeValue(stream, field, valueText(field.type, zeros.data(), zeros.size()));
  }
  if ((field.flags & kFieldAddress) != 0) {
    return CoreWriteIPAddressXML(stream, reinterpret_cast<const ISCSIIPADDR*>(at), field.name);
  }
  if (field.type == kXmlText) {
    const std::string text(textOf(std::span<const uint8_t>(at, field.written)));
    return CoreWriteXmlTag(stream, text.c_str(), kXmlElement, kXmlText, field.name);
  }
  // Bytes beyond what the field holds are written as zeros.
  std::vector<uint8_t> bytes(field.written, 0);
  memcpy(bytes.data(), at, field.written < field.stored ? field.written : field.stored);
  return writeValue(stream, field, valueText(field.type, bytes.data(), bytes.size()));
}

int32_t hbaImport_writeSection(FILE* stream, const XmlSection& layout, void* record,
                               const PortWriteContext& port) {
  int32_t result = 0;
  if (CoreWriteXmlTag(stream, nullptr, kXmlOpen, kXmlNumber, layout.name) != 0) {
    result = kLineFailed;
  }
  if (writeRows(stream, layout, record, port) != 0) result = kLineFailed;
  if (CoreWriteXmlTag(stream, nullptr, kXmlClose, kXmlNumber, layout.name) != 0) {
    result = kLineFailed;
  }
  return result;
}

int32_t hbaImport_writeChapEntries(FILE* stream, const HBACHAPTBL& table, uint32_t capacity) {
  int32_t result = 0;
  for (uint32_t index = 0; index < capacity && index < kChapTableRoom; ++index) {
    ChapTblEntry* entry = table.ct[index].get();
    if (entry == nullptr || entry->deleted != 0) continue;
    const bool named = !textOf(std::span<const uint8_t>(entry->ce.ChapName)).empty();
    // The default BIDI entry has no name: its secret alone makes it an entry.
    const bool present = named || (index == kChapDefaultBidi && entry->ce.ChapSecretLength != 0);
    if (!present) continue;
    if (writeEntry(stream, kChapEntryLayout, index, &entry->ce, PortWriteContext{}) != 0) {
      result = kLineFailed;
    }
  }
  return result;
}

int32_t hbaImport_writeTargetEntries(FILE* stream, TGTENTRY* table, uint32_t slots) {
  if (table == nullptr) return 0;
  int32_t result = 0;
  for (uint32_t slot = 0; slot < slots && slot < kTargetSlots; ++slot) {
    if (table[slot].dev == nullptr) continue;
    if (writeEntry(stream, kTargetEntryLayout, slot, &table[slot], PortWriteContext{}) != 0) {
      result = kLineFailed;
    }
  }
  return result;
}

int32_t hbaImport_SaveXMLPort(FILE* stream, hbaEntry_t* hba) {
  if (stream == nullptr || hba == nullptr) return CORE_ERR_INV;
  const auto instance = static_cast<uint32_t>(hba->tableInst);
  const PortWriteContext port{hbaChap_getMAX_CHAP_ENTRIES(instance),
                              hba_isK7K(instance) != 0 ? kTargetSlots : kPersistentSlotsJxxx};
  return hbaImport_writeSection(stream, kPortLayout, hba, port);
}

int32_t hbaImport_SaveXMLHba(FILE* stream, hbaEntry_t* hba) {
  if (stream == nullptr || hba == nullptr) return CORE_ERR_INV;
  int32_t result = 0;
  if (CoreWriteXmlTag(stream, nullptr, kXmlOpen, kXmlNumber, kHbaLayout.name) != 0) {
    result = kLineFailed;
  }
  for (const XmlField& field : kHbaLayout.fields) {
    // The port section shares the hba's record and is written by the port writer.
    const int32_t line = (field.flags & kFieldSection) != 0
                             ? hbaImport_SaveXMLPort(stream, hba)
                             : hbaImport_writeField(stream, field, hba);
    if (line != 0) result = kLineFailed;
  }
  if (CoreWriteXmlTag(stream, nullptr, kXmlClose, kXmlNumber, kHbaLayout.name) != 0) {
    result = kLineFailed;
  }
  return result;
}

int32_t hbaImport_WriteHostDocument(FILE* stream) {
  int32_t failed = 0;
  if (CoreWriteXmlTag(stream, nullptr, kXmlOpen, kXmlNumber, kHostSection) != 0) failed = 1;
  for (int32_t instance = 0; hbaEntry_t* hba = HBA_getHBA(instance); ++instance) {
    if (hbaImport_SaveXMLHba(stream, hba) != 0) failed = 1;
    const std::string comment = formatText(kHbaEndComment, instance);
    if (CoreWriteXmlComment(stream, comment.c_str()) != 0) failed = 1;
  }
  if (CoreWriteXmlTag(stream, nullptr, kXmlClose, kXmlNumber, kHostSection) != 0) failed = 1;
  return failed != 0 ? int32_t{CORE_ERR_WRITE_FAILED} : 0;
}

int32_t hbaImport_writeHostFile(const char* path) {
  if (path == nullptr || *path == '\0' || !writable(path)) return CORE_ERR_INVFILE;
  MemoryStream document;
  if (!document.stream) return CORE_ERR_WRITE_FAILED;
  const int32_t written = hbaImport_WriteHostDocument(document.stream.get());
  if (fflush(document.stream.get()) != 0 || ferror(document.stream.get()) != 0 || written != 0) {
    return CORE_ERR_WRITE_FAILED;
  }
  const std::string_view content(document.buffer, document.size);
  return replaceFile(path, content) == 0 ? 0 : int32_t{CORE_ERR_WRITE_FAILED};
}
