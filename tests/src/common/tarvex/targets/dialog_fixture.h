// The target and discovery dialogs on top of a port fixture: interactive mode on request, the
// discovery files of the program directory read back, and the mode and the option and target
// parameter tables emptied after each case.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "core/host_services.h"
#include "core/program_state.h"
#include "framework/param_entry.h"
#include "params/option_table.h"
#include "targets/tgt_param_table.h"

template <typename PortFixture>
class DialogTest : public PortFixture {
 protected:
  void TearDown() override {
    paramTable[kOptInteractive].value = nullptr;
    FW_clearParamTbl(paramTable);
    FW_clearParamTbl(TgtParam);
    PortFixture::TearDown();
  }
  /// Runs the dialogs as the menus do: they list, ask and pause.
  static void interactive() {
    static char on[] = "on";
    paramTable[kOptInteractive].value = on;
  }
  /// The text of `name` in the program directory; empty when it is missing.
  static std::string file(const char* name) {
    char path[kHostPathSize] = {};
    OSS_get_config_file_path(get_tarvex_path(), name, path, sizeof path);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};
