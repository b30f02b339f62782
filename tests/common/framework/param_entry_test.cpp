#include "framework/param_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "framework/menu.h"
#include "support/scratch.h"

namespace {

/// Frees what a row was left holding.
struct Value {
  void* block = nullptr;
  ~Value() { free(block); }
  int64_t number() const { return *static_cast<int32_t*>(block); }
  uint32_t word() const { return *static_cast<uint32_t*>(block); }
  std::string text() const { return static_cast<const char*>(block); }
};

struct StoreCase {
  uint32_t kind;
  std::string text;
  uint32_t result;
  int64_t number;  ///< For number, on/off and flag kinds.
};

TEST(StoreByKind, NumbersOnOffAndFlags) {
  const std::vector<StoreCase> cases = {
      {kParamNumber, "12", 0, 12},
      {kParamNumber, "0012", 0, 12},
      {kParamNumber, "+1", 100, 0},
      {kParamNumber, "1 ", 100, 0},
      {kParamNumber, "a", 100, 0},
      {kParamNumber, "", 100, 0},
      {kParamNumber, "2147483647", 0, 2147483647},
      {kParamNumber, "2147483648", 100, 0},
      {kParamKeptNumber, "4294967301", 100, 0},  // would name 5 once cut to 32 bits
      {kParamKeptNumber, "99999999999999999999999", 100, 0},
      {kParamUnsigned, "4294967295", 0, 4294967295},
      {kParamUnsigned, "4294967296", 100, 0},
      {kParamOnOff, "on", 0, 1},
      {kParamOnOff, "off", 0, 2},
      {kParamKeptOnOff, "ON", 100, 0},
      {kParamFlag, "off", 0, 1},
      {kParamKeptFlag, "", 0, 1},
  };
  for (const StoreCase& c : cases) {
    Value value;
    EXPECT_EQ(FW_SetParam(c.text.c_str(), c.kind, &value.block), c.result)
        << c.kind << " " << c.text;
    ASSERT_NE(value.block, nullptr);
    EXPECT_EQ(c.kind == kParamUnsigned ? int64_t{value.word()} : value.number(), c.number)
        << c.kind << " " << c.text;
  }
}

TEST(StoreByKind, TextsAreCutUnlessTheRowNamesAFileOrATarget) {
  struct TextCase {
    uint32_t kind;
    size_t length;
    uint32_t result;
    size_t stored;
  };
  const std::vector<TextCase> cases = {
      {kParamText, 200, 0, 127},
      {kParamKeptText, 127, 0, 127},
      {kParamText | kParamFileName, 4095, 0, 4095},
      {kParamText | kParamFileName, 4096, 100, 0},
      {kParamKeptText | kParamFileName, 300, 0, 300},
      {kParamText | kParamIscsiName, 223, 0, 223},
      {kParamText | kParamIscsiName, 224, 100, 0},
  };
  for (const TextCase& c : cases) {
    Value value;
    const std::string text(c.length, 'f');
    EXPECT_EQ(FW_SetParam(text.c_str(), c.kind, &value.block), c.result) << c.length;
    EXPECT_EQ(value.text(), text.substr(0, c.stored)) << c.length;
  }
}

TEST(StoreByKind, AddressesAndWideTexts) {
  Value address;
  const char bytes[16] = {10, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
  EXPECT_EQ(FW_SetParam(bytes, kParamIPv6, &address.block), 0u);
  EXPECT_EQ(memcmp(address.block, bytes, sizeof bytes), 0);

  Value wide;
  EXPECT_EQ(FW_SetParam(std::string(300, 'w').c_str(), kParamKeptWideText, &wide.block), 0u);
  const auto* characters = static_cast<const char32_t*>(wide.block);
  EXPECT_EQ(characters[0], U'w');
  EXPECT_EQ(characters[126], U'w');
  EXPECT_EQ(characters[127], U'\0');
}

TEST(StoreByKind, KindsWithoutABlockStoreNothing) {
  Value readOnly;
  ASSERT_EQ(FW_SetParam("1", kParamNumber, &readOnly.block), 0u);
  EXPECT_EQ(FW_SetParam("2", kParamNumber | kParamReadOnly, &readOnly.block), 201u);
  EXPECT_EQ(readOnly.block, nullptr);

  // The owner's value is neither freed nor replaced.
  static char ownersValue[] = "on";
  for (const uint32_t kind : {kParamCommand, kParamExternal, kParamUnused}) {
    void* value = ownersValue;
    EXPECT_EQ(FW_SetParam("x", kind, &value), 201u);
    EXPECT_EQ(value, ownersValue);
  }
}

uint32_t checkResult = 0;
int checks = 0;
uint32_t countedCheck() { return ++checks, checkResult; }

paramEntry_t prompted[] = {
    {0, "-FWFILE", nullptr, "Firmware File Name", nullptr, kParamText | kParamFileName, 0, nullptr,
     nullptr, countedCheck},
    {1, "-CN", nullptr, "CHAP Name", nullptr, kParamText},
    {2, "-TGT", nullptr, "Target ID to operate on", nullptr, kParamNumber, 0, nullptr, nullptr,
     countedCheck},
    {kParamEndId, "-y"},
};

class PromptTest : public ConsoleTest {
 protected:
  void TearDown() override {
    for (uint32_t row = 0; row < 3; ++row) FW_clearParam(prompted, row);
    ConsoleTest::TearDown();
  }
  std::string textIn(uint32_t row) const {
    return prompted[row].value ? static_cast<const char*>(prompted[row].value) : "(none)";
  }
};

TEST_F(PromptTest, StoresTheAnswerByKindAndReturnsTheCheck) {
  typeInput("firmware.bin\n12\n");
  checkResult = 110;
  EXPECT_EQ(FW_readParamValue(prompted, 0), 110u);
  EXPECT_EQ(textIn(0), "firmware.bin");
  EXPECT_EQ(printed(), "Firmware File Name : ");

  checkResult = 0;
  EXPECT_EQ(FW_readParamValue(prompted, 2), 0u);
  EXPECT_EQ(*static_cast<int32_t*>(prompted[2].value), 12);
  EXPECT_EQ(checks, 2);

  EXPECT_EQ(FW_readParamValue(prompted, 2), 100u);  // end of input stores nothing
  EXPECT_EQ(*static_cast<int32_t*>(prompted[2].value), 12);
  EXPECT_EQ(checks, 2);
}

TEST_F(PromptTest, ALongFileNameIsTakenWholeOrRefused) {
  const std::string longest(4095, 'p');
  typeInput(longest + "\n" + longest + "q\nnext\n" + std::string(200, 'n') + "\n");

  EXPECT_EQ(FW_readParamValue(prompted, 0), 0u);
  EXPECT_EQ(textIn(0), longest);

  FW_clearParam(prompted, 0);
  EXPECT_EQ(FW_readParamValue(prompted, 0), 100u);
  EXPECT_EQ(textIn(0), "(none)");
  EXPECT_EQ(FW_readParamValue(prompted, 0), 0u);  // the rest of the long line is gone
  EXPECT_EQ(textIn(0), "next");

  // Other text rows keep their cut.
  EXPECT_EQ(FW_readParamValue(prompted, 1), 0u);
  EXPECT_EQ(textIn(1), std::string(127, 'n'));
}

uint32_t setResult = 0;
std::vector<std::string> events;
uint32_t recordSet(const char* text) {
  events.push_back(std::string("set ") + text);
  return setResult;
}
uint32_t recordCheck() {
  events.emplace_back("check");
  return 110;
}

paramEntry_t named[] = {
    {0, "Alpha", "ALP", nullptr, nullptr, kParamText, 0, nullptr, recordSet, recordCheck},
    {1, "Beta", "Alpha", nullptr, nullptr, kParamText, 0, nullptr, recordSet, recordCheck},
    {2, "Hidden", "HID", nullptr, nullptr, kParamText, 0, nullptr, recordSet, recordCheck, nullptr,
     nullptr, kParamHiddenGroup},
    {3, "Fixed", "FIX", nullptr, nullptr, kParamText | kParamReadOnly, 0, nullptr, recordSet},
    {4, "Shown", "SHO", nullptr, nullptr, kParamText, 0, nullptr, recordSet, recordCheck, nullptr,
     nullptr, kParamHiddenGroup | 1},
    {kParamEndId},
};

TEST(FindByName, TakesTheFirstRowByKeywordOrOptionName) {
  struct FindCase {
    const char* name;
    uint32_t result;
    int32_t index;
  };
  const std::vector<FindCase> cases = {
      {"Alpha", 0, 0},     {"ALP", 0, 0},    {"Beta", 0, 1}, {"alpha", 100, -1},
      {"Hidden", 100, -1}, {"FIX", 107, -1}, {"SHO", 0, 4},  {"none", 100, -1},
  };
  for (const FindCase& c : cases) {
    int32_t index = 7;
    EXPECT_EQ(FW_findParam(named, c.name, &index), c.result) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
  }
}

TEST(FindByName, SetsThenChecksAndReturnsTheFirstFailure) {
  EXPECT_EQ(FW_searchSetParam(named, "Beta", "v"), 110u);
  EXPECT_EQ(events, (std::vector<std::string>{"set v", "check"}));

  events.clear();
  setResult = 100;
  EXPECT_EQ(FW_searchSetTgtParam(named, "ALP", "w"), 100u);
  EXPECT_EQ(events, (std::vector<std::string>{"set w"}));
  EXPECT_EQ(FW_searchSetParam(named, "HID", "x"), 100u);
  EXPECT_EQ(FW_searchSetParam(named, "FIX", "x"), 107u);
  EXPECT_EQ(events.size(), 1u);
}

TEST(ClearTable, FreesTheValuesOfClearedKindsOnly) {
  // A long table, so that the rows past the 64th are cleared too.
  constexpr uint32_t kRows = 80;
  static const char address[16] = {};
  struct Stored {
    uint32_t kind;
    const char* text;
  };
  const Stored cleared[] = {{kParamNumber, "1"},  {kParamText, "t"},     {kParamOnOff, "on"},
                            {kParamFlag, ""},     {kParamIPv4, address}, {kParamIPv6, address},
                            {kParamUnsigned, "1"}};
  const Stored kept[] = {{kParamKeptNumber, "1"},
                         {kParamKeptText, "t"},
                         {kParamKeptFlag, ""},
                         {kParamKeptOnOff, "off"},
                         {kParamWideText, "w"}};
  std::vector<Stored> kinds(std::begin(cleared), std::end(cleared));
  kinds.insert(kinds.end(), std::begin(kept), std::end(kept));

  std::vector<paramEntry_t> table(kRows + 2);
  static char commandTarget[] = "untouched";
  for (uint32_t row = 0; row < kRows; ++row) {
    const Stored& stored = kinds[row % kinds.size()];
    table[row].id = row;
    table[row].kind = stored.kind;
    ASSERT_EQ(FW_SetParam(stored.text, stored.kind, &table[row].value), 0u) << row;
  }
  table[kRows] = {kRows, "-C", nullptr, nullptr, commandTarget, kParamCommand};
  table[kRows + 1].id = kParamEndId;

  FW_clearParamTbl(table.data());

  for (uint32_t row = 0; row < kRows; ++row) {
    EXPECT_EQ(table[row].value == nullptr, row % kinds.size() < std::size(cleared)) << row;
    free(table[row].value);
  }
  EXPECT_EQ(table[kRows].value, nullptr);
  EXPECT_STREQ(commandTarget, "untouched");
}

TEST(InteractiveMode, IsOnWhileTheModeRowHoldsAnyValue) {
  EXPECT_EQ(in_interactive_mode(), 0);
  static char on[] = "on";
  paramEntry_t options[kInteractiveModeRow + 2] = {};
  options[kInteractiveModeRow + 1].id = kParamEndId;
  ui_menuInit(options);
  EXPECT_EQ(in_interactive_mode(), 0);
  options[kInteractiveModeRow].value = on;
  EXPECT_EQ(in_interactive_mode(), 1);
}

}  // namespace
