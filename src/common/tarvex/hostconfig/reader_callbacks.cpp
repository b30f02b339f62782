// The XML parser's callbacks of the host-configuration reader. Open sections are kept as frames,
// each with the layout of its rows and the record its values go to; a value element's text is
// gathered until its end tag and stored then, and a record is handed to the caller's array when
// its hba section ends.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "hostconfig/host_reader.h"

namespace {

importSectionFrame_t* topFrame(importParserState_t* state) {
  return state->openSections == 0 ? nullptr : &state->frames[state->openSections - 1];
}

/// The record the values of a frame go to: an hba section holds those of the record being filled.
uint8_t* frameRecord(const importParserState_t* state, const importSectionFrame_t& frame) {
  if (frame.section->open == kOpenHba) return reinterpret_cast<uint8_t*>(state->record.get());
  return frame.destination;
}

/// A zero-filled parsed record with its three blocks, or null.
std::unique_ptr<hbaEntry_t> newParsedRecord() {
  std::unique_ptr<hbaEntry_t> record(new (std::nothrow) hbaEntry_t{});
  if (!record) return nullptr;
  record->IFW.reset(new (std::nothrow) hbaIFW_t{});
  record->hbaParms.reset(new (std::nothrow) HBA_PARAMS{});
  record->TgtTbl.reset(new (std::nothrow) TGTENTRY[kTargetSlots]());
  if (!record->IFW || !record->hbaParms || !record->TgtTbl) return nullptr;
  return record;
}

/// Where the section of `row` finds its layout and record when it opens under the top frame.
void openSection(const importSection_t& row, importParserState_t* state) {
  hbaImport_LinkToPreviousSection(row.id, state);
  importSectionFrame_t* frame = topFrame(state);
  if (state->lostSections != 0 || frame == nullptr || frame->section != &row) return;
  const importSectionFrame_t* parent = state->openSections < 2 ? nullptr : frame - 1;
  switch (row.open) {
    case kOpenHba:
      frame->layout = row.layout;
      break;
    case kOpenNewRecord:
      // A second port section in one hba section leaves the first record as it is.
      if (state->record) return;
      state->record = newParsedRecord();
      if (!state->record) return;
      frame->layout = row.layout;
      frame->destination = reinterpret_cast<uint8_t*>(state->record.get());
      break;
    case kOpenFromParent:
    case kOpenByIndex: {
      if (parent == nullptr || parent->layout == nullptr) return;
      const XmlField* child = findXmlChild(*parent->layout, static_cast<XmlSectionId>(row.id));
      uint8_t* record = frameRecord(state, *parent);
      if (child == nullptr || record == nullptr) return;
      if (row.open == kOpenByIndex) {
        // The index element allocates the entry; the parent keeps the table it goes to.
        frame->layout = child->child;
      } else if (child->at != nullptr) {
        frame->destination = child->at(record);
        if (frame->destination != nullptr) frame->layout = child->child;
      }
      break;
    }
    default:
      break;
  }
}

/// Finds the row of a value element in the current layout and where its text goes.
void findValue(const char* name, importParserState_t* state) {
  state->type = kValueNone;
  state->destination = nullptr;
  state->field = nullptr;
  importSectionFrame_t* frame = topFrame(state);
  if (frame == nullptr || frame->layout == nullptr || state->lostSections != 0) return;
  const int32_t type = hbaImport_getDataType(name);
  if (type < 0) return;
  const XmlField* field = findXmlField(*frame->layout, name + 1);
  if (field == nullptr || (field->flags & kFieldWriteOnly) != 0) return;
  if ((field->flags & kFieldIndex) != 0) {
    state->type = kValueIndex;
    state->field = field;
    return;
  }
  // A text goes only into a text field, so that every stored text stays terminated; numbers and
  // arrays share their bytes (a one-byte bAltClientID fills the first byte of AltClientID).
  if ((type == kValueText) != (field->type == kXmlText) || field->at == nullptr) return;
  uint8_t* record = frameRecord(state, *frame);
  if (record == nullptr) return;
  uint8_t* destination = field->at(record);
  if (destination == nullptr) return;
  state->type = type;
  state->field = field;
  state->destination = destination;
}

/// Hands the record being filled to the caller's array: once an hba section ends nothing may still
/// point into it, since a full array releases it.
void storeRecord(importParserState_t* state) {
  for (uint32_t i = 0; i < state->openSections; ++i) {
    state->frames[i].destination = nullptr;
    state->frames[i].layout = nullptr;
  }
  state->destination = nullptr;
  state->field = nullptr;
  state->type = kValueNone;
  if (!state->record) return;
  if (state->count >= static_cast<int32_t>(kImportRecordSlots)) {
    state->overflow = 1;
    state->record.reset();
    return;
  }
  state->record->tableInst = state->count;
  (*state->records)[static_cast<uint32_t>(state->count)] = std::move(state->record);
  ++state->count;
}

}  // namespace

int32_t hbaImport_getDataType(const char* name) {
  if (name == nullptr) return kValueNone;
  switch (name[0]) {
    case 'b':
      return kValueNumber;
    case 's':
      return kValueText;
    case 'a':
      return kValueArray;
    default:
      return kValueNone;
  }
}

const importSection_t* hbaImport_findSection(const char* name) {
  if (name == nullptr) return nullptr;
  for (uint32_t id = 0; id < kSectionCount; ++id) {
    if (std::strcmp(SectionNames[id].name, name) == 0) return &SectionNames[id];
  }
  return nullptr;
}

void hbaImport_LinkToPreviousSection(uint32_t rowId, importParserState_t* state) {
  if (rowId >= kSectionCount) return;
  if (state->lostSections != 0 || state->openSections >= kReaderOpenSections) {
    ++state->lostSections;
    return;
  }
  state->frames[state->openSections++] = {&SectionNames[rowId], nullptr, nullptr};
  state->section = &SectionNames[rowId];
}

void hbaImport_sectionHandler(const importSection_t& row, const char* name,
                              importParserState_t* state, uint32_t mode) {
  if (mode == 1) {
    findValue(name, state);
  } else if (row.open == kOpenRoot) {
    state->state = kParseRunning;
  } else if (row.open != kOpenNothing) {
    openSection(row, state);
  }
}

void hbaImport_startElement(void* userData, const char* name, const char** /*attributes*/) {
  auto* state = static_cast<importParserState_t*>(userData);
  ++state->depth;
  // Text gathered so far belongs to no value once another element starts inside it.
  state->valueDepth = 0;
  state->type = kValueNone;
  state->destination = nullptr;
  state->field = nullptr;
  state->textLength = 0;
  if (state->overflow != 0) return;
  if (const importSection_t* row = hbaImport_findSection(name)) {
    row->handler(name, state, 0);
  } else if (state->section != nullptr) {
    state->section->handler(name, state, 1);
    if (state->type != kValueNone) state->valueDepth = state->depth;
  }
}

void hbaImport_endElement(void* userData, const char* name) {
  auto* state = static_cast<importParserState_t*>(userData);
  if (state->valueDepth != 0 && state->valueDepth == state->depth) {
    hbaImport_storeValue(state);
    state->valueDepth = 0;
  }
  if (state->depth > 0) --state->depth;
  if (state->overflow != 0) return;
  const importSection_t* row = hbaImport_findSection(name);
  if (row == nullptr) return;
  if (row->open == kOpenRoot) {
    state->state = kParseHostEnded;
    return;
  }
  if (state->lostSections != 0) {
    --state->lostSections;
    return;
  }
  if (row->open == kOpenHba) {
    storeRecord(state);
    state->state = kParseHbaEnded;
  }
  if (state->openSections != 0) --state->openSections;
  importSectionFrame_t* frame = topFrame(state);
  state->section = frame == nullptr ? nullptr : frame->section;
}

void hbaImport_charHandler(void* userData, const char* text, int length) {
  auto* state = static_cast<importParserState_t*>(userData);
  if (state->valueDepth == 0 || state->valueDepth != state->depth || length <= 0) return;
  const uint32_t room = kValueTextRoom - state->textLength;
  const uint32_t taken =
      static_cast<uint32_t>(length) < room ? static_cast<uint32_t>(length) : room;
  std::memcpy(state->text + state->textLength, text, taken);
  state->textLength += taken;
}
