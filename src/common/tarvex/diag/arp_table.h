// The ARP table of a port: its IPv4 address cache as the firmware keeps it, read and listed.
#pragma once

#include <cstdint>

#include "base/log_records.h"

/// The room the worker reads into: the largest table of any adapter.
inline constexpr uint32_t kArpReadEntries = kArpEntriesConverged;

/// Lists the port's valid ARP entries, numbered from 0, and leaves their number in `*shown` (set
/// to 0 first); "\nNo ARP Table entries to display\n" when there are none. 100 for a null `shown`,
/// 103 without a port, 166 with "Unable to get ARP Table entries\n" when the read fails, else 0.
uint32_t hbaDiag_displayArpTableByInstance(uint32_t instance, uint32_t* shown);
/// Menu handler: "Display ARP Table feature not supported for this release.\n" and 0 when the
/// ARP display is switched off for the current port, else the worker; pauses unless pauses are
/// off.
uint32_t hbaDiag_displayArpTable();
/// Prints `count` entries and adds each to `*shown`.
void displayArpTableForUsers(const ARPENTRY* entries, uint32_t count, uint32_t* shown);
