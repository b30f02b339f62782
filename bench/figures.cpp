/*
 * Gathers benchmark results and carries them between processes as text. A worker's
 * RecordingReporter fills a map while the benchmarks run, writeFigures saves it, and the
 * coordinator's readFigures adds each file to one map for printRatios. Fields are split at
 * whitespace, so benchmark and counter names must contain none.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "bench_run.h"

namespace bench {

namespace {
constexpr std::string_view kManualSuffix = "/manual_time";
}  // namespace

RecordingReporter::RecordingReporter(int stream)
    : ConsoleReporter(isatty(stream) ? OO_Defaults : OO_Tabular) {}

void RecordingReporter::ReportRuns(const std::vector<Run>& reports) {
  ConsoleReporter::ReportRuns(reports);
  for (const Run& run : reports) {
    // Aggregates and failed runs are left out, and a run of zero iterations would make the
    // divisions below divide by zero.
    if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
    const double iterations = static_cast<double>(run.iterations);
    // A benchmark timed by hand carries a suffix that the ratios do not look for.
    std::string name = run.benchmark_name();
    // "LoadAndList/4/manual_time" is stored as "LoadAndList/4".
    if (name.ends_with(kManualSuffix)) name.resize(name.size() - kManualSuffix.size());
    Figure& figure = figures_[name];
    figure.cpuSeconds = run.cpu_accumulated_time / iterations;
    figure.realSeconds = run.real_accumulated_time / iterations;
    for (const auto& [name, counter] : run.counters) figure.counters[name] = counter.value;
  }
}

bool writeFigures(const std::string& path, const Figures& figures) {
  std::ofstream out(path);
  // Seventeen significant digits are enough for a double to be read back unchanged.
  out.precision(17);
  for (const auto& [name, figure] : figures) {
    out << name << ' ' << figure.cpuSeconds << ' ' << figure.realSeconds;
    for (const auto& [counter, value] : figure.counters) out << ' ' << counter << '=' << value;
    out << '\n';
  }
  return static_cast<bool>(out.flush());
}

bool readFigures(const std::string& path, Figures& figures) {
  std::ifstream in(path);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string name;
    Figure figure;
    if (!(words >> name >> figure.cpuSeconds >> figure.realSeconds)) return false;
    for (std::string word; words >> word;) {
      const size_t equals = word.find('=');
      if (equals == std::string::npos) return false;
      figure.counters[word.substr(0, equals)] = std::strtod(word.c_str() + equals + 1, nullptr);
    }
    // A repeated name replaces the earlier figure. Lines added before a malformed one stay in the
    // map even though the result is false.
    figures[name] = figure;
  }
  return true;
}

}  // namespace bench
