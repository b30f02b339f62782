// A command line, its words separated by NUL or newline, parsed as the program parses its own:
// options stored into the option table and the command looked up in the registry. Only the
// parse runs: no command's handler, and the checks of the file options, which would look the
// named file up, are left out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/registry.h"
#include "core/trace.h"
#include "framework/cmdline_parser.h"
#include "framework/menu.h"
#include "params/option_table.h"

namespace {

constexpr ParamCheckFn kFileChecks[] = {checkFWFile, checkBootcodeFile, checkROMFile};
/// The option table as the parser walks it, without the file checks; the rows' callbacks still
/// store into the program's table.
paramEntry_t parsedTable[kOptionTableSlots];

bool isSeparator(char c) { return c == '\0' || c == '\n'; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  trace_set_silent(1);
  initAllCmdTbl();
  for (uint32_t i = 0; i < kOptionTableSlots; ++i) {
    parsedTable[i] = paramTable[i];
    for (const ParamCheckFn check : kFileChecks) {
      if (parsedTable[i].check == check) parsedTable[i].check = nullptr;
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The program name first, as the parser expects it.
  std::vector<std::string> texts{"tarvex"};
  std::string word;
  for (size_t i = 0; i <= size; ++i) {
    if (i == size || isSeparator(static_cast<char>(data[i]))) {
      texts.push_back(word);
      word.clear();
    } else {
      word.push_back(static_cast<char>(data[i]));
    }
  }
  std::vector<char*> words;
  for (std::string& text : texts) words.push_back(text.data());
  const auto count = static_cast<uint32_t>(words.size());

  // The parser's walk: options through the table, other words that begin with '-' as commands.
  menuItem_t* command = nullptr;
  for (uint32_t index = 1; index < count; ++index) {
    if (words[index][0] != '-') continue;
    if (searchParamTable(parsedTable, words[index], count, words.data(), &index) == 1) {
      searchCmdTbl(words[index], &command);
    }
  }
  FW_clearParamTbl(paramTable);
  return 0;
}
