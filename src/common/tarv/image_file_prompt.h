// The file-name prompt of the image update exports.
#pragma once

#include <cstdint>

/// The longest file name read at the prompt; a longer line is refused, never cut, so that a cut
/// name cannot flash another file.
inline constexpr uint32_t kImageFileNameChars = 256;

/// Asks the file name of the image option row `option` (-FWFILE, -BFILE or -ROMFILE) and stores it
/// through the row's set callback, then runs the row's check. Returns 0; 100 for an empty answer,
/// the end of input, a longer line or a row without a set callback; else the failing callback's
/// result. A refusal prints "That filename is invalid.\n", except an empty answer to the firmware
/// prompt in library mode, which ends at once and silently. Pauses afterwards when -PA asks for it.
uint32_t readFilaNameImplForParam(uint32_t option);
