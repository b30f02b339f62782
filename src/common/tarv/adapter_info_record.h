// The adapter record of a port (TARV_ADAPTER_INFO), filled from the port's entry and a chip
// property record read for it, with every value traced as it is written.
#pragma once

#include <string>

#include "base/api_records.h"
#include "ports/port_record.h"
#include "tarv/tarv.h"

/// Fills `record` from the port and `chip`, the chip property record read just before; a null
/// `chip` means the read failed, and the model text is then "Not Available\n". Every line written
/// is traced at level 400.
void adapterInfoFill(const hbaEntry_t& hba, const CHIPINFO* chip, TARV_ADAPTER_INFO* record);

/// The chip version as the trace shows it: on a J315 the names of its chip versions 0 to 9, on
/// other models the number; "Not Available\n" unread or for a J315 version past the names.
std::string adapterChipVersionText(const hbaEntry_t& hba, const CHIPINFO* chip);
