// The save-path decisions of the settings menus that the adapter model asks: the ZIO
// consistency check, the image's pending marks, the no-reset switch of a save without question,
// and the reset decision after a flash update.
#pragma once

#include <cstdint>

/// The current port: 0 consistent, 1 ZIO mode on with a count below 2, 113 no port or ZIO not
/// applicable (second-generation ports).
uint32_t HBAFW_CheckZIO();
/// 1 when the port's image or iSNS settings are marked modified, else 0 (also without them).
int32_t HBAFW_checkHBAIFWChanges(uint32_t instance);
/// Raised for one commit by the save without question; the commit then skips the reset.
uint32_t HBAFW_get_force_NORESET();
void HBAFW_set_force_NORESET(uint32_t value);

/// The reset decision after a flash update.
enum resetDecision_t : int32_t {
  kResetDeclined = -1,  ///< the user said no (end of input included)
  kResetSkipped = 0,    ///< it cannot be reset safely, or the reset is switched off
  kResetAdapter = 1,
};
resetDecision_t HBAFW_get_reset_value(uint32_t instance);

// The save items of the settings menus. Each prints a failure once and returns it.
/// Save and reset if needed; 100 when ZIO mode has no valid count, else the commit's result.
uint32_t HBAFW_SaveResetHBA();
/// Save without questions and without reset (both ports of an adapter outside interactive mode).
uint32_t HBAFW_SaveResetHBA_nq();
/// The boot-code menu's save: 0 without saving (after the warning) when boot was just disabled.
uint32_t HBAFW_SaveResetHBA_from_BIOS_manu();
/// The adapter-level menu's save: the alias only on second-generation adapters, else the full
/// save; 100 without a current port.
uint32_t HBAFW_SaveHBA_Only();
uint32_t HBAFW_SaveHBA_Alias_Only();
/// The link menu's save: 0 without saving on second-generation adapters.
uint32_t HBAFW_SaveResetHBA_Link();
/// "HBA Reset": resets the current adapter after a yes (end of input is no); 0, 103, 169 before
/// the question for a user without write privilege, or the reset's result.
uint32_t HBA_bootHBA();

// Image updates of the current port; 103 without one. A failed reset after an update is the
// result, and the ports are not re-read over it.
/// The -FWFILE image, then the reset decision's reset and a re-read of the adapter's ports.
uint32_t HBAFW_FWUpd();
/// The -ROMFILE image, then always a chip reset.
uint32_t HBAFW_ROMUpd();
/// The file's image without a question; a reset when `reset`, then a re-read when `refresh`.
uint32_t HBAFW_FWUpd_4pvktool(const char* file, uint32_t reset, uint32_t refresh);
