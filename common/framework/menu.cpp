// The menu engine and the console input routines.
#include "framework/menu.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/scoped.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "core/host_services.h"
#include "core/program_state.h"
#include "core/trace.h"
#include "framework/error_report.h"

namespace {

/// The line buffers: a menu choice, a pause answer and one chunk of a discarded remainder.
constexpr uint32_t kChoiceSize = 128;
constexpr uint32_t kPauseSize = 32;
constexpr uint32_t kFlushChunkSize = 32;
/// Gives the user time to see that the rest of an over-long line was dropped.
constexpr uint32_t kFlushWaitSeconds = 3;
constexpr uint32_t kEndOfInput = 100;
constexpr uint32_t kNoChoice = 1;
constexpr const char kDefaultPausePrompt[] = "Press the Enter key to continue.";

paramEntry_t* pTbl = nullptr;
/// Raised when standard input ends; every running menu then leaves.
bool inputEnded = false;
/// How many menus are running on the call stack.
int menuDepth = 0;

void removeLastNewline(char* text) {
  const size_t length = strlen(text);
  if (length > 0 && text[length - 1] == '\n') text[length - 1] = '\0';
}

/// The item that a choice of digits names. 0 names none, so a hidden item cannot be chosen by
/// number; a number too large for an item number names none either.
menuItem_t* itemNumbered(menuItem_t* items, const char* digits) {
  uint32_t number = 0;
  const char* end = digits + strlen(digits);
  const auto [rest, error] = std::from_chars(digits, end, number);
  if (error != std::errc() || rest != end || number == 0) return nullptr;
  for (menuItem_t* item = items; item->number != kMenuEnd; ++item) {
    if (item->number == number) return item;
  }
  return nullptr;
}

menuItem_t* itemWithKey(menuItem_t* items, const char* key) {
  for (menuItem_t* item = items; item->number != kMenuEnd; ++item) {
    if (item->key && strcmp(item->key, key) == 0) return item;
  }
  return nullptr;
}

/// Runs the chosen item: its parameters, then its handler, then the table clear.
void runItem(menuItem_t* item) {
  const uint32_t result = FW_getParams(item);
  if (result != 0) {
    CORE_printErr(result);
    if (!inputEnded) CORE_pause(nullptr);
  } else if (item->handler) {
    item->handler();  // handlers print their own failures
  }
  FW_clearParamTbl(pTbl);
}

}  // namespace

MenuOutputScope::MenuOutputScope() {
  trace_config_values* settings = cfg_get_trace_cfg_values();
  savedMenuWord_ = std::exchange(settings->menu_output, 1);
  savedLevel_ = std::exchange(settings->iscsi_cli_trace_level.value, 0);
}

MenuOutputScope::~MenuOutputScope() {
  trace_config_values* settings = cfg_get_trace_cfg_values();
  settings->menu_output = savedMenuWord_;
  settings->iscsi_cli_trace_level.value = savedLevel_;
}

paramEntry_t** ui_menuInit(paramEntry_t* table) {
  pTbl = table;
  return &pTbl;
}

paramEntry_t* ui_menuParamTable() { return pTbl; }

uint32_t ui_enterMenu(menuTbl_t* menu) {
  menu->running = 1;
  if (menu->numbered == 0) {
    uint32_t next = 1;
    for (menuItem_t* item = menu->items; item->number != kMenuEnd; ++item) {
      if (item->flags & kMenuItemShown) item->number = next++;
    }
    menu->numbered = 1;
  }
  return ui_internalEnterMenu(menu);
}

uint32_t ui_internalEnterMenu(menuTbl_t* menu) {
  // A new session at the outermost menu: the console may have more to say.
  if (menuDepth == 0 && inputEnded) ui_resumeInput();
  ScopedValue depth(menuDepth, menuDepth + 1);
  menu->running = 1;
  while (menu->running == 1 && !inputEnded) {
    ui_displayMenu(menu);
    menuItem_t* item = nullptr;
    if (ui_readMenuInput(menu, &item) != 0) {
      if (inputEnded) break;
      LOG_ERROR("Invalid input.\n");
      CORE_pause(nullptr);
      continue;
    }
    runItem(item);
  }
  if (!inputEnded) return 0;
  // Leave without the Exit handler, so that nothing is saved on a closed console.
  menu->running = 0;
  return kEndOfInput;
}

void ui_displayMenu(menuTbl_t* menu) {
  if (cfg_get_trace_cfg_values()->iscsi_cli_clear_screen.value) OSS_ClearScreen();
  LOG_AT(TraceLevel::Low, "%s\n", menu->title ? menu->title : "");
  {
    MenuOutputScope menuLine;
    PRINT("%s\n", menu->heading ? menu->heading : "");
  }
  {
    MenuOutputScope menuLine;
    PRINT("\n");
  }
  if (menu->header) {
    menu->header();
    PRINT("\n");
  }
  for (const menuItem_t* item = menu->items; item->number != kMenuEnd; ++item) {
    if (item->number == 0) continue;
    MenuOutputScope menuLine;
    PRINT("%2d. %s\n", static_cast<int>(item->number), item->label ? item->label : "");
  }
}

uint32_t ui_readMenuInput(menuTbl_t* menu, menuItem_t** item) {
  *item = nullptr;
  {
    MenuOutputScope menuLine;
    PRINT("%s: ", menu->prompt ? menu->prompt : "");
  }
  char choice[kChoiceSize];
  if (ui_readUserInput(choice, sizeof choice) != 0) return kNoChoice;
  if (CORE_verifyNumStr(choice) == 0) {
    *item = itemNumbered(menu->items, choice);
  } else {
    ui_strToUpper(choice);
    *item = itemWithKey(menu->items, choice);
  }
  return *item ? 0 : kNoChoice;
}

uint32_t FW_getParams(const menuItem_t* item) {
  uint32_t result = 0;
  for (int i = 0; i < kMenuParamIds && item->paramIds[i] != kParamListEnd; ++i) {
    if (inputEnded) return kEndOfInput;
    const paramEntry_t* row = pTbl ? &pTbl[item->paramIds[i]] : nullptr;
    const uint32_t rowResult = row && row->read ? row->read() : kParamInvalid;
    // A later answer must not hide a refused one: the handler would run without that value.
    keepFirstFailure(result, rowResult);
  }
  return result;
}

void ui_pause(const char* prompt) {
  if (isTarvON() && !isTarvPauseON()) return;
  PRINT("%s\n", prompt ? prompt : kDefaultPausePrompt);
  char answer[kPauseSize];
  ui_readUserInput(answer, sizeof answer);
}

uint32_t ui_readUserInput(char* buffer, uint32_t size) {
  if (!buffer || size == 0) return kEndOfInput;
  memset(buffer, 0, size);
  if (inputEnded || !fgets(buffer, static_cast<int>(size), stdin)) {
    inputEnded = true;
    buffer[0] = '\0';
    return kEndOfInput;
  }
  removeLastNewline(buffer);
  if (strlen(buffer) == size - 1) int_stdin_flush();
  return 0;
}

int ui_inputEnded() { return inputEnded ? 1 : 0; }

void ui_resumeInput() {
  inputEnded = false;
  clearerr(stdin);
}

void ui_strToUpper(char* text) {
  if (!text) return;
  for (; *text; ++text) *text = static_cast<char>(toupper(static_cast<unsigned char>(*text)));
}

void int_stdin_flush() {
  char chunk[kFlushChunkSize];
  do {
    memset(chunk, 0, sizeof chunk);
    if (!fgets(chunk, sizeof chunk, stdin)) break;
    removeLastNewline(chunk);
  } while (strlen(chunk) == kFlushChunkSize - 1);
  dwix_OSSSleep(kFlushWaitSeconds);
}
