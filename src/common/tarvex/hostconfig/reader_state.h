// The section table of the host-configuration reader and the state one read keeps while the XML
// parser calls back. Each section row says how the section finds its destination when it opens;
// what a value element inside it stores comes from the section's layout (hostconfig/
// field_table.h), so the reader has no list of names of its own.
#pragma once

#include <cstdint>

#include "hostconfig/field_table.h"
#include "hostconfig/parsed_ports.h"

/// How a section gets its destination when it opens.
enum SectionOpen : uint32_t {
  kOpenRoot = 0,        ///< Host: the state becomes kParseRunning; not linked
  kOpenHba = 1,         ///< hba: its values go to the record being filled (none before a port)
  kOpenNewRecord = 2,   ///< port: a new parsed record becomes the record being filled; while
                        ///< one is being filled (a second port section in one hba section) the
                        ///< section gets no destination and the first record stays
  kOpenFromParent = 3,  ///< the field that the parent layout's section row locates in the
                        ///< parent's destination; under any other parent no destination
  kOpenByIndex = 4,     ///< ChapEntry, TargetEntry: no destination until the index element
  kOpenNothing = 5,     ///< End
};

struct importParserState_t;

/// The handler of a section row: mode 0 the element opens the section, mode 1 the element is a
/// value element inside it.
using importSectionHandler_t = void (*)(const char* name, importParserState_t* state,
                                        uint32_t mode);

/// One row of `SectionNames`.
struct importSection_t {
  uint32_t id;                     ///< XmlSectionId
  const char* name;                ///< the element name
  importSectionHandler_t handler;  ///< null on the End row
  SectionOpen open;
  /// The layout of a section that opens by itself (hba, port); for the others the parent's
  /// section row names the layout, so DeviceInfo and NodeInfoISCSI get the form of their parent.
  const XmlSection* layout;
};

/// The 18 rows, in id order; the End row closes the table.
extern const importSection_t SectionNames[kSectionCount + 1];

// `importParserState_t::state`.
enum ImportParseState : uint32_t {
  kParseRunning = 0,
  kParseHbaEnded = 1,
  kParseHostEnded = 2,
  kParseBeforeHost = 3,
};

// `importParserState_t::type`: how the gathered text of the current value element is stored.
enum ImportValueType : int32_t {
  kValueNone = -1,
  kValueNumber = 0,  ///< b: bytes reversed, then stored
  kValueText = 1,    ///< s
  kValueArray = 2,   ///< a
  kValueIndex = 3,   ///< the index element of ChapEntry or TargetEntry
};

/// The most sections open at once that the reader follows; a deeper section is counted in
/// `lostSections` and nothing inside it is stored.
inline constexpr uint32_t kReaderOpenSections = 16;
/// The text gathered for one value element; the rest of a longer text is dropped.
inline constexpr uint32_t kValueTextRoom = 1024;
/// The pieces of a b or a value: its first kValuePieceChars characters, at most kValueBytes bytes.
inline constexpr uint32_t kValuePieceChars = 255;
inline constexpr uint32_t kValueBytes = 256;
/// A ChapEntry or TargetEntry index at or above this has no entry.
inline constexpr uint32_t kImportIndexLimit = 512;

/// One open section.
struct importSectionFrame_t {
  const importSection_t* section;
  const XmlSection* layout;  ///< null: the values inside are not stored
  uint8_t* destination;      ///< the section's record, or null
};

/// The user data of one parse. Records are stored at the end tag of their hba section, so the
/// way the file is wrapped into lines does not matter.
struct importParserState_t {
  uint32_t state;  ///< ImportParseState
  int32_t type;    ///< ImportValueType of the current value element
  uint32_t depth;  ///< open elements
  int32_t count;   ///< records stored so far
  /// The record being filled, owned until its hba section ends; released at the end of a read that
  /// did not store it.
  std::unique_ptr<hbaEntry_t> record;
  const importSection_t* section;  ///< the current section (top of `frames`), or null
  uint8_t* destination;            ///< the field of the current value element, or null
  const XmlField* field;           ///< its row
  uint32_t valueDepth;             ///< `depth` of the value element being gathered; 0 for none
  char text[kValueTextRoom];       ///< its text so far, not terminated
  uint32_t textLength;
  importSectionFrame_t frames[kReaderOpenSections];
  uint32_t openSections;  ///< frames in use
  uint32_t lostSections;  ///< sections open beyond kReaderOpenSections
  ParsedPorts* records;   ///< the caller's array
  uint32_t overflow;      ///< 1 once an hba section found the array full: the read gives 110
};
