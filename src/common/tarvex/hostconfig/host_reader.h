// The reader of the host-configuration file: the XML parser's callbacks and the read of a file
// into parsed port records. Sections and fields come from `SectionNames` and the layouts.
#pragma once

#include <cstdint>

#include "hostconfig/parsed_ports.h"
#include "hostconfig/reader_state.h"

/// Reads the file into `records` (all empty) from slot 0. A null name asks "What is the filename
/// you would like to get the HBA configuration from? " (an empty answer or end of input: "That
/// filename is invalid.\n", 110). 0; 100 when no parser can be made (count not written); 110 for
/// an unreadable file, a parsing error, a file that ends before its root section, or a 33rd hba
/// section (nothing stored beyond the array). The count is written in every other case; the
/// records read so far stay and belong to the caller (`hbaImport_freeHbas`). Then boards are
/// numbered (`hbaImport_groupBoards`).
int32_t hbaImport_ImportHbaFromFile(ParsedPorts& records, uint32_t* count, const char* fileName);

/// Gives `hbaNumber` and `hbaPort` to the first `count` records: a record not yet taken as second
/// port starts a board; the first later one with an equal serial number (as zero-terminated text)
/// becomes its port 1.
void hbaImport_groupBoards(ParsedPorts& records, uint32_t count);

// Parser callbacks; `userData` is the importParserState_t. Attributes are ignored.
/// Raises the depth; a section name opens its row (mode 0), any other element is a value element
/// of the current section (mode 1), or is not stored outside any section.
void hbaImport_startElement(void* userData, const char* name, const char** attributes);
/// Stores the gathered text of the value element that ends (`hbaImport_storeValue`); hba stores
/// the record being filled into the next slot at once (state 1; the array full: `overflow`, the
/// record released), Host sets state 2, another section closes its frame, or lowers
/// `lostSections` when it was opened beyond the frames. Lowers the depth.
void hbaImport_endElement(void* userData, const char* name);
/// Gathers `length` bytes (not terminated) of the current value element's text, up to
/// kValueTextRoom; text outside a stored value element is dropped.
void hbaImport_charHandler(void* userData, const char* text, int length);

/// The section handler of every row: mode 0 opens the section as its `open` says (port allocates
/// the record and its three blocks; a failed allocation leaves the section unlinked and without
/// destination); mode 1 finds the value element's row in the current layout and sets the type from
/// the element's first letter and the destination (kValueNone for a row not read, an unknown name
/// or an element before the index element of its section).
void hbaImport_sectionHandler(const importSection_t& row, const char* name,
                              importParserState_t* state, uint32_t mode);
/// The handlers of the rows of `SectionNames`, each `hbaImport_sectionHandler` with its row.
void hbaImport_HostHandler(const char* name, importParserState_t* state, uint32_t mode);
void hbaImport_hbaHandler(const char* name, importParserState_t* state, uint32_t mode);
void hbaImport_portHandler(const char* name, importParserState_t* state, uint32_t mode);
void hbaImport_InitFWHandler(const char* name, importParserState_t* state, uint32_t mode);
void hbaImport_DeviceInfoHandler(const char* name, importParserState_t* state, uint32_t mode);
void hbaImport_iSNSConfigHandler(const char* name, importParserState_t* state, uint32_t mode);
void hbaImport_PortalInfoHandler(const char* name, importParserState_t* state, uint32_t mode);
void hbaImport_NodeInfoHandler(const char* name, importParserState_t* state, uint32_t mode);
void hbaImport_NodeInfoISCSIHandler(const char* name, importParserState_t* state, uint32_t mode);
void hbaImport_ChapTableHandler(const char* name, importParserState_t* state, uint32_t mode);
void hbaImport_ChapEntryHandler(const char* name, importParserState_t* state, uint32_t mode);
void hbaImport_BootcodeInfoHandler(const char* name, importParserState_t* state, uint32_t mode);
void hbaImport_BootcodeDataHandler(const char* name, importParserState_t* state, uint32_t mode);
void hbaImport_BootcodeDhcpDataHandler(const char* name, importParserState_t* state, uint32_t mode);
void hbaImport_TgtTblHandler(const char* name, importParserState_t* state, uint32_t mode);
void hbaImport_TargetEntryHandler(const char* name, importParserState_t* state, uint32_t mode);
void hbaImport_DeviceEntryiSCSIHandler(const char* name, importParserState_t* state, uint32_t mode);
/// Pushes a frame for the row with its layout and destination; a section beyond
/// kReaderOpenSections is counted in `lostSections` instead.
void hbaImport_LinkToPreviousSection(uint32_t rowId, importParserState_t* state);
/// The row of a section name (rows 0 to 16), or null.
const importSection_t* hbaImport_findSection(const char* name);
/// b 0, s 1, a 2, any other first letter −1.
int32_t hbaImport_getDataType(const char* name);

/// Stores the gathered text by the current type: a text whose first byte is above the blank and
/// below 128 is copied, at most the field's width less one, and terminated, else the field is
/// emptied; b, a and index values are split into hexadecimal pieces (`hbaImport_parseHexBytes`),
/// b and index reversed. An address that reads 16 bytes gets the type word kAddressIPv6, one that
/// reads fewer kAddressIPv4. An index below kImportIndexLimit allocates a zero-filled CHAP entry
/// (replacing one read before) or target entry, which becomes its section's destination.
void hbaImport_storeValue(importParserState_t* state);
/// Splits at most kValuePieceChars characters at ",", skipping empty pieces; each piece is read as
/// hexadecimal (leading blanks and 0x allowed, nothing readable 0) and gives its low byte. Writes
/// at most `room` bytes; returns their count.
uint32_t hbaImport_parseHexBytes(const char* text, uint32_t length, uint8_t* bytes, uint32_t room);
