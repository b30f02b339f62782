// Fault sweeps: a command that changes an adapter runs once undisturbed on a fresh simulated host,
// then once for each chosen driver request N on a fresh host of its own with the Nth request of
// its process failing. Every run must end in time and leave the access lock free; one that
// reports success must leave the stored state of the undisturbed run, and the other port keeps
// its settings or those that the undisturbed run leaves. A run whose load drops a port is exempt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sweep {

/// The models of every swept host: a converged adapter (instances 0 and 1) and a first-generation
/// one (instances 2 and 3).
inline constexpr const char* kSweepAdapters = "Y512 J327";
inline constexpr int kSweepPorts = 4;
inline constexpr int kConvergedPort = 0;
inline constexpr int kFirstGenerationPort = 2;

/// One command to sweep: the tarvex lines that prepare the host (never failed), the command, the
/// port it changes and the other port of its adapter.
struct SweepCase {
  std::vector<std::vector<std::string>> setup;
  std::vector<std::string> command;
  int port = 0;
  int otherPort = 1;
};

/// Which request numbers a sweep fails: every one from `first` to `last` (0: the last request of
/// the undisturbed run), taking each `stride`th.
struct SweepRange {
  int64_t first = 1;
  int64_t last = 0;
  int64_t stride = 1;
};

/// What one faulted run broke; `problem` is empty for a sound run.
struct SweepFinding {
  int64_t request = 0;
  int status = 0;
  bool exempt = false;
  std::string problem;
};

/// The outcome of a sweep: the undisturbed run's request count and status, and a finding for
/// each request number tried.
struct SweepReport {
  int64_t requests = 0;
  int undisturbedStatus = -1;
  std::string setupProblem;
  std::vector<SweepFinding> findings;
};

/// Runs the sweep in folders under `folder`, which it removes again. Cases run side by side.
SweepReport runSweep(const std::string& folder, const SweepCase& sweepCase,
                     const SweepRange& range = {});

/// Only the faulted run of request `request` (for replaying a case that once found a fault).
SweepFinding replayRequest(const std::string& folder, const SweepCase& sweepCase, int64_t request);

/// A flash file's bytes without the moment of the last update. A converged adapter's update writes
/// the image layout table, stamped with the moment of the update (year to minute), into the flash,
/// and that moment follows the real clock of the run. In every table the moment's words are
/// cleared and their sum moved into the table's checksum, so that a table whose words did not sum
/// to zero still differs from a sound one.
std::string withoutUpdateMoments(std::string flash);

/// The report's unsound findings, one line each, for a failure message.
std::string describeProblems(const SweepReport& report);

}  // namespace sweep
