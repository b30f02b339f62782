#include "support/startup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/host_services.h"
#include "support/scratch.h"

namespace {

constexpr const char kDeepCopyMark[] = "TARV_TEST_DEEP_COPY";

/// Runs the current case again from a copy of this program in `folder`; true in the first run.
bool runsFrom(const std::string& folder) {
  if (getenv(kDeepCopyMark) != nullptr) return false;
  std::filesystem::create_directories(folder);
  const std::string copy = folder + "/support_tests";
  std::filesystem::copy_file(std::filesystem::read_symlink("/proc/self/exe"), copy);
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter =
      std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  const pid_t child = fork();
  if (child == 0) {
    setenv(kDeepCopyMark, "1", 1);
    execl(copy.c_str(), copy.c_str(), filter.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the case failed in " << copy;
  return true;
}

TEST(Startup, BothInstallDirectoryReadersNameTheProgramsDirectory) {
  const std::string own = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  EXPECT_EQ(iutils__get_install_dir(), own);
  EXPECT_EQ(nutils_get_install_dir(), own);
}

TEST(Startup, AProgramPathTooLongToReadWholeNamesNoCutDirectory) {
  // The link is read up to 256 characters: a cut inside the directory part would name another one.
  const std::string deep = scratchPath(std::string(200, 'd')) + "/" + std::string(100, 'e');
  if (runsFrom(deep)) return;
  EXPECT_STREQ(iutils__get_install_dir(), ".");
  EXPECT_STREQ(nutils_get_install_dir(), ".");
}

}  // namespace
