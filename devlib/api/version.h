// The version of the device library.
#pragma once

#include <cstdint>

/// Writes the device library's version text into `text`, at most `length` - 1 characters and a
/// terminator; a null buffer or a length of 0 writes nothing. Returns the packed version number
/// (one byte each for its four parts), not a status.
uint32_t RVGetVersioniSCSI(char* text, uint32_t length);
