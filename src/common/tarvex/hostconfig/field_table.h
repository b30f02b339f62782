// The layout of the host-configuration file: one constant table of rows per section, in the
// file's order. The writer walks a section's rows to write it, the reader looks a value element up
// in the rows of the section it stands in, so a field is named, typed and placed in one row only.
//
// A row finds its bytes from the record of its section through a path of member pointers
// (`fieldAt`), so fields go by name whatever the record's layout; an owning pointer on the path is
// followed, and a null one gives no field. The record of each section:
//
//   hba, port          hbaEntry_t (the port)          iSNSConfig        RVX_ISNS_CONFIG
//   InitFW             hbaIFW_t                        PortalInfo        HBAISCSIPORTAL
//   DeviceInfo         DeviceInfo                      NodeInfo          HBAISCSINODE
//   NodeInfoISCSI      EntryInfo                       ChapTable         HBACHAPTBL
//   ChapEntry          ChapEntry                       BootcodeInfo      HBABOOTCODE
//   BootcodeData       BootcodeData                    BootcodeDhcpData  BootcodeDhcpData
//   TgtTbl             TGTENTRY[kTargetSlots]          TargetEntry       TGTENTRY
//   DeviceEntryiSCSI   DEVICEENTRYISCSI
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

#include "core/xml_lines.h"
#include "ports/port_record.h"

/// The sections of the file; the numbers are the ids of the reader's section table.
enum XmlSectionId : uint32_t {
  kSectionHost = 0,
  kSectionHba = 1,
  kSectionPort = 2,
  kSectionInitFW = 3,
  kSectionDeviceInfo = 4,
  kSectionISNSConfig = 5,
  kSectionPortalInfo = 6,
  kSectionNodeInfo = 7,
  kSectionNodeInfoISCSI = 8,
  kSectionChapTable = 9,
  kSectionChapEntry = 10,
  kSectionBootcodeInfo = 11,
  kSectionBootcodeData = 12,
  kSectionBootcodeDhcpData = 13,
  kSectionTgtTbl = 14,
  kSectionTargetEntry = 15,
  kSectionDeviceEntryiSCSI = 16,
  kSectionEnd = 17,  ///< ends the reader's table
};
inline constexpr uint32_t kSectionCount = kSectionEnd;

/// The address of a row's field in the record of its section, or null when the record holds no
/// such field (an owning pointer on the path is empty).
using FieldLocator = uint8_t* (*)(void* record);

// Row flags.
inline constexpr uint16_t kFieldAddress = 0x1;    ///< an ISCSIIPADDR: 16 bytes written for a
                                                  ///< non-zero type word, else the first 4
inline constexpr uint16_t kFieldWriteOnly = 0x2;  ///< written for information; never stored
inline constexpr uint16_t kFieldReadOnly = 0x4;   ///< a variant the reader takes; never written
inline constexpr uint16_t kFieldIndex = 0x8;      ///< the index element of a repeated section; no
                                                  ///< locator: the writer gives the entry's index
inline constexpr uint16_t kFieldSection = 0x10;   ///< a section; `child` is its layout
inline constexpr uint16_t kFieldRepeated = 0x20;  ///< a section written once per entry of the
                                                  ///< table its parent holds (ChapEntry,
                                                  ///< TargetEntry); no locator
inline constexpr uint16_t kFieldSecret = 0x40;    ///< written as `written` zero bytes, never from
                                                  ///< the field (the CHAP secret and its length)

struct XmlSection;

/// One element of a section.
struct XmlField {
  const char* name;         ///< the element name without its type letter
  XmlValueType type;        ///< the type letter; not used by section rows
  uint16_t flags;           ///< kField*
  uint16_t written;         ///< bytes written (b, a; those beyond `stored` as zeros), or the most
                            ///< text characters looked at (s); 0 for an address, whose type word
                            ///< decides its width
  uint16_t stored;          ///< room the reader may fill: bytes (b, a), or the text field's width
                            ///< with its terminating zero (s)
  FieldLocator at;          ///< the field, or the child's record for a section row
  const XmlSection* child;  ///< section rows only
};

/// One section: its element name and rows in the file's order.
struct XmlSection {
  XmlSectionId id;
  const char* name;
  std::span<const XmlField> fields;
};

/// The letter that starts the name of a value element of the type ("s" and Alias give sAlias).
inline constexpr char xmlTypeLetter(XmlValueType type) {
  return type == kXmlNumber ? 'b' : type == kXmlText ? 's' : 'a';
}

// The layouts. DeviceInfo and NodeInfoISCSI have two forms: the one inside InitFW (or NodeInfo)
// and the one inside DeviceEntryiSCSI; the section id is the same.
extern const XmlSection kHbaLayout;
extern const XmlSection kPortLayout;
extern const XmlSection kInitFwLayout;
extern const XmlSection kInitFwDeviceInfoLayout;  ///< aIPv6FlowLabel
extern const XmlSection kTargetDeviceInfoLayout;  ///< bIPv6FlowLabel
extern const XmlSection kISNSConfigLayout;
extern const XmlSection kPortalInfoLayout;
extern const XmlSection kNodeInfoLayout;
extern const XmlSection kNodeInfoISCSILayout;  ///< without iSCSIName
extern const XmlSection kEntryInfoLayout;      ///< with iSCSIName
extern const XmlSection kChapTableLayout;
extern const XmlSection kChapEntryLayout;
extern const XmlSection kBootcodeInfoLayout;
extern const XmlSection kBootcodeDataLayout;
extern const XmlSection kBootcodeDhcpDataLayout;
extern const XmlSection kTgtTblLayout;
extern const XmlSection kTargetEntryLayout;
extern const XmlSection kDeviceEntryiSCSILayout;

/// The row of `name` (without its type letter) in a section, or null. Names are compared
/// case-sensitively.
const XmlField* findXmlField(const XmlSection& section, const char* name);
/// The section row of `layout` whose child has `id`, or null: the reader's test that a section
/// opens under a parent that holds it.
const XmlField* findXmlChild(const XmlSection& layout, XmlSectionId id);

// The path of member pointers behind `fieldAt`.
namespace field_path {
template <typename T>
struct Owner : std::false_type {};
template <typename T>
struct Owner<std::unique_ptr<T>> : std::true_type {};
template <typename T>
struct Owner<std::unique_ptr<T[]>> : std::true_type {};

template <typename M, typename C>
C classOf(M C::*);

template <auto Member, auto... Rest>
void* follow(void* object) {
  using Record = decltype(classOf(Member));
  if (object == nullptr) return nullptr;
  auto& member = static_cast<Record*>(object)->*Member;
  void* next = nullptr;
  if constexpr (Owner<std::remove_cvref_t<decltype(member)>>::value) {
    next = member.get();
  } else {
    next = &member;
  }
  if constexpr (sizeof...(Rest) == 0) {
    return next;
  } else {
    return follow<Rest...>(next);
  }
}
}  // namespace field_path

/// The locator of the field that the member path names from the section's record.
template <auto Member, auto... Rest>
uint8_t* fieldAt(void* record) {
  return static_cast<uint8_t*>(field_path::follow<Member, Rest...>(record));
}
