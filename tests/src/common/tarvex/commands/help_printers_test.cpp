/*
 * Checks the help and exit code texts both as lists of lines and as console output, with the
 * pauses between pages, and the version and internal code printers. The fixture builds the command
 * table before each test, because the tests compare the documented switches with it and look for
 * the mark on those without a command. Most checks split the captured output into lines and look
 * for whole lines, so a changed space in a text makes a test fail. The pause tests supply the
 * Enter keys before they print.
 */
#include "commands/help_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/text.h"
#include "commands/help_text.h"
#include "commands/registry.h"
#include "common/framework/console_fixture.h"
#include "core/core_errors.h"
#include "params/option_table.h"
#include "support/program_version.h"
#include "support/scratch.h"

namespace {

// A printed line must equal this text exactly to count as a pause. With any difference it would be
// counted as a help line and shift the later positions.
constexpr std::string_view kPausePrompt = "Press the Enter key to continue.";

class HelpPrinters : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    initAllCmdTbl();
  }
  // Undoes the setup in reverse: the command table goes while the console of the base class still
  // stands.
  void TearDown() override {
    freeAllCmdTbl();
    ConsoleTest::TearDown();
  }

  std::vector<std::string> printedLines() const {
    std::vector<std::string> lines;
    const std::string text = printed();
    // The pieces are views into the local text, so they are copied into strings before it goes
    // away.
    for (const std::string_view line : splitText(text, "\n", EmptyFields::kKeep)) {
      lines.emplace_back(line);
    }
    // Output that ends in a newline splits into one empty piece too many: "a\nb\n" gives "a", "b"
    // and "". One piece is dropped, so a blank line that was really printed at the end stays.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

  /// The printed line numbers (from 1, help lines only) after which a pause prompt came.
  std::vector<size_t> pausesAfter() const {
    // Prompts are left out of the count. With a prompt after 15 help lines and another after 15
    // more, the result is 15 and 30, not 15 and 31.
    std::vector<size_t> pauses;
    size_t count = 0;
    for (const std::string& line : printedLines()) {
      if (line == kPausePrompt) {
        pauses.push_back(count);
      } else {
        ++count;
      }
    }
    return pauses;
  }
};

/// The first line that is exactly `line` in `lines`, or the end.
size_t indexOf(const std::vector<std::string>& lines, std::string_view line) {
  // A missing line gives the size of the list. A result below the size therefore means found, and
  // two results can be compared for their order.
  return std::find(lines.begin(), lines.end(), line) - lines.begin();
}

std::vector<size_t> multiplesOf(size_t step, size_t below) {
  std::vector<size_t> multiples;
  // The upper bound itself is included: step 15 up to 45 gives 15, 30 and 45. A text that ends
  // exactly on a full page is thus expected to pause after its last line.
  for (size_t n = step; n < below + 1; n += step) multiples.push_back(n);
  return multiples;
}

TEST_F(HelpPrinters, EverySwitchOfTheCommandTableIsDocumentedOnceInOrder) {
  const auto switches = helpSwitches();
  ASSERT_STREQ(switches[0].key, "-h");
  std::set<std::string> keys;
  // The first entry, -h, stands outside the sorted order, so the loop starts after it and the
  // comparison with a predecessor begins at index 2.
  for (size_t i = 1; i < switches.size(); ++i) {
    // The insertion reports false for a key that is already in the set, which is how a switch
    // documented twice is caught.
    EXPECT_TRUE(keys.insert(switches[i].key).second) << switches[i].key;
    if (i > 1) {
      EXPECT_LT(std::string(switches[i - 1].key), switches[i].key);
    }
  }
  for (const menuItem_t* item = cmdline; item->number != kMenuEnd; ++item) {
    // -h needs its own exception, because the loop above did not put it into the set.
    EXPECT_TRUE(keys.count(item->key) == 1 || std::string(item->key) == "-h") << item->key;
  }
}

TEST_F(HelpPrinters, SwitchesWithoutACommandAreMarkedNotAvailable) {
  const std::vector<std::string> lines = helpLines();
  EXPECT_LT(indexOf(lines, "-ver"), lines.size());
  EXPECT_LT(indexOf(lines, "-killsem"), lines.size());
  // The whole line has to match, so finding "-ver" above without a suffix also shows that it is
  // not marked as unavailable.
  EXPECT_LT(indexOf(lines, "-d   (not available)"), lines.size());
  EXPECT_LT(indexOf(lines, "-cpbootcode <hba_port_inst>   (not available)"), lines.size());
  EXPECT_LT(indexOf(lines, "-lcd <hba_port_inst>"), lines.size());
  EXPECT_LT(indexOf(lines, "-c [<hba_port_inst>]"), lines.size());
  const std::vector<std::string> old = helpOldLines();
  EXPECT_LT(indexOf(old, "    tarvex -ver"), old.size());
  EXPECT_LT(
      indexOf(old, "    tarvex -pbootcode <hba_port_inst> <target_id> <lun_id>   (not available)"),
      old.size());
  EXPECT_LT(indexOf(old, "    tarvex -b <hba_port_inst>"), old.size());
  const std::vector<std::string> codes = errorInfoLines();
  EXPECT_LT(indexOf(codes, "    -ei:"), codes.size());
  EXPECT_LT(indexOf(codes, "    -cpbootcode:   (not available)"), codes.size());
  EXPECT_LT(indexOf(codes, "    -addchap:"), codes.size());
}

TEST_F(HelpPrinters, HelpCarriesItsSectionsAfterTheSwitches) {
  EXPECT_EQ(printHelp(), 0u);
  const std::vector<std::string> lines = printedLines();
  EXPECT_EQ(lines, helpLines());
  const size_t switches = indexOf(lines, "Switches:");
  const size_t port = indexOf(lines, "Port Parameters:");
  // A missing heading would count as the size of the list. The chain below rises strictly and its
  // last heading lies inside the list, so all of them are present.
  ASSERT_LT(port, lines.size());
  EXPECT_LT(switches, port);
  EXPECT_LT(port, indexOf(lines, "HBA (adapter) Parameters:"));
  EXPECT_LT(indexOf(lines, "HBA (adapter) Parameters:"), indexOf(lines, "CHAP Parameters:"));
  EXPECT_LT(indexOf(lines, "CHAP Parameters:"), indexOf(lines, "Target Parameters:"));
  EXPECT_LT(indexOf(lines, "Target Parameters:"), lines.size());
  EXPECT_NE(printed().find("<hba_port_inst>"), std::string::npos);
}

TEST_F(HelpPrinters, ExitCodesStartAtTheReturnLineAndListEveryCode) {
  EXPECT_EQ(printExitCodes(), 0u);
  const std::vector<std::string> lines = printedLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Return");
  // An index equal to the size means the heading is absent: this printer skips what comes before
  // the "Return" line, while printErrorInfo starts with it.
  EXPECT_EQ(indexOf(lines, "Return Codes for non-interactive mode commands"), lines.size());
  std::vector<uint32_t> listed;
  for (const std::string& line : lines) {
    // The cast is needed because isdigit is undefined for negative char values.
    if (!line.empty() && isdigit(static_cast<unsigned char>(line[0]))) {
      // The conversion stops at the first character that is no digit, so "100
      // TARV_STATUS_CORE_ERR_INV" gives 100.
      listed.push_back(static_cast<uint32_t>(std::stoul(line)));
    }
  }
  std::vector<uint32_t> expected = {0};
  for (uint32_t code = kCoreErrFirst; code <= kCoreErrLast; ++code) expected.push_back(code);
  expected.push_back(191);
  EXPECT_EQ(listed, expected);
  EXPECT_LT(indexOf(lines, "100     TARV_STATUS_CORE_ERR_INV"), lines.size());

  clearPrinted();
  EXPECT_EQ(printErrorInfo(), 0u);
  EXPECT_EQ(printedLines()[0], "Return Codes for non-interactive mode commands");
}

TEST_F(HelpPrinters, InteractiveHelpPausesEvery15LinesOnlyWhenAsked) {
  const size_t total = helpLines().size();
  // One Enter for each help line is more than the pauses use up. The first run shows no prompt, so
  // the input is still there for the second.
  typeInput(std::string(total, '\n'));
  EXPECT_EQ(printHelpInteractive(), 0u);
  EXPECT_TRUE(pausesAfter().empty());

  clearPrinted();
  setPause("on");
  EXPECT_EQ(printHelpInteractive(), 0u);
  EXPECT_EQ(pausesAfter(), multiplesOf(15, total));
}

TEST_F(HelpPrinters, ExitCodesPauseEvery20LinesInInteractiveMode) {
  const std::vector<std::string> all = errorInfoLines();
  // Pages are counted from the "Return" line, where the printed part begins, not from the start of
  // the full list.
  const size_t total = all.size() - indexOf(all, "Return");
  typeInput(std::string(total, '\n'));
  EXPECT_EQ(printExitCodes(), 0u);
  EXPECT_TRUE(pausesAfter().empty());

  clearPrinted();
  static char on[] = "on";
  ui_menuInit(paramTable);
  paramTable[kOptInteractive].value = on;
  EXPECT_EQ(printExitCodes(), 0u);
  // Taken back before the checks, so the shared row does not keep interactive mode on for later
  // tests.
  paramTable[kOptInteractive].value = nullptr;
  EXPECT_EQ(pausesAfter(), multiplesOf(20, total));
}

TEST_F(HelpPrinters, VersionAndInternalCodes) {
  const char* version = getProgramVersion();
  EXPECT_STREQ(version, "1.6.00.20");
  // Compares addresses, not text: each call returns the same buffer. The next line shows that
  // calling again does not alter its content.
  EXPECT_EQ(getProgramVersion(), version);
  EXPECT_STREQ(getProgramVersion(), "1.6.00.20");

  EXPECT_EQ(printInternalCode(), 0u);
  EXPECT_EQ(printed(),
            "Current IC: 20\nIC: 1 -> CORE_WIN\nIC: 2 -> CORE_LINTEL\nIC: 4 -> CORE_SUN\n"
            "IC: 8 -> CORE_LIN_2_6\nIC: 10 -> CORE_SUN_x86\nIC: 20 -> CORE_LIN_2_6_PPC\n");
}

}  // namespace
