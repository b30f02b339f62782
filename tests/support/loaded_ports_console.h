// The ports of the simulated host loaded through the driver as root, with the console captured,
// for the tests of menus and dialogs that work on loaded ports.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/framework/console_fixture.h"
#include "control/sim_control.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/current_port.h"
#include "support/startup.h"

/// Loads every simulated port with the closed library switched off (or as chooseLibrary() of a
/// fixture sets it up), the host folder's config file applied and the menus set up. Tear-down shows
/// the console of a failed case, empties the table and forgets the current port and the user; a
/// fixture that sets more clears it before.
class LoadedPortsConsoleTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ASSERT_TRUE(simctl::available());
    setenv("TARVSIM_USER", "root", 1);
    set_config_info("tarvex", 0);
    ui_menuInit(paramTable);
    chooseLibrary();
    if (HasFatalFailure()) return;
    ASSERT_EQ(HBA_initHBATable(), 0);
  }
  /// The library the ports are loaded through, before they are loaded: the driver alone here.
  virtual void chooseLibrary() { ASSERT_TRUE(simctl::disableClosedLibrary(true)); }
  void TearDown() override {
    if (HasFailure()) fprintf(stderr, "%s", printed().c_str());
    HBA_cleanHBATable();
    currentHBAInstance = kNoCurrentPort;
    unsetenv("TARVSIM_USER");
    ConsoleTest::TearDown();
  }
  /// Makes the first loaded port of `model` current.
  static hbaEntry_t& current(int32_t model) { return makeFirstPortOfModelCurrent(model); }
  bool shows(std::string_view text) const { return printed().find(text) != std::string::npos; }
  /// Whether every text is shown, in order, after `from`.
  bool showsInOrder(std::string_view from, const std::vector<const char*>& texts) const {
    const std::string shown = printed();
    size_t at = shown.find(from);
    for (const char* text : texts) {
      if (at == std::string::npos) return false;
      at = shown.find(text, at);
    }
    return at != std::string::npos;
  }
};
