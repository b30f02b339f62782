// The DCBX settings of converged ports: the copy in each port record, filled at load, and the
// operations that show, prompt and save them for the current port or show them for every port.
// Results are 0 or the device status; an unsupported adapter only traces and gives 0.
#pragma once

#include <cstdint>

#include "base/status.h"

RVXGT_STATUS hbaDisplayDCBXPortSettings();
/// Prompts into the copy; end of input ends the dialog with 100.
RVXGT_STATUS hbaConfigureDCBXPortSettings();
RVXGT_STATUS hbaSaveDCBXPortSettings();
RVXGT_STATUS hbaDisplayIEEEDCBXPortSettings();
RVXGT_STATUS hbaConfigureIEEEDCBXPortSettings();
RVXGT_STATUS hbaSaveIEEEDCBXPortSettings();
/// Every loaded port in turn, stopping at the first failure; the current port is restored. 172
/// without ports.
RVXGT_STATUS hbaDisplayDCBXSettingsForAllPorts();
RVXGT_STATUS hbaDisplayIEEEDCBXSettingsForAllPorts();
