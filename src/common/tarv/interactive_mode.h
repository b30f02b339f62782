// Interactive mode is the value of one row of the option table, not a word of its own.
#pragma once

#include "framework/param_entry.h"
#include "params/option_table.h"

/// Read from the row itself, so that the answer holds before the menu engine knows the table.
inline bool interactiveModeOn() { return paramTable[kInteractiveModeRow].value != nullptr; }

/// On: the row holds a static "on", which nothing frees; off: it holds no value.
inline void setInteractiveMode(bool on) {
  static char kOn[] = "on";
  paramTable[kInteractiveModeRow].value = on ? kOn : nullptr;
}
