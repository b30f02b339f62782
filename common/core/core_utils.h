// Small helpers shared by every application subsystem: zeroing allocation, answer tests and a
// few text, file and number tests. The hex, time and XML-line helpers have headers of their own
// and are included here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/hex_text.h"
#include "core/time_text.h"
#include "core/xml_lines.h"

/// A block of `size` bytes, or NULL (a size of 0 is refused with a warning). Free it with free().
void* dwix_CoreMalloc(size_t size);

/// A zero-filled block of `size` bytes, or NULL with an error line (size 0 included). The
/// allocator of the whole application; the caller frees the block with free().
void* dwix_CoreZMalloc(size_t size);

/// free() that warns about NULL.
void dwix_CoreFree(void* block);

// The answer tests. The first three trim blanks, tabs and newlines off both ends of the caller's
// text in place; NULL is never yes, no or true.

/// 1 for y or yes in any letter case, else 0. The one yes/no test of the program: end of input
/// (NULL or empty) is never a yes.
int utils_theAnswerIsYES(char* text);
/// 1 for n or no in any letter case, else 0.
int utils_theAnswerIsNO(char* text);
/// 1 for NULL, an empty text or one of blanks only, else 0.
int utils_theAnswerIsEMPTY(char* text);
/// 1 for true (or false) in any letter case, exactly, without trimming.
int utils_theAnswerIsTRUE(const char* text);
int utils_theAnswerIsFALSE(const char* text);

/// The MAC address as six upper-case hex pairs joined by '-', in a static buffer that the next
/// call overwrites.
const char* getMACStr(const uint8_t* mac);

/// The part of `path` after its last '/' or '\'; "" (static) for NULL or an empty path.
const char* utils_get_file_strip_path(const char* path);

/// 1 when the text is non-empty and all decimal digits, else 0.
int CORE_isNumber(const char* text);

/// 1 when the file can be opened for reading, else 0.
int FileExists(const char* path);

/// The current directory (at most 256 characters) in a static buffer; "" when it is unknown.
const char* utils_getcwd();

/// A LUN's size in MiB; 0 for a block size of 0.
uint64_t CoreCalcLunSize(uint64_t blockCount, uint64_t blockSize);
