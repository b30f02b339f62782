// The -rvxrc switch: the device status codes with their messages, all of them or those whose line
// holds a filter text in any case.
#pragma once

#include <cstdint>

/// [filter]: more than one argument gives 100 and lists nothing; otherwise the listing, then 0.
uint32_t cl_RVXrc_params(uint32_t count, char** arguments);
/// -rvxrc: the listing is done by its parameter handler; 0.
uint32_t cl_RVXrc();
/// Prints "0x%x -> %s\n" (code, message) at level 0 for every row of aTable, or, with a filter
/// (null: none; at most 255 characters are used), only the rows whose line (at most 254
/// characters of it) holds the filter, both compared upper-cased. Returns 0.
uint32_t cl_RVXrc_Implementation(const char* filter);
