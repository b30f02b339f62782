// The benchmark program. Run without its own flags, it is the coordinator: it makes a folder for
// the simulated hosts, runs itself on each host as a worker (a host has a fixed set of adapters,
// so each port count needs a process of its own), runs the benchmarks that need no host itself
// and prints every ratio at the end. Benchmark flags are handed on to the workers.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_run.h"

namespace bench {

std::string g_workFolder;
std::string g_programFolder;

const std::vector<HostRole> kHostRoles = {
    {kSmallHost, "Y512 Y512", "^LoadAndList/4/"},
    {kLargeHost, "Y512 Y512 Y512 Y512 Y512 Y512 Y512 Y512 Y512 Y512 Y512 Y512 Y512 Y512 Y512 Y512",
     "^LoadAndList/32/"},
    {kTargetHost, "Y512", "^(SaveParseList|HostFileParse|BareExpatPass)"},
};

std::string hostFolder(std::string_view role) { return g_workFolder + "/" + std::string(role); }

bool silenceListings() {
  fflush(stdout);
  return freopen("/dev/null", "w", stdout) != nullptr;
}

}  // namespace bench

namespace {

using namespace bench;

constexpr std::string_view kWorkerFlag = "--tarv-bench-worker=";
constexpr std::string_view kFolderFlag = "--tarv-bench-folder=";
constexpr std::string_view kResultsFlag = "--tarv-bench-results=";
constexpr const char* kCoordinatorFilter = "^(ProcessList|ImageValidate|ImageSum|Trace)";

/// The work folder, removed with everything in it when the coordinator ends.
struct WorkFolder {
  std::string path;
  ~WorkFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

/// Runs this program as the worker of `role` on its host; false when it fails.
bool runWorker(const HostRole& role, const std::string& self, const std::string& results,
               const std::vector<std::string>& forwarded) {
  std::vector<std::string> line{
      g_programFolder + "/tarvsim", self, std::string(kWorkerFlag) + std::string(role.name),
      std::string(kFolderFlag) + g_workFolder, std::string(kResultsFlag) + results};
  line.insert(line.end(), forwarded.begin(), forwarded.end());
  fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    setenv("TARVSIM_DIR", hostFolder(role.name).c_str(), 1);
    setenv("TARVSIM_ADAPTERS", std::string(role.adapters).c_str(), 1);
    std::vector<char*> argv;
    for (std::string& word : line) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int runAsWorker(std::string_view roleName, const std::string& results, int argc, char** argv) {
  const HostRole* role = nullptr;
  for (const HostRole& candidate : kHostRoles) {
    if (candidate.name == roleName) role = &candidate;
  }
  if (role == nullptr) return EXIT_FAILURE;
  benchmark::Initialize(&argc, argv);
  // The listings write to standard output; the table goes to standard error.
  if (!silenceListings()) return EXIT_FAILURE;
  RecordingReporter reporter(STDERR_FILENO);
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter, std::string(role->filter));
  benchmark::Shutdown();
  return writeFigures(results, reporter.figures()) ? EXIT_SUCCESS : EXIT_FAILURE;
}

int runAsCoordinator(int argc, char** argv) {
  const std::vector<std::string> forwarded(argv + 1, argv + argc);
  std::error_code unreadable;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", unreadable);
  if (unreadable) return EXIT_FAILURE;
  g_programFolder = self.parent_path().string();
  WorkFolder work{(std::filesystem::temp_directory_path() / "tarv-bench-XXXXXX").string()};
  if (!mkdtemp(work.path.data())) {
    work.path.clear();
    return EXIT_FAILURE;
  }
  g_workFolder = work.path;

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
  Figures figures;
  bool failed = false;
  for (const HostRole& role : kHostRoles) {
    const std::string results = hostFolder(role.name) + ".figures";
    if (!runWorker(role, self.string(), results, forwarded) || !readFigures(results, figures)) {
      fprintf(stderr, "The benchmarks on the host %.*s failed.\n",
              static_cast<int>(role.name.size()), role.name.data());
      failed = true;
    }
  }
  RecordingReporter reporter(STDOUT_FILENO);
  benchmark::RunSpecifiedBenchmarks(&reporter, kCoordinatorFilter);
  benchmark::Shutdown();
  figures.merge(Figures(reporter.figures()));
  printRatios(figures);
  return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  std::string_view role;
  std::string results;
  std::vector<char*> rest;
  for (int index = 0; index < argc; ++index) {
    const std::string_view word = argv[index];
    if (word.starts_with(kWorkerFlag)) {
      role = word.substr(kWorkerFlag.size());
    } else if (word.starts_with(kFolderFlag)) {
      g_workFolder = std::string(word.substr(kFolderFlag.size()));
    } else if (word.starts_with(kResultsFlag)) {
      results = std::string(word.substr(kResultsFlag.size()));
    } else {
      rest.push_back(argv[index]);
    }
  }
  const int count = static_cast<int>(rest.size());
  rest.push_back(nullptr);
  if (!role.empty()) return runAsWorker(role, results, count, rest.data());
  return runAsCoordinator(count, rest.data());
}
