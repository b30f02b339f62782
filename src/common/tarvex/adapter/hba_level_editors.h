// One-value editors of the current port's adapter-level parameters (alias, TCP window, fragment
// reassembly timeout, delayed ACK, reserved TCP configuration). Each asks at the console, stores a
// valid answer in the port's HBA_PARAMS and marks it modified for the next save; nothing is
// written to the adapter here. Results: 0, 100 (refused answer or end of input), 103 (no current
// port or no adapter-level block), 168 (not on this model).
#pragma once

#include <cstdint>

/// "Enter the desired HBA Level Alias: "; keeps at most 64 characters. End of input keeps the
/// alias and gives 100; an empty line clears it.
uint32_t SHBA_HbaLevelAlias();
/// 4096 to 65535 in decimal; anything else prints "Value out of range.\n" (level 50) and gives 100.
uint32_t HBA_TCPMaxWindowSize();
/// 4 to 60 in decimal; J339 and converged adapters only (168 without a message).
uint32_t HBA_FragReassTimeout();
/// "on" or "off" in any case switches kDelayedAckOn; an empty line changes nothing (0). J339 and
/// converged adapters only.
uint32_t HBA_DelayedACK();
/// "0x" and up to 8 hexadecimal digits; J339 and converged adapters only.
uint32_t HBA_ReservedTCPConfig();
