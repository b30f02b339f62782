// A port's boot-from-SAN settings as the user and the command line change them: boot targets, the
// DHCP IDs and the display of the port's boot-code copy; the boot-mode rule comes with them. An
// edit changes only the copy and marks it; the commit writes it.
#pragma once

#include <cstdint>

#include "params/boot_modes.h"
#include "ports/port_record.h"

/// The boot target byte holds slots 0 to 127.
inline constexpr uint32_t kBootTargetSlots = 128;

/// "UEFI", "BIOS" or "FCode", by the boot code the port reports.
const char* getBootcodeString(const hbaEntry_t* hba);

/// Clears a boot target of the port's copy; 0, 103 without port, 131 when the boot code is not
/// supported.
int32_t hbaBootcode_UnSetPri_cl(uint32_t instance);
int32_t hbaBootcode_UnSetSec_cl(uint32_t instance);
/// Stores a DHCP ID (the option checks have bounded its length); 0, 103, 131.
int32_t hbaBootcode_SetVendorID_cl(hbaEntry_t* hba, const char* text);
int32_t hbaBootcode_SetAltClientID_cl(hbaEntry_t* hba, const char* text);
/// 0 when `lun` is among the `count` entries of `luns`, else 1.
int32_t checkLunNum(uint32_t lun, uint32_t count, const LUNENTRY* luns);
/// Names target `slot` with `lun` as a boot target of the copy; 0, 103, 117 (no target table,
/// an empty slot or one the target byte cannot hold; nothing stored), 131.
int32_t hbaBootcode_SetXXTgtLun_cl(hbaEntry_t* hba, uint32_t slot, uint32_t lun, int32_t* modified,
                                   uint8_t* target, uint64_t* lunField);

/// Prints the port's boot settings; 0, or 103 without port.
int32_t hbaBootcode_DisplayBootcodeByInstance(int32_t instance);

// Dialogs on the current port.

/// The display of the current port, then the pause when the pause option is on; its result.
int32_t hbaBootcode_DisplayBootcodeInfo();
/// Asks for the boot mode; 0, 100 (invalid answer or end of input, nothing changed), 103, 131.
int32_t hbaBootcode_setBootcodeMode();
/// Clears a boot target with a message; 0, 113 without current port, 131.
int32_t hbaBootcode_UnSetPri();
int32_t hbaBootcode_UnSetSec();
/// Asks for a DHCP ID; 0, 100 at end of input (nothing changed), 103, 131.
int32_t hbaBootcode_SetVendorID();
int32_t hbaBootcode_SetAltClientID();
/// Asks for the primary or secondary boot target and LUN, printing the message of a failure.
/// 0 (also when the user declined a LUN outside the target's list: nothing stored), 100, 101,
/// 103, 112 (no bootable target), 117 (a target the boot byte cannot hold), 131, 151.
int32_t hbaBootcode_SetPri();
int32_t hbaBootcode_SetSec();
/// hbaBootcode_SetXXTgtLun, then the message of its failure and a pause; its result.
int32_t hbaBootcode_SetXXTgtLun_int(int32_t* modified, uint8_t* target, uint64_t* lunField);
/// A bootable, editable, active target of the current port chosen from its list, then its LUN
/// from the target's LUN list (default 0); results as hbaBootcode_SetPri without the message.
int32_t hbaBootcode_SetXXTgtLun(int32_t* modified, uint8_t* target, uint64_t* lunField);
/// The LUN asked without a list, after the user agreed to go on; 0 (also when declined), 100.
int32_t hbaBootcode_setBootTargetNoLun(uint32_t slot, int32_t* modified, uint8_t* target,
                                       uint64_t* lunField);
