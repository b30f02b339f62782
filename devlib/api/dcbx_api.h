// The device calls of a converged port's DCBX settings and TLVs. Records and the conversions are
// in access/dcbx.h.
//
// Frame: access/device_call.h, the handle tested first, with kDcbxLines: no entry line, and the
// exit line "NAME: rc=x0%x\n". RVSetiDCBXConfig writes its null-record and lock lines under the
// name "RVSetiDCBXEnabled"; RVGetiDCBXData is traced as "RVGetDCBX_TLVs" with an entry line of its
// own before the lock.
#pragma once

#include "access/dcbx.h"
#include "base/status.h"

/// The port's DCBX settings from its region (cleared first); first generation:
/// `RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL`.
RVXGT_STATUS RVGetiDCBXConfig(RVXGT_HANDLE device, RVX_DCBX_CONFIG* config);
/// Writes the fields that differ; nothing when none does.
RVXGT_STATUS RVSetiDCBXConfig(RVXGT_HANDLE device, const RVX_DCBX_CONFIG* config);
/// The control state and the current, local and (with a peer) remote TLV sets; Y623 and Y734
/// only. The status of the local set's combined fetch.
RVXGT_STATUS RVGetiDCBXData(RVXGT_HANDLE device, RVX_DCBX_CONTROL* control,
                            RVX_DCBX_TLV_DATA* tlvs);
