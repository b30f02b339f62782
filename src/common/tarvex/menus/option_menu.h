// The HBA options menu: image updates of the current port's adapter, port selection and refresh.
#pragma once

#include <cstdint>

#include "framework/menu.h"

/// The options menu; its running word is lowered by its Exit item.
extern menuTbl_t& hbaOptionsTbl;
/// Runs the options menu. Its result; 103 after "No HBAs Detected in system\n\n" (a warning)
/// without a current port.
uint32_t HBA_optionMenu();
/// Exit handler of the options menu; 0.
uint32_t HBA_OptionExitMenu();
