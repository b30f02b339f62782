// Handlers of the port configuration switches and their positional-argument checks.
#pragma once

#include <cstdint>

#include "framework/param_entry.h"

uint32_t cl_HBACFG();             ///< -c
uint32_t cl_HBAINFO();            ///< -i
uint32_t cl_SETCFG();             ///< -n
uint32_t cl_SETHBACFG();          ///< -nh: the first refused pair is returned and nothing written
uint32_t cl_GETHBACFG();          ///< -ch
uint32_t cl_BOOTHBA();            ///< -b
uint32_t cl_DisplayACBSupport();  ///< -acb
uint32_t cl_LinkConfiguration();  ///< -lc
uint32_t cl_DispLinkConfig();     ///< -lcd
uint32_t cl_rdf();                ///< -rdf
uint32_t cl_restoreDefaults();    ///< -rdh
uint32_t cl_sBootcodevid();       ///< -sbootcodevid

uint32_t cl_HBACFG_params(uint32_t count, char** arguments);
uint32_t cl_HBAINFO_params(uint32_t count, char** arguments);
uint32_t cl_GETHBACFG_params(uint32_t count, char** arguments);
/// The port, then name/value pairs stored into HBAParam; the first refusal is returned.
uint32_t cl_SETCFG_params(uint32_t count, char** arguments);
/// The port, then name/value pairs stored into suphbaTable; the first refusal is returned.
uint32_t cl_SETHBACFG_params(uint32_t count, char** arguments);
uint32_t cl_BOOTHBA_params(uint32_t count, char** arguments);
uint32_t cl_DisplayACBSupport_params(uint32_t count, char** arguments);
uint32_t cl_restoreDefaults_params(uint32_t count, char** arguments);

// Boot-code handlers that no row carries.
uint32_t cl_Bootcodemode();
uint32_t cl_pBootcode();
uint32_t cl_sBootcode();
uint32_t cl_sBootcodecid();
uint32_t cl_clearPriBootcode();
uint32_t cl_clearSecBootcode();

/// The pending values of HBAParam into the trace.
void dump_HBAParam();
/// Applies the link rows whose check passes to the port record; 103 without port, else the last
/// result (0 when none ran).
int32_t ParamsToParams(paramEntry_t* table, uint32_t instance);
