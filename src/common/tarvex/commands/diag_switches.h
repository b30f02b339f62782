// Handlers of the switches that test a port and show its caches and log: -ping, -lb, -rwt,
// -beacon, -nc, -dc, -dr, -lp, -arp and -dce. A switch whose operation the closed library's mask
// switches off prints the frame's notice and returns 0.
#pragma once

#include <cstdint>

#include "commands/command_frame.h"
#include "framework/menu.h"

/// port address count [size [source]]: 100 with "Number of parameters (%d) out of range.\n" for
/// another count; the port's refusal; the address into -IP; the count checked and stored in -CNT;
/// on address-control-block ports the size (default "32") into -PSIZE, elsewhere a size is
/// refused ("Too many parameters. ACB is not supported ..."); on IPv6 ports the source (default
/// "0") into -V6ADDRFLAG. 100 for any refused value.
uint32_t cl_Ping_params(uint32_t count, char** arguments);
/// -ping: the ping guard, the values checked again and the address parsed, then HBA_Ping. 100
/// with "Invalid IP address\n" when a value or the address is refused (nothing sent), else 0 (a
/// lost ping is reported in its lines); pauses when -PA is set.
uint32_t cl_Ping();
/// -lb: the diagnostics guard, then hbaDiag_loopbackTestWithAll with mode 8 for -EXTLB else 7,
/// -STOP and the -CNT count or 1; the test's result.
uint32_t cl_lb();
/// -rwt: doRWTest with the -CNT count or 1, -STOP and the -RWPAT pattern or 1 (target from -TGT);
/// the test's result.
uint32_t cl_rwt();

/// [port] on|off: one or two arguments, else 100; a first argument that is not digits is the
/// beacon word (every port), a decimal one the port; the word goes into the ISCSIBEACONING row and
/// must be on or off in any case. 100 for any refusal.
uint32_t cl_beaconing_params(uint32_t count, char** arguments);
/// -beacon: the diagnostics guard; 100 without a word; "\niSCSI Beaconing Functionality not
/// supported in this release.\n" and 0 when beaconing is switched off; the port made current and
/// switched (its result), or every port in turn (100 when any failed, else 0).
uint32_t cl_beaconing();

// -nc, -dc, -dr, -lp: a port is required; the IPv6-logs guard, then the table's worker.
inline constexpr MenuParamHandler cl_displayNeigborCache_params = cl_ReqHba;
inline constexpr MenuParamHandler cl_displayDestinationCache_params = cl_ReqHba;
inline constexpr MenuParamHandler cl_displayDefaultRouterList_params = cl_ReqHba;
inline constexpr MenuParamHandler cl_displayLocalPrefixList_params = cl_ReqHba;
uint32_t cl_displayNeigborCache();
uint32_t cl_displayDestinationCache();
uint32_t cl_displayDefaultRouterList();
uint32_t cl_displayLocalPrefixList();

/// -arp: a port is required (100 without -I); the port made current; "Display ARP Table feature
/// not supported for this release.\n" and 0 when the ARP display is off for it; the IPv6-logs
/// guard; else the ARP worker's result.
inline constexpr MenuParamHandler cl_displayArpTable_params = cl_ReqHba;
uint32_t cl_displayArpTable();

/// [port [target]]: none gives 0; one or two are the port and the target; more give 100.
uint32_t cl_discplay_connections_error_params(uint32_t count, char** arguments);
/// -dce: the log of the port (113 for an empty slot) or of every port until one fails, the first
/// shown with the overwrite flag 1 and the rest appended; target -TGT or all, export file
/// -CEFILE or none. The display's result, 172 without ports.
uint32_t cl_discplay_connections_error();
