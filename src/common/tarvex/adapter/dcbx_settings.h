// The DCBX settings of converged ports: the copy in each port record, filled at load, and the
// operations that show, prompt and save them for the current port or show them for every port.
// Results are 0 or the device status; an unsupported adapter only traces and gives 0. A save by a
// user without the privilege to write the adapter gives 169 and writes nothing.
#pragma once

#include <cstdint>

#include "base/status.h"

RVXGT_STATUS hbaDisplayDCBXPortSettings();
/// Prompt into the copy; end of input ends the dialog with 100 and the copy as it was before.
RVXGT_STATUS hbaConfigureDCBXPortSettings();
RVXGT_STATUS hbaSaveDCBXPortSettings();
RVXGT_STATUS hbaDisplayIEEEDCBXPortSettings();
/// The same for the four IEEE switches.
RVXGT_STATUS hbaConfigureIEEEDCBXPortSettings();
RVXGT_STATUS hbaSaveIEEEDCBXPortSettings();
/// Every loaded port in turn, stopping at the first failure; the current port is restored. 172
/// without ports.
RVXGT_STATUS hbaDisplayDCBXSettingsForAllPorts();
RVXGT_STATUS hbaDisplayIEEEDCBXSettingsForAllPorts();
/// The loop of the all-ports DCBX displays: an empty line and `heading` (a format taking the
/// instance) before each loaded port, which is made current and shown with `display`; the results
/// are ORed and the loop stops after the first failure. The port current before is selected
/// again. 172 with "No HBAs Detected in system" when no port is loaded.
RVXGT_STATUS dcbxDisplayForAllPorts(const char* heading, RVXGT_STATUS (*display)());
