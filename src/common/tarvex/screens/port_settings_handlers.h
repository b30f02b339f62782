// The handlers behind the items of the port settings menus: the displays of the current port's
// settings and network, the posting of settings entered by name, the editors of one settings
// group each, and the J315 restore of firmware defaults. All work on the current port and print
// their own messages; a display pauses only when option -PA is given.
#pragma once

#include <cstdint>

/// The current port's firmware settings; the display's result.
uint32_t HBAFW_DisplayFWSet();
/// The current port's network settings; 0 after the notice when the closed library has the
/// network read switched off, 103 after "No HBAs Detected in system\n\n" without a current port,
/// else the display's result.
uint32_t HBA_NetDisplaySet();
/// Posts the pending values of the settings table (option -P) into the current port's image and
/// clears the table. 0, or the posting failure after "Error posting to the ifw structure".
uint32_t HBAFW_ConfigFW();

// Group editors: each edits one group of the settings table on the current port, posts it into
// the port's image and clears the table; the posting result is returned, 113 without a current
// port. Which group is edited follows the settings arrangement chosen in tarvex.cfg.
uint32_t HBAFW_ISCSISet();
uint32_t HBAFW_FWSet();
uint32_t HBAFW_DevSet();
uint32_t HBAFW_BasicSet();
/// The advanced group, then on ports other than J315 the extended advanced group when the first
/// posted cleanly.
uint32_t HBAFW_AdvSet();
/// The IPv4 group of the new arrangement: 113 without a port; 100 after the notice under the
/// classic arrangement.
uint32_t HBAFW_IPv4SetNewByGroup();
/// The IPv6 groups: 113 without a port; 161 after "IPv6 not supported.\n" on a port without IPv6.
uint32_t HBAFW_IPv6Set();
uint32_t HBAFW_IPv6TCPSet();

/// The menu item of the J315 restore: the write-privilege gate (169), the warning, the worker with
/// its failure named; the worker's result. Other models get "This option is supported for J315
/// HBAs only.\n" and 168.
uint32_t HBAFW_SetDefIFW();

/// Placeholders of former DHCP and SLP questions: they do nothing. 0.
uint32_t HBAFW_ask_DHCP_SLP(uint32_t unused);
uint32_t HBAFW_ask_SLP_DA(uint32_t unused);
