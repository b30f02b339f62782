// The DCBX TLVs a Brisa or Corra port's firmware holds, decoded or as raw bytes, read fresh for
// each display. Results are 0 or the device status; other adapters only trace and give 0.
#pragma once

#include <cstdint>

#include "access/dcbx.h"
#include "base/status.h"

/// The set labels, always shown in this order.
inline constexpr const char* kDcbxSetLabels[] = {"Current", "Local", "Remote"};

RVXGT_STATUS hbaDisplayDetailedTLVPortSettings();
RVXGT_STATUS hbaDisplayRAWTLVPortSettings();
// The lines of one set; a null label or set only traces.
void displayDCBXDetailTLV_PriorityGroupsParams(const char* label, const RVX_DCBX_TLV_SET* set);
void displayDCBXDetailTLV_PFCEnabledParams(const char* label, const RVX_DCBX_TLV_SET* set);
void displayDCBXDetailApplicationTLVParams(const char* label, const RVX_DCBX_TLV_SET* set);
void displayDCBXDetailTLVOtherParams(const char* label, const RVX_DCBX_TLV_SET* set);
void displayDCBXRawTLVParams(const char* label, const RVX_DCBX_TLV_SET* set);
/// Every loaded port in turn, stopping at the first failure; the current port is restored. 172
/// without ports.
RVXGT_STATUS hbaDisplayDetailedTLVSettingsForAllPorts();
RVXGT_STATUS hbaDisplayRAWTLVSettingsForAllPorts();
