// Handlers of the switches that list a port's targets and LUNs and change its persistent targets:
// displays from RAM or flash, bound, all and bootable targets and LUNs; bind, unbind, add,
// configure, disable and enable. Guarded switches return 0 when the closed library refuses the
// get-target or set-target feature. Every write is behind the write-privilege gate.
#pragma once

#include <cstdint>

// Displays.

/// -t: the target properties from RAM, of the -TGT target or of every target.
uint32_t cl_DispTgtProp();
/// -tp: the same from flash, under its flash heading; the port's table is left as it was.
uint32_t cl_DispTgtPropFromFlash();
/// -ps: the persistent targets of one port, one target (117 when its id is not persistent) or
/// every port.
uint32_t cl_DispBindTgt();
/// -ts: every target of one port, one target (117 for an id outside the table), or every port.
uint32_t cl_DispAllTgt();
/// -l: the LUNs of the -TGT target, all or the -LUN one; 103 or 114 for a refused port or target.
uint32_t cl_lunDisp();
/// -la: the targets with their LUNs of one port (113 for an empty slot) or of every port.
uint32_t cl_allluns_display();
/// -tf and -tr: the table re-read from flash or RAM and listed; a failed read is returned, an
/// empty table is 0.
uint32_t cl_displayTF();
uint32_t cl_displayTR();
/// -tb and -tds1: the targets that may be boot targets, or the -TGT one.
uint32_t cl_displayTB();
uint32_t cl_testDS1();
/// -pad: every target slot of the port.
uint32_t cl_display_all_targets();

// Changes.

/// -pb: a dynamic target moved to a free persistent slot and the targets saved.
uint32_t cl_BindTgt();
/// -pu: a target unbound and the targets saved; a boot target that may not change gives the
/// notice and 100.
uint32_t cl_UnBindTgt();
/// -px: every target of the port unbound and saved.
uint32_t cl_UnBindAllTgts();
/// -pa: a target added at the -IP address (-PORT, -INAME) and saved.
uint32_t cl_AddTarget();
/// -tc: the pairs applied to the -STINST target and the port saved; a refused pair, the apply's
/// or the save's failure is the result, and a failed apply leaves the slot as it was. A boot
/// target while boot is enabled gets the notice and is written to flash only.
uint32_t cl_SETTGT();
/// -pdt: the target disabled; a boot target while boot is enabled gets the not-editable notice,
/// nothing changes, and the result is 151.
uint32_t cl_logout_target();
/// -pet: the target enabled; 100 without a port or target value.
uint32_t cl_enable_target();

// Parameter handlers: 0 when the handler may run, else its result.

uint32_t cl_DispTgtProp_params(uint32_t count, char** arguments);
uint32_t cl_DispTgtPropFromFlash_params(uint32_t count, char** arguments);
uint32_t cl_DispBindTgt_params(uint32_t count, char** arguments);
/// As cl_OptHbaAndTgt, but the target is only stored: -ts refuses an id outside the table itself.
uint32_t cl_DispAllTgt_params(uint32_t count, char** arguments);
/// Not named by any row.
uint32_t cl_lunDisp_params(uint32_t count, char** arguments);
/// More than one argument 100, else the optional port.
uint32_t cl_allluns_display_params(uint32_t count, char** arguments);
/// None 0, one the port, more 100.
uint32_t cl_displayTF_params(uint32_t count, char** arguments);
uint32_t cl_displayTR_params(uint32_t count, char** arguments);
uint32_t cl_displayTB_params(uint32_t count, char** arguments);
uint32_t cl_testDS1_params(uint32_t count, char** arguments);
/// Port and target, exactly 2, else 100.
uint32_t cl_BindTgt_params(uint32_t count, char** arguments);
uint32_t cl_UnBindAllTgts_params(uint32_t count, char** arguments);
/// Port and address, exactly 2, else 100; the address into -IP.
uint32_t cl_AddTarget_params(uint32_t count, char** arguments);
/// Port, target and whole name/value pairs: an even count of at least 4, else 116; a refused pair
/// is the result, and every pair is still tried.
uint32_t cl_SETTGT_params(uint32_t count, char** arguments);
/// Port and target: none 103 ("No HBA was specified.\n"), one 100 ("No TargetID was
/// specified.\n"), more than two 100 ("Number of parameters (%d) out of range.\n").
uint32_t cl_logout_target_params(uint32_t count, char** arguments);
uint32_t cl_enable_target_params(uint32_t count, char** arguments);

// Shared displays, also used by -z and the exports.

/// The port's targets with their LUNs; 0 when a target was shown, 112 when none, 113 for an
/// empty slot.
int32_t cl_DispAllTgtsWithLUNs(uint32_t instance);
/// The port's targets; 0 when one was shown, else 112.
int32_t cl_DispAllTgts(uint32_t instance);
/// HBATGT_genDispPersistBootableTgts(instance, verbose, all states, `targetId`).
int32_t cl_DisplayAllBootable(uint32_t instance, uint32_t targetId);
/// The flash and RAM listings of every present port, counted; 172 when none.
uint32_t SHBA_DisplayAllTF();
uint32_t SHBA_DisplayAllTR();

/// The target argument of cl_DisplayAllBootable that shows every bootable target.
inline constexpr uint32_t kAllBootableTargets = 0xFFFFFFFF;
