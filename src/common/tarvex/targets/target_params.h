// The settings of a target entry, edited and shown through the target parameter table: the apply
// step that writes every pending row into one slot and marks it, the "Configure Target
// Parameters" and "Add A Target" operations, the duplicate-name and port-address checks of a new
// target, and the parameter displays of one or all targets from RAM or flash.
#pragma once

#include <cstdint>

#include "framework/param_entry.h"
#include "ports/port_record.h"

/// The display line of a row and the closing line.
inline constexpr const char* kTgtParamLine = "%-35s :  %s%s\n";
inline constexpr const char* kTgtReadOnlyMark = "(*)";
/// Characters of a name compared for duplicates.
inline constexpr uint32_t kTgtNameCompareChars = 255;
/// The IPv4 text of a port without an address.
inline constexpr const char* kNoIPv4Address = "0.0.0.0";

/// Applies the pending rows up to the terminator into the slot's entry (check, then to-DDB) and
/// marks the slot; a row kept by Enter never fails. The first failing to-DDB prints "Error
/// translating value. Entered." and ends the walk; its code is the result (0 when all applied).
int32_t ParamsToDDB(paramEntry_t* table, hbaEntry_t* hba, uint32_t slot);
/// Menu item "Configure Target Parameters": a persistent target prompted and its rows applied; a
/// boot target while boot is enabled is edited in flash only. 0, 103, or the prompt's failure.
uint32_t HBATGT_ParamConfig();
/// Adds a persistent target from the prompts (`interactive` 1) or from the rows and options the
/// command line stored. 0; 103; 101; 100 (refused input, no port address, duplicate name); 99
/// (default entry unread); 111 (no free slot); or the IPv6 switch's set result.
int32_t HBATGT_addTarget(uint32_t interactive);
/// Menu item "Add A Target": HBATGT_addTarget(1).
uint32_t HBATGT_addTgt();
/// 1 when no other present target of the current port has the trimmed name (or it is empty); 0
/// with `*found` 1 when one has, and for a null argument, no port or an unloadable table.
int32_t checkTargetWithSameName(const char* name, int32_t* found);
/// 1 when a target of that family may be added: IPv6 always, IPv4 when the port has an address.
int32_t HBA_CanAddTargetOnPort(const hbaEntry_t* hba, uint32_t ipv6);
/// 1 when the text is an address of that family, else 0 (also for null or empty text).
int32_t isIPv6Address(const char* text);
int32_t isIPv4Address(const char* text);

// Displays; each row as kTgtParamLine, closed by "Values noted with (*) are read only.\n".

/// The slot's listing and every row; 0, 100 (no port, empty or unassigned slot), or the load's
/// code. `mode` kTgtLoadRam or kTgtLoadFlash loads a missing table.
int32_t HBATGT_DispTgtParams(uint32_t instance, uint32_t slot, uint8_t mode);
/// Every slot; "No targets to display on this hba.\n" when none showed; 0.
int32_t HBATGT_DispAllTgtParams(uint32_t instance, uint8_t mode);
/// The slots whose entry has that target id; 0.
int32_t HBATGT_DispOneTgtParams(uint32_t instance, uint32_t targetId);
/// One slot when its entry has that id; IPv6-only rows are left out for an IPv4 entry. 100 when
/// not shown.
int32_t HBATGT_DispOneTgtParamImp(uint32_t instance, uint32_t slot, uint32_t targetId);
/// Menu item "Display Target Information"; 0, 103, or the prompt's failure.
uint32_t HBATGT_displayTgtProp();
/// HBATGT_DispOneTgtParams for the current port, then a pause; 103 without current port.
int32_t HBATGT_displayTgtPropForTgtID(uint32_t targetId);
/// The port's table re-read in `mode` into a copy and listed with its parameters; the port's own
/// table is left as it was, and slots beyond the mode's limit are left out. 0; 100 without port.
int32_t HBATGT_display_target_invo_v2(uint32_t instance, uint8_t mode);
/// One slot of a table read in `mode`, with its rows when `withParams`; 0 or 100.
int32_t HBATGT_DispTgtsFromSrc(uint32_t instance, uint32_t slot, uint8_t mode, uint32_t withParams);
