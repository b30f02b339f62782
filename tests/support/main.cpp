// The library keeps process-wide state, so a test program runs one case, in a child process that
// has a scratch folder to itself. The cases of the programs that reach adapters run on the
// simulated host, when it is built beside them, with the host's folder inside the scratch folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

// The programs of the folders whose cases reach adapters: the device library's and the
// simulator's.
constexpr std::string_view kDevicePrograms[] = {
    "access_tests", "api_tests",   "osdep_tests",   "oxfu_tests",     "base_tests",
    "sim_tests",    "ports_tests", "adapter_tests", "screens_tests",  "adapter_exports_tests",
    "menus_tests",  "diag_tests",  "targets_tests", "commands_tests", "hostconfig_tests"};

bool reachesAdapters(const std::filesystem::path& program) {
  for (std::string_view name : kDevicePrograms) {
    if (program.filename() == name) return true;
  }
  return false;
}

int runInScratchFolder(std::vector<char*> arguments) {
  std::string folder = std::filesystem::temp_directory_path() / "tarv-test-XXXXXX";
  if (!mkdtemp(folder.data())) return EXIT_FAILURE;
  std::string program = std::filesystem::read_symlink("/proc/self/exe");
  arguments[0] = program.data();
  std::string runner = std::filesystem::path(program).parent_path() / "tarvsim";
  if (reachesAdapters(program) && access(runner.c_str(), X_OK) == 0) {
    arguments.insert(arguments.begin(), runner.data());
  }

  const pid_t child = fork();
  if (child == 0) {
    setenv("TARV_TEST_DIR", folder.c_str(), 1);
    setenv("TARVSIM_DIR", (folder + "/sim").c_str(), 1);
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
