// The library keeps process-wide state, so a test program runs one case, in a child process that
// has a scratch folder to itself.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

int runInScratchFolder(std::vector<char*> arguments) {
  std::string folder = std::filesystem::temp_directory_path() / "tarv-test-XXXXXX";
  if (!mkdtemp(folder.data())) return EXIT_FAILURE;
  std::string program = std::filesystem::read_symlink("/proc/self/exe");
  arguments[0] = program.data();

  const pid_t child = fork();
  if (child == 0) {
    setenv("TARV_TEST_DIR", folder.c_str(), 1);
    if (chdir(folder.c_str()) == 0 && freopen("/dev/null", "r", stdin)) {
      execv(arguments[0], arguments.data());
    }
    _exit(EXIT_FAILURE);
  }
  int status = -1;
  waitpid(child, &status, 0);
  std::filesystem::remove_all(folder);
  return status == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<char*> arguments(argv, argv + argc + 1);
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests) || getenv("TARV_TEST_DIR")) return RUN_ALL_TESTS();
  return runInScratchFolder(arguments);
}
