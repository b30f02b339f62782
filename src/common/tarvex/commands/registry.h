// The command-table registry: the tables in which a command word is looked up, the command table
// of the command line first. A menu table joins it with one row in the registry's table list; its
// items whose key begins with '-' can then be given as commands.
#pragma once

#include "framework/menu.h"

/// The command table of the command line, ended by kMenuEndItem.
extern menuItem_t cmdline[];

/// Builds the registry (called by every initialisation, which releases an earlier one first). An
/// allocation failure leaves it null, so no command is found.
void initAllCmdTbl();

/// Releases the registry and sets it to null.
void freeAllCmdTbl();
