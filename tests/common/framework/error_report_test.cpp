#include "framework/error_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/config.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "support/scratch.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class ErrorReportTest : public testing::Test {
 protected:
  void SetUp() override {
    cfg_init_trace_cfg_values();
    trace_init_glob_vars();
  }

  static std::string printed(uint32_t code) {
    CaptureStderr();
    CORE_printErr(code);
    return GetCapturedStderr();
  }
};

constexpr const char kNoMessage[] =
    "Error: The error that occurred does not have a message in the catalog.\n";

TEST_F(ErrorReportTest, CatalogueCodesPrintTheirTextAndTheCode) {
  EXPECT_EQ(printed(101), "Error: Failed to allocate memory error.\nError: rc=101 (0x65)\n");
  EXPECT_EQ(printed(147), "Error: No HBAs detected.\nError: rc=147 (0x93)\n");
  EXPECT_EQ(printed(100),
            "Error: A parameter was invalid. Please use tarvex -h switch to display proper "
            "usage.\nError: rc=100 (0x64)\n");
  EXPECT_EQ(printed(180), std::string(kNoMessage) + "Error: rc=180 (0xb4)\n");
  EXPECT_EQ(printed(98), std::string(kNoMessage) + "Error: rc=98 (0x62)\n");
}

TEST_F(ErrorReportTest, StoredTextIsPrintedOnceAsAWarning) {
  CORE_setExtErrStr("device said no");
  testing::internal::CaptureStdout();
  const std::string first = printed(CORE_ERR_EXT);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: device said no\n");
  EXPECT_EQ(first, "");
  EXPECT_EQ(printed(CORE_ERR_EXT), std::string(kNoMessage) + "Error: rc=99 (0x63)\n");
}

TEST_F(ErrorReportTest, InvalidParameterIsShortAtAPrompt) {
  static char on[] = "on";
  paramEntry_t options[kInteractiveModeRow + 2] = {};
  for (uint32_t row = 0; row <= kInteractiveModeRow; ++row) options[row].id = row;
  options[kInteractiveModeRow + 1].id = kParamEndId;
  options[kInteractiveModeRow].value = on;
  ui_menuInit(options);
  EXPECT_EQ(printed(100), "Error: A parameter was invalid.\nError: rc=100 (0x64)\n");
  options[kInteractiveModeRow].value = nullptr;
}

TEST_F(ErrorReportTest, PauseDrainsALongAnswer) {
  typeInput(std::string(40, 'x') + "\nnext\n");
  testing::internal::CaptureStdout();
  CORE_pause(nullptr);
  CORE_pause("Again.");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Press the Enter key to continue.\nAgain.\n");
  EXPECT_EQ(fgetc(stdin), EOF);
}

}  // namespace
