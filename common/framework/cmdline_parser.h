// The command-line parser: options are stored into the option table as they are met, plain words
// are collected as positional arguments, and exactly one command is looked up in the registered
// command tables and run when the whole line is sound.
#pragma once

#include <cstdint>

#include "framework/menu.h"
#include "framework/param_entry.h"

/// The most positional arguments a command line may carry; one more is an error on the line.
inline constexpr uint32_t kMaxPositionalArgs = 64;

/// The registry: command tables in search order, ended by the first null slot. Null while no
/// registry is built.
extern menuItem_t** allCmdsTbl;

/// Parses and runs one command line against `table` and the registry; the first word is the
/// program name. Returns 0; 100 when a word names neither an option nor a command, an option's
/// value is missing or refused, there is not exactly one command, or there are more than 64
/// positional arguments; else the result of the command's parameter handler or handler.
uint32_t parseCmdLine(uint32_t count, char** words, paramEntry_t* table);

/// Applies the option named by `words[*index]`, taking the next word as its value unless it is a
/// flag, and moves `*index` past the value. Returns 0; 1 when no option has that name; 100 when
/// the value is missing or refused by the row's set or check callback.
int32_t searchParamTable(paramEntry_t* table, const char* word, uint32_t count, char** words,
                         uint32_t* index);

/// Chooses the registry's first item whose key is `word` when `*chosen` is still null. Returns 0
/// when it was chosen; 100 when no item has that key or a command was already chosen (which then
/// stays).
int32_t searchCmdTbl(const char* word, menuItem_t** chosen);

/// Calls the check callback of each listed row (the list ended by kParamListEnd). Returns 100 at
/// the first that fails, else 0.
int32_t FW_CheckParams(const uint32_t* ids, paramEntry_t* table);
