// Handlers of the switches that show information about ports: -pinfo, -model, -modelip, -dv,
// -vpd, -binfo and the detailed display of the whole host, -z. They change nothing.
#pragma once

#include <cstdint>

#include "commands/command_frame.h"
#include "framework/menu.h"

/// port: 103 without one; the port stored in -I and checked (its refusal).
uint32_t cl_pinfo_params(uint32_t count, char** arguments);
/// -pinfo: pinfo_implementation on the -I port; 0.
uint32_t cl_pinfo();
/// The adapter information, the active link state and the network settings (with the field-output
/// line ending off) of the port; the result of the last.
int32_t pinfo_implementation(uint32_t instance);

/// [port]: cl_OptHba, then more than one argument prints "Invalid input. Too many parameters
/// specified.\n" and gives 100.
uint32_t cl_model_params(uint32_t count, char** arguments);
/// -model: the model text of the -I port ("%s\n"; 113 with "The specified HBA was invalid. Use -i
/// option to see available ports.\n" for an empty slot) or of every present port (172 with "No
/// HBAs Detected in system\n\n" when none); else 0.
uint32_t cl_model();
inline constexpr MenuParamHandler cl_modelip_params = cl_OptHba;
/// -modelip: "Instance %d: %s (Port %d)\n" for the -I port (113 for an empty slot, no message) or
/// for every present port (172 with the no-port line when none); else 0.
uint32_t cl_modelip();

/// Stores port 0 in -I and checks it, whatever the arguments; 172 when that is refused.
uint32_t cl_driver_version_params(uint32_t count, char** arguments);
/// -dv: cl_driver_version_implementation on the -I port; a failure is traced at level 900.
uint32_t cl_driver_version();
/// The driver version text of the port as "%s\n": 0; 172 for an empty slot, 173 when the port
/// has no version text.
uint32_t cl_driver_version_implementation(uint32_t instance);

// -vpd and -binfo (port required, cl_ReqHba): the display, 113 when it fails; then the pause of
// -PA.
uint32_t cl_displayVPD();
uint32_t cl_BootcodeDisp();

inline constexpr MenuParamHandler cl_zdisplay_params = cl_OptHba;
/// -z: the system part, then for the -I port (made current) its port part and its target
/// properties (-t); without -I every present port in slot order, made current, gets the same
/// while the ORed results of the earlier ports are 0 ("No HBAs Detected in system\n\n" when
/// none), and afterwards -I holds no port and the port current before is current again. Always
/// 0: the parts report their own failures.
uint32_t cl_zdisplay();
/// The banner "*** Displaying System Info  ***", the host information, the program version and
/// the list of ports; the OR of the three results.
int32_t zinfo_implementation_sys();
/// The banner of the port and its displays in a fixed order, each under its heading: port
/// information, VPD, all settings, ARP table (unless switched off), boot settings, local prefixes
/// (IPv6 on), CHAP table (no secrets), CHAP map, statistics, adapter-level parameters, the IPv6
/// caches (IPv6 on), targets with LUNs and the connection error log. 113 for an empty slot, else 0
/// whatever the displays gave.
int32_t zinfo_implementation_port(uint32_t instance);
