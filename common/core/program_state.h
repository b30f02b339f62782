// Process-wide modes of the library and the program directory.
#pragma once

#include <cstdint>
#include <string_view>

/// Library mode: 0 while the library is only loaded, 1 from the first `tarv_Initialize` on. In
/// library mode a pause after a display waits only while the pause word is on.
void setTarvON();
/// No caller: once on, library mode stays on.
void setTarvOFF();
uint32_t isTarvON();

/// The pause word: 1 when the library is loaded; set from the non-interactive byte of
/// `tarv_Initialize` and by `tarv_SetPause`.
void setTarvPauseON();
void setTarvPauseOFF();
uint32_t isTarvPauseON();

/// The longest program directory kept; a longer one is cut.
inline constexpr size_t kTarvexPathMax = 255;

/// The program directory fixed at initialisation, or "." while there is none. The config file,
/// its rewrite and the saved discovery files are found relative to it.
const char* get_tarvex_path();

/// Makes `directory` (cut to `kTarvexPathMax` characters) the program directory; empty clears it.
void setTarvexPath(std::string_view directory);
