// Adding a SendTargets portal: a persistent send target (a new target entry with an empty name)
// or a non-persistent one (a sendTarget_t discovered at the next save), from prompts or from the
// rows the command line stored (TGTIPv6, TGTIPADD or TGTIPV6A, TGTBCA and option -CE). The
// firmware's SendTargets support is probed once per load (`sendTgtFwSupport`).
#pragma once

#include <cstdint>
#include <memory>

#include "base/firmware_records.h"
#include "framework/param_entry.h"
#include "ports/port_record.h"

/// Menu item "Add a Send Target": hbaTgtDisco_AddSendTgt_impl(1).
uint32_t hbaTgtDisco_AddSendTgt();
/// Adds a send target; with `interactive` 0 every value comes from the tables, an IPv6 portal
/// included, and a -CE number that names no local entry gives 129 (0 is no CHAP). An empty answer
/// to the address prompt is no address. 0 or the failure; 169 before the first question for a
/// user without write privilege.
int32_t hbaTgtDisco_AddSendTgt_impl(uint32_t interactive);
/// 0; 117 when a send target of either kind has the same 20-byte address (a slot waiting for its
/// removal does not count); 100 without port or table.
int32_t checkDupSendTgt(const hbaEntry_t* hba, const ISCSIIPADDR* address);
/// Fills the new send target from the table, marks it for discovery and appends it to the port's
/// list, which takes it; where it now lies.
sendTarget_t* ParamsToSendTarget(paramEntry_t* table, hbaEntry_t* hba,
                                 std::unique_ptr<sendTarget_t> sendTarget);
