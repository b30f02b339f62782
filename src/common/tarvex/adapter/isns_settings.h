// A port's iSNS settings from the iSNS parameter table: the default server port, and the two
// command-line forms that apply the rows a switch's parameter handler filled to the port's iSNS
// record and commit the port at once.
#pragma once

#include <cstdint>

#include "ports/port_record.h"

/// The server port that a port gets when none is given.
inline constexpr uint32_t kIsnsDefaultPortNumber = 3205;

/// When the ISNSPORT row holds no valid value, or the record's server port is 0: the row becomes
/// "3205" and the record's port 3205, and 1 is returned. Else 0; 103 without a record.
uint32_t setiSNSPortDefault(hbaEntry_t* hba);

/// The command-line form for ports without IPv6: refuses with "DHCP must be on or IP address must
/// be set\n" and 100 when the port has neither DHCP nor an IPv4 address; 174 when the adapter or
/// driver lacks iSNS; 100 without a record. Otherwise applies the valid ISNSON, ISNSA and ISNSPORT
/// rows to the port's iSNS record, marks it and commits the port: the commit's result, or the
/// applier's failure. The user's write privilege is checked before the record is touched (169),
/// and a commit that fails before the iSNS record is written leaves the record as it was.
uint32_t HBAFW_iSNSSeti_CL(uint32_t instance);
/// The same for IPv6-capable ports, without the DHCP condition: the server comes from ISNSA_IPv6
/// when ISNSIPv6ON holds on, else from ISNSA_IPv4; ISNSPORT is applied only after no failure.
uint32_t HBAFW_iSNSSeti_CL_IPv6(uint32_t instance);
