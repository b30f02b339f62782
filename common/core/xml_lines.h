// The lines of the XML configuration file. One process-wide nesting depth sets the indentation:
// two blanks per level, raised by an opening tag and lowered by a closing one.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/firmware_records.h"

/// The kinds of line.
enum XmlLineKind : uint32_t {
  kXmlOpen = 0,
  kXmlElement = 1,
  kXmlClose = 2,
};

/// The kinds of element value; each prefixes the element name with its letter.
enum XmlValueType : uint32_t {
  kXmlNumber = 0,  ///< 'b': a number as `CoreBytesToAscii` writes it.
  kXmlText = 1,    ///< 's'
  kXmlArray = 2,   ///< 'a': bytes as `CoreBytesToAsciiNoEndian` writes them.
};

/// The deepest nesting written.
inline constexpr int32_t kXmlMaxDepth = 240;

/// Writes one line: "<name>", "</name>" or "<Xname>value</Xname>". The value is raw text: &, <
/// and > are escaped, and a value holding a character that is not printable is written empty
/// (the caller's text is unchanged). 0, or −1 for a NULL stream, a nesting deeper than
/// `kXmlMaxDepth` (nothing written) or a write error.
int32_t CoreWriteXmlTag(FILE* stream, const char* value, uint32_t lineKind, uint32_t valueType,
                        const char* name);

/// Writes "<!-- text -->" at the margin. 0, or −1 for a NULL stream or a write error.
int32_t CoreWriteXmlComment(FILE* stream, const char* text);

/// Writes `count` bytes as an element of type 'a'. 0 or −1 as `CoreWriteXmlTag`.
int32_t CoreWriteArrayXML(FILE* stream, const uint8_t* bytes, uint16_t count, const char* name);

/// Writes an address record as an element of type 'a': its 16 bytes for IPv6 (a non-zero type
/// word), else the first 4. 0 or −1 as `CoreWriteXmlTag`.
int32_t CoreWriteIPAddressXML(FILE* stream, const ISCSIIPADDR* address, const char* name);

/// The nesting depth, 0 at start.
int32_t CoreXmlDepth();
