// Which parameter sets an import may copy from one model to another.
#pragma once

#include <cstddef>
#include <cstdint>

/// All sets, in the order a request beginning with "A" stands for.
inline constexpr const char* kAllImportSets = "HFNITCB";

/// Writes the request less the sets that cannot be copied; 0, or 100 for a pair that cannot be
/// imported (the output is then left alone).
int32_t HBA_get_clone_operations(int32_t sourceModel, uint32_t destinationModel,
                                 const char* request, char* output, uint64_t size);
/// Expands a request beginning with "A", then cl_eliminate_chars.
void eliminate_imports(char* output, uint64_t size, const char* request, const char* remove);
/// Zeroes the output and copies the characters of `text` not in `remove`, at most size - 1.
void cl_eliminate_chars(char* output, uint64_t size, const char* text, const char* remove);
