// The vital product data of a port's adapter: the fixed fields of a first-generation adapter, the
// keyword entries of a converged one.
#pragma once

#include <cstdint>

#include "access/vpd.h"
#include "base/port_records.h"

/// Menu handler on the current port: 0, 103 without a current port (after the message), else the
/// result of HBAFW_ShowVPDByInst, shown through CORE_printErr.
uint32_t HBAFW_ShowVPD();
/// The VPD of the port at `instance`: 0, 103 for an empty slot, 132 when the query fails.
uint32_t HBAFW_ShowVPDByInst(uint32_t instance);
/// The same through the first-generation query on every model.
uint32_t HBAFW_ShowVPDByInst_OLD_before_K7K(uint32_t instance);
/// Prints the fixed fields of a first-generation record; an empty field shows as "NA".
void printVPD(const VPDINFO* vpd);
/// Prints the entries of a converged record, described ones first and those of unknown keywords
/// after them; "RV" and "RVV" never. 0, or 100 for no record.
uint32_t printVPD2(const VPDINFOV2* vpd);
