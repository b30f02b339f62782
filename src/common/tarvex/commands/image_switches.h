// The switches that write images into a port's flash, erase its boot code, show its firmware
// properties and save its crash record and dumps into files: -f, -fa, -r, -bootcode, -rmbootcode,
// -df, -gcr, -dumpnvram, -dumpcore and -minidump.
#pragma once

#include <cstdint>

/// -f: the firmware image into the port, then the reset the reset decision allows.
uint32_t cl_UPDFW();
/// -fa: the firmware image into every adapter it fits.
uint32_t cl_UPDFW_ALL();
/// -r: the option-ROM image into the port, then a chip reset.
uint32_t cl_ROMUpd();
/// -bootcode: the boot-code image into the port; one that fails its checksum once written is
/// erased, and the result stays 150.
uint32_t cl_UPDBootcode();
/// -rmbootcode: erases the port's boot code; 0, 102 when the erase failed, or the privilege
/// refusal.
uint32_t cl_RmBootcode();
/// -df: the port's firmware properties; 0, 103 for an empty slot, or 99 with the device
/// library's text when they cannot be read.
uint32_t cl_DispFWProp();
/// -gcr: the port's crash record into the -CRASHFILE file (J315 only).
uint32_t cl_gcr();
/// -dumpnvram: the flash/NVRAM record into the -NVRAMFILE file (0 while switched off).
uint32_t cl_DumpNVRAMFlash();
/// -dumpcore and -minidump: the firmware core dump into the -NVRAMFILE file.
uint32_t cl_DumpCore();

/// Port, file and an optional reset word ("reset" by default); 103 without arguments, 108 for
/// another count.
uint32_t cl_UPDFW_params(uint32_t count, char** arguments);
/// File and reset word, both required; 103 without arguments, 108 for another count.
uint32_t cl_UPDFW_ALL_params(uint32_t count, char** arguments);
/// Port and file; 103 without arguments, 108 for another count.
uint32_t cl_UPDROM_params(uint32_t count, char** arguments);
uint32_t cl_UPDBootcode_params(uint32_t count, char** arguments);
/// The port; further arguments are ignored. 103 without arguments.
uint32_t cl_RmBootcode_params(uint32_t count, char** arguments);
/// The port and an optional target.
uint32_t cl_DispFWProp_params(uint32_t count, char** arguments);
/// Port and crash file; 100 for another count.
uint32_t cl_gcr_params(uint32_t count, char** arguments);
/// Port and output file; 103 without arguments, 108 for another count.
uint32_t cl_DumpNVRAMFlash_params(uint32_t count, char** arguments);
uint32_t cl_DumpCore_params(uint32_t count, char** arguments);
