// Version texts that depend on the port they belong to.
#pragma once

#include "ports/port_record.h"

/// A firmware version as the port's family shows it, in a static buffer of its own that the next
/// call overwrites: "" for a null text; the text unchanged (at most 63 characters) for a port
/// that is not converged; otherwise, and without a port, the "x.yy.zz" form, traced.
const char* iutils_get_trimmed_fw_version_v2(const char* version, const hbaEntry_t* hba);
