// The port's boot-code settings menu.
#pragma once

#include <cstdint>

/// Runs the boot-code settings menu; its result.
uint32_t HBABOOTCODE_Menu();
/// Exit item: asks to save the current port's pending changes, then leaves the menu; 0.
uint32_t HBABOOTCODE_ExitMenu();
