// Command lines through the export on the simulated host: what one line stores stays with it.
#include <gtest/gtest.h>

#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "tarv/tarv.h"

namespace {

TEST(CommandLinePending, ARefusedLineLeavesNothingPendingForTheNext) {
  TARV_INIT_PARAMS params{};
  params.nonInteractive = 1;
  ASSERT_EQ(tarv_Initialize(&params), TARV_STATUS_SUCCESS);
  ASSERT_EQ(tarv_ReLoadAdapters(1), 0);
  char program[] = "tarvex", set[] = "-n", port[] = "0", name[] = "KATO", value[] = "47",
       unknown[] = "NOSUCHSETTING", other[] = "1";
  char* line[] = {program, set, port, name, value, unknown, other};
  TARV_OUTPUT console{};
  console.mode = TARV_OUTPUT_CONSOLE;
  EXPECT_EQ(tarv_GetNonInteractiveArgsOutput(7, line, &console), 100);
  // The first pair was stored before the second was refused; the next line must not see it.
  for (uint32_t row = 0; HBAParam[row].id != kParamEndId; ++row) {
    EXPECT_EQ(HBAParam[row].value, nullptr) << HBAParam[row].optionName;
  }
  tarv_Cleanup();
}

}  // namespace
