// The host record's layout, its texts cut at 62 characters and the user's privilege in it, and
// the Formatted report's modes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "control/sim_control.h"
#include "core/config.h"
#include "core/host_services.h"
#include "src/common/tarv/adapter_exports/loaded_library.h"

namespace {

// Callers share this record as raw bytes, so a moved field has to stop the build. Three 64-byte
// texts end at 192, one privilege byte follows, and the user text takes the remaining 42 bytes,
// 193 to 234, with no padding.
static_assert(offsetof(TARV_SYSTEM_INFO, hostName) == 0);
static_assert(offsetof(TARV_SYSTEM_INFO, hostVersion) == 64);
static_assert(offsetof(TARV_SYSTEM_INFO, hostType) == 128);
static_assert(offsetof(TARV_SYSTEM_INFO, privileged) == 192);
static_assert(offsetof(TARV_SYSTEM_INFO, userType) == 193);
static_assert(sizeof(TARV_SYSTEM_INFO) == 235);

class SystemInfo : public LoadedLibraryTest {
 protected:
  // The user is set before the base class does its own set-up, so that whatever runs there already
  // sees root. Without the simulator the ASSERT returns early and gtest skips the test body.
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    setenv("TARVSIM_USER", "root", 1);
    LoadedLibraryTest::SetUp();
  }
  void TearDown() override { unsetenv("TARVSIM_USER"); }

  /// The record as filled, from a record full of 0x5A.
  static TARV_SYSTEM_INFO filled(int32_t (*fill)(TARV_SYSTEM_INFO*)) {
    TARV_SYSTEM_INFO info;
    // The pattern exposes bytes that the export leaves unwritten: a missing terminator or an
    // uncleared tail would still hold 0x5A.
    memset(&info, 0x5A, sizeof info);
    EXPECT_EQ(fill(&info), 0);
    return info;
  }
};

TEST_F(SystemInfo, TheRecordCutsHostTextsAt62Characters) {
  // Of the 100 characters the record keeps 62. Byte 62 ends the text and byte 63 is cleared as
  // well, although a 64-byte field could hold 63 characters.
  const std::string longName(100, 'h');
  std::strncpy(OSS_SystemInfo.hostName, longName.c_str(), sizeof OSS_SystemInfo.hostName - 1);
  std::strncpy(OSS_SystemInfo.osRelease, "6.1.0-sim", sizeof OSS_SystemInfo.osRelease - 1);
  std::strncpy(OSS_SystemInfo.osName, "Linux", sizeof OSS_SystemInfo.osName - 1);
  for (auto* fill :
       {tarv_GetGeneralSystemInformation, tarv_GetGeneralSystemInformation_Implementation}) {
    const TARV_SYSTEM_INFO info = filled(fill);
    EXPECT_EQ(std::string(info.hostName), longName.substr(0, 62));
    EXPECT_EQ(info.hostName[63], '\0');
    EXPECT_STREQ(info.hostVersion, "6.1.0-sim");
    EXPECT_STREQ(info.hostType, "Linux");
    EXPECT_EQ(info.hostType[63], '\0') << "the rest of a field is cleared";
  }
  EXPECT_EQ(tarv_GetGeneralSystemInformation(nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_GetGeneralSystemInformation_Implementation(nullptr),
            TARV_STATUS_INVALID_CALL_PARAMETER);
}

TEST_F(SystemInfo, TheRecordTellsThePrivilegeWhileTheTraceKeepsItsWording) {
  // At this level the export's trace joins the printed text that is collected here. The trace says
  // `HBA` where the record says `Adapter`, and both wordings have to stay.
  cfg_get_trace_cfg_values()->iscsi_cli_trace_level.value = 400;
  std::string traced;
  TARV_SYSTEM_INFO info{};
  printedBy([&] { return tarv_GetGeneralSystemInformation(&info); }, &traced);
  EXPECT_EQ(info.privileged, 1);
  EXPECT_STREQ(info.userType, "Privileged; Adapter setup allowed");
  EXPECT_NE(traced.find("Privileged; HBA setup allowed"), std::string::npos) << traced;

  setenv("TARVSIM_USER", "guest", 1);
  printedBy([&] { return tarv_GetGeneralSystemInformation(&info); }, &traced);
  EXPECT_EQ(info.privileged, 0);
  // The longer text fills the field to its last byte, the terminator.
  EXPECT_STREQ(info.userType, "Non Privileged; Adapter setup not allowed");
  // The text has 41 characters, which with the terminator makes 42, the size of the field. A
  // wording one character longer would no longer fit.
  EXPECT_EQ(strlen(info.userType) + 1, sizeof info.userType);
  EXPECT_NE(traced.find("Non Privileged; HBA setup not allowed"), std::string::npos) << traced;
}

TEST_F(SystemInfo, TheReportPrintsOnlyOnTheConsole) {
  struct Case {
    uint32_t mode;
    int32_t result;
    // Silent output succeeds without printing, whereas buffer and XML are refused, so a result of
    // 0 does not mean that a report appeared.
    bool prints;
  };
  const Case cases[] = {
      {TARV_OUTPUT_CONSOLE, 0, true},
      {TARV_OUTPUT_SILENT, 0, false},
      {TARV_OUTPUT_BUFFER, TARV_STATUS_FEATURE_NOT_IMPLEMENTED, false},
      {TARV_OUTPUT_XML, TARV_STATUS_FEATURE_NOT_IMPLEMENTED, false},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The descriptor of the call is not applied: what it prints goes where output goes already.
    TARV_OUTPUT output{};
    output.mode = c.mode;
    EXPECT_EQ(printedBy([&] { return tarv_GetGeneralSystemInformationFormatted(&output); }, &shown),
              c.result);
    EXPECT_EQ(shown.find("User Type   : Privileged; Adapter setup allowed") != std::string::npos,
              c.prints)
        << c.mode << shown;
    // Missing the user line is not enough for these modes: no other part of the report may slip
    // out either.
    if (!c.prints) {
      EXPECT_EQ(shown, "") << c.mode;
    }
  }
  EXPECT_EQ(tarv_GetGeneralSystemInformationFormatted(nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
}

}  // namespace
