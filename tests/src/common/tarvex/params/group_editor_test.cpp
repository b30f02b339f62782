// The group editor and the value formatter over a small table of their own: what is asked, what
// an answer, Enter and the end of input leave pending, and how a secret is kept out of sight.
#include "params/group_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/framework/console_fixture.h"
#include "support/scratch.h"

namespace {

/// The record the rows read their current values from.
struct Record {
  int32_t window;
  uint32_t big;
  int32_t digests;
  char name[256];
  char secret[32];
};
Record g_record;
extern paramEntry_t g_rows[8];

int32_t pendingNumber(uint32_t row) {
  return g_rows[row].value != nullptr ? *static_cast<int32_t*>(g_rows[row].value) : -1;
}
const char* pendingText(uint32_t row) { return static_cast<const char*>(g_rows[row].value); }

template <uint32_t kRow>
uint32_t store(const char* text) {
  return FW_SetParam(text, g_rows[kRow].kind, &g_rows[kRow].value);
}
template <uint32_t kRow>
uint32_t present() {
  return g_rows[kRow].value != nullptr ? kParamOk : kParamInvalid;
}
uint32_t windowAtMost14() { return pendingNumber(0) >= 0 && pendingNumber(0) <= 14 ? 0 : 100; }

constexpr uint64_t kGroup = 0x4;
constexpr uint32_t kIscsiName = kParamText | kParamIscsiName;

paramEntry_t g_rows[8] = {
    {0, "TCP_Window_Scale", "WINSCALE", nullptr, nullptr, kParamNumber, 0, nullptr, store<0>,
     windowAtMost14, nullptr,
     [](void* r, char*) { return static_cast<uint32_t>(static_cast<Record*>(r)->window); }, kGroup},
    {1, "Big", nullptr, nullptr, nullptr, kParamUnsigned, 0, nullptr, store<1>, present<1>, nullptr,
     [](void* r, char*) { return static_cast<Record*>(r)->big; }, kGroup | 0x8},
    {2, "iSCSI_Header_Digests", "IHD", nullptr, nullptr, kParamOnOff, 0, nullptr, store<2>,
     present<2>, nullptr,
     [](void* r, char*) { return static_cast<uint32_t>(static_cast<Record*>(r)->digests); },
     kGroup},
    {3, "iSCSI_Name", "INAME", nullptr, nullptr, kIscsiName, 0, nullptr, store<3>, present<3>,
     nullptr,
     [](void* r, char* text) {
       strcpy(text, static_cast<Record*>(r)->name);
       return 0u;
     },
     kGroup},
    {4, "CHAP_Secret", nullptr, nullptr, nullptr, kParamText | kParamSecret, 0, nullptr, store<4>,
     [] { return pendingText(4) != nullptr && strlen(pendingText(4)) >= 12 ? 0u : 100u; }, nullptr,
     [](void* r, char* text) {
       strcpy(text, static_cast<Record*>(r)->secret);
       return 0u;
     },
     kGroup},
    {5, "Marker", nullptr, nullptr, nullptr, kParamOnOff | kParamReadOnly, 0, nullptr, store<5>,
     present<5>, nullptr, [](void*, char*) { return 1u; }, kGroup},
    {6, "Other_Group", nullptr, nullptr, nullptr, kParamNumber, 0, nullptr, store<6>, present<6>,
     nullptr, [](void*, char*) { return 0u; }, 0x10},
    {kParamEndId},
};

class GroupEditor : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    g_record = Record{7, 4000000000u, 2, "iqn.2026-01.example.host:one", "sesame-street-1"};
  }
  void TearDown() override {
    FW_clearParamTbl(g_rows);
    ConsoleTest::TearDown();
  }
};

TEST_F(GroupEditor, FormatsEachKind) {
  char text[kParamGetTextSize];
  struct Case {
    uint32_t row;
    const char* expected;
  };
  const Case cases[] = {{0, "7"}, {1, "4000000000"}, {2, "on"}, {3, g_record.name}};
  for (const Case& c : cases) {
    EXPECT_EQ(HBA_getCharVal(&g_rows[c.row], &g_record, text), 0u);
    EXPECT_STREQ(text, c.expected);
  }
  paramEntry_t command{0, "C",     nullptr, nullptr, nullptr, kParamCommand,
                       0, nullptr, nullptr, nullptr, nullptr, [](void*, char*) { return 0u; }};
  EXPECT_EQ(HBA_getCharVal(&command, &g_record, text), 100u);
  EXPECT_EQ(HBA_getCharVal(nullptr, &g_record, text), 100u);
}

TEST_F(GroupEditor, ARefusedAnswerIsShownAndAskedAgainAndEnterKeepsTheValue) {
  typeInput("20\n3\n\nmaybe\n\n\nlong-enough-secret\n");
  EXPECT_EQ(HBA_readGrp(kGroup, g_rows, &g_record), 0u);
  const std::string shown = printed();
  EXPECT_NE(shown.find("HBA parameter value 20 invalid for TCP_Window_Scale.\n"),
            std::string::npos);
  EXPECT_EQ(pendingNumber(0), 3);
  ASSERT_NE(g_rows[1].value, nullptr);  // 4000000000 kept as it stands
  EXPECT_EQ(*static_cast<uint32_t*>(g_rows[1].value), 4000000000u);
  EXPECT_NE(shown.find("HBA parameter value maybe invalid for iSCSI_Header_Digests.\n"
                       "iSCSI_Header_Digests [on] :"),
            std::string::npos);
  EXPECT_EQ(pendingNumber(2), 1);
  EXPECT_STREQ(pendingText(3), g_record.name);
  EXPECT_STREQ(pendingText(4), "long-enough-secret");
  // Read-only rows and rows of other groups are never asked.
  EXPECT_EQ(shown.find("Marker"), std::string::npos);
  EXPECT_EQ(shown.find("Other_Group"), std::string::npos);
  EXPECT_EQ(g_rows[5].value, nullptr);
}

TEST_F(GroupEditor, EnterKeepsALongIscsiNameWhole) {
  const std::string name = "iqn.2026-01.example.host:" + std::string(180, 'n');
  strcpy(g_record.name, name.c_str());
  typeInput("\n\n\n\n");
  HBA_readGrp(kGroup, g_rows, &g_record);
  ASSERT_NE(pendingText(3), nullptr);
  EXPECT_EQ(std::string(pendingText(3)), name);
}

TEST_F(GroupEditor, ASecretIsMaskedInThePromptAndTheRefusal) {
  typeInput("\n\n\n\nshort\n");
  HBA_readGrp(kGroup, g_rows, &g_record);
  const std::string shown = printed();
  EXPECT_EQ(shown.find("sesame"), std::string::npos);
  EXPECT_EQ(shown.find("short"), std::string::npos);
  EXPECT_NE(shown.find("CHAP_Secret [********] :"), std::string::npos);
  EXPECT_NE(shown.find("HBA parameter value ******** invalid for CHAP_Secret.\n"),
            std::string::npos);
  // The end of input after the refusal left nothing pending for the row.
  EXPECT_EQ(g_rows[4].value, nullptr);
}

TEST_F(GroupEditor, EndOfInputLeavesTheRemainingRowsWithoutAValue) {
  typeInput("5\n");
  EXPECT_EQ(HBA_readGrp(kGroup, g_rows, &g_record), 0u);
  EXPECT_EQ(pendingNumber(0), 5);
  // The editor goes on to the next rows, and each of them keeps nothing.
  EXPECT_NE(printed().find("iSCSI_Name [" + std::string(g_record.name) + "] :"), std::string::npos);
  for (uint32_t row = 1; row <= 4; ++row) EXPECT_EQ(g_rows[row].value, nullptr) << row;
  EXPECT_EQ(printed().find("invalid"), std::string::npos);
  // Without a record nothing is asked.
  clearPrinted();
  EXPECT_EQ(HBA_readGrp(kGroup, g_rows, nullptr), 0u);
  EXPECT_EQ(printed().find("TCP_Window_Scale"), std::string::npos);
}

TEST_F(GroupEditor, SettingLinesMarkReadOnlyRowsAndFieldOutputShowsValuesAlone) {
  HBA_printSettingLine(&g_rows[0], "7");
  HBA_printSettingLine(&g_rows[5], "on");
  HBA_printSettingLine(&g_rows[4], "sesame-street-1");
  EXPECT_EQ(printed(),
            "TCP_Window_Scale                    :  7\n"
            "Marker                              :  on(*)\n"
            "CHAP_Secret                         :  ********\n");
}

}  // namespace
