// Setting rows of a parameter table by name at a prompt, the port iSCSI alias change of the
// firmware-settings menu, and the alias argument of a command line.
#pragma once

#include <cstdint>

#include "framework/param_entry.h"

/// Asks for the name (keyword or option name) of a port setting, then its value, until an empty
/// answer or the end of input. The values wait in HBAParam for the next application. 0.
uint32_t HBA_getParameter();
/// Finds the first row of `table` whose keyword, else option name, is `name`, hidden rows too, and
/// asks its value; "%s is not a settable parameter\n.\n" (an error) when none is.
void getNSetValue(paramEntry_t* table, const char* name);
/// Asks "Enter the value for %s : " and stores the answer through the row's set callback; a
/// refused answer prints "Error getting user input\n" (an error) and leaves the row without a
/// value. Nothing runs the row's check or applies it here.
void getParamValue(paramEntry_t* table, uint32_t row);
/// Asks the current port's iSCSI alias, applies the table to the port's image and clears it. 0;
/// 100 when no alias was stored (the end of input, or a refused value); 103 without a current
/// port; the application's failure.
uint32_t HBA_changeAlias();
/// Takes the argument at `*index` of `arguments` as the alias of the command line: the index
/// moves past it and the -AL row's set callback gets it. 0; 100 when there is no argument there.
uint32_t getAliasCmdLine(uint32_t* index, char** arguments);
