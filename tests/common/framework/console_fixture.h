// The settings at their defaults, no screen clearing, and everything bound for the console
// captured, so that a test can read what was printed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/trace.h"

class ConsoleTest : public testing::Test {
 protected:
  void SetUp() override {
    cfg_init_trace_cfg_values();
    cfg_get_trace_cfg_values()->iscsi_cli_clear_screen.value = 0;
    clearPrinted();
  }
  void TearDown() override { trace_set_output_buffer__info(nullptr, 0); }

  /// What has been printed so far.
  std::string printed() const { return captured_.data(); }
  /// Forgets what has been printed.
  void clearPrinted() {
    std::fill(captured_.begin(), captured_.end(), '\0');
    trace_set_output_buffer__info(captured_.data(), captured_.size());
  }

 private:
  std::vector<char> captured_ = std::vector<char>(1 << 20);
};
