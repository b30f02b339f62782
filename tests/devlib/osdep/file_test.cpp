#include "osdep/file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "support/scratch.h"

TEST(ReplaceFile, KeepsModeAndLinkAndFollowsNoPlantedLink) {
  chmod(writeText("real", "old").c_str(), 0640);
  ASSERT_EQ(symlink("real", "link"), 0);
  ASSERT_EQ(symlink(writeText("victim", "untouched").c_str(), "temporary"), 0);

  ASSERT_EQ(replaceFile("link", "new", "temporary"), 0);

  struct stat status {};
  stat("real", &status);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(fileText("real"), "new");
  EXPECT_EQ(fileText("victim"), "untouched");
}

TEST(ReplaceFile, AFailedWriteLeavesTheOldFile) {
  writeText("file", "old");
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{4096, RLIM_INFINITY};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

  EXPECT_EQ(replaceFile("file", std::string(8192, 'x'), "temporary"), EFBIG);
  EXPECT_EQ(fileText("file"), "old");
  EXPECT_NE(access("temporary", F_OK), 0);
}
