// Adapter dumps written to a file the user names: the flash and NVRAM record, and the firmware
// core dump.
#pragma once

#include <cstdint>

/// Interactive, current port.
int32_t HBA_DumpNVRAMFlashToFile();
/// 0, 100 (negative instance), 110 (no file name) or 102.
int32_t HBA_DumpNVRAMFlash_Implemention(int32_t instance, const char* fileName);
/// Interactive, current port.
int32_t HBA_DumpCoreToFile();
/// 0, 100, 103, 131 (model without core dumps), 110 or 102; no file is left after a failure.
int32_t HBA_DumpCore_Implemention(int32_t instance, const char* fileName);
/// Removes the file; 0 (a failed removal is traced).
int32_t HBA_UnlinkEmptyFile(const char* fileName, uint32_t instance);
