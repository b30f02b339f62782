// The interactive iSNS settings of a port: the "iSNS Settings" item of the port network menu and
// its two dialogs, one for ports without IPv6 and one that lets the server be IPv4 or IPv6.
//
// A dialog starts with clear iSNS rows and works on a copy of the port's iSNS record: the port's
// record changes, and is marked for the next save, only when every answer was valid and something
// changed. A refused answer or the end of input leaves it as it was.
#pragma once

#include <cstdint>

/// The answer of the IPv6 dialog when the address choice, or the family chosen, is refused.
inline constexpr uint32_t kIsnsChoiceRefused = 0xFFFFFFFF;

/// The menu handler on the current port: the IPv4/IPv6 dialog on a port with IPv6 support (after
/// a warning for each disabled family; 100 when both are), else the IPv4 dialog. Its result; 103
/// without a current port.
uint32_t HBAFW_iSNSSet();

/// Asks whether iSNS is used, then the server address and port. 0 (also when nothing changed);
/// 100 for a refused answer or the end of input; 174 after "ISNS not supported by driver version
/// %s\n" and a pause when the adapter or driver lacks iSNS; 113 without a port.
uint32_t HBAFW_IPv4iSNSSetByInst(uint32_t instance);

/// The same with a choice of the server's family; kIsnsChoiceRefused for a refused choice, or for
/// a family that is not enabled on the port; 174 when the adapter or driver lacks iSNS.
uint32_t HBAFW_IPv6iSNSSetByInst(uint32_t instance);
