/*
 * Feeds typed lines to readHBAParam and checks which setting value is left pending and what was
 * printed. The fixture hooks a small settings table into the kOptHbaParam row and puts a bare port
 * in slot 0 as the current one, since the dialog needs both. Each test types name and value lines,
 * runs the dialog and reads the result back through windowScale. The table is static and shared by
 * the tests, so TearDown unhooks it and clears its values.
 */
#include <gtest/gtest.h>

#include "common/framework/console_fixture.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/scratch.h"

namespace {

// The functions of a row reach their own value by a fixed index, so a row must not be moved
// without changing them. The check of row 0 refuses a missing value and one above 14; the
// kParamEndId row closes the table.
paramEntry_t settings[] = {
    {0, "Window_Scale", "WS", nullptr, nullptr, kParamNumber, 1, nullptr,
     [](const char* text) { return FW_SetParam(text, kParamNumber, &settings[0].value); },
     [] {
       return settings[0].value && *static_cast<int32_t*>(settings[0].value) <= 14 ? kParamOk
                                                                                   : kParamInvalid;
     },
     nullptr, nullptr, 0x400},
    {1, "Marker", "FWM", nullptr, nullptr, kParamOnOff | kParamReadOnly, 0, nullptr,
     [](const char* text) { return FW_SetParam(text, settings[1].kind, &settings[1].value); },
     nullptr, nullptr, nullptr, 0x10},
    {kParamEndId},
};

// -1 means that no value is pending; no test types it.
int32_t windowScale() { return settings[0].value ? *static_cast<int32_t*>(settings[0].value) : -1; }

class PortSettingDialog : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    paramTable[kOptHbaParam].value = settings;
    // The dialog edits the current port's settings.
    HBA_hbaTable[0] = std::make_unique<hbaEntry_t>();
    HBA_hbaTable[0]->IFW = std::make_unique<hbaIFW_t>();
    currentHBAInstance = 0;
  }
  void TearDown() override {
    paramTable[kOptHbaParam].value = nullptr;
    FW_clearParamTbl(settings);
    ConsoleTest::TearDown();
  }
};

TEST_F(PortSettingDialog, KeepsACheckedValueAndDropsRefusedOnes) {
  // 7 is accepted, 20 fails the check, FWM and NOSUCH are refused by name without taking a value
  // line, and "abc" is no number. The empty line then ends the dialog before the last pair.
  typeInput("WS\n7\nWS\n20\nFWM\nNOSUCH\nWS\nabc\n\nWS\n3\n");
  EXPECT_EQ(readHBAParam(), kParamOk);
  // A refused value leaves nothing pending, so the 7 is gone too.
  EXPECT_EQ(windowScale(), -1);
  const std::string shown = printed();
  EXPECT_NE(shown.find("HBA parameter value 20 invalid for Window_Scale.\n"), std::string::npos);
  EXPECT_NE(shown.find("rc=107"), std::string::npos);  // the read-only setting
  EXPECT_NE(shown.find("rc=100"), std::string::npos);  // the unknown name, the text "abc"
  // The empty name ended the dialog: the last pair was not read.
  typeInput("WS\n7\n");
  EXPECT_EQ(readHBAParam(), kParamOk);
  // Input ends here at the prompt for the next name, which keeps the value already accepted.
  EXPECT_EQ(windowScale(), 7);
}

TEST_F(PortSettingDialog, EndOfInputEndsItWithNothingApplied) {
  // The name is accepted, but input ends where its value is asked for.
  typeInput("WS\n");
  EXPECT_EQ(readHBAParam(), kParamOk);
  EXPECT_EQ(windowScale(), -1);
}

TEST_F(PortSettingDialog, WithoutASettingsTableItAsksNothing) {
  paramTable[kOptHbaParam].value = nullptr;
  typeInput("WS\n7\n");
  EXPECT_EQ(readHBAParam(), kParamOk);
  EXPECT_EQ(printed(), "");
}

TEST_F(PortSettingDialog, WithoutACurrentPortItAsksNothing) {
  // The settings table is still hooked in, so the missing port alone must keep the dialog silent.
  currentHBAInstance = kNoCurrentPort;
  typeInput("WS\n7\n");
  EXPECT_EQ(readHBAParam(), kParamOk);
  EXPECT_EQ(printed(), "");
  EXPECT_EQ(windowScale(), -1);
}

}  // namespace
