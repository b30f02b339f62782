// Handlers of the maintenance and test switches: the semaphore maintenance, the parity stubs, the
// console test and the empty port test; and the driver-install routines that no switch carries.
#pragma once

#include <cstdint>

#include "commands/command_frame.h"
#include "framework/menu.h"

/// -killsem: the console maintenance of the access lock's semaphore set. It needs no port, so it
/// works while the lock is stuck. Returns the dialogue's result.
uint32_t cl_killsem();

// -parity and -parityinfo do nothing and give 0, as their parameter handlers.
uint32_t cl_parity_params(uint32_t count, char** arguments);
uint32_t cl_parity();
uint32_t cl_parityinfo_params(uint32_t count, char** arguments);
uint32_t cl_parityinfo();

/// Ignores its arguments; 0.
uint32_t cl_rtest_params(uint32_t count, char** arguments);
/// -rtest: "Starting test ...", twenty counting lines ("0 of 20" to "19 of 20") rewritten on one
/// console line every 500 ms, the line blanked, then "Ended test."; 0.
uint32_t cl_rtest();

inline constexpr MenuParamHandler cl_mytest_params = cl_OptHba;
/// -mytest: cl_mytest_implementation on the -I port (113 for an empty slot) or on every port
/// while all succeed (172 without ports).
uint32_t cl_mytest();
/// Does nothing; 0.
uint32_t cl_mytest_implementation(uint32_t instance);

// The driver installation routines, which no switch carries: each does nothing and gives 0.
uint32_t cl_driver_install();
uint32_t cl_driver_install_params(uint32_t count, char** arguments);
uint32_t cl_driver_install_pre_hba();
uint32_t cl_driver_install_pre_hba_params(uint32_t count, char** arguments);
uint32_t get_driver_packgae_flags();
/// 0.
uint32_t test_test();

/// 1 when both texts are null or equal ignoring case; 0 when only one is null, the lengths
/// differ or a character differs.
int32_t cmp_ignore_case(const char* first, const char* second);
