// Handlers of the switches for SendTargets discovery and discovered targets: add, show, remove
// and re-discover portals; show, remove, log in and duplicate discovered targets. A numbered
// portal or record comes from -TGT. A failed rewrite of either discovery file is the result (125).
#pragma once

#include <cstdint>

/// -stadd: a non-persistent send target at the address (either family), with the -CE entry (129
/// for a number that names no local entry, 0 for none) and BIDI, then discovered; -CE is cleared
/// after the command.
uint32_t cl_add_send_target();
/// -stdsp: the port's send targets.
uint32_t cl_display_send_targets();
/// -strem: the numbered non-persistent send target removed, both files rewritten.
uint32_t cl_rem_send_target();
/// -strema: every send target removed and sendTargets.cfg rewritten.
uint32_t cl_rem_all_send_targets();
/// -strd: the numbered send target marked and discovered at once; the first failure.
uint32_t cl_redisco_targets();
/// -dtdsp and -dtdspa: the discovered records, or every list.
uint32_t cl_display_disco_targets();
uint32_t cl_display_all_disco_targets();
/// -dtrem: the numbered record removed; -dtrema: every record, the file rewritten.
uint32_t cl_remove_disco_target();
uint32_t cl_remove_all_disco_targets();
/// -dtli and -dtlia: the numbered record, or every shown one, logged in and persisted; the
/// targets saved and discoTargets.cfg rewritten; the first failure.
uint32_t cl_login_disco_target();
uint32_t cl_login_all_disco_targets();
/// -dtdupp and -dtdupd: a persistent or discovered target copied into a new record; the file
/// rewritten.
uint32_t cl_duplicate_persist_target();
uint32_t cl_duplicate_disco_target();

/// Port, address, [entry [BIDI]].
uint32_t cl_add_send_target_params(uint32_t count, char** arguments);
/// Port and number, exactly 2: none 103 ("No HBA was specified.\n"), one 100 ("No Target was
/// specified.\n"), more 100 ("Number of parameters (%d) out of range.\n").
uint32_t cl_rem_send_target_params(uint32_t count, char** arguments);
uint32_t cl_redisco_target_params(uint32_t count, char** arguments);
uint32_t cl_disco_target_params(uint32_t count, char** arguments);
