#include "base/trace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <regex>
#include <string>

#include "support/device_fixtures.h"
#include "support/scratch.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

int evaluated = 0;
int sideEffect() { return ++evaluated; }

TEST(DeviceTrace, LinesPassUpToTheLevelAndEntryLinesSetTheTraceDevice) {
  traceDeviceLibrary(kDevTrace);
  EXPECT_GT(RVfprintf(7, "dev.cpp", 12, kDevEntry, "Enter: %s\n", "one"), 0);
  EXPECT_EQ(RVGetTraceDevice(), 7u);
  RVfprintf(kCurrentTraceDevice, "dev.cpp", 13, kDevTrace, "detail\n");
  EXPECT_EQ(RVfprintf(3, "dev.cpp", 14, kDevBulk, "bulk\n"), 0);
  RVfprintfND("dev.cpp", 15, kDevError, "error\n");

  const std::string text = deviceTraceText();
  EXPECT_NE(text.find("dev.cpp(0012): Enter: one\n"), std::string::npos) << text;
  EXPECT_NE(text.find("dev.cpp(0013): detail\n"), std::string::npos) << text;
  EXPECT_NE(text.find("dev.cpp(0015): error\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("bulk"), std::string::npos) << text;
  EXPECT_EQ(RVGetTraceDevice(), 7u);
}

TEST(DeviceTrace, ALineStartsWithTheTimeItsMillisecondsAndItsSource) {
  traceDeviceLibrary(kDevTrace);
  const int written = RVfprintf(1, "C:\\src\\oxutil.c", 7, kDevTrace, "x=%d\n", 5);
  const std::string text = deviceTraceText();
  EXPECT_EQ(written, int(text.size()));
  EXPECT_TRUE(std::regex_match(
      text, std::regex(R"(\[\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}:\d{5}\] oxutil.c\(0007\): x=5
)"))) << text;
}

TEST(DeviceTrace, ExactLevelPassesThatLevelAlone) {
  traceDeviceLibrary(kTraceExactLevel | kDevRefusal);
  DEV_ERROR("error\n");
  DEV_REFUSAL("refused\n");
  DEV_TRACE("detail\n");
  const std::string text = deviceTraceText();
  EXPECT_NE(text.find("refused"), std::string::npos) << text;
  EXPECT_EQ(text.find("error"), std::string::npos) << text;
  EXPECT_EQ(text.find("detail"), std::string::npos) << text;

  // An entry line is written at the detail level, also when only that level passes.
  traceDeviceLibrary(kTraceExactLevel | kDevTrace);
  DEV_LOG(kDevEntry, "Enter: one\n");
  DEV_LOG_FOR(5, kDevEntry, "Enter: two\n");
  const std::string entries = deviceTraceText();
  EXPECT_NE(entries.find("Enter: one\n"), std::string::npos) << entries;
  EXPECT_NE(entries.find("Enter: two\n"), std::string::npos) << entries;
  EXPECT_EQ(RVGetTraceDevice(), 5u);
}

TEST(DeviceTrace, WithoutAFileOnlyTheConsoleIsADestination) {
  const std::string path = scratchPath("never.trace");
  EXPECT_EQ(RVEnableDebugTraceiSCSI(path.c_str(), nullptr, 0, kTraceNoFile | kDevTrace), 0u);
  EXPECT_EQ(g_DebugTraceFlags, 0u);
  EXPECT_EQ(testDoTrace(kDevError), 1);

  EXPECT_EQ(
      RVEnableDebugTraceiSCSI(path.c_str(), nullptr, 0, kTraceNoFile | kTraceToConsole | kDevTrace),
      0u);
  CaptureStdout();
  EXPECT_EQ(RVfprintf(0, "dev.cpp", 1, kDevTrace, "to the console\n"), 0);
  RVPrintRawData(0, kDevTrace, "ab", 2);
  const std::string shown = GetCapturedStdout();
  EXPECT_NE(shown.find("dev.cpp(0001): to the console\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Length Showing = 2\n"), std::string::npos) << shown;
  struct stat status;
  EXPECT_NE(stat(path.c_str(), &status), 0);
}

TEST(DeviceTrace, FilterIsFreeWhenTracingIsOffOrTheLevelIsAbove) {
  EXPECT_EQ(testDoTrace(kDevError), 1);
  DEV_ERROR("%d\n", sideEffect());
  traceDeviceLibrary(kDevWarning);
  DEV_TRACE("%d\n", sideEffect());
  DEV_BULK("%d\n", sideEffect());
  EXPECT_EQ(evaluated, 0);
  DEV_WARNING("%d\n", sideEffect());
  EXPECT_EQ(evaluated, 1);
}

TEST(DeviceTrace, FileThatDoesNotOpenLeavesTracingOff) {
  const std::string path = scratchPath("missing/device.trace");
  EXPECT_EQ(RVEnableDebugTraceiSCSI(path.c_str(), nullptr, 0, kDevTrace), uint32_t(ENOENT));
  EXPECT_EQ(g_DebugTraceFlags, 0u);
  EXPECT_STREQ(g_TraceFileName, "");
  EXPECT_EQ(RVEnableDebugTraceiSCSI(nullptr, nullptr, 0, kDevTrace), 0u);
  EXPECT_EQ(g_DebugTraceFlags, 0u);
}

TEST(DeviceTrace, ANewSetUpClosesTheOldFileAndFlagsZeroSwitchItOff) {
  const std::string first = traceDeviceLibrary(kDevTrace);
  DEV_TRACE("first\n");
  const std::string second = scratchPath("second.trace");
  RVEnableDebugTraceiSCSI(second.c_str(), nullptr, 0, kDevTrace);
  DEV_TRACE("second\n");
  RVEnableDebugTraceiSCSI(second.c_str(), nullptr, 0, 0);
  DEV_TRACE("third\n");
  EXPECT_EQ(fileText(first).find("second"), std::string::npos);
  EXPECT_NE(fileText(second).find("second"), std::string::npos);
  EXPECT_EQ(fileText(second).find("third"), std::string::npos);
}

TEST(DeviceTrace, AFileGrownAboveTheMaximumIsMovedToTheArchiveFirst) {
  const std::string path = writeText(scratchPath("device.trace"), std::string(2000, 'o'));
  const std::string archive = scratchPath("device-archive.trace.old");
  writeText(archive, "older archive");
  ASSERT_EQ(RVEnableDebugTraceiSCSI(path.c_str(), archive.c_str(), 1000, kDevTrace), 0u);
  EXPECT_STREQ(g_ArchiveName, archive.c_str());
  DEV_TRACE("fresh\n");
  EXPECT_EQ(fileText(archive), std::string(2000, 'o'));
  const std::string text = fileText(path);
  EXPECT_EQ(text.find("oooo"), std::string::npos) << text;
  EXPECT_NE(text.find("fresh\n"), std::string::npos) << text;
  DEV_TRACE("again\n");
  EXPECT_NE(fileText(path).find("fresh\n"), std::string::npos);
}

TEST(DeviceTrace, ALongPathIsCutTo511Characters) {
  // Folders make the first 511 characters a path that can be opened.
  std::string folder = scratchPath("");
  while (folder.size() < 400) {
    folder += std::string(100, 'd') + "/";
    mkdir(folder.c_str(), 0700);
  }
  const std::string path = folder + std::string(600 - folder.size(), 'f');
  ASSERT_EQ(RVEnableDebugTraceiSCSI(path.c_str(), nullptr, 0, kDevTrace), 0u);
  EXPECT_EQ(std::string(g_TraceFileName), path.substr(0, 511));
  DEV_TRACE("cut\n");
  EXPECT_NE(fileText(path.substr(0, 511)).find("cut"), std::string::npos);
}

TEST(DeviceTrace, HexDumpShowsSixteenBytesALine) {
  traceDeviceLibrary(kDevTrace);
  std::string bytes = "0123456789abcde\x01";
  bytes += 'Z';
  RVPrintRawUnlimited(0, kDevTrace, bytes.data(), 17);
  fflush(nullptr);  // dumps are not flushed
  EXPECT_EQ(deviceTraceText(),
            "Length Showing = 17\n"
            "  0000 :  30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 01  :  0123456789abcde.\n"
            "  0010 :  5a" +
                std::string(15 * 3, ' ') + "  :  Z" + std::string(15, ' ') + "\n");
}

TEST(DeviceTrace, RawDataShowsAtMost768Bytes) {
  traceDeviceLibrary(kDevTrace);
  const std::string bytes(1000, 'q');
  RVPrintRawData(0, kDevBulk, bytes.data(), 1000);
  EXPECT_EQ(deviceTraceText(), "");
  RVPrintRawData(0, kDevTrace, bytes.data(), 1000);
  fflush(nullptr);  // dumps are not flushed
  const std::string text = deviceTraceText();
  EXPECT_TRUE(text.starts_with("Actual Buffer Length 1000\nLength Showing = 768\n")) << text;
  EXPECT_NE(text.find("  02f0 : "), std::string::npos);
  EXPECT_EQ(text.find("  0300 : "), std::string::npos);
  RVPrintRawData(0, kDevTrace, bytes.data(), 0);
  fflush(nullptr);
  EXPECT_TRUE(deviceTraceText().ends_with("Length Showing = 0\n"));
}

TEST(DeviceTrace, UserTraceWritesWithoutPrefixOrFilter) {
  traceDeviceLibrary(kDevError);
  EXPECT_EQ(RVUserTrace(0, "plain %s\n", "text"), 0);
  EXPECT_EQ(deviceTraceText(), "plain text\n");
}

TEST(DeviceTrace, RequestsHaveDisplayNames) {
  const struct {
    uint32_t code;
    uint32_t subcode;
    const char* name;
    const char* subcodeName;
  } cases[] = {
      {0xC06A7A00, 1, "Query", "HBA iSCSI Node"},
      {0xC06A7A00, 8, "Query", "Chip"},
      {0xC06A7A00, 9, "Query", "Unknown SubCode"},
      {0xC06A7A03, 6, "Get Data", "DDB Defaults"},
      {0xC06A7A11, 1, "INT Set Data", "Set FLASH"},
      {0xC06A7A2A, 0, "HBA Command Driver Create FW Mini-Dump", "Unknown SubCode"},
      {0xC06A7A07, 1, "Unknown", "Unknown SubCode"},
      {0x2A, 1, "Unknown", "Unknown SubCode"},
  };
  for (const auto& one : cases) {
    char name[64];
    char subcodeName[64];
    translateIoctlCmds(one.code, one.subcode, name, sizeof name, subcodeName, sizeof subcodeName);
    EXPECT_STREQ(name, one.name) << std::hex << one.code;
    EXPECT_STREQ(subcodeName, one.subcodeName) << std::hex << one.code;
  }
  char shortName[4];
  translateIoctlCmds(0xC06A7A05, 0, shortName, sizeof shortName, nullptr, 0);
  EXPECT_STREQ(shortName, "Sen");
}

}  // namespace
