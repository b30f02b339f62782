// What the adapter model hands the device library before the first open: the install directory,
// the commanded feature masks and the trace files; and the driver feature record read back.
#pragma once

#include <cstdint>

#include "base/status.h"

/// RVIRVXAPIInit with the program's directory, then the feature masks when configured; 0.
int32_t HBA_initFeatures();
/// Reads the closed library's feature record into g_OPXAPIFeatures and g_DriverMaskActive; the
/// read's status.
RVXGT_STATUS hba_getOPXAPIFeatureMaskFromRVXAPILayer();
/// Points the device library's trace at the file of `device` (the all-ports file for a negative
/// one or when configured); 100 without settings record, else 0.
int32_t HBA_init_rvx_trace(int32_t device, int32_t instance);
