// The menu engine and the console input routines that every prompt uses.
//
// A menu is a writable static table: the engine numbers its shown items on the first entry,
// draws it, reads a choice by number or by key, prompts for the parameters the chosen item lists,
// calls the item's handler and draws it again until a handler lowers the menu's running word.
// The item record is also one command of the command tables that the command-line parser searches.
#pragma once

#include <cstdint>

#include "framework/param_entry.h"

/// Ends an item array (its number) and a parameter id list.
inline constexpr uint32_t kMenuEnd = 0xFFFFFFFF;
inline constexpr uint32_t kParamListEnd = 0xFFFFFFFF;
/// The length of each parameter id list of an item.
inline constexpr int kMenuParamIds = 8;
/// An item with this flag is numbered and shown; no other flag bit is read.
inline constexpr uint32_t kMenuItemShown = 0x20;
/// The flag words the tables use: shown, and hidden (chosen by key only).
inline constexpr uint32_t kMenuItemVisible = 0x3f;
inline constexpr uint32_t kMenuItemHidden = 0;

/// A menu item's action, and a command's result.
using MenuHandler = uint32_t (*)();
/// Checks and stores a command's positional arguments: their count and the list of them (at most
/// 64, the slots past the count null). Returns 0 when the command's handler may run.
using MenuParamHandler = uint32_t (*)(uint32_t count, char** arguments);
/// Prints extra lines under a menu's heading; the result is ignored.
using MenuHeader = uint32_t (*)();

/// One item of a menu, or one command of a command table.
struct menuItem_t {
  uint32_t number;      ///< Shown and typed number; 0 while not numbered; kMenuEnd ends the array.
  const char* key;      ///< Typed key (upper case) or, in command tables, the switch ("-ver").
  const char* keyword;  ///< A second name; nothing reads it.
  const char* label;    ///< The text after the number.
  uint32_t paramIds[kMenuParamIds];   ///< Rows of the menu parameter table read before the handler.
  uint32_t paramIds2[kMenuParamIds];  ///< Reserved; nothing reads it.
  MenuHandler handler;
  MenuParamHandler paramHandler;  ///< Commands only; null in menus and commands without arguments.
  uint32_t flags;                 ///< kMenuItemShown: numbered and shown.
};

/// The record that ends every item array.
inline constexpr menuItem_t kMenuEndItem{kMenuEnd,       "NULL CMD",      "end of",
                                         "end of table", {kParamListEnd}, {kParamListEnd}};

/// One menu. A menu is declared as a two-record array whose second record has the heading
/// "End Of Table"; the engine reads the first.
struct menuTbl_t {
  const char* title;    ///< Logged at level 900 whenever the menu is drawn.
  const char* heading;  ///< Printed at the top.
  const char* prompt;   ///< Printed as "%s: " before a choice is read.
  uint32_t running;     ///< 1 while the menu runs; its Exit handler sets 0.
  uint32_t numbered;    ///< 1 once the items have been numbered; never lowered.
  MenuHeader header;    ///< Called after the heading, or null.
  menuItem_t* items;
};

/// Makes `table` the menu parameter table whose rows the items' parameter ids name. Returns the
/// address of the stored pointer.
paramEntry_t** ui_menuInit(paramEntry_t* table);
/// The menu parameter table: the option table once the library is initialised, else null.
paramEntry_t* ui_menuParamTable();

/// Runs the menu until its running word is lowered, numbering its shown items from 1 on the first
/// entry. Returns 0, or 100 when it was left because standard input ended: the end of input then
/// leaves every enclosing menu as well, without calling any Exit handler, so nothing is saved.
uint32_t ui_enterMenu(menuTbl_t* menu);

/// The loop behind ui_enterMenu, without the numbering. Same results.
uint32_t ui_internalEnterMenu(menuTbl_t* menu);

/// Draws the menu once.
void ui_displayMenu(menuTbl_t* menu);

/// Prompts and reads one choice: a number that a shown item carries (0 names none) or a key.
/// Returns 0 and the item, or 1 with a null item when nothing matches or input has ended.
uint32_t ui_readMenuInput(menuTbl_t* menu, menuItem_t** item);

/// Calls the read callback of every row that the item lists, in order. Returns the first non-zero
/// result (a row without a read callback, or no menu parameter table, counts as 100), 0 when every
/// read succeeded or the list is empty; 100 without reading further once input has ended.
uint32_t FW_getParams(const menuItem_t* item);

/// Prints the prompt (null: "Press the Enter key to continue.") and waits for a line, except in
/// library mode with the pause word off.
void ui_pause(const char* prompt);

/// Reads one line, without its newline, into `buffer` of `size` bytes (zeroed first); a longer line
/// is cut and the rest of it discarded. Returns 0, or 100 at the end of standard input.
uint32_t ui_readUserInput(char* buffer, uint32_t size);

/// 1 once standard input has ended in ui_readUserInput: every menu then leaves, and no prompt may
/// read that as an answer. Entering the outermost menu again clears it.
int ui_inputEnded();
/// Clears that state for a console that has more to say: the next prompt reads standard input.
void ui_resumeInput();

/// Upper-cases `text` in place; null is ignored.
void ui_strToUpper(char* text);

/// Discards the rest of an input line that did not fit into the caller's buffer, then waits 3 s.
void int_stdin_flush();

/// Raises the menu-output word and sets the trace level to 0 until the scope ends, for one menu
/// line or prompt.
class MenuOutputScope {
 public:
  MenuOutputScope();
  MenuOutputScope(const MenuOutputScope&) = delete;
  MenuOutputScope& operator=(const MenuOutputScope&) = delete;
  ~MenuOutputScope();

 private:
  uint32_t savedMenuWord_;
  int32_t savedLevel_;
};
