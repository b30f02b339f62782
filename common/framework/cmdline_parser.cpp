// The command-line parser: options, positional arguments and the one command of a line.
#include "framework/cmdline_parser.h"

#include <cstring>

#include "core/trace.h"

menuItem_t** allCmdsTbl = nullptr;

namespace {

constexpr uint32_t kLineError = 100;
constexpr int32_t kNoSuchOption = 1;
constexpr int32_t kOptionRefused = 100;
constexpr int32_t kCommandChosen = 0;
constexpr int32_t kNoCommand = 100;
constexpr const char kFlagValue[] = "on";

/// The positional arguments of one line: a null slot follows the last, even with all 64 taken.
struct PositionalArgs {
  char* words[kMaxPositionalArgs + 1] = {};
  uint32_t count = 0;
};

bool isFlagKind(uint32_t kind) {
  const uint32_t base = kind & kParamKindMask;
  return base == kParamFlag || base == kParamKeptFlag;
}

}  // namespace

uint32_t parseCmdLine(uint32_t count, char** words, paramEntry_t* table) {
  PositionalArgs positional;
  menuItem_t* command = nullptr;
  uint32_t result = 0;
  bool tooMany = false;
  static char emptyWord[] = "";

  // Parsing goes on after an error, so that every bad word is reported.
  for (uint32_t index = 1; index < count; ++index) {
    char* word = words[index] ? words[index] : emptyWord;
    if (word[0] != '-') {
      if (positional.count < kMaxPositionalArgs) {
        positional.words[positional.count++] = word;
      } else if (!tooMany) {
        LOG_ERROR("more than %u arguments on the command line\n", kMaxPositionalArgs);
        tooMany = true;
        result = kLineError;
      }
      continue;
    }
    const int32_t option = searchParamTable(table, word, count, words, &index);
    if (option == kNoSuchOption) {
      if (searchCmdTbl(word, &command) != kCommandChosen) {
        LOG_ERROR("error searching for cmd %s\n", word);
        result = kLineError;
      }
    } else if (option != 0) {
      LOG_ERROR("error searching for param\n");
      result = kLineError;
    }
  }

  if (result == 0 && command) {
    if (command->paramHandler) result = command->paramHandler(positional.count, positional.words);
    if (result == 0 && command->handler) result = command->handler();
    return result;
  }
  LOG_ERROR("Error on cmdline\n");
  return kLineError;
}

int32_t searchParamTable(paramEntry_t* table, const char* word, uint32_t count, char** words,
                         uint32_t* index) {
  paramEntry_t* row = table;
  while (row && row->id != kParamEndId &&
         !(row->optionName && strcmp(row->optionName, word) == 0)) {
    ++row;
  }
  if (!row || row->id == kParamEndId) return kNoSuchOption;

  if (isFlagKind(row->kind)) {
    if (!row->set) return kOptionRefused;
    row->set(kFlagValue);
    return 0;
  }
  // The next word is the value whatever it looks like, and it is consumed even when the row
  // refuses it, so that a value is never read as an option or a command (nor printed as one).
  if (*index + 1 >= count) return kOptionRefused;
  ++*index;
  const char* value = words[*index] ? words[*index] : "";
  if (!row->set) return kOptionRefused;
  int32_t result = 0;
  if (row->set(value) != 0) result = kOptionRefused;
  if (row->check && row->check() != 0) result = kOptionRefused;
  return result;
}

int32_t searchCmdTbl(const char* word, menuItem_t** chosen) {
  if (*chosen) return kNoCommand;
  for (menuItem_t** table = allCmdsTbl; table && *table && !*chosen; ++table) {
    for (menuItem_t* item = *table; item->number != kMenuEnd; ++item) {
      if (item->key && strcmp(item->key, word) == 0) {
        *chosen = item;
        break;
      }
    }
  }
  return *chosen ? kCommandChosen : kNoCommand;
}

int32_t FW_CheckParams(const uint32_t* ids, paramEntry_t* table) {
  for (; *ids != kParamListEnd; ++ids) {
    const paramEntry_t& row = table[*ids];
    if (row.check && row.check() != 0) return kOptionRefused;
  }
  return 0;
}
