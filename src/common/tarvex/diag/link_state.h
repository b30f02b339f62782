// The link state of the current port, from its stored portal record or read fresh.
#pragma once

#include <cstdint>

#include "base/api_records.h"

/// The state word of a port whose link is up.
inline constexpr uint32_t kPortLinkUp = kLinkUp;

/// Sets `*state` to kPortLinkUp when the link is up, else 0, from the stored portal record when
/// `useStored` is non-zero, else from the node and portal records read now. 100 for a null
/// pointer, 1 when a read fails (the word 0), else 0 (also without a current port).
int32_t hbaDiag_getPortLinkStatus(uint32_t* state, uint32_t useStored);
