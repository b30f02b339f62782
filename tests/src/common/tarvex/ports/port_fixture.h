// The port table of the simulated host for the tests of the adapter model: the config file of the
// host's folder applied, the console captured into a text, and the table emptied after each case.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "sim_control.h"
#include "support/startup.h"

/// Everything bound for the console while it lives.
class CapturedOutput {
 public:
  CapturedOutput() : buffer_(kSize, '\0') { trace_set_output_buffer__info(buffer_.data(), kSize); }
  ~CapturedOutput() { trace_set_output_buffer__info(nullptr, 0); }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;
  std::string text() const { return buffer_.c_str(); }

 private:
  static constexpr size_t kSize = 1 << 18;
  std::string buffer_;
};

class SimulatedPorts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    cfg_init_trace_cfg_values();
    // The host's folder is the program's directory and holds its tarvex.cfg.
    set_config_info("tarvex", 0);
  }
  void TearDown() override {
    HBA_cleanHBATable();
    HBAParam_clearAll();
    paramTable[kOptInteractive].value = nullptr;
    currentHBAInstance = kNoCurrentPort;
  }

  /// Loads the table and expects the eleven ports of the default host.
  static void loadAll() {
    ASSERT_EQ(HBA_initHBATable(), 0);
    ASSERT_EQ(loadedCount(), 11);
  }

  static int32_t loadedCount() {
    int32_t count = 0;
    for (const auto& slot : HBA_hbaTable) count += slot != nullptr ? 1 : 0;
    return count;
  }

  /// Turns on interactive mode (the -U row) for the rest of the case.
  static void interactive() {
    static char on[] = "on";
    ui_menuInit(paramTable);
    paramTable[kOptInteractive].value = on;
  }
};
