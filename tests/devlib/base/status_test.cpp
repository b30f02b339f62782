#include "base/status.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

TEST(StatusTable, EveryCodeHasANameAndAMessageAndIsFoundByCode) {
  std::set<std::string_view> names;
  RVXGT_STATUS previous = 0;
  for (const StatusInfo& row : statusTable()) {
    EXPECT_TRUE(isDeviceStatus(row.code)) << row.name;
    EXPECT_GE(row.code, previous) << row.name;
    EXPECT_TRUE(std::string_view(row.name).starts_with("RVXGT_")) << row.code;
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_NE(std::string_view(row.message), "") << row.name;
    ASSERT_NE(findStatus(row.code), nullptr) << row.name;
    EXPECT_STREQ(RVGetErrorStringiSCSI(row.code), findStatus(row.code)->message) << row.name;
    previous = row.code;
  }
  EXPECT_EQ(statusTable().size(), 163u);
}

TEST(StatusTable, MessagesStandAsTheSystemWritesThem) {
  const struct {
    RVXGT_STATUS code;
    const char* message;
  } cases[] = {
      {RVXGT_NONE, "None"},
      {RVXGT_UNKNOWN, "Driver returns an unknown error"},
      {RVXGT_FAILED, "Unknown failure occurred during get passthru"},
      {RVXGT_SETDDB_LOGO_FLASHFAIL, "Unknown failure occurred during get passthru"},
      {RVXGT_MS_NO_ADDITIONAL_EXPLANATION, "(09h) No Additional Explanation"},
      {RVXGT_OXFU_STATUS_ERROR_UPDATE_ISCSI_BOOT_CODE_REGION,
       "Flash Update Error - unable to update iSCSI boot  flash region"},
      {RVXGT_FEATURE_DISABLED, "The requested feature is disabled"},
      {RVXGT_CANNOT_RESERVE_MUTEX, "Cannot reserve mutex"},
  };
  for (const auto& one : cases) EXPECT_STREQ(RVGetErrorStringiSCSI(one.code), one.message);
}

TEST(StatusTable, ACodeWithTwoNamesIsFoundUnderItsFirst) {
  EXPECT_STREQ(findStatus(RVXGT_SETDDB_LOGO_FLASHFAIL)->name, "RVXGT_FAILED");
  EXPECT_EQ(findStatus(kStatusBase + 0x1), nullptr);
  EXPECT_EQ(findStatus(2), nullptr);
}

TEST(StatusTable, SystemErrorsAndUnlistedCodesAreFormatted) {
  EXPECT_STREQ(RVGetErrorStringiSCSI(2), " System Error! Error Code: 2");
  EXPECT_STREQ(RVGetErrorStringiSCSI(OPXMGT_COMMAND_NOT_SUPPORTED),
               " System Error! Error Code: 40000066");
  EXPECT_STREQ(RVGetErrorStringiSCSI(kStatusBase + 0x1), "...Unknown 0x20000001...");
  EXPECT_STREQ(RVGetErrorStringiSCSI(kStatusBase + 0x147), "...Unknown 0x20000147...");
}

}  // namespace
