// The closing table: each ratio of the run with the bound it is held to.
#include <cstdio>
#include <optional>
#include <string>

#include "bench_run.h"

namespace bench {
namespace {

// The bounds are upper limits on plain quotients unless the name gives a unit. For scaling, 1
// means that the cost per item stays the same as the count grows, so 1.25 allows a quarter more.
constexpr double kScalingBound = 1.25;
constexpr double kProcessCpuBoundMs = 50;
constexpr double kProcessMemoryBoundMiB = 48;
constexpr double kValidationBound = 3;
constexpr double kParseBound = 2;
constexpr double kDroppedTraceBound = 1.0 / 20;

constexpr double kMilli = 1e3;

/// CPU seconds per iteration of a benchmark; real (manual) seconds when `manual`.
std::optional<double> seconds(const Figures& figures, const std::string& name,
                              bool manual = false) {
  const auto found = figures.find(name);
  if (found == figures.end()) return std::nullopt;
  return manual ? found->second.realSeconds : found->second.cpuSeconds;
}

std::optional<double> counter(const Figures& figures, const std::string& name,
                              const std::string& counterName) {
  // A benchmark that was skipped or failed has no entry, and that absence travels on as nullopt
  // until row prints it.
  const auto found = figures.find(name);
  if (found == figures.end()) return std::nullopt;
  const auto value = found->second.counters.find(counterName);
  if (value == found->second.counters.end()) return std::nullopt;
  return value->second;
}

std::optional<double> quotient(std::optional<double> a, std::optional<double> b) {
  // A zero or negative divisor counts as not measured, which also covers differences that noise
  // has pushed below zero.
  if (!a || !b || *b <= 0) return std::nullopt;
  return *a / *b;
}

/// Cost per item at `many` over cost per item at `few`.
std::optional<double> perItem(std::optional<double> many, int manyCount, std::optional<double> few,
                              int fewCount) {
  // With 64 ms for 32 ports and 8 ms for 4 ports, both sides cost 2 ms per port and the result is
  // 1.
  if (!many || !few) return std::nullopt;
  return quotient(*many / manyCount, *few / fewCount);
}

void row(const char* what, std::optional<double> value, double bound, const char* unit = "") {
  if (!value) {
    printf("  %-58s %12s   (at most %g%s)  not measured\n", what, "-", bound, unit);
    return;
  }
  // A value equal to the bound still meets it. The verdict is only printed; it does not reach the
  // exit status of the program.
  printf("  %-58s %12.3f%s (at most %g%s)  %s\n", what, *value, unit, bound, unit,
         *value <= bound ? "met" : "NOT MET");
}

void info(const char* what, std::optional<double> value, const char* unit = "") {
  if (value) printf("  %-58s %12.3f%s\n", what, *value, unit);
}

}  // namespace

void printRatios(const Figures& f) {
  const std::string small = std::to_string(kSmallPorts), large = std::to_string(kLargePorts);
  const std::string few = std::to_string(kFewTargets), many = std::to_string(kManyTargets);
  printf("\nRatios\n");

  printf(" Ports, %s against %s:\n", large.c_str(), small.c_str());
  // The manual time is read here because LoadAndList and ProcessList set their own iteration time
  // from CPU clocks; the cpuSeconds of ProcessList would leave out the child process it waits for.
  row("load and list in the library, per port",
      perItem(seconds(f, "LoadAndList/" + large, true), kLargePorts,
              seconds(f, "LoadAndList/" + small, true), kSmallPorts),
      kScalingBound);
  const auto processLarge = seconds(f, "ProcessList/" + large, true);
  row("whole tarvex -i process, per port",
      perItem(processLarge, kLargePorts, seconds(f, "ProcessList/" + small, true), kSmallPorts),
      kScalingBound);
  // The bound is in milliseconds and the figure in seconds, so 0.03 becomes 30. The test keeps a
  // missing figure missing.
  row("CPU of the whole process with 32 ports",
      processLarge ? std::optional<double>(*processLarge * kMilli) : std::nullopt,
      kProcessCpuBoundMs, " ms");
  row("peak memory of the whole process with 32 ports",
      counter(f, "ProcessList/" + large, "peakMiB"), kProcessMemoryBoundMiB, " MiB");
  // Dividing by a thousandth turns seconds into milliseconds, and going through quotient passes a
  // missing figure on without a test here.
  info("  CPU of the whole process with 4 ports",
       quotient(seconds(f, "ProcessList/" + small, true), 1 / kMilli), " ms");

  printf(" Targets, %s against %s:\n", many.c_str(), few.c_str());
  const auto none = seconds(f, "SaveParseList/0");
  const auto manyTime = seconds(f, "SaveParseList/" + many);
  const auto fewTime = seconds(f, "SaveParseList/" + few);
  row("save, parse and list, per target", perItem(manyTime, kManyTargets, fewTime, kFewTargets),
      kScalingBound);
  // All three must be present before they are dereferenced. With 10 ms for no targets, 74 ms for
  // 64 and 520 ms for 510, the rest is 1 ms per target on both sides, giving 1.
  if (none && manyTime && fewTime) {
    info("  the same less the cost of a host without targets",
         perItem(*manyTime - *none, kManyTargets, *fewTime - *none, kFewTargets));
  }

  printf(" Validation and parsing:\n");
  row("validate a full converged image / sum its bytes",
      quotient(seconds(f, "ImageValidate"), seconds(f, "ImageSum")), kValidationBound);
  row("parse a host file / bare XML pass over its lines",
      quotient(seconds(f, "HostFileParse"), seconds(f, "BareExpatPass")), kParseBound);

  printf(" Trace:\n");
  // Both benchmarks run the same loop and differ only in the level of the line, so the quotient
  // compares dropping with writing. The bound of 1/20 is printed as 0.05.
  row("a line the level filter drops / a line written to a file",
      quotient(seconds(f, "TraceDropped"), seconds(f, "TraceWritten")), kDroppedTraceBound);
}

}  // namespace bench
