// The checks of positional arguments, the shared value buffer and the clearing of pending values.
#include "commands/command_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/framework/console_fixture.h"
#include "framework/menu.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "params/suphba_table.h"
#include "ports/port_table.h"

namespace {

class CommandFrame : public ConsoleTest {
 protected:
  /// Ports in the given slots, each of its own instance, as a load leaves them.
  static void loadPorts(std::initializer_list<int32_t> slots) {
    for (int32_t slot = 0; slot < kMaxPorts; ++slot) HBA_hbaTable[slot].reset();
    for (int32_t slot : slots) {
      HBA_hbaTable[slot] = std::make_unique<hbaEntry_t>();
      HBA_hbaTable[slot]->tableInst = slot;
    }
    currentHBAInstance = slots.size() > 0 ? *slots.begin() : kNoCurrentPort;
  }
  static uint32_t call(MenuParamHandler validator, std::vector<std::string> words) {
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    return validator(static_cast<uint32_t>(words.size()), arguments.data());
  }
};

TEST_F(CommandFrame, PortIndexesAcceptBothCountings) {
  loadPorts({0, 1});
  for (int32_t index : {0, 1, 2}) EXPECT_EQ(cl_validatePortIndex(index), 0u) << index;
  for (int32_t index : {3, -1}) EXPECT_EQ(cl_validatePortIndex(index), 100u) << index;
  // From the command line 2 names slot 2, which is empty.
  EXPECT_EQ(call(cl_ReqHba, {"2"}), 100u);
  EXPECT_EQ(call(cl_ReqHba, {"1"}), 0u);
  EXPECT_EQ(HBA_getCurrentInstance(), 1);
}

TEST_F(CommandFrame, ThePopulatedBufferHoldsOneTextOf126Characters) {
  const std::string longText(200, 'x');
  EXPECT_EQ(std::string(cl_getPopulatedBuffer(longText.c_str())), longText.substr(0, 126));
  EXPECT_STREQ(cl_getPopulatedBuffer(nullptr), "");
  cl_getPopulatedBuffer("first text");
  EXPECT_STREQ(cl_getPopulatedBuffer("on"), "on");
}

TEST_F(CommandFrame, ARefusedOptionalPortNamesTheExpectedInstances) {
  struct Case {
    std::initializer_list<int32_t> ports;
    const char* message;
  };
  const Case cases[] = {
      {{}, "Specified Port index: \"9\" is invalid.\n"},
      {{0},
       "Specified Port index: \"9\" is invalid. Expected value: 0 (Use -i to view more "
       "details).\n"},
      {{0, 1, 2, 3},
       "Specified Port index: \"9\" is invalid. Expected values: 0..3 (Use -i to view more "
       "details).\n"},
  };
  for (const Case& c : cases) {
    loadPorts(c.ports);
    const size_t before = printed().size();
    EXPECT_EQ(call(cl_OptHba, {"9"}), 100u);
    EXPECT_EQ(printed().substr(before), c.message);
  }
  EXPECT_EQ(call(cl_OptHba, {}), 0u);
  uint32_t lowest = 0;
  EXPECT_EQ(cl_getMaxMinIndexes(&lowest, nullptr), 100);
}

TEST_F(CommandFrame, ValidatorsMapEachFailureToTheirCode) {
  loadPorts({0, 1, 2});
  struct Case {
    MenuParamHandler validator;
    std::vector<std::string> words;
    uint32_t result;
  };
  const Case cases[] = {
      {cl_ReqHba, {}, 103},
      {cl_ReqHba, {"abc"}, 100},
      {cl_ReqHba, {"1x"}, 100},
      {cl_OptHbaAndTgt, {"0", "1", "2"}, 100},
      {cl_OptHbaAndTgt, {"0", "512"}, 1},
      {cl_OptHbaAndTgt, {"0", "511"}, 0},
      {cl_ReqHbaOptTgt, {}, 100},
      {cl_ReqHbaOptTgt_v2, {}, 0},
      {cl_ReqHbaTgtOptLun, {"0"}, 114},
      {cl_ReqHbaTgtOptLun, {"7", "1"}, 114},
      {cl_ReqHbaTgtOptLun, {"0", "1", "0"}, 0},
      {cl_OptHbaTgtAndLun, {"0", "1", "2", "3"}, 100},
      {cl_ReqHbaOptTgtLun, {}, 103},
      {cl_ReqHbaTgtLun, {"0", "1"}, 100},
      {cl_ReqHbaTgtLun, {"9", "1", "0"}, 113},
      {cl_ReqHbaTgtLun, {"0", "600", "0"}, 117},
      {cl_ReqHbaTgtLun, {"0", "1", "x"}, 140},
      {cl_ReqVendorID, {"0", "123456789"}, 144},
      {cl_ReqVendorID, {"0", "12345678"}, 0},
      {cl_ReqAltClientID, {"0", "12345678"}, 145},
      {cl_ReqBootcodeMode, {"x", "1"}, 100},
      {cl_ReqBootcodeMode, {"9", "1"}, 113},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.empty() ? std::string("(none)") : c.words[0]);
    FW_clearParamTbl(paramTable);
    EXPECT_EQ(call(c.validator, c.words), c.result);
  }
  // A port text that is no number selects nothing.
  currentHBAInstance = 2;
  EXPECT_EQ(call(cl_ReqHba, {"abc"}), 100u);
  EXPECT_EQ(HBA_getCurrentInstance(), 2);
}

TEST_F(CommandFrame, SettersFindRowsByKeywordOrNameAndClearingDropsThem) {
  loadPorts({0});
  EXPECT_EQ(cl_setHbaParam("-I", "0"), 100u);  // no option can be set by name
  EXPECT_EQ(cl_setParam("NOSUCHSETTING", "1"), 100u);
  EXPECT_EQ(cl_setParam("KATO", "30"), 0u);
  EXPECT_NE(HBAParam[PAR_KeepAliveTO].value, nullptr);
  EXPECT_EQ(cl_setSHbaParam("HBA_Alias", "edge"), 0u);
  cl_clearCommandPendingValues();
  for (uint32_t row = 0; HBAParam[row].id != kParamEndId; ++row) {
    EXPECT_EQ(HBAParam[row].value, nullptr) << HBAParam[row].optionName;
  }
  EXPECT_EQ(paramTable[kOptHbaAlias].value, nullptr);
  EXPECT_EQ(getHBAAliasModified(), 0u);
}

std::vector<uint32_t> visited;
std::vector<int32_t> currentSeen;
uint32_t failOnPortOne(uint32_t instance) {
  visited.push_back(instance);
  currentSeen.push_back(HBA_getCurrentInstance());
  return instance == 1 ? 102u : 0u;
}
uint32_t alwaysFails(uint32_t instance) {
  visited.push_back(instance);
  return 100;
}
RVXGT_STATUS refusingGuard() { return RVXGT_COMMAND_NOT_SUPPORTED; }
RVXGT_STATUS admittingGuard() { return RVXGT_NONE; }

TEST_F(CommandFrame, TheAllPortsFormsStopOrCountAsTheirSwitchesNeed) {
  loadPorts({0, 1, 2});
  HBA_setCurrentInstance(2);
  visited.clear();
  currentSeen.clear();
  EXPECT_EQ(cl_forPortOrEveryPort(failOnPortOne, "CHAP Table Entries"), 102u);
  EXPECT_EQ(visited, (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(currentSeen, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(HBA_getCurrentInstance(), 2);
  EXPECT_NE(printed().find("\ninst 1 *** CHAP Table Entries ***\n"), std::string::npos);

  // A given port alone; an empty slot is refused.
  ASSERT_EQ(paramTable[kOptInstance].set("2"), 0u);
  visited.clear();
  EXPECT_EQ(cl_forPortOrEveryPort(failOnPortOne, nullptr), 0u);
  EXPECT_EQ(visited, (std::vector<uint32_t>{2}));
  ASSERT_EQ(paramTable[kOptInstance].set("5"), 0u);
  EXPECT_EQ(cl_forPortOrEveryPort(failOnPortOne, nullptr), 113u);
  FW_GetMem(&paramTable[kOptInstance].value, paramTable[kOptInstance].kind | kParamReadOnly);

  // Displays visit every port; when none succeeds it is as if there were none.
  currentHBAInstance = 1;
  visited.clear();
  EXPECT_EQ(cl_displayEveryPort(alwaysFails, nullptr), 172u);
  EXPECT_EQ(visited.size(), 3u);
  EXPECT_EQ(HBA_getCurrentInstance(), 1);
  loadPorts({});
  EXPECT_EQ(cl_forPortOrEveryPort(failOnPortOne, nullptr), 172u);
  EXPECT_NE(printed().find("No HBAs Detected in system\n\n"), std::string::npos);
}

TEST_F(CommandFrame, ARefusingFeatureGuardStopsTheHandlerWithANotice) {
  EXPECT_FALSE(cl_featureRefused(admittingGuard, "OPXAPI RELATED: Ping feature suppressed.\n"));
  EXPECT_EQ(printed(), "");
  EXPECT_TRUE(cl_featureRefused(refusingGuard, "OPXAPI RELATED: Ping feature suppressed.\n"));
  EXPECT_EQ(printed(), "Feature not supported for this operating system version.\n");
}

}  // namespace
