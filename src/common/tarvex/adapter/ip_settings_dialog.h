// The interactive IPv4 and IPv6 settings of a port: the answers become pending values of the port
// settings table and are posted into the port's initialise-firmware image; a save writes them.
#pragma once

#include <cstdint>

/// The IPv4 dialog of the current port, then, on a port that can do IPv6 and when that gave 0,
/// the IPv6 dialog. The last dialog's result.
uint32_t HBAFW_IPSet();
/// The IPv4 dialog of the current port.
uint32_t HBAFW_IPv4Set();
/// The IPv4 dialog for the port in slot `instance`: the IPv4 enable (on IPv6-capable ports), DHCP
/// and, with DHCP off, the static addresses. The posting result; 100 without a port record or
/// image, or at the end of input (nothing posted then); a failed enable prompt's code.
/// Each dialog starts with no value pending in HBAParam and leaves none, posted or not.
uint32_t HBAFW_IPv4SetByInstance(uint32_t instance);
/// The IPv6 dialog of the current port: the IPv6 enable, the link-local, routable and router
/// addresses. The posting result; 100 without a port record or image; a failed prompt's code
/// (what the routable group editor posted stays posted, the rest is dropped); the routable group
/// editor's failure.
uint32_t HBAFW_IPv6NetworkSet();
