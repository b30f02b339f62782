// What the parts of the benchmark program share: the roles a run of the program plays, the
// figures each benchmark leaves, and the paths a worker is given.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

/// One finished benchmark: seconds per iteration, and its counters.
struct Figure {
  double cpuSeconds = 0;   ///< the process's CPU time per iteration
  double realSeconds = 0;  ///< wall or manual time per iteration
  std::map<std::string, double> counters;
};
using Figures = std::map<std::string, Figure>;

/// A console reporter that also keeps every iteration run's figures under its name.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  /// Colours only for a terminal on `stream` (a descriptor).
  explicit RecordingReporter(int stream);
  void ReportRuns(const std::vector<Run>& reports) override;
  const Figures& figures() const { return figures_; }

 private:
  Figures figures_;
};

/// Writes the figures as lines "NAME CPU REAL [COUNTER=VALUE]..."; false when the file cannot be
/// written.
bool writeFigures(const std::string& path, const Figures& figures);
/// Adds the figures of such a file; false when it cannot be read.
bool readFigures(const std::string& path, Figures& figures);

/// A simulated host that a worker runs on: its folder's name, its adapters and the benchmarks
/// that run there.
struct HostRole {
  std::string_view name;
  std::string_view adapters;
  std::string_view filter;
};

/// The hosts of the ports benchmarks (4 and 32 ports) and of the targets benchmarks.
inline constexpr std::string_view kSmallHost = "ports4";
inline constexpr std::string_view kLargeHost = "ports32";
inline constexpr std::string_view kTargetHost = "targets";
extern const std::vector<HostRole> kHostRoles;

/// The ports of the small and the large host.
inline constexpr int kSmallPorts = 4;
inline constexpr int kLargePorts = 32;
/// The target counts compared; 0 gives the cost of the file around them.
inline constexpr int kFewTargets = 64;
inline constexpr int kManyTargets = 510;

/// The folder of the simulated hosts (each in a sub-folder named for its role) and the folder
/// of the built programs, set before any benchmark runs.
extern std::string g_workFolder;
extern std::string g_programFolder;

/// The folder of the host `role`.
std::string hostFolder(std::string_view role);

/// Sends standard output, which the application's listings write to, to /dev/null for the rest
/// of the process; false when it cannot.
bool silenceListings();

/// The settings and tarvex.cfg of the host's folder, as tarvex has them before its first
/// command; done once.
void startLikeTarvex();

/// Prints the ratios of the figures with the targets they are held to.
void printRatios(const Figures& figures);

}  // namespace bench
