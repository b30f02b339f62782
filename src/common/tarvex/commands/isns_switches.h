// Handlers of the switches that set a port's iSNS server: -isns for ports without IPv6, -isns6
// for IPv6-capable ports. The parameter handlers put the port, the switch, the address and the
// server port into the iSNS parameter table; a refused address or port leaves nothing to apply.
#pragma once

#include <cstdint>

/// -isns: the iSNS feature guard (0 when the closed library switches iSNS off), then the iSNS
/// rows applied to the port and the port committed.
uint32_t cl_isns();
/// -isns6: the same for an IPv6-capable port.
uint32_t cl_isns6();

/// port [address]: 100 for another count ("Suspected umber of parameters (%d)\n"), 103 for a
/// refused port, 131 on an IPv6-capable port; with an address iSNS on and that server (100 with
/// "Suspected IP address\n" when it does not parse), without one iSNS off; then -ISNSPORT, or the
/// default server port when it is not given (100 without a current port).
uint32_t cl_isns_params(uint32_t count, char** arguments);
/// port [address]: 100 for another count ("Suspected number (%d) of online parameters\n"), 103
/// with "Invalid instance number\n" for a refused port, 131 on a port without IPv6; without an
/// address iSNS off; with one iSNS on and the server in its family (a warning when that family is
/// disabled on the port; 100 with "Invalid IP address\n" for neither family), then the server
/// port as -isns does.
uint32_t cl_isns6_params(uint32_t count, char** arguments);
