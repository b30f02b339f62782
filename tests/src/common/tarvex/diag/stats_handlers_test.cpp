// The statistics items of the diagnostic menus on a simulated port: reset reports its outcome in
// its own words, display shows the counters.
#include "diag/stats_handlers.h"

#include <gtest/gtest.h>

#include "base/ids.h"
#include "support/loaded_ports_console.h"

namespace {

class StatsHandlers : public LoadedPortsConsoleTest {};

TEST_F(StatsHandlers, ResetSaysWhetherItWorked) {
  current(kModelY512);
  EXPECT_EQ(hbaDiag_resetStats(), 0u);
  EXPECT_TRUE(shows("Reset statistics counters complete.\n")) << printed();
  EXPECT_EQ(hbaDiag_resetStatsPort(), 0u);
  EXPECT_TRUE(shows("Reset Port statistics counters complete.\n"));
  EXPECT_EQ(hbaDiag_displayStatsPort(), 0u);
  EXPECT_TRUE(shows(": ")) << printed();

  clearPrinted();
  currentHBAInstance = kNoCurrentPort;
  EXPECT_NE(hbaDiag_resetStats(), 0u);
  EXPECT_TRUE(shows("Reset statistics counters failed.\n")) << printed();
  EXPECT_FALSE(shows("complete"));
}

}  // namespace
