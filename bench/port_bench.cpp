// Loading and listing the ports: in the library, on a host of 4 or of 32 ports (a worker of its
// own for each), and as the whole tarvex -i process, whose CPU time and peak memory the kernel
// reports when it ends.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "bench_run.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "support/startup.h"

namespace bench {

void startLikeTarvex() {
  static const bool started = [] {
    cfg_init_trace_cfg_values();
    set_config_info("tarvex", 0);
    ui_menuInit(paramTable);
    return true;
  }();
  (void)started;
}

namespace {

constexpr double kMicro = 1e-6;
constexpr double kKiBPerMiB = 1024;
constexpr double kNano = 1e-9;

double processCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * kNano;
}

void LoadAndList(benchmark::State& state) {
  if (!simctl::available() || simctl::portCount() != static_cast<uint32_t>(state.range(0))) {
    state.SkipWithError("the host does not have that many ports");
    return;
  }
  startLikeTarvex();
  // The first load of a process also sets up what later loads reuse; it is left out.
  if (HBA_initHBATable() != 0) {
    state.SkipWithError("the ports could not be loaded");
    return;
  }
  HBA_cleanHBATable();
  for (auto _ : state) {
    const double start = processCpuSeconds();
    if (HBA_initHBATable() != 0 || HBA_listHBAInstances() != 0) {
      state.SkipWithError("the ports could not be loaded and listed");
      break;
    }
    HBA_cleanHBATable();
    state.SetIterationTime(processCpuSeconds() - start);
  }
}
// Timed by the process's CPU clock: the wall clock of a process on the simulated host moves on
// with every pause the load makes, though no real time passes.
BENCHMARK(LoadAndList)
    ->Arg(kSmallPorts)
    ->Arg(kLargePorts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// One `tarvex -i` on the host `role`, its output dropped; false when it does not exit with 0.
bool runListing(const std::string& role, rusage& usage) {
  const std::string runner = g_programFolder + "/tarvsim";
  const pid_t child = fork();
  if (child == 0) {
    setenv("TARVSIM_DIR", hostFolder(role).c_str(), 1);
    const int null = open("/dev/null", O_RDWR);
    if (null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(null, STDOUT_FILENO) < 0 ||
        dup2(null, STDERR_FILENO) < 0) {
      _exit(127);
    }
    execl(runner.c_str(), runner.c_str(), "tarvex", "-i", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double cpuSeconds(const rusage& usage) {
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * kMicro;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The time of an iteration is the CPU time of the runner and of tarvex under it; the counter is
// the larger of their peak resident sizes.
void ProcessList(benchmark::State& state) {
  const std::string role(state.range(0) == kSmallPorts ? kSmallHost : kLargeHost);
  rusage usage{};
  // The first run on a host that a worker did not reach builds its flash files.
  if (!runListing(role, usage)) {
    state.SkipWithError("tarvex -i failed");
    return;
  }
  double peakKiB = 0;
  for (auto _ : state) {
    if (!runListing(role, usage)) {
      state.SkipWithError("tarvex -i failed");
      break;
    }
    state.SetIterationTime(cpuSeconds(usage));
    peakKiB = std::max(peakKiB, static_cast<double>(usage.ru_maxrss));
  }
  state.counters["peakMiB"] = peakKiB / kKiBPerMiB;
}
BENCHMARK(ProcessList)
    ->Arg(kSmallPorts)
    ->Arg(kLargePorts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
