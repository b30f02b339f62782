// The start-up record of the device API: the install directory is read bounded, and replaced.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "access/opx_library.h"
#include "base/status.h"

namespace {

constexpr size_t kInitRecordSize = 272;
constexpr size_t kDirectoryOffset = 8;

TEST(ApiInit, RecordsAtMost255CharactersOfTheInstallDirectory) {
  // The text runs to the record's end without a terminator.
  uint8_t init[kInitRecordSize];
  memset(init, 'd', sizeof init);
  init[kDirectoryOffset] = '/';
  ASSERT_EQ(RVIRVXAPIInit(init), RVXGT_NONE);
  EXPECT_EQ(std::string(g_IRVXInstallDirectory), "/" + std::string(254, 'd'));

  memset(init, 0, sizeof init);
  memcpy(init + kDirectoryOffset, "/opt/tarv/", 10);
  ASSERT_EQ(RVIRVXAPIInit(init), RVXGT_NONE);
  EXPECT_STREQ(g_IRVXInstallDirectory, "/opt/tarv/");
  EXPECT_EQ(g_IRVXInstallDirectory[sizeof g_IRVXInstallDirectory - 1], '\0');

  ASSERT_EQ(RVIRVXAPIInit(nullptr), RVXGT_NONE);
  EXPECT_STREQ(g_IRVXInstallDirectory, "");
}

}  // namespace
