// The conversion of a port's cached CHAP table from the old layout, saved through the port save,
// and the offer of it that every CHAP menu operation makes while the table is marked for
// conversion. The re-laying itself is targets/chap_conversion.h.
#pragma once

#include <cstdint>

#include "ports/port_record.h"
#include "targets/chap_conversion.h"

/// Converts and saves; 0, 103, 142 (firmware too old), 143 (boot enabled), or the first failure
/// of the reload, the conversion or the save.
int32_t hbaChapConv_convert(hbaEntry_t* hba, uint32_t mode);
/// Conversion, report and save; the first failure.
int32_t do_convert_save(hbaEntry_t* hba);
/// The make-room dialogue of the clean mode.
void ask_to_delete(hbaEntry_t* hba);
/// The offer of a menu operation while the table needs conversion: 0 with `*stop` false to go on;
/// with `*stop` true the operation ends with the result, 0 when the user declined, else the
/// conversion's failure, as the table is then not in a state to be edited. Pauses before a stop.
int32_t offerChapConversion(hbaEntry_t* hba, bool* stop);
