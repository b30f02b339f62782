#include "core/trace.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/config.h"
#include "support/scratch.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

class TraceTest : public testing::Test {
 protected:
  void SetUp() override {
    cfg_init_trace_cfg_values();
    trace_init_glob_vars();
  }
  void TearDown() override { trace_init_glob_vars(); }

  trace_config_values& settings = *cfg_get_trace_cfg_values();

  /// Standard output and standard error of one call.
  template <typename Action>
  std::pair<std::string, std::string> console(Action action) {
    CaptureStdout();
    CaptureStderr();
    action();
    std::string out = GetCapturedStdout();
    return {out, GetCapturedStderr()};
  }

  /// A trace file in the scratch folder, without date prefixes.
  std::string openTraceFile() {
    const std::string path = scratchPath("tarvex.trace");
    snprintf(settings.iscsi_cli_trace_output_file_filename.text, kCfgTextField, "%s", path.c_str());
    settings.iscsi_cli_trace_output_file.value = 1;
    settings.iscsi_cli_trace_output_file_datetimeprefix.value = 0;
    EXPECT_EQ(trace_open_file(path.c_str()), 0);
    return path;
  }
};

TEST_F(TraceTest, DefaultsPassUpToWarningsAndSendErrorsToStandardError) {
  struct Case {
    int32_t level;
    const char* out;
    const char* err;
  } const cases[] = {
      {0, "m\n", ""}, {1, "Unknown: m\n", ""}, {50, "", "Error: m\n"}, {100, "Warning: m\n", ""},
      {200, "", ""},  {1001, "", ""},
  };
  for (const Case& c : cases) {
    const auto [out, err] = console([&] { trace_LogMessage(1, "x.cpp", c.level, "m\n"); });
    EXPECT_EQ(out, c.out) << c.level;
    EXPECT_EQ(err, c.err) << c.level;
  }
}

TEST_F(TraceTest, LevelFilterFollowsTheSettings) {
  struct Case {
    int32_t configured;
    bool onlyThatLevel;
    int32_t level;
    bool passes;
  } const cases[] = {
      {400, true, 0, true},     {400, true, 400, true}, {400, true, 50, false},
      {400, true, 1000, false}, {400, false, 50, true}, {400, false, 411, false},
      {0, false, 0, true},      {0, false, 1, false},   {-1, false, 0, false},
  };
  for (const Case& c : cases) {
    settings.iscsi_cli_trace_level.value = c.configured;
    settings.iscsi_cli_trace_output_setlevelonly.value = c.onlyThatLevel;
    const auto [out, err] = console([&] { trace_LogMessage(1, "x.cpp", c.level, "m\n"); });
    EXPECT_EQ(!(out + err).empty(), c.passes) << c.configured << " " << c.level;
    EXPECT_EQ(trace_is_trace_needed(c.level), c.passes ? 1 : 0);
  }
}

TEST_F(TraceTest, ConsoleRouteFollowsTheTraceMenuAndResultSwitches) {
  struct Case {
    bool traces, menus, results, menuLine;
    int32_t level;
    int expected;
  } const cases[] = {
      {true, true, true, false, 400, 1},  {true, false, false, true, 0, 0},
      {false, true, false, true, 400, 1}, {true, true, false, false, 0, 0},
      {false, true, true, false, 0, 1},   {false, true, true, false, 50, 0},
      {false, false, true, false, 0, 1},  {true, false, true, false, 50, 1},
  };
  for (const Case& c : cases) {
    settings.iscsi_cli_trace_output_console.value = c.traces;
    settings.iscsi_cli_menu_output_console.value = c.menus;
    settings.iscsi_cli_result_output_console.value = c.results;
    settings.menu_output = c.menuLine;
    EXPECT_EQ(trace_output_to_console(&settings, c.level), c.expected)
        << c.traces << c.menus << c.results << c.menuLine << " " << c.level;
  }
}

TEST_F(TraceTest, SourceSuffixReplacesTheTrailingNewline) {
  settings.iscsi_cli_trace_output_src_line_and_file.value = 1;
  for (const char* message : {"abc\n", "abc"}) {
    EXPECT_EQ(console([&] { trace_LogMessage(12, "src/x\\hba", 0, "%s", message); }).first,
              "abc (12 hba)\n");
  }
  EXPECT_EQ(console([] { trace_LogMessage(7, "a/b.cpp", 100, "w\n"); }).first,
            "Warning: w (7 b.cpp)\n");

  char buffer[64];
  trace_set_output_buffer__info(buffer, sizeof buffer);
  EXPECT_EQ(console([] { trace_LogMessage(12, "src/hba", 0, "abc\n"); }).first, "");
  EXPECT_STREQ(buffer, "abc(12 hba)\n");
}

TEST_F(TraceTest, ConsoleDatePrefixPrecedesTheWord) {
  settings.iscsi_cli_trace_output_console_datetimeprefix.value = 1;
  const std::string out = console([] { trace_LogMessage(1, "x", 100, "w\n"); }).first;
  EXPECT_TRUE(testing::internal::RE::FullMatch(
      out, "[0-9][0-9]/[0-9][0-9]/[0-9]+-[0-9][0-9]:[0-9][0-9]:[0-9][0-9]> Warning: w\n"))
      << out;
}

TEST_F(TraceTest, CaptureBufferKeepsOneTerminatedTextAndDropsWhatNoLongerFits) {
  char buffer[10];
  memset(buffer, '#', sizeof buffer);
  trace_set_output_buffer__info(buffer, sizeof buffer);
  PRINT("0123456789");
  PRINT("more");
  EXPECT_STREQ(buffer, "01234567");
  EXPECT_EQ(buffer[9], '#');

  char fresh[32];
  trace_set_output_buffer__info(fresh, sizeof fresh);
  PRINT("a%d", 1);
  LOG_WARNING("b\n");
  EXPECT_STREQ(fresh, "a1Warning: b\n");

  trace_set_output_buffer__info(nullptr, sizeof fresh);
  EXPECT_EQ(trace_get_output_buffer__in_use(), 0);
  EXPECT_EQ(console([] { PRINT("c"); }).first, "c");
}

TEST_F(TraceTest, SilentWritesNothingAnywhere) {
  const std::string path = openTraceFile();
  trace_set_silent(1);
  const auto [out, err] = console([] {
    PRINT("r\n");
    LOG_ERROR("e\n");
  });
  trace_close_file();
  EXPECT_EQ(out + err, "");
  EXPECT_EQ(fileText(path), "");
  EXPECT_EQ(trace_is_verbose(), 0);
}

TEST_F(TraceTest, TraceFileGetsWordsAndRawBlocksUnchanged) {
  const std::string path = openTraceFile();
  settings.iscsi_cli_trace_level.value = 400;
  const auto [out, err] = console([] {
    PRINT("result\n");
    LOG_TRACE("step\n");
    trace_LogMessage0(1, "x", 0, "%s", "raw %d\n");
    trace_entering(3, "f.cpp", "name", "__FUNCTION__", nullptr);
    trace_entering(3, "f.cpp", "name", "function", "extra");
  });
  trace_close_file();
  EXPECT_EQ(out,
            "result\nDebug: step\nraw %d\nDebug: Entering: name\nDebug: Entering: function "
            "(extra)\n");
  EXPECT_EQ(fileText(path),
            "Info: result\nDebug: step\nraw %d\nDebug: Entering: name\nDebug: Entering: function "
            "(extra)\n");
}

TEST_F(TraceTest, FileDatePrefixIsOnByDefault) {
  const std::string path = openTraceFile();
  settings.iscsi_cli_trace_output_file_datetimeprefix.value = 1;
  console([] { PRINT("r\n"); });
  trace_close_file();
  EXPECT_TRUE(testing::internal::RE::FullMatch(fileText(path), "[0-9/]+-[0-9:]+> Info: r\n"));
}

TEST_F(TraceTest, FullTraceFileMovesToItsArchiveAndStartsAgain) {
  const std::string path = openTraceFile();
  const std::string archive = path + ".archive";
  settings.iscsi_cli_trace_output_file_maxsize.value = 30;
  console([] {
    PRINT("first message\n");   // 20 bytes with its word
    PRINT("second message\n");  // 41: the file reaches the maximum and moves
  });
  EXPECT_EQ(fileText(archive), "Info: first message\nInfo: second message\n");
  EXPECT_EQ(fileText(path), "");
  console([] {
    PRINT("third\n");
    PRINT("fourth message here\n");
  });
  trace_close_file();
  EXPECT_EQ(fileText(archive), "Info: third\nInfo: fourth message here\n");
  EXPECT_EQ(fileText(path), "");
}

TEST_F(TraceTest, ZeroOrTheNeverSizeKeepsOneGrowingFile) {
  for (const int32_t never : {0, kCfgMaxSizeNever}) {
    const std::string path = openTraceFile();
    settings.iscsi_cli_trace_output_file_maxsize.value = never;
    console([] {
      for (int i = 0; i < 10; ++i) PRINT("a line of trace\n");
    });
    trace_close_file();
    EXPECT_EQ(fileText(path).size(), 10 * strlen("Info: a line of trace\n"));
    EXPECT_EQ(fileText(path + ".archive"), "");
    remove(path.c_str());
  }
}

TEST_F(TraceTest, OverlongArchiveNameIsRefusedAndReported) {
  const std::string path = openTraceFile();
  settings.iscsi_cli_trace_output_file_maxsize.value = 1;
  memset(settings.iscsi_cli_trace_output_file_archive_filename_extension.text, 'x', kCfgTextMax);
  const auto [out, err] = console([] { PRINT("m\n"); });
  trace_close_file();
  EXPECT_NE(err.find("Error: Suspected file name: "), std::string::npos);
  EXPECT_NE(err.find("Error: Unable to get file size for file: "), std::string::npos);
  // The step's own messages still reach the file, which stays in place.
  EXPECT_EQ(fileText(path).rfind("Info: m\nError: Suspected file name: ", 0), 0u);
}

TEST_F(TraceTest, UnopenableTraceFileFailsWithAMessage) {
  const auto [out, err] =
      console([] { EXPECT_EQ(trace_open_file(scratchPath("missing/t").c_str()), 1); });
  EXPECT_NE(err.find("Error: Unable to open file: "), std::string::npos);
  EXPECT_EQ(trace_open_file(nullptr), 100);
}

int openDescriptors() {
  int count = 0;
  DIR* folder = opendir("/proc/self/fd");
  while (readdir(folder)) ++count;
  closedir(folder);
  return count;
}

TEST_F(TraceTest, ReinitialisingReleasesTheTraceFile) {
  const int before = openDescriptors();
  openTraceFile();
  EXPECT_EQ(openDescriptors(), before + 1);
  trace_init_glob_vars();
  EXPECT_EQ(openDescriptors(), before);
}

TEST_F(TraceTest, DroppedMessagesAreNeitherFormattedNorEvaluated) {
  int evaluated = 0;
  LOG_EVENT("%d\n", ++evaluated);
  EXPECT_EQ(evaluated, 0);
  console([&] { LOG_WARNING("%d\n", ++evaluated); });
  EXPECT_EQ(evaluated, 1);
}

TEST_F(TraceTest, EveryLevelHasItsWord) {
  struct Case {
    int32_t level;
    const char* console;
    const char* file;
  } const cases[] = {
      {0, "", "Info:"},          {50, "Error:", "Error:"},     {100, "Warning:", "Warning:"},
      {600, "Debug:", "Debug:"}, {1001, "Debug+:", "Debug+:"}, {412, "Unknown:", "Unknown:"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(trace_TranslateMessageTypeToString(c.level, 0), c.console);
    EXPECT_STREQ(trace_TranslateMessageTypeToString(c.level, 1), c.file);
  }
}

}  // namespace
