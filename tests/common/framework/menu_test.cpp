#include "framework/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.h"
#include "core/program_state.h"
#include "support/scratch.h"

namespace {

std::vector<std::string> calls;
uint32_t lastReadResult = 0;

uint32_t note(const char* what) {
  calls.emplace_back(what);
  return 0;
}

paramEntry_t options[] = {
    {0, "-N", nullptr, "Number", nullptr, kParamNumber, 0,
     [] { return FW_readParamValue(options, 0); }},
    {1, "-K", nullptr, "Kept", nullptr, kParamKeptNumber, 0,
     [] { return FW_readParamValue(options, 1); }},
    {kParamEndId, "-y"},
};

int32_t numberIn(uint32_t row) {
  return options[row].value ? *static_cast<int32_t*>(options[row].value) : -1;
}

uint32_t exitInner();
uint32_t exitOuter();

menuItem_t innerItems[] = {
    {0,
     "x1",
     "one",
     "Inner one",
     {kParamListEnd},
     {kParamListEnd},
     [] { return note("one"); },
     nullptr,
     kMenuItemVisible},
    {0,
     "E",
     "quit",
     "Exit",
     {kParamListEnd},
     {kParamListEnd},
     exitInner,
     nullptr,
     kMenuItemVisible},
    kMenuEndItem,
};
menuTbl_t inner[] = {{"inner title", "Inner", "Choose", 0, 0, nullptr, innerItems},
                     {nullptr, "End Of Table"}};

/// Enters the inner menu, then asks a question of its own.
uint32_t enterInner() {
  note("enter inner");
  ui_enterMenu(inner);
  char answer[16];
  lastReadResult = ui_readUserInput(answer, sizeof answer);
  return 0;
}

uint32_t showParams() {
  calls.push_back("params " + std::to_string(numberIn(0)) + " " + std::to_string(numberIn(1)));
  return 0;
}

menuItem_t outerItems[] = {
    {0,
     "S",
     "hidden",
     "Hidden",
     {kParamListEnd},
     {kParamListEnd},
     [] { return note("hidden"); },
     nullptr,
     kMenuItemHidden},
    {0,
     "a1",
     "inner",
     "Alpha",
     {kParamListEnd},
     {kParamListEnd},
     enterInner,
     nullptr,
     kMenuItemVisible},
    {0,
     "R",
     "refresh",
     "Refresh",
     {kParamListEnd},
     {kParamListEnd},
     [] { return note("refresh"); },
     nullptr,
     kMenuItemVisible},
    {0,
     "P",
     "params",
     "With parameters",
     {0, 1, kParamListEnd},
     {kParamListEnd},
     showParams,
     nullptr,
     kMenuItemVisible},
    {0,
     "E",
     "quit",
     "Exit",
     {kParamListEnd},
     {kParamListEnd},
     exitOuter,
     nullptr,
     kMenuItemVisible},
    kMenuEndItem,
};
menuTbl_t outer[] = {{"outer title", "Outer", "Enter Selection", 0, 0, nullptr, outerItems},
                     {nullptr, "End Of Table"}};

uint32_t exitInner() {
  inner[0].running = 0;
  return note("inner exit");
}

uint32_t exitOuter() {
  outer[0].running = 0;
  return note("outer exit");
}

class MenuTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ui_menuInit(options);
  }
};

TEST_F(MenuTest, NumbersShownItemsOnceAndChoosesByNumberOrKey) {
  typeInput("2\nr\ns\n4\n");
  EXPECT_EQ(ui_enterMenu(outer), 0u);

  EXPECT_EQ(calls, (std::vector<std::string>{"refresh", "refresh", "hidden", "outer exit"}));
  EXPECT_EQ(outerItems[0].number, 0u);
  EXPECT_EQ(outerItems[1].number, 1u);
  EXPECT_EQ(outerItems[4].number, 4u);
  EXPECT_NE(printed().find("Outer\n\n 1. Alpha\n 2. Refresh\n"), std::string::npos);
  EXPECT_NE(printed().find("Enter Selection: "), std::string::npos);
  EXPECT_EQ(printed().find("Hidden"), std::string::npos);

  // A second entry keeps the numbers, even with other flags.
  calls.clear();
  outerItems[0].flags = kMenuItemVisible;
  typeInput("4\n");
  EXPECT_EQ(ui_enterMenu(outer), 0u);
  EXPECT_EQ(outerItems[0].number, 0u);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer exit"}));
}

TEST_F(MenuTest, RefusesChoicesThatNoShownItemCarries) {
  // Each refused choice is followed by the answer to the pause that follows it.
  const std::vector<std::string> refused = {"0", "00", "", "+1", "1a", "9", "4294967297", "a1"};
  std::string typed;
  for (const std::string& choice : refused) typed += choice + "\n\n";
  typeInput(typed + "E\n");

  EXPECT_EQ(ui_enterMenu(outer), 0u);

  EXPECT_EQ(calls, (std::vector<std::string>{"outer exit"}));
  size_t count = 0;
  for (size_t at = 0; (at = printed().find("Invalid input.", at)) != std::string::npos; ++at) {
    ++count;
  }
  EXPECT_EQ(count, refused.size());
}

TEST_F(MenuTest, EndOfInputLeavesEveryMenuWithoutItsExit) {
  typeInput("1\n");
  EXPECT_EQ(ui_enterMenu(outer), 100u);

  EXPECT_EQ(calls, (std::vector<std::string>{"enter inner"}));
  EXPECT_EQ(lastReadResult, 100u);  // the handler's own prompt gets no answer either
  EXPECT_EQ(outer[0].running, 0u);
  EXPECT_EQ(inner[0].running, 0u);
  EXPECT_EQ(ui_inputEnded(), 1);

  // The outermost menu entered again reads the console afresh.
  calls.clear();
  typeInput("1\nE\nanswer\nE\n");
  EXPECT_EQ(ui_enterMenu(outer), 0u);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter inner", "inner exit", "outer exit"}));
}

TEST_F(MenuTest, PromptsTheItemsParametersAndClearsThemAfterTheHandler) {
  // A refused first answer keeps the handler from running, whatever the second answer is.
  typeInput("P\n7\n8\nP\nx\n9\n\nE\n");
  EXPECT_EQ(ui_enterMenu(outer), 0u);

  EXPECT_EQ(calls, (std::vector<std::string>{"params 7 8", "outer exit"}));
  EXPECT_NE(printed().find("Number : "), std::string::npos);
  EXPECT_EQ(options[0].value, nullptr);
  EXPECT_EQ(numberIn(1), 9);  // a kept kind survives the clears
}

TEST_F(MenuTest, MenuLinesReachTheConsoleWhenResultsDoNot) {
  trace_config_values* settings = cfg_get_trace_cfg_values();
  settings->iscsi_cli_result_output_console.value = 0;
  const int32_t level = settings->iscsi_cli_trace_level.value;
  typeInput("E\n");

  EXPECT_EQ(ui_enterMenu(inner), 0u);

  EXPECT_NE(printed().find(" 2. Exit\n"), std::string::npos);
  EXPECT_EQ(settings->menu_output, 0u);
  EXPECT_EQ(settings->iscsi_cli_trace_level.value, level);
  PRINT("a result\n");
  EXPECT_EQ(printed().find("a result"), std::string::npos);
}

TEST_F(MenuTest, ReadsALineCutToTheBufferAndDropsTheRest) {
  typeInput("abcdefghij\nnext\n");
  char line[8];
  EXPECT_EQ(ui_readUserInput(line, sizeof line), 0u);
  EXPECT_STREQ(line, "abcdefg");
  EXPECT_EQ(ui_readUserInput(line, sizeof line), 0u);
  EXPECT_STREQ(line, "next");
  EXPECT_EQ(ui_readUserInput(line, sizeof line), 100u);
  EXPECT_STREQ(line, "");
}

TEST_F(MenuTest, PauseWaitsUnlessTheLibraryHasItSwitchedOff) {
  setTarvON();
  setTarvPauseOFF();
  typeInput("first\nsecond\n");
  ui_pause(nullptr);
  EXPECT_EQ(printed(), "");

  setTarvPauseON();
  ui_pause(nullptr);
  EXPECT_EQ(printed(), "Press the Enter key to continue.\n");
  char line[16];
  ui_readUserInput(line, sizeof line);
  EXPECT_STREQ(line, "second");
}

TEST(UpperCase, ChangesLettersOnlyAndIgnoresNull) {
  char text[] = "r1-ab_Z";
  ui_strToUpper(text);
  EXPECT_STREQ(text, "R1-AB_Z");
  ui_strToUpper(nullptr);
}

}  // namespace
