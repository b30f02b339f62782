// The firmware defaults of a J315 port: read from the driver into the port's image, where they
// wait for a save like any other edit.
#pragma once

#include <cstdint>

/// Reads the driver's default settings of the port and copies the device and option fields of
/// them into the port's image, marked modified; addresses, names, alias and the IPv6 fields keep
/// their values. Nothing is written to the adapter. 0; 113 without the port or its image; 126
/// when the defaults cannot be read or come back empty (the closed library hands none), with the
/// image left alone.
uint32_t HBAFW_SetDefIFWByInst(uint32_t instance);

/// The command-line form: the write-privilege gate (169 before anything changes), the defaults into
/// the image, then the save of the port. The worker's failure, else the save's result.
uint32_t HBAFW_SetDefIFW_CL(uint32_t instance);
