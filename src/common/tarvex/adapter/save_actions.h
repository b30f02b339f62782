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
