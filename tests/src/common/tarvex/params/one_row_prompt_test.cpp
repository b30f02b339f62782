// The one-row prompts over a small table of their own: what an answer, Enter, a refusal and the
// end of input leave pending, and what each prompt answers.
#include "params/one_row_prompt.h"

#include <gtest/gtest.h>

#include <string>

#include "common/framework/console_fixture.h"
#include "support/scratch.h"

namespace {

// Stands in for the port's record: the prompts show the current setting out of it through each
// row's get callback.
struct Record {
  int32_t window;
  int32_t dhcp;
};
Record g_record;
// Declared ahead of its definition because store() and pending() refer to the rows, while the rows
// in turn hold pointers to store().
extern paramEntry_t g_rows[3];

// A table callback is a plain function pointer that receives only the text, so the row number has
// to be built into the function; store<0> and store<1> are two functions, each with its own slot.
template <uint32_t kRow>
uint32_t store(const char* text) {
  return FW_SetParam(text, g_rows[kRow].kind, &g_rows[kRow].value);
}
// Gives -1 for a row without a value, which no case here stores, so an empty row cannot be taken
// for a pending 0.
int32_t pending(uint32_t row) {
  return g_rows[row].value != nullptr ? *static_cast<int32_t*>(g_rows[row].value) : -1;
}
// The lower bound also catches the missing value: pending() then gives -1 and the check fails with
// 100.
uint32_t windowAtMost14() { return pending(0) >= 0 && pending(0) <= 14 ? 0 : 100; }
// As the port rows' checks: an on/off value of 0 (a refused text) passes.
uint32_t anyOnOff() { return 0; }

// Some callbacks are left null, so these prompts have to manage with set, check and get alone.
// Lambdas without captures turn into the function pointers the entries need.
paramEntry_t g_rows[3] = {
    {0, "TCP_Window_Scale", "WINSCALE", nullptr, nullptr, kParamNumber, 0, nullptr, store<0>,
     windowAtMost14, nullptr,
     [](void* r, char*) { return static_cast<uint32_t>(static_cast<Record*>(r)->window); }, 0x4},
    {1, "TCP_DHCP", "TCPDHCP", nullptr, nullptr, kParamOnOff, 0, nullptr, store<1>, anyOnOff,
     nullptr, [](void* r, char*) { return static_cast<uint32_t>(static_cast<Record*>(r)->dhcp); },
     0x4},
    {kParamEndId},
};

class OneRowPrompt : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    g_record = Record{7, 0};
  }
  void TearDown() override {
    // The rows are global, so a value left pending would otherwise still be there for the next
    // test.
    FW_clearParamTbl(g_rows);
    ConsoleTest::TearDown();
  }
};

TEST_F(OneRowPrompt, IPPromptStoresAValidAnswerAndKeepsNothingOnEnter) {
  typeInput("12\n");
  EXPECT_EQ(HBAFW_ReadIPParam(0, g_rows, &g_record, "Window:", "Window"), 0u);
  EXPECT_EQ(printed(), "Window: [7] :");
  EXPECT_EQ(pending(0), 12);
  FW_clearParamTbl(g_rows);
  typeInput("\n");
  // Enter counts as success with this prompt, so the caller sees 0 both for a stored answer and
  // for none, and has to look at the row's value to tell them apart.
  EXPECT_EQ(HBAFW_ReadIPParam(1, g_rows, &g_record, "DHCP:", "TCP using DHCP"), 0u);
  EXPECT_EQ(g_rows[1].value, nullptr);
}

TEST_F(OneRowPrompt, ARefusedAnswerIsNamedAndLeavesTheRowWithoutAValue) {
  struct Case {
    uint32_t row;
    const char* typed;
  };
  // A refused on/off text must not stay behind as a zero value that passes the check.
  const Case cases[] = {{1, "maybe"}, {0, "20"}, {0, "x"}};
  for (const Case& c : cases) {
    clearPrinted();
    // The answer is typed twice because two prompts follow, each reading one line.
    typeInput(std::string(c.typed) + "\n" + c.typed + "\n");
    // The refusals come about differently: "maybe" and "x" fail in the store, while 20 is stored
    // and then fails the limit of 14. In each case the prompt has to empty the row again.
    EXPECT_EQ(HBAFW_ReadIPParam(c.row, g_rows, &g_record, "L", "Caller name"), 100u) << c.typed;
    EXPECT_NE(printed().find(std::string("HBA parameter value ") + c.typed +
                             " invalid for Caller name.\n"),
              std::string::npos);
    EXPECT_EQ(g_rows[c.row].value, nullptr) << c.typed;
    // This prompt is given no name by its caller, so the message uses the row's option name; that
    // also keeps it apart from the message already printed above.
    EXPECT_EQ(HBA_readParam(&g_record, g_rows, c.row, "Q[%s]: "), 100u) << c.typed;
    EXPECT_NE(printed().find(std::string("HBA parameter value ") + c.typed + " invalid for " +
                             g_rows[c.row].optionName + ".\n"),
              std::string::npos);
    EXPECT_EQ(g_rows[c.row].value, nullptr) << c.typed;
  }
}

TEST_F(OneRowPrompt, ReadParamUsesTheCallersFormatAndAnswers44ForEnter) {
  g_record.dhcp = 1;
  typeInput("\noff\n");
  EXPECT_EQ(HBA_readParam(&g_record, g_rows, 1, "Use DHCP[%s]: "), kPromptKept);
  EXPECT_EQ(g_rows[1].value, nullptr);
  EXPECT_EQ(HBA_readParam(&g_record, g_rows, 1, "Use DHCP[%s]: "), 0u);
  // The current setting is shown as "on" both times, since Enter changed neither the record nor
  // the row.
  EXPECT_EQ(printed(), "Use DHCP[on]: Use DHCP[on]: ");
  EXPECT_EQ(pending(1), 2);
}

TEST_F(OneRowPrompt, AnOverlongLineOrTheEndOfInputIsNoAnswer) {
  // A line longer than an answer holds is refused, not cut into a shorter value.
  typeInput(std::string(257, '1') + "\n");
  // The line of 257 digits is longer than an answer may be. The message repeats its first 255
  // characters, but nothing of it is stored.
  EXPECT_EQ(HBAFW_ReadIPParam(0, g_rows, &g_record, "L", "N"), 100u);
  EXPECT_EQ(g_rows[0].value, nullptr);
  EXPECT_NE(printed().find("HBA parameter value " + std::string(255, '1') + " invalid for N.\n"),
            std::string::npos);
  clearPrinted();
  typeInput("");
  EXPECT_EQ(HBAFW_ReadIPParam(1, g_rows, &g_record, "L", "N"), 100u);
  // With no input left both prompts fail with 100 and not with the answer for Enter, so a caller
  // can stop asking; as nothing was typed, no value is reported as invalid.
  EXPECT_EQ(HBA_readParam(&g_record, g_rows, 1, "Q[%s]: "), 100u);
  EXPECT_EQ(g_rows[1].value, nullptr);
  EXPECT_EQ(printed().find("invalid"), std::string::npos);
}

}  // namespace
