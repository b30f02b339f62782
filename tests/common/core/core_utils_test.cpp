#include "core/core_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/config.h"
#include "core/trace.h"
#include "support/scratch.h"

namespace {

int answer(int (*test)(char*), std::string text) { return test(text.data()); }

TEST(Answers, YesAndNoTrimAndIgnoreCase) {
  for (const char* yes : {"y", "Y", "yes", " YeS\t", "\tyes \n"}) {
    EXPECT_EQ(answer(utils_theAnswerIsYES, yes), 1) << yes;
  }
  for (const char* notYes : {"", "ye", "yess", "no", "y e", "1"}) {
    EXPECT_EQ(answer(utils_theAnswerIsYES, notYes), 0) << notYes;
  }
  EXPECT_EQ(utils_theAnswerIsYES(nullptr), 0);
  EXPECT_EQ(answer(utils_theAnswerIsNO, " No "), 1);
  EXPECT_EQ(answer(utils_theAnswerIsNO, "n"), 1);
  EXPECT_EQ(answer(utils_theAnswerIsNO, "nope"), 0);
  EXPECT_EQ(answer(utils_theAnswerIsEMPTY, " \t\n"), 1);
  EXPECT_EQ(utils_theAnswerIsEMPTY(nullptr), 1);
  EXPECT_EQ(answer(utils_theAnswerIsEMPTY, " x "), 0);
}

TEST(Answers, TrimmingChangesTheCallersText) {
  std::string text = "  yes  ";
  utils_theAnswerIsYES(text.data());
  EXPECT_STREQ(text.c_str(), "yes");
}

TEST(Answers, TrueAndFalseAreExact) {
  EXPECT_EQ(utils_theAnswerIsTRUE("TrUe"), 1);
  EXPECT_EQ(utils_theAnswerIsTRUE("true "), 0);
  EXPECT_EQ(utils_theAnswerIsTRUE(nullptr), 0);
  EXPECT_EQ(utils_theAnswerIsFALSE("FALSE"), 1);
  EXPECT_EQ(utils_theAnswerIsFALSE("fals"), 0);
}

TEST(CoreUtils, FileNameAfterTheLastSeparator) {
  EXPECT_STREQ(utils_get_file_strip_path("../../src/a.c"), "a.c");
  EXPECT_STREQ(utils_get_file_strip_path("a.c"), "a.c");
  EXPECT_STREQ(utils_get_file_strip_path("/x"), "x");
  EXPECT_STREQ(utils_get_file_strip_path("dir\\b.c"), "b.c");
  EXPECT_STREQ(utils_get_file_strip_path("dir/"), "");
  EXPECT_STREQ(utils_get_file_strip_path(nullptr), "");
}

TEST(CoreUtils, MacTextIsUpperCase) {
  const uint8_t mac[] = {0x00, 0x0e, 0x1e, 0xab, 0xcd, 0xef};
  EXPECT_STREQ(getMACStr(mac), "00-0E-1E-AB-CD-EF");
}

TEST(CoreUtils, NumbersFilesAndSizes) {
  EXPECT_EQ(CORE_isNumber("0012"), 1);
  EXPECT_EQ(CORE_isNumber(""), 0);
  EXPECT_EQ(CORE_isNumber("12a"), 0);
  EXPECT_EQ(CORE_isNumber(nullptr), 0);

  EXPECT_EQ(FileExists(writeText(scratchPath("present"), "x").c_str()), 1);
  EXPECT_EQ(FileExists(scratchPath("absent").c_str()), 0);
  EXPECT_EQ(std::string(utils_getcwd()), scratchPath("").substr(0, scratchPath("").size() - 1));

  EXPECT_EQ(CoreCalcLunSize(2097152, 512), 1024u);
  EXPECT_EQ(CoreCalcLunSize(3, 2097152), 6u);
  EXPECT_EQ(CoreCalcLunSize(100, 0), 0u);
}

TEST(CoreUtils, ZeroedAllocationRefusesZeroBytes) {
  cfg_init_trace_cfg_values();
  trace_init_glob_vars();
  testing::internal::CaptureStderr();
  EXPECT_EQ(dwix_CoreZMalloc(0), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to allocate memory for size"),
            std::string::npos);
  auto* block = static_cast<uint8_t*>(dwix_CoreZMalloc(64));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0);
  free(block);
  EXPECT_EQ(dwix_CoreMalloc(0), nullptr);
}

}  // namespace
