/*
 * Writes XML to a stream line by line: opening and closing tags, elements with a value, and
 * comments. The array and address writers turn bytes into text and pass it to CoreWriteXmlTag,
 * which builds the line. One nesting depth, shared by all streams, sets the indentation, so opens
 * and closes must be paired and two documents must not be interleaved.
 */
#include "core/xml_lines.h"

#include <cctype>
#include <string>
#include <string_view>

#include "core/hex_text.h"
#include "core/trace.h"

namespace {

int32_t xmlDepth = 0;

constexpr int32_t kWriteFailed = -1;
constexpr size_t kIndentPerLevel = 2;
constexpr size_t kIPv4Bytes = 4;
constexpr size_t kIPv6Bytes = 16;

constexpr char kValueLetters[] = {'b', 's', 'a'};
constexpr char kUnknownLetter = '?';

bool printable(std::string_view text) {
  for (const char c : text) {
    // Without the cast, a negative char would be undefined behaviour in isprint.
    if (!isprint(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string escaped(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      // The input is read in one pass, so the ampersands inserted here are not escaped again.
      // Quotes stay as they are, which suits element content but not attribute values.
      case '&':
        result += "&amp;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '>':
        result += "&gt;";
        break;
      default:
        result += c;
    }
  }
  return result;
}

// The whole line, or a failure: a short write now or an error left on the stream earlier.
int32_t writeLine(FILE* stream, const std::string& line) {
  const size_t written = fwrite(line.data(), 1, line.size(), stream);
  return written == line.size() && !ferror(stream) ? 0 : kWriteFailed;
}

std::string indentation(int32_t depth) {
  return std::string(depth > 0 ? size_t(depth) * kIndentPerLevel : 0, ' ');
}

}  // namespace

int32_t CoreWriteXmlTag(FILE* stream, const char* value, uint32_t lineKind, uint32_t valueType,
                        const char* name) {
  if (!stream) return kWriteFailed;
  if (xmlDepth > kXmlMaxDepth) {
    LOG_ERROR("Program Error: XML depth too large (> 0xf0)\n");
    return kWriteFailed;
  }
  const std::string tag = name ? name : "";
  std::string line;
  if (lineKind == kXmlOpen) {
    line = indentation(xmlDepth) + "<" + tag + ">\n";
    ++xmlDepth;
  } else if (lineKind == kXmlClose) {
    // The closing tag lines up with its opening one: opened at depth 1 with two blanks, it is
    // closed at depth 2, again with two. At depth 0 it has no indentation and the depth stays 0.
    line = indentation(xmlDepth - 1) + "</" + tag + ">\n";
    if (xmlDepth > 0) --xmlDepth;
  } else {
    const char letter =
        valueType < sizeof kValueLetters ? kValueLetters[valueType] : kUnknownLetter;
    const std::string_view text = value ? value : "";
    // One unprintable character, a newline included, empties the whole value, but the element is
    // still written.
    const std::string content = printable(text) ? escaped(text) : std::string();
    line = indentation(xmlDepth) + "<" + letter + tag + ">" + content + "</" + letter + tag + ">\n";
  }
  return writeLine(stream, line);
}

int32_t CoreWriteXmlComment(FILE* stream, const char* text) {
  if (!stream) return kWriteFailed;
  return writeLine(stream, std::string("<!-- ") + (text ? text : "") + " -->\n");
}

int32_t CoreWriteArrayXML(FILE* stream, const uint8_t* bytes, uint16_t count, const char* name) {
  // Three characters of room per byte plus a terminator: 4 bytes get 13, 16 bytes get 49.
  std::string text(size_t(count) * 3 + 1, '\0');
  CoreBytesToAsciiNoEndian(bytes, count, text.data());
  return CoreWriteXmlTag(stream, text.c_str(), kXmlElement, kXmlArray, name);
}

int32_t CoreWriteIPAddressXML(FILE* stream, const ISCSIIPADDR* address, const char* name) {
  // Any type other than kAddressIPv4 is written as 16 bytes.
  const size_t count = address->Type != kAddressIPv4 ? kIPv6Bytes : kIPv4Bytes;
  return CoreWriteArrayXML(stream, address->IPAddress, uint16_t(count), name);
}

int32_t CoreXmlDepth() { return xmlDepth; }
