// Writing a new boot-code image (BIOS, UEFI or FCode) into the current port's flash.
#pragma once

#include <cstdint>

/// Writes the -BFILE image (asked for when none is given) into the current port's flash and
/// re-reads the port. 0 also when the firmware or the host permits no boot code (only a warning),
/// 103 without current port, else the update's code. An image that fails its checksum after the
/// write has the boot code erased and stays 150.
int32_t hbaBootcode_WriteBootcodeCode();
