// Reading a host-configuration file into parsed port records: the file is handed to the XML
// parser line by line, the callbacks fill the records, and the records are then grouped into
// boards by their serial numbers.
#include "hostconfig/host_reader.h"

#include <expat.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <span>

#include "base/text.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "hostconfig/import_sets.h"
#include "osdep/file.h"
#include "params/option_table.h"

namespace {

constexpr int32_t kReadOk = 0;
constexpr int32_t kNoParser = 100;
constexpr int32_t kReadFailed = 110;
/// The longest file name asked for.
constexpr uint32_t kFileNameChars = 255;
/// The line buffer, and the most characters read into it at once.
constexpr uint32_t kLineRoom = 1024;
constexpr uint32_t kLineChars = kLineRoom - 2;

constexpr const char kInvalidName[] = "That filename is invalid.\n";
constexpr const char kParseError[] =
    "There was a parsing error (%s) at line %d.\nText of line was \"%s\".\nThis file may be "
    "corrupt. \n";

struct ParserFree {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
using UniqueParser = std::unique_ptr<XML_ParserStruct, ParserFree>;

/// Reads one line, or its next kLineChars characters, into `line`; returns the bytes read, 0 at
/// the end of the file. A zero byte in the file is handed on like any other.
uint32_t readLine(FILE* file, char (&line)[kLineRoom]) {
  uint32_t length = 0;
  while (length < kLineChars) {
    // The stream is this read's own, so no character needs the stream's lock.
    const int c = getc_unlocked(file);
    if (c == EOF) break;
    line[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  line[length] = '\0';
  return length;
}

void reportParseError(XML_Parser parser, int32_t line, const char* text) {
  LOG_ERROR(kParseError, XML_ErrorString(XML_GetErrorCode(parser)), line, text);
}

/// Asks for the file name; false (after the message) for an empty answer or the end of input.
bool askFileName(char (&name)[kFileNameChars + 1]) {
  PRINT("What is the filename you would like to get the HBA configuration from? ");
  if (ui_readUserInput(name, sizeof name) != 0 || name[0] == '\0') {
    LOG_ERROR("%s", kInvalidName);
    return false;
  }
  return true;
}

/// Feeds the file to the parser line by line until the root section ends or the read fails.
int32_t parseLines(XML_Parser parser, FILE* file, importParserState_t& state) {
  char line[kLineRoom] = {};
  int32_t lineNumber = 0;
  int32_t result = kReadOk;
  while (true) {
    const uint32_t length = readLine(file, line);
    if (length == 0) {
      LOG_ERROR("The XML specified does not follow proper XML formatting and may be corrupt.\n");
      state.state = kParseHostEnded;
      return kReadFailed;
    }
    ++lineNumber;
    if (XML_Parse(parser, line, static_cast<int>(length), 0) == XML_STATUS_ERROR) {
      reportParseError(parser, lineNumber, line);
      result = kReadFailed;
    }
    if (state.overflow != 0) {
      LOG_ERROR("The file holds more than %u HBAs and cannot be imported.\n", kImportRecordSlots);
      return kReadFailed;
    }
    if (state.state == kParseHbaEnded) state.state = kParseRunning;
    if (state.state == kParseHostEnded || result != kReadOk) return result;
  }
}

}  // namespace

int32_t hbaImport_ImportHbaFromFile(ParsedPorts& records, uint32_t* count, const char* fileName) {
  const UniqueParser parser(XML_ParserCreate(nullptr));
  // The state is large (the text of a value and the open sections), so it lives on the heap.
  const std::unique_ptr<importParserState_t> state(new (std::nothrow) importParserState_t{});
  if (!parser || !state) return kNoParser;
  if (count != nullptr) *count = 0;

  char askedName[kFileNameChars + 1] = {};
  if (fileName == nullptr) {
    if (!askFileName(askedName)) return kReadFailed;
    fileName = askedName;
  }
  const UniqueFile file(fopen(fileName, "r"));
  if (!file) {
    LOG_ERROR("%s", kInvalidName);
    if (checkPause() == 0) ui_pause(nullptr);
    return kReadFailed;
  }

  state->state = kParseBeforeHost;
  state->type = kValueNone;
  state->records = &records;
  XML_SetUserData(parser.get(), state.get());
  XML_SetElementHandler(parser.get(), hbaImport_startElement, hbaImport_endElement);
  XML_SetCharacterDataHandler(parser.get(), hbaImport_charHandler);

  int32_t result = parseLines(parser.get(), file.get(), *state);
  if (state->overflow == 0 && XML_Parse(parser.get(), "", 0, 1) == XML_STATUS_ERROR) {
    reportParseError(parser.get(), static_cast<int32_t>(XML_GetCurrentLineNumber(parser.get())),
                     "");
    result = kReadFailed;
  }
  if (count != nullptr) *count = static_cast<uint32_t>(state->count);
  hbaImport_groupBoards(records, static_cast<uint32_t>(state->count));
  return result;
}

void hbaImport_groupBoards(ParsedPorts& records, uint32_t count) {
  if (count > kImportRecordSlots) count = kImportRecordSlots;
  bool secondPort[kImportRecordSlots] = {};
  uint32_t board = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (secondPort[i] || !records[i]) continue;
    records[i]->hbaNumber = board;
    records[i]->hbaPort = 0;
    const std::string_view serial = textOf(std::span<const char>(records[i]->PortalInfo.SerialNum));
    for (uint32_t j = i + 1; j < count; ++j) {
      if (secondPort[j] || !records[j]) continue;
      if (textOf(std::span<const char>(records[j]->PortalInfo.SerialNum)) != serial) continue;
      records[j]->hbaNumber = board;
      records[j]->hbaPort = 1;
      secondPort[j] = true;
      break;
    }
    ++board;
  }
}

void hbaImport_freeHbas(ParsedPorts& records) {
  for (auto& record : records) {
    if (!record) break;
    record.reset();
  }
}
