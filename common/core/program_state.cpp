#include "core/program_state.h"

#include "base/text.h"

namespace {

uint32_t glob_tarvON = 0;
uint32_t glob_tarvPauseON = 1;
char tarvex_path[kTarvexPathMax + 2] = {};

}  // namespace

void setTarvON() { glob_tarvON = 1; }
void setTarvOFF() { glob_tarvON = 0; }
uint32_t isTarvON() { return glob_tarvON; }

void setTarvPauseON() { glob_tarvPauseON = 1; }
void setTarvPauseOFF() { glob_tarvPauseON = 0; }
uint32_t isTarvPauseON() { return glob_tarvPauseON; }

const char* get_tarvex_path() { return tarvex_path[0] != '\0' ? tarvex_path : "."; }

void setTarvexPath(std::string_view directory) {
  copyText(std::span(tarvex_path, kTarvexPathMax + 1), directory);
  tarvex_path[kTarvexPathMax + 1] = '\0';
}
