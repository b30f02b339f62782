// The firmware crash record of a J315 adapter, saved into a file the user names.
#pragma once

#include <cstdint>

/// Interactive, current port: always asks for the file name.
int32_t HBAFW_GetCrashRec();
/// On the current port. `fileName` null asks for it. 0, 100 (no name), 103 (no current port),
/// 104, 127 or 131 (not a J315).
int32_t HBAFW_GetCrashRec_Implementation(const char* fileName);
/// Writes the record into the file named by the -CRASHFILE option row. 0, 100 (no name), 103
/// (negative instance or empty slot), 127 (no record, or the file could not be written) or 131.
int32_t HBAFW_GetCrashRecByInst(uint32_t instance);
