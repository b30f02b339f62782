/*
 * Fails one driver request of a command per run and judges what the simulated host holds
 * afterwards. An undisturbed run comes first: it counts the requests and gives the stored state
 * before and after the command. Each chosen request is then tried on a freshly prepared host in a
 * worker process, which passes its finding back through a result file. States are compared only
 * after parts that vary from run to run, such as update times and discovered targets, have been
 * taken out.
 */
#include "sweep/fault_sweep.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "base/bytes.h"
#include "oxfu/image_layout.h"
#include "support/scratch.h"
#include "support/tarvex_run.h"

namespace sweep {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// Sleeps on the simulated host take no time, so a run that lasts this long hangs, or waits for a
/// lock that nobody gives back.
constexpr auto kRunLimit = std::chrono::seconds(20);
constexpr auto kPollInterval = std::chrono::milliseconds(2);
/// Faulted runs at once.
constexpr unsigned kMaxWorkers = 12;
// Added to a signal's number: SIGSEGV, 11 on Linux, shows as exit status 139.
constexpr int kCrashStatus = 128;
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr std::string_view kResultLine = "the command failed with";
constexpr std::string_view kLoadLine = "Loading iSCSI Instance:";
constexpr std::string_view kRequestLine = "request ";
constexpr std::string_view kPortSection = "<hba>";
/// Files of a host's folder that hold what the model runs on, not what it stores.
constexpr std::string_view kRunningFiles[] = {"adapters", "clock", "lock",
                                              "presence", "state", "libopxapi.so"};

// A run is never both timed out and crashed. The status stays -1 for a child that a signal ended.
struct RunResult {
  int status = -1;
  bool timedOut = false;
  bool crashed = false;
  std::string text;
};

/// Runs tarvex with `arguments` on the host in `folder`, failing its `failAt`th driver request
/// (0: none) and logging its requests into `log` when given.
RunResult runOnHost(const std::string& folder, const std::vector<std::string>& arguments,
                    int64_t failAt, const std::string& log = "") {
  const std::string output = folder + ".out";
  std::vector<std::string> line{builtProgram("tarvsim"), "tarvex"};
  line.insert(line.end(), arguments.begin(), arguments.end());
  // A child that reopens its streams would write out what this process still buffers.
  fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // The child leads a process group of its own, so the kill at the time limit also reaches the
    // programs it has started.
    setpgid(0, 0);
    setenv("TARVSIM_DIR", folder.c_str(), 1);
    setenv("TARVSIM_ADAPTERS", kSweepAdapters, 1);
    if (failAt > 0) {
      setenv("TARVSIM_FAIL", std::to_string(failAt).c_str(), 1);
    } else {
      // A value inherited from the caller's environment would otherwise disturb a run that is
      // meant to be plain.
      unsetenv("TARVSIM_FAIL");
    }
    if (log.empty()) {
      unsetenv("TARVSIM_LOG");
    } else {
      setenv("TARVSIM_LOG", log.c_str(), 1);
    }
    std::vector<char*> argv;
    for (std::string& word : line) argv.push_back(word.data());
    argv.push_back(nullptr);
    // Standard error shares the output file's descriptor, so both streams land in one text in the
    // order written.
    if (freopen("/dev/null", "r", stdin) && freopen(output.c_str(), "w", stdout) &&
        dup2(fileno(stdout), fileno(stderr)) >= 0) {
      execv(argv[0], argv.data());
    }
    _exit(127);
  }
  RunResult result;
  const auto deadline = Clock::now() + kRunLimit;
  int status = 0;
  // Polling without blocking is what allows a time limit here, as waitpid has none of its own.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      result.timedOut = true;
      kill(-child, SIGKILL);
      // This wait blocks, but only until the killed child is collected, so no zombie is left.
      waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.text = fileText(output);
  // The runner passes a signal on as 128 plus its number, which a result code may equal too;
  // tarvex names every result code it exits with.
  bool crashSignal = false;
  for (int signal : kCrashSignals)
    crashSignal = crashSignal || result.status == kCrashStatus + signal;
  // Status 134 (128 plus SIGABRT's 6) counts as a crash if the output lacks the result line; with
  // that line it is an ordinary result code. A child that did not exit by itself is a crash unless
  // the time limit ended it.
  result.crashed =
      !result.timedOut &&
      (!WIFEXITED(status) || (crashSignal && result.text.find(kResultLine) == std::string::npos));
  return result;
}

/// The config file keeps the host's boot time, which follows the real clock of the run.
constexpr std::string_view kVolatileKeys[] = {"tarvex.cli.last.system.boot.time"};

std::string withoutVolatileLines(const std::string& text) {
  std::string kept;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    bool isVolatile = false;
    for (std::string_view key : kVolatileKeys) isVolatile = isVolatile || line.starts_with(key);
    if (!isVolatile) kept += line + "\n";
  }
  return kept;
}

}  // namespace

// Makes two flash images that differ just in their update times compare equal. In each table
// found, the time is zeroed and the sum of its words is added to the checksum, which leaves the
// table's total unchanged: with time words summing to 0x0123, a checksum of 0xF000 becomes 0xF123,
// wrapping at 16 bits.
std::string withoutUpdateMoments(std::string flash) {
  const MutableBytes bytes(reinterpret_cast<uint8_t*>(flash.data()), flash.size());
  for (const char* signature : {ILT_HEADER, ILT_HEADER2}) {
    const std::string_view mark(signature, kIltSignatureSize);
    for (size_t at = flash.find(mark); at != std::string::npos; at = flash.find(mark, at + 1)) {
      const MutableBytes table = bytes.subspan(at);
      ByteReader reader(table);
      // The time stamp's place depends on the number of entries, so that is read from the header
      // first.
      const uint64_t stamp = iltTimestampOffset(reader.le16(offsetof(ILT_Header_t, numEntries)));
      const uint64_t moment = stamp + offsetof(ILT_Timestamp_t, year);
      const uint64_t momentLength =
          offsetof(ILT_Timestamp_t, zeroByte) - offsetof(ILT_Timestamp_t, year);
      const uint16_t momentSum = sumOfWords<uint16_t>(reader.bytes(moment, momentLength));
      const uint16_t checksum = reader.le16(offsetof(ILT_Header_t, tableCheckSum));
      // Every read comes before this test and every write after it, so a table whose fields cannot
      // all be read is left untouched.
      if (!reader.ok()) continue;
      const ByteBuffer cleared(momentLength, 0);
      ByteWriter writer(table);
      writer.bytes(moment, cleared);
      writer.le16(offsetof(ILT_Header_t, tableCheckSum),
                  static_cast<uint16_t>(checksum + momentSum));
    }
  }
  return flash;
}

namespace {

/// What a host stores: its stored files by name, and each port's section of a saved host file.
struct StoredState {
  // Keys are paths relative to the host's folder, so files under flash start with "flash/" and
  // states of different hosts can be compared.
  std::map<std::string, std::string> files;
  std::vector<std::string> ports;
  // Empty when the save ended with status 0.
  std::string problem;
};

/// Target entries that the port does not store (iSNS discoveries, found anew by every load in an
/// order of the moment) are left out of a section.
constexpr std::string_view kTargetOpen = "<TargetEntry>";
constexpr std::string_view kTargetClose = "</TargetEntry>";
constexpr std::string_view kNotStoredLink = "<bDDBLink>ff,fd</bDDBLink>";

std::string withoutUnstoredTargets(std::string section) {
  for (size_t at = section.find(kTargetOpen); at != std::string::npos;) {
    const size_t end = section.find(kTargetClose, at);
    // An entry that is never closed ends the scan and stays in the text.
    if (end == std::string::npos) break;
    // The entry goes with its whole lines, so that the number left out does not show.
    const size_t lineStart = section.rfind('\n', at) + 1;
    // When no line break follows the closing tag, find gives npos; the minimum then picks the last
    // character, and the cut runs to the end of the section.
    const size_t lineEnd = std::min(section.find('\n', end), section.size() - 1) + 1;
    if (section.substr(at, end - at).find(kNotStoredLink) != std::string::npos) {
      section.erase(lineStart, lineEnd - lineStart);
      // After the erasure the following text begins at lineStart, so the search resumes there. An
      // entry that is kept is passed by resuming at its closing tag.
      at = section.find(kTargetOpen, lineStart);
    } else {
      at = section.find(kTargetOpen, end);
    }
  }
  return section;
}

// Each section runs from its mark to the next one, and the last to the end of the text. Marks at
// 100 and 400 in 700 characters give sections of 300 characters each; what stands before the first
// mark is dropped.
std::vector<std::string> portSections(const std::string& saved) {
  std::vector<std::string> sections;
  for (size_t at = saved.find(kPortSection); at != std::string::npos;) {
    const size_t next = saved.find(kPortSection, at + 1);
    sections.push_back(
        withoutUnstoredTargets(saved.substr(at, next == std::string::npos ? next : next - at)));
    at = next;
  }
  return sections;
}

/// Reads the host's stored state. The save is a run of its own that takes the access lock, so a
/// lock left held shows as a save that does not end.
StoredState storedState(const std::string& folder) {
  StoredState state;
  const std::string saved = folder + ".xml";
  // Request 0 keeps the save itself undisturbed, whatever was failed in the run before it.
  const RunResult save = runOnHost(folder, {"-save", saved}, 0);
  if (save.timedOut) {
    state.problem = "the access lock is held afterwards (a save did not end)";
  } else if (save.status != 0) {
    state.problem = "the save afterwards failed with " + std::to_string(save.status);
  }
  state.ports = portSections(fileText(saved));
  const fs::path flash = fs::path(folder) / "flash";
  for (const fs::path& part : {fs::path(folder), flash}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(part)) {
      const std::string name = entry.path().filename().string();
      // The test for regular files also passes over the flash folder itself, which the second
      // round of the outer loop reads.
      if (!entry.is_regular_file() || std::ranges::count(kRunningFiles, name) != 0) continue;
      const std::string text = fileText(entry.path().string());
      state.files[fs::relative(entry.path(), folder).string()] =
          part == flash ? withoutUpdateMoments(text) : withoutVolatileLines(text);
    }
  }
  return state;
}

std::string firstDifference(const StoredState& got, const StoredState& want) {
  for (const auto& [name, bytes] : want.files) {
    const auto found = got.files.find(name);
    if (found == got.files.end()) return name + " is missing";
    if (found->second != bytes) return name + " differs";
  }
  // A second pass is needed because the first walks the wanted names and cannot see a file that
  // only the other state has.
  for (const auto& [name, bytes] : got.files) {
    if (!want.files.contains(name)) return name + " is new";
  }
  for (size_t port = 0; port < want.ports.size(); ++port) {
    // The size is tested before the index is used, so a save with too few sections is reported as
    // a difference.
    if (port >= got.ports.size() || got.ports[port] != want.ports[port]) {
      return "the saved settings of port " + std::to_string(port) + " differ";
    }
  }
  return "";
}

/// Prepares a fresh host in `folder`; empty, or what went wrong.
std::string prepareHost(const std::string& folder, const SweepCase& sweepCase) {
  // Leftovers of an earlier host would change what the setup lines produce.
  fs::remove_all(folder);
  for (const std::vector<std::string>& line : sweepCase.setup) {
    const RunResult prepared = runOnHost(folder, line, 0);
    if (prepared.status != 0) {
      return "the setup line " + line.front() + " gave " + std::to_string(prepared.status) + ": " +
             prepared.text;
    }
  }
  return "";
}

void removeHost(const std::string& folder) {
  fs::remove_all(folder);
  for (const char* suffix : {".out", ".xml", ".log"}) fs::remove(folder + suffix);
}

// The state after the setup lines, and the state after the command has then run undisturbed on the
// same host.
struct Expectation {
  StoredState before;
  StoredState after;
};

// Judges one faulted run, strictest cause first: setup, hang or crash, then a failed save. After
// that the other port must be intact, and a run that reported success must also have stored
// everything the undisturbed run did.
SweepFinding faultedRun(const std::string& folder, const SweepCase& sweepCase,
                        const Expectation& expected, int64_t request) {
  SweepFinding finding{request, -1, false, {}};
  if (std::string problem = prepareHost(folder, sweepCase); !problem.empty()) {
    finding.problem = problem;
    return finding;
  }
  const RunResult run = runOnHost(folder, sweepCase.command, request);
  finding.status = run.status;
  if (run.timedOut) {
    finding.problem = "did not end in time";
  } else if (run.crashed) {
    finding.problem = "crashed: " + run.text;
  }
  const StoredState state = storedState(folder);
  // A hang or crash already noted is kept in preference to what the save shows.
  if (finding.problem.empty()) finding.problem = state.problem;
  if (!finding.problem.empty()) return finding;
  size_t loaded = 0;
  for (size_t at = run.text.find(kLoadLine); at != std::string::npos;
       at = run.text.find(kLoadLine, at + 1)) {
    ++loaded;
  }
  // A run that loaded fewer ports than the sweep expects is exempt, and the comparisons below are
  // skipped.
  if (loaded < kSweepPorts) {
    finding.exempt = true;
    return finding;
  }
  // The other port may match either state, before or after the command. A run with a nonzero
  // status is held to this alone.
  const size_t other = static_cast<size_t>(sweepCase.otherPort);
  if (other >= state.ports.size() || (state.ports[other] != expected.before.ports[other] &&
                                      state.ports[other] != expected.after.ports[other])) {
    finding.problem = "the other port's settings changed";
  } else if (run.status == 0) {
    if (std::string difference = firstDifference(state, expected.after); !difference.empty()) {
      finding.problem = "reported success, but " + difference;
    }
  }
  if (!finding.problem.empty()) finding.problem += "\n" + run.text;
  return finding;
}

/// A finding as one line of a results file, and back.
std::string encode(const SweepFinding& finding) {
  std::string problem = finding.problem;
  // Line breaks are swapped for a control character, because the reader takes the finding from a
  // single line: request, status, exempt flag, then the problem as the rest.
  std::ranges::replace(problem, '\n', '\x1f');
  return std::to_string(finding.request) + " " + std::to_string(finding.status) + " " +
         (finding.exempt ? "1 " : "0 ") + problem;
}

SweepFinding decode(const std::string& line) {
  SweepFinding finding;
  std::istringstream in(line);
  int exempt = 0;
  in >> finding.request >> finding.status >> exempt;
  finding.exempt = exempt != 0;
  // Drops the one space after the flag, so that the problem starts with its own first character.
  in.get();
  std::getline(in, finding.problem);
  std::ranges::replace(finding.problem, '\x1f', '\n');
  return finding;
}

}  // namespace

SweepReport runSweep(const std::string& folder, const SweepCase& sweepCase,
                     const SweepRange& range) {
  SweepReport report;
  fs::create_directories(folder);
  const std::string base = folder + "/undisturbed";
  if (std::string problem = prepareHost(base, sweepCase); !problem.empty()) {
    report.setupProblem = problem;
    return report;
  }
  Expectation expected;
  // Must be read before the command runs on this same host. The request log is switched on for the
  // command alone, so the saves on either side do not add to the count.
  expected.before = storedState(base);
  const RunResult undisturbed = runOnHost(base, sweepCase.command, 0, base + ".log");
  report.undisturbedStatus = undisturbed.status;
  std::istringstream log(fileText(base + ".log"));
  for (std::string line; std::getline(log, line);) {
    if (line.starts_with(kRequestLine)) ++report.requests;
  }
  expected.after = storedState(base);
  if (undisturbed.status != 0 || !expected.after.problem.empty()) {
    report.setupProblem = "the undisturbed run gave " + std::to_string(undisturbed.status) + " " +
                          expected.after.problem + ": " + undisturbed.text;
    return report;
  }

  // A last request of 0 means up to the end, and a larger one is capped at the count. With 32
  // requests, first 5, last 0 and stride 10, the sweep takes 5, 15 and 25. A stride below 1 is
  // raised to 1, since the loop would otherwise not advance.
  const int64_t last = range.last == 0 ? report.requests : std::min(range.last, report.requests);
  std::vector<int64_t> requests;
  for (int64_t request = range.first; request <= last;
       request += std::max<int64_t>(range.stride, 1)) {
    requests.push_back(request);
  }
  // Each faulted run goes in a child process of its own, which writes its finding to a file.
  std::map<pid_t, int64_t> workers;
  auto reap = [&](pid_t worker) {
    const int64_t request = workers[worker];
    workers.erase(worker);
    const std::string line = fileText(folder + "/" + std::to_string(request) + ".result");
    // An empty text means that the worker ended without writing its result.
    report.findings.push_back(line.empty() ? SweepFinding{request, -1, false, "the worker died"}
                                           : decode(line));
  };
  for (int64_t request : requests) {
    // Blocks until a worker ends once the limit is reached, so another is started only when there
    // is room.
    while (workers.size() >= kMaxWorkers) {
      int status = 0;
      const pid_t done = wait(&status);
      // wait returns any child of this process, and looking up an unknown id in reap would add an
      // entry for it.
      if (workers.contains(done)) reap(done);
    }
    // A worker flushes its streams before it starts a program, so text still buffered here would
    // be written twice.
    fflush(nullptr);
    const pid_t worker = fork();
    if (worker == 0) {
      const std::string host = folder + "/" + std::to_string(request);
      const SweepFinding finding = faultedRun(host, sweepCase, expected, request);
      removeHost(host);
      // The result is written after the host is removed and has a suffix that removeHost does not
      // delete, so it remains for reap to read.
      writeText(host + ".result", encode(finding));
      _exit(0);
    }
    workers[worker] = request;
  }
  while (!workers.empty()) {
    int status = 0;
    const pid_t done = wait(&status);
    if (workers.contains(done)) reap(done);
  }
  // Workers finish in no fixed order.
  std::ranges::sort(report.findings, {}, &SweepFinding::request);
  fs::remove_all(folder);
  return report;
}

// Sweeps a range of one. A request beyond the count, such as 50 of 32, caps the last at 32 and
// leaves no findings, which is told apart from a setup that failed.
SweepFinding replayRequest(const std::string& folder, const SweepCase& sweepCase, int64_t request) {
  const SweepReport report = runSweep(folder, sweepCase, {request, request, 1});
  if (!report.setupProblem.empty()) return {request, -1, false, report.setupProblem};
  if (report.findings.empty()) return {request, -1, false, "the command has no such request"};
  return report.findings.front();
}

std::string describeProblems(const SweepReport& report) {
  std::string text = report.setupProblem;
  for (const SweepFinding& finding : report.findings) {
    // Exempt findings carry no problem and so do not appear; an empty result means that neither
    // the setup nor a request had one.
    if (finding.problem.empty()) continue;
    text += "request " + std::to_string(finding.request) + " (status " +
            std::to_string(finding.status) + "): " + finding.problem + "\n";
  }
  return text;
}

}  // namespace sweep
