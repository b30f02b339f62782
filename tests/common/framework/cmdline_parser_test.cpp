#include "framework/cmdline_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.h"

namespace {

std::vector<std::string> calls;

uint32_t store(paramEntry_t& row, const char* text) {
  return FW_SetParam(text, row.kind, &row.value);
}
uint32_t present(const paramEntry_t& row) { return row.value ? 0 : 100; }

paramEntry_t options[] = {
    {0, "-I", nullptr, nullptr, nullptr, kParamKeptNumber, 0, nullptr,
     [](const char* text) { return store(options[0], text); }, [] { return present(options[0]); }},
    {1, "-PA", nullptr, nullptr, nullptr, kParamKeptFlag, 0, nullptr,
     [](const char* text) { return store(options[1], text); }, [] { return present(options[1]); }},
    {2, "-FILE", nullptr, nullptr, nullptr, kParamText | kParamFileName, 0, nullptr,
     [](const char* text) { return store(options[2], text); }, [] { return present(options[2]); }},
    {3, "-CS", nullptr, nullptr, nullptr, kParamText},
    {4, "-NUM", nullptr, nullptr, nullptr, kParamNumber, 0, nullptr,
     [](const char* text) { return store(options[4], text); },
     [] {
       return present(options[4]) || *static_cast<int32_t*>(options[4].value) > 10 ? 100u : 0u;
     }},
    {kParamEndId, "-y"},
};

uint32_t takeArguments(uint32_t count, char** arguments) {
  std::string seen = "arguments " + std::to_string(count);
  for (uint32_t i = 0; i < count; ++i) seen += std::string(" ") + arguments[i];
  calls.push_back(seen + (arguments[count] ? " unterminated" : ""));
  return 0;
}

menuItem_t commands[] = {
    {1,
     "-ver",
     "ver",
     "Version",
     {kParamListEnd},
     {kParamListEnd},
     [] { return calls.emplace_back("ver"), 0u; }},
    {2,
     "-go",
     "go",
     "Go",
     {kParamListEnd},
     {kParamListEnd},
     [] { return calls.emplace_back("go"), 7u; },
     takeArguments},
    {3,
     "-fail",
     "fail",
     "Fail",
     {kParamListEnd},
     {kParamListEnd},
     [] { return calls.emplace_back("fail"), 0u; },
     [](uint32_t, char**) { return 108u; }},
    kMenuEndItem,
};
menuItem_t menuItems[] = {
    {0,
     "-g",
     "g",
     "General",
     {kParamListEnd},
     {kParamListEnd},
     [] { return calls.emplace_back("general"), 0u; },
     nullptr,
     kMenuItemVisible},
    {0,
     "-ver",
     "again",
     "Not reached",
     {kParamListEnd},
     {kParamListEnd},
     [] { return calls.emplace_back("second ver"), 0u; },
     nullptr,
     kMenuItemVisible},
    kMenuEndItem,
};
menuItem_t* registry[] = {commands, menuItems, nullptr};

class ParserTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    allCmdsTbl = registry;
  }
  void TearDown() override {
    allCmdsTbl = nullptr;
    FW_clearParamTbl(options);
    for (paramEntry_t& row : options) free(std::exchange(row.value, nullptr));
    ConsoleTest::TearDown();
  }

  uint32_t parse(std::vector<std::string> words) {
    words.insert(words.begin(), "tarvex");
    std::vector<char*> vector;
    for (std::string& word : words) vector.push_back(word.data());
    vector.push_back(nullptr);
    return parseCmdLine(static_cast<uint32_t>(words.size()), vector.data(), options);
  }
};

struct LineCase {
  std::vector<std::string> words;
  uint32_t result;
  std::vector<std::string> calls;
  std::string logged;  ///< Printed by the parser; empty for nothing.
};

TEST_F(ParserTest, RunsTheOneCommandOfASoundLine) {
  const std::vector<LineCase> cases = {
      {{}, 100, {}, "Error on cmdline\n"},
      {{"-I", "0", "-ver"}, 0, {"ver"}, ""},
      {{"-PA", "1", "-go", ""}, 7, {"arguments 2 1 ", "go"}, ""},
      {{"-g", "a", "b"}, 0, {"general"}, ""},
      {{"-ver", "-I"}, 100, {}, "error searching for param\nError: Error on cmdline\n"},
      {{"-ver", "-go"}, 100, {}, "error searching for cmd -go\nError: Error on cmdline\n"},
      {{"-VER"}, 100, {}, "error searching for cmd -VER\n"},
      {{"-NUM", "11", "-ver"}, 100, {}, "error searching for param\n"},
      {{"-FILE", "-ver", "-go"}, 7, {"arguments 0", "go"}, ""},
      {{"-CS", "-secret", "-ver"}, 100, {}, "error searching for param\nError: Error on cmdline\n"},
      {{"-x", "-go", "-y"},
       100,
       {},
       "cmd -x\nError: error searching for cmd -y\nError: Error on cmdline\n"},
      {{"-fail", "a"}, 108, {}, ""},
      {{"-go", std::string(4096, 'f')}, 7, {"arguments 1 " + std::string(4096, 'f'), "go"}, ""},
  };
  for (const LineCase& c : cases) {
    calls.clear();
    clearPrinted();
    EXPECT_EQ(parse(c.words), c.result) << testing::PrintToString(c.words);
    EXPECT_EQ(calls, c.calls) << testing::PrintToString(c.words);
    if (c.logged.empty()) {
      EXPECT_EQ(printed(), "") << testing::PrintToString(c.words);
    } else {
      EXPECT_NE(printed().find(c.logged), std::string::npos) << printed();
    }
  }
}

TEST_F(ParserTest, OptionsStayStoredAndTheirValuesAreNoPositionalArguments) {
  EXPECT_EQ(parse({"-I", "3", "-FILE", "image.bin", "-PA", "-ver"}), 0u);
  EXPECT_EQ(*static_cast<int32_t*>(options[0].value), 3);
  EXPECT_STREQ(static_cast<const char*>(options[2].value), "image.bin");
  EXPECT_EQ(*static_cast<uint32_t*>(options[1].value), 1u);
  EXPECT_EQ(parse({"-go"}), 7u);
  EXPECT_EQ(*static_cast<int32_t*>(options[0].value), 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"ver", "arguments 0", "go"}));
  EXPECT_EQ(printed().find("secret"), std::string::npos);
}

TEST_F(ParserTest, TakesAtMost64PositionalArguments) {
  std::vector<std::string> words(64, "p");
  words.push_back("-go");
  EXPECT_EQ(parse(words), 7u);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].find("unterminated"), std::string::npos);

  calls.clear();
  words.push_back("p");
  EXPECT_EQ(parse(words), 100u);
  EXPECT_TRUE(calls.empty());
  EXPECT_NE(printed().find("Error on cmdline\n"), std::string::npos);
}

TEST(SearchCommand, KeepsTheFirstChoiceAndFindsNothingWithoutARegistry) {
  menuItem_t* chosen = nullptr;
  EXPECT_EQ(searchCmdTbl("-ver", &chosen), 100);
  EXPECT_EQ(chosen, nullptr);

  allCmdsTbl = registry;
  EXPECT_EQ(searchCmdTbl("-g", &chosen), 0);
  EXPECT_EQ(chosen, &menuItems[0]);
  EXPECT_EQ(searchCmdTbl("-ver", &chosen), 100);
  EXPECT_EQ(chosen, &menuItems[0]);
  allCmdsTbl = nullptr;
}

TEST(CheckParams, FailsAtTheFirstRowThatIsRefused) {
  const uint32_t none[] = {kParamListEnd};
  const uint32_t both[] = {4, 0, kParamListEnd};
  EXPECT_EQ(FW_CheckParams(none, options), 0);
  EXPECT_EQ(FW_CheckParams(both, options), 100);
  EXPECT_EQ(FW_SetParam("5", kParamNumber, &options[4].value), 0u);
  EXPECT_EQ(FW_SetParam("5", kParamKeptNumber, &options[0].value), 0u);
  EXPECT_EQ(FW_CheckParams(both, options), 0);
}

}  // namespace
