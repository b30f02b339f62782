// The program-version display: the command -ver and the main menu's first item.
#pragma once

#include <cstdint>

/// Prints the product name, the program version and the device library's version, then pauses
/// when the option -PA asks for it. Returns 0.
uint32_t MM_displayVersion();
