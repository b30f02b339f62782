// Handlers of the DCBX switches of converged ports: the DCBX and IEEE DCBX settings shown and set,
// and the DCBX TLVs shown decoded or raw, for the -I port or every port. A set passes the write
// privilege gate before the first prompt, so a refused user changes nothing, not even the copy.
#pragma once

#include <cstdint>

#include "commands/command_frame.h"
#include "framework/menu.h"

inline constexpr MenuParamHandler cl_dispdcbx_params = cl_OptHba;
inline constexpr MenuParamHandler cl_setdcbx_params = cl_OptHba;
inline constexpr MenuParamHandler cl_tlvdetails_params = cl_OptHba;
inline constexpr MenuParamHandler cl_tlvraw_params = cl_OptHba;
inline constexpr MenuParamHandler cl_dispdcbx_params_ieee = cl_OptHba;
inline constexpr MenuParamHandler cl_setdcbx_params_ieee = cl_OptHba;

/// -idcbx: 0 when the closed library refuses the get-DCBX feature; else the -I port made current
/// and its DCBX settings shown, or every port's; the display's result.
uint32_t cl_dispdcbx();
/// -set_dcbxparam: 0 without -I; the port made current; 0 (after a level-400 trace) when
/// configuration switch 26 turns the set off for the port or the adapter is not a Brisa, K7K or
/// Corra; 169 for a user without the write privilege; the dialog's failure (nothing written);
/// else the save's result, a failed save leaving the port's copy as it was before the dialog.
uint32_t cl_setdcbx();
/// -tlvdetails and -tlvraw: the -I port made current and its TLVs shown, or every port's.
uint32_t cl_tlvdetails();
uint32_t cl_tlvraw();
/// -ieeedcbx: the -I port made current and its IEEE DCBX settings shown, or every port's.
uint32_t cl_dispdcbx_ieee();
/// -set_dcbxieee: 0 without -I; the port made current; 0 after a level-400 trace for an adapter
/// that is not a Corra; 169 without the write privilege; the dialog's failure (nothing written);
/// else the save's result, a failed save leaving the copy as it was.
uint32_t cl_setdcbx_ieee();
