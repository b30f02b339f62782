// Parameter tables: one row per setting that a user can give, typed at a prompt, passed as a
// command-line option or named with a value. A row holds its names, a prompt, a pending value on
// the heap sized by its kind, and callbacks that prompt for, parse, check, apply and read back the
// setting. The tables belong to their owners; this is the row and the operations on rows.
#pragma once

#include <cstdint>

// The kind word: the value kind in the low four bits, then marks.
inline constexpr uint32_t kParamKindMask = 0x0F;
inline constexpr uint32_t kParamNumber = 0;        ///< i32 from decimal digits, 0 to 2147483647.
inline constexpr uint32_t kParamText = 1;          ///< Text cut at 127 characters (marks below).
inline constexpr uint32_t kParamWideText = 2;      ///< 128 wide characters; kept across clears.
inline constexpr uint32_t kParamOnOff = 3;         ///< "on" 1, "off" 2.
inline constexpr uint32_t kParamCommand = 4;       ///< No value; a clear forgets the pointer.
inline constexpr uint32_t kParamExternal = 5;      ///< The owner keeps the value pointer; kept.
inline constexpr uint32_t kParamKeptNumber = 6;    ///< As kParamNumber, kept across clears.
inline constexpr uint32_t kParamKeptOnOff = 7;     ///< As kParamOnOff, kept across clears.
inline constexpr uint32_t kParamKeptText = 8;      ///< As kParamText, kept across clears.
inline constexpr uint32_t kParamKeptWideText = 9;  ///< As kParamWideText.
inline constexpr uint32_t kParamFlag = 10;         ///< 1 whatever the text.
inline constexpr uint32_t kParamIPv4 = 11;         ///< 16 address bytes handed over by the setter.
inline constexpr uint32_t kParamKeptFlag = 12;     ///< As kParamFlag, kept across clears.
inline constexpr uint32_t kParamIPv6 = 13;         ///< As kParamIPv4.
inline constexpr uint32_t kParamUnsigned = 14;     ///< u32 from decimal digits, 0 to 4294967295.
inline constexpr uint32_t kParamUnused = 15;
/// A read-only row: nothing can be stored into it, and FW_findParam answers 107.
inline constexpr uint32_t kParamReadOnly = 0x10;
/// Marks of a text row (kinds 1 and 8) that holds more than 127 characters. A longer text is
/// refused with 100, never cut, so that no other file or target is named.
inline constexpr uint32_t kParamFileName = 0x20;   ///< A path: up to 4095 characters.
inline constexpr uint32_t kParamIscsiName = 0x40;  ///< An iSCSI name: up to 223 characters.
/// A secret (a CHAP secret): the editors never show it; prompts and refusals print it masked.
inline constexpr uint32_t kParamSecret = 0x80;

// Text limits, in characters.
inline constexpr uint32_t kParamTextChars = 127;
inline constexpr uint32_t kParamFileNameChars = 4095;
inline constexpr uint32_t kParamIscsiNameChars = 223;

// Results of every parameter operation and callback; callers test for non-zero.
inline constexpr uint32_t kParamOk = 0;
inline constexpr uint32_t kParamInvalid = 100;     ///< Missing or invalid value, or no such row.
inline constexpr uint32_t kParamIsReadOnly = 107;  ///< The named row is read-only.
inline constexpr uint32_t kParamNoSuchFile = 110;  ///< The named file does not exist.
inline constexpr uint32_t kParamNoBlock = 201;     ///< No value block (memory, or the kind).
inline constexpr uint32_t kParamNotApplicable = 0xFFFFFFFF;  ///< Does not apply to this port.

/// The id of a table's end row; every table has one.
inline constexpr uint32_t kParamEndId = 0xFFFFFFFF;
/// This group mask alone: the row can be neither set by name nor shown.
inline constexpr uint64_t kParamHiddenGroup = 0x80000000;
/// The size of the text buffer a get callback writes into.
inline constexpr uint32_t kParamGetTextSize = 256;

/// Prompts for the value or fills it without asking; 0 when the row then holds a value.
using ParamReadFn = uint32_t (*)();
/// Parses a text (some rows convert it first) and stores it with FW_SetParam.
using ParamSetFn = uint32_t (*)(const char* text);
/// Validates the pending value against its limits and the current port.
using ParamCheckFn = uint32_t (*)();
/// Writes the pending value into a record (an initialise-firmware image, a target entry, an iSNS
/// or CHAP record); the second argument is 0 in every call.
using ParamToRecordFn = uint32_t (*)(void* record, uint32_t mode);
/// Reads the setting back out of a record: returns a number or on/off value, or writes a text
/// into the kParamGetTextSize-byte buffer and returns 0.
using ParamGetFn = uint32_t (*)(void* record, char* text);

/// One row of a parameter table.
struct paramEntry_t {
  uint32_t id;             ///< The row's index in its table; kParamEndId ends the table.
  const char* optionName;  ///< "-I", "-FWFILE", or a setting's long name; null when unreachable.
  const char* keyword;     ///< A setting's short name, searched first; may be null.
  const char* prompt;      ///< May be null.
  void* value;             ///< The pending value, owned by the row; null while none.
  uint32_t kind;           ///< Value kind, kParamReadOnly and the text marks.
  uint32_t acbFlag;        ///< 1: a change can go through the address control block.
  ParamReadFn read;
  ParamSetFn set;
  ParamCheckFn check;
  ParamToRecordFn toRecord;
  ParamGetFn get;
  uint64_t groupMask;  ///< The owner's groups; kParamHiddenGroup hides the row.
  int32_t minimum;     ///< The range of the owner's checks and displays; 0 and 0 when unused.
  int32_t maximum;
};

/// The number of characters a text row of this kind word holds (0 for other kinds).
uint32_t FW_textLimit(uint32_t kind);

/// Frees the block at `*value` and stores into it a zeroed block of the kind's size. Returns 0, or
/// 201 with `*value` null when no block results (out of memory, read-only, or a kind without one).
uint32_t FW_GetMem(void** value, uint32_t kind);

/// Replaces the value block and stores `text` by kind. Number kinds take one or more decimal
/// digits and no more than their maximum; on/off kinds "on" or "off"; address kinds copy 16 bytes
/// of `text`. Returns 0; 100 when the text is refused, leaving the zeroed block; 201 as FW_GetMem.
uint32_t FW_SetParam(const char* text, uint32_t kind, void** value);

/// Prompts for row `index` ("%s : "), reads a line that fits the row's kind and stores it by the
/// row's kind, then returns the row's check callback. 100 at end of input or for a text longer than
/// the row holds, with nothing stored; else the store's result.
uint32_t FW_readParamValue(paramEntry_t* table, uint32_t index);

/// Finds the first row whose keyword, else option name, equals `name`. Returns 0 and the index;
/// 100 (index -1) when there is none or the row is hidden; 107 for a read-only row.
uint32_t FW_findParam(paramEntry_t* table, const char* name, int32_t* index);

/// Finds the row, then calls its set callback with `value` and its check callback. Returns the
/// first non-zero result, or 0.
uint32_t FW_searchSetParam(paramEntry_t* table, const char* name, const char* value);
/// The same, for the target parameter table.
uint32_t FW_searchSetTgtParam(paramEntry_t* table, const char* name, const char* value);

/// Discards one row's value as its kind says: kinds 0, 1, 3, 10, 11, 13 and 14 free it, kind 4
/// forgets the pointer, the others keep it.
void FW_clearParam(paramEntry_t* table, uint32_t index);

/// FW_clearParam on every row before the end row.
void FW_clearParamTbl(paramEntry_t* table);

/// 1 when the interactive-mode row of the option table (the menu parameter table) holds a value.
int32_t in_interactive_mode();

/// The row of the option table that holds interactive mode.
inline constexpr uint32_t kInteractiveModeRow = 3;
