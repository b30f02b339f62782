#include "program_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/scratch.h"

namespace {

constexpr const char kCopyMark[] = "TARV_TEST_PROGRAM_COPY";

}  // namespace

bool runsInProgramCopy(std::string_view config) {
  if (getenv(kCopyMark) != nullptr) return false;
  writeText(scratchPath("tarvex.cfg"), config);
  const std::string copy = scratchPath("tarv_tests");
  std::filesystem::copy_file(std::filesystem::read_symlink("/proc/self/exe"), copy);

  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter =
      std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  const pid_t child = fork();
  if (child == 0) {
    setenv(kCopyMark, "1", 1);
    execl(copy.c_str(), copy.c_str(), filter.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the case failed in " << copy;
  return true;
}

CapturedStdout::CapturedStdout() : path_(scratchPath("captured-stdout")) {
  fflush(stdout);
  saved_ = dup(STDOUT_FILENO);
  const int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, STDOUT_FILENO);
  close(file);
}

CapturedStdout::~CapturedStdout() {
  fflush(stdout);
  dup2(saved_, STDOUT_FILENO);
  close(saved_);
}

std::string CapturedStdout::text() const {
  fflush(stdout);
  return fileText(path_);
}
