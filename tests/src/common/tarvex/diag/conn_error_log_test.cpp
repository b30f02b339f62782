// The connection error log of simulated ports: a failed login shown decoded on the console and in
// the export file alike, the target filter, raw time stamps without the firmware's start time,
// and the export's failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "api/target_api.h"
#include "base/ids.h"
#include "base/scoped.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "diag/conn_error_format.h"
#include "diag/conn_error_log.h"
#include "framework/param_entry.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "support/tarvex_run.h"

namespace {

// Provokes a failed login on a simulated port and reads the resulting connection error log back
// through the console display, the export file, the menu item and the command line program. The
// fixture writes a target with an address that never answers, and the firmware then logs the
// failure. Most tests call displayConnectionErrors_Implementation, whose arguments choose the
// port, a target filter, an optional file and whether that file is overwritten. Only the last test
// bypasses the ports and hands its own entries to the formatter.
constexpr uint32_t kTarget = 5;
// An instance that holds no port.
constexpr uint32_t kAbsent = 31;
// Taken from a range reserved for documentation, so it belongs to no real host.
constexpr uint8_t kUnreachable[4] = {192, 0, 2, 200};

class ConnErrorLog : public LoadedPortsConsoleTest {
 protected:
  /// Writes a named target at an unreachable address into RAM slot kTarget of the first port of
  /// `model`: its login fails and the firmware logs it. The port's instance.
  static uint32_t failLogin(int32_t model) {
    hbaEntry_t& hba = current(model);
    const auto port = static_cast<uint32_t>(hba.driverInst);
    EXPECT_TRUE(simctl::addTarget(port, kTarget, 2, kDeviceNoSession));
    DEVICEENTRYISCSI entry{};
    // The entry is read back first and only its address replaced; the target's name and other
    // settings go back unchanged.
    EXPECT_EQ(RVGetInitialDDBEntry(hba.device, &entry, kTarget, 0), 0u);
    std::copy(std::begin(kUnreachable), std::end(kUnreachable), entry.EntryInfo.IPAddr.IPAddress);
    EXPECT_EQ(RVSetDDBEntry(hba.device, &entry, kTarget), 0u);
    // The display functions expect the table instance, not the driver instance used for the
    // simulator above.
    return static_cast<uint32_t>(hba.tableInst);
  }
  /// Runs tarvex in a new process on this case's simulated host.
  static ProgramRun runTarvex(const std::vector<std::string>& arguments) {
    // The program is expected in the same directory as the simulator's runner.
    const std::string tarvex =
        (std::filesystem::path(simctl::runnerPath()).parent_path() / "tarvex").string();
    return runProgram(tarvex, arguments);
  }
  /// The first labelled entry block of `text`, from its index line to its count of errors.
  static std::string entryBlock(const std::string& text) {
    // If the text has no such line, the searches carry the not-found position along and the result
    // is empty, which the export test uses to show that no entry was printed.
    const size_t begin = text.find("inst ");
    const size_t index = text.find("Entry Index:", begin);
    const size_t end = text.find("Number Consecutive Errors:", index);
    if (index == std::string::npos || end == std::string::npos) return {};
    // Searching backwards from the index label finds the start of that very line, even if the word
    // occurs earlier in the text. The closing line break is left out.
    return text.substr(text.rfind("inst ", index),
                       text.find('\n', end) - text.rfind("inst ", index));
  }
};

TEST_F(ConnErrorLog, FailedLoginShowsDecodedOnTheConsoleAndInTheExport) {
  for (int32_t model : {kModelJ327, kModelY623}) {
    SCOPED_TRACE(model);
    const uint32_t instance = failLogin(model);
    clearPrinted();
    ASSERT_EQ(displayConnectionErrors_Implementation(instance, kAllTargets, nullptr, 1), 0);
    const std::string console = printed();
    EXPECT_NE(console.find("Number of entries = 0x1 (1)\n"), std::string::npos) << console;
    const std::string block = entryBlock(console);
    EXPECT_NE(block.find("Target ID                : 5\n"), std::string::npos) << console;
    EXPECT_NE(block.find("Entry Type               : Close cause (0x1)\n"), std::string::npos);
    // A login the target's address never answers: the firmware could not connect.
    EXPECT_NE(block.find("Error Type               : Unable to connect to target. (0x4)\n"),
              std::string::npos)
        << block;
    EXPECT_NE(block.find("Detail Code              : Unable to establish TCP connection. (0x6)\n"),
              std::string::npos)
        << block;
    EXPECT_NE(console.find("Number of displayed entries (for all target IDs) = 0x1 (1)\n"),
              std::string::npos);
    EXPECT_NE(console.find("second(s) since last entry"), std::string::npos);

    // Both models use the same path, so the second round also shows that overwriting works: a
    // leftover first block would belong to the other port.
    const std::string path = scratchPath("log.txt");
    clearPrinted();
    ASSERT_EQ(displayConnectionErrors_Implementation(instance, kAllTargets, path.c_str(), 1), 0);
    const std::string file = fileText(path);
    // The blocks can be compared literally because they end before the line with the elapsed
    // seconds, which may change between two calls.
    EXPECT_EQ(entryBlock(file), block);
    EXPECT_EQ(entryBlock(printed()), "") << "the entries go into the file only";
    EXPECT_NE(file.find("Number of displayed entries (for all target IDs) = 0x1 (1)\n"),
              std::string::npos);
    EXPECT_NE(file.find("second(s) since last entry"), std::string::npos);

    // Without overwrite the file is appended to.
    ASSERT_EQ(displayConnectionErrors_Implementation(instance, kAllTargets, path.c_str(), 0), 0);
    // The old content has to stand unchanged at the front; the part behind it must hold the entry
    // once more.
    const std::string appended = fileText(path);
    EXPECT_EQ(appended.substr(0, file.size()), file);
    EXPECT_EQ(entryBlock(appended.substr(file.size())), block);
  }
}

TEST_F(ConnErrorLog, EveryConsoleLineCarriesTheResultPrefixOnce) {
  const uint32_t instance = failLogin(kModelY623);
  trace_config_values& settings = *cfg_get_trace_cfg_values();
  const ScopedValue dated(settings.iscsi_cli_trace_output_console_datetimeprefix.value, 1);
  // Digits and slashes for the date, a hyphen, digits and colons for the time, then the angle
  // bracket and a blank.
  const std::regex prefix("^[0-9/]+-[0-9:]+> ");
  for (const char* layout : {"labelled", "fields"}) {
    SCOPED_TRACE(layout);
    if (layout[0] == 'f') {
      ASSERT_EQ(setFieldOutput("on"), 0u);
    }
    clearPrinted();
    ASSERT_EQ(displayConnectionErrors_Implementation(instance, kAllTargets, nullptr, 1), 0);
    // The option lives in a table shared with other tests, so it is cleared before the text is
    // judged.
    FW_clearParam(paramTable, kOptFieldOutput);
    const std::string text = printed();
    size_t lines = 0;
    for (size_t begin = 0; begin < text.size();) {
      const size_t end = text.find('\n', begin);
      const std::string line = text.substr(begin, end - begin);
      // A last line without a line break also ends the loop: substr takes the rest and the
      // position moves to the end.
      begin = end == std::string::npos ? text.size() : end + 1;
      // Blank lines carry no prefix and are not counted.
      if (line.empty()) continue;
      ++lines;
      EXPECT_TRUE(std::regex_search(line, prefix)) << line;
      // The second search begins just behind the first bracket and blank; another hit would mean a
      // doubled prefix.
      EXPECT_EQ(line.find("> ", line.find("> ") + 2), std::string::npos) << line;
    }
    // Without a minimum, an empty output would pass, as the loop would have nothing to check.
    EXPECT_GE(lines, 4u) << text;
  }
}

TEST_F(ConnErrorLog, TargetFilterLeavesOtherTargetsOutAndNamesItsTarget) {
  const uint32_t instance = failLogin(kModelY512);
  clearPrinted();
  // The log holds one entry, for target 5. Filtering for 9 is no error: the result is 0 and the
  // closing line counts no entries.
  ASSERT_EQ(displayConnectionErrors_Implementation(instance, 9, nullptr, 1), 0);
  EXPECT_FALSE(shows("Entry Index")) << printed();
  EXPECT_TRUE(shows("Number of displayed entries (for Iarget ID: 9) = 0x0 (0)\n"));
  clearPrinted();
  ASSERT_EQ(displayConnectionErrors_Implementation(instance, kTarget, nullptr, 1), 0);
  EXPECT_TRUE(shows("Entry Index: 0\n"));
  EXPECT_TRUE(shows("Number of displayed entries (for Iarget ID: 5) = 0x1 (1)\n"));
}

TEST_F(ConnErrorLog, WithoutTheControlBlockTheRawTimeStampsShowAndNoElapsedLine) {
  const uint32_t instance = failLogin(kModelJ327);
  // Cleared only after the failed login is in the log, so that just the display runs without the
  // control block.
  current(kModelJ327).IFW->acbSupported = 0;
  clearPrinted();
  ASSERT_EQ(displayConnectionErrors_Implementation(instance, kAllTargets, nullptr, 1), 0);
  // Milliseconds always take three digits, so 5 of them would read .005.
  EXPECT_TRUE(std::regex_search(printed(),
                                std::regex("Timestamp \\(or seconds\\)   : [0-9]+\\.[0-9]{3}\n")))
      << printed();
  EXPECT_FALSE(shows("since last entry"));
}

TEST_F(ConnErrorLog, EmptyLogShowsItsCountAlone) {
  const auto instance = static_cast<uint32_t>(current(kModelJ339).tableInst);
  // No login has failed on this port. An empty log is a success and ends after its count, without
  // the closing lines.
  ASSERT_EQ(displayConnectionErrors_Implementation(instance, kAllTargets, nullptr, 1), 0);
  EXPECT_TRUE(shows("Number of entries = 0x0 (0)\n"));
  EXPECT_FALSE(shows("displayed entries"));
  EXPECT_FALSE(shows("Elapsed"));
}

TEST_F(ConnErrorLog, FailuresGiveTheirCodes) {
  const uint32_t instance = failLogin(kModelY623);
  EXPECT_EQ(displayConnectionErrors_Implementation(kAbsent, kAllTargets, nullptr, 1),
            CORE_ERR_HBAINV);

  // The next request is the one that fetches the log, as the printed RVGetLogs line confirms.
  ASSERT_TRUE(simctl::failNextRequest(static_cast<uint32_t>(current(kModelY623).driverInst), 1));
  clearPrinted();
  EXPECT_EQ(displayConnectionErrors_Implementation(instance, kAllTargets, nullptr, 1),
            CORE_ERR_RVX_FAIL);
  EXPECT_TRUE(shows("RVGetLogs return code = 0x")) << printed();
  // The number of entries is unknown when the fetch fails, so no count may appear.
  EXPECT_FALSE(shows("Number of entries"));

  // A file that does not open: nothing is written, the console still gets the closing lines.
  const std::string missing = scratchPath("no/such/folder/log.txt");
  clearPrinted();
  EXPECT_EQ(displayConnectionErrors_Implementation(instance, kAllTargets, missing.c_str(), 1),
            CORE_ERR_INVFILE);
  EXPECT_TRUE(shows("Could not open export file \"" + missing +
                    "\" for writing.\n"
                    "Connection Errors were not saved!!\n"));
  EXPECT_TRUE(shows("since last entry"));

  // A full disk: every write fails.
  clearPrinted();
  // This Linux device can be opened but refuses data for lack of space, which separates a failed
  // write from a file that does not open.
  EXPECT_EQ(displayConnectionErrors_Implementation(instance, kAllTargets, "/dev/full", 1),
            CORE_ERR_WRITE_FAILED);
  EXPECT_TRUE(shows("Connection Errors were not saved!!")) << printed();
}

TEST_F(ConnErrorLog, ExportMenuItemAsksForAName) {
  const uint32_t instance = failLogin(kModelY512);
  // The menu item takes no port argument and works on the current one.
  HBA_setCurrentInstance(instance);
  typeInput("\n");
  // A refused file name is reported on the console only; the result stays 0.
  EXPECT_EQ(hbaDiag_exportConnectionErrors(), 0u);
  EXPECT_TRUE(shows("Enter the filename to save the connection error log to:"));
  EXPECT_TRUE(shows("That filename is invalid.\n"));

  const std::string path = scratchPath("menu.txt");
  typeInput(path + "\n");
  EXPECT_EQ(hbaDiag_exportConnectionErrors(), 0u);
  EXPECT_NE(fileText(path).find("Entry Type               : Close cause (0x1)\n"),
            std::string::npos);
}

TEST_F(ConnErrorLog, SwitchShowsOnePortOrEveryPortAndExportsThemAll) {
  const uint32_t y512 = failLogin(kModelY512);
  const uint32_t j327 = failLogin(kModelJ327);
  const std::string one = std::to_string(y512);
  // The new process runs on the same simulated host, so it sees the logins that failed here.
  ProgramRun run = runTarvex({"-dce", one});
  EXPECT_EQ(run.status, 0) << run.text;
  EXPECT_NE(run.out.find("inst " + one + " Entry Index: 0\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Entry Type               : Close cause (0x1)\n"), std::string::npos);

  // The second value is the target ID to filter for; a third, as tried below, ends the program
  // with status 100.
  run = runTarvex({"-dce", one, "9"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("(for Iarget ID: 9) = 0x0 (0)"), std::string::npos) << run.out;
  EXPECT_EQ(runTarvex({"-dce", one, "5", "1"}).status, 100);

  // Every port: the first overwrites the file, the others append to it.
  const std::string path = scratchPath("all.txt");
  // Content from before the run makes it visible that the first port really overwrites the file.
  writeText(path, "old content\n");
  run = runTarvex({"-dce", "-CEFILE", path});
  EXPECT_EQ(run.status, 0) << run.text;
  const std::string file = fileText(path);
  EXPECT_EQ(file.find("old content"), std::string::npos);
  // Finding both ports in one file shows that the later one did not replace the earlier one's
  // entries.
  EXPECT_NE(file.find("inst " + one + " Entry Index: 0\n"), std::string::npos) << file;
  EXPECT_NE(file.find("inst " + std::to_string(j327) + " Entry Index: 0\n"), std::string::npos);
  EXPECT_EQ(runTarvex({"-dce", "-CEFILE", "/dev/full"}).status, int(CORE_ERR_WRITE_FAILED));
}

// Entries of a log of the test's own, through the formatter into a file.
TEST(ConnErrorFormat, DeltaAndFieldLayout) {
  // The second entry comes 1.5 seconds after the first: 11.750 - 10.250. Its state 0x25, type 3
  // and count 2 differ from the first entry's, so output from the wrong entry would show.
  const CONNERRORENTRY entries[] = {
      {{10, 250}, 3, 0x24, 1, 4, 0, 1, {}},
      {{11, 750}, 3, 0x25, 3, 0, 0, 2, {}},
  };
  // The first entry has no predecessor, so its delta is 0 rather than its own time.
  EXPECT_EQ(connErrorDeltaMillis(entries, 0), 0u);
  EXPECT_EQ(connErrorDeltaMillis(entries, 1), 1500u);
  // One day, hour, minute and second: 86400 + 3600 + 60 + 1.
  EXPECT_EQ(to_secs(1, 1, 1, 1), 90061u);

  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ConnErrorSink sink{false, file, false};
  // With an empty boot time the entry's own time is shown as it stands, 11.750. The final 2 is the
  // instance in the index line.
  const ConnErrorLogView log{entries, FWBOOTTIME{}, kAllTargets, 2};
  uint32_t shown = 0;
  writeConnErrorEntry(&sink, log, 1, &shown);
  ASSERT_EQ(setFieldOutput("on"), 0u);
  // The same entry again, now as fields; the counter grows with each call, hence 2.
  writeConnErrorEntry(&sink, log, 1, &shown);
  FW_clearParam(paramTable, kOptFieldOutput);
  EXPECT_EQ(shown, 2u);
  // Standard C requires repositioning between writing to a stream and reading from it.
  std::rewind(file);
  std::string text(4096, '\0');
  // The string is first a buffer of 4096 bytes and is then cut to the number actually read.
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  EXPECT_NE(text.find("inst 2 Entry Index: 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Delta Time (in seconds)  : 1.500\n"), std::string::npos);
  EXPECT_NE(text.find("Timestamp (or seconds)   : 11.750\n"), std::string::npos);
  EXPECT_NE(text.find("Original State           : Logged in (0x25)\n"), std::string::npos);
  EXPECT_NE(text.find("Entry Type               : Info only (0x3)\n"), std::string::npos);
  EXPECT_NE(text.find("Number Consecutive Errors: 2\n"), std::string::npos);
  // The delta is right-aligned: seven blanks and five characters fill twelve columns.
  EXPECT_NE(text.find("       1.500|"), std::string::npos);
  EXPECT_NE(text.find("| 3|Logged in (0x25)|Info only (0x3)|"), std::string::npos);
  EXPECT_NE(text.find("|2|\n"), std::string::npos);
  EXPECT_FALSE(sink.writeFailed);
}

}  // namespace
