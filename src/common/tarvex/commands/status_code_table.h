// The table of device status codes that -rvxrc lists: each code under its name, in code order,
// ended by a row without a name.
#pragma once

#include <cstdint>

/// One listed code. Two names may carry one code; both are listed.
struct ReturnCodeName {
  const char* name;  ///< null in the end row
  uint32_t code;
};

/// The rows before the end row.
inline constexpr uint32_t kReturnCodeRows = 118;
/// The code of the end row.
inline constexpr uint32_t kReturnCodeTableEnd = 0xEEEEEEEE;

/// The kReturnCodeRows rows and the end row; constant for the process.
extern const ReturnCodeName* const aTable;

/// aTable.
const ReturnCodeName* RVGetReturnCodeDescription();
