// Running the built programs as scripts run them: arguments, perhaps standard input, and the exit
// status with both output streams afterwards.
#pragma once

#include <string>
#include <vector>

/// What a finished program left behind.
struct ProgramRun {
  int status = -1;   ///< the exit status, or -1 when it did not exit
  std::string out;   ///< standard output
  std::string err;   ///< standard error
  std::string text;  ///< standard output, then standard error
};

/// The path of the built program `name`, which lies beside the test programs. A process on the
/// simulated host is not told its own executable and must ask the simulator instead.
std::string builtProgram(const std::string& name);

/// Runs `program` with `arguments` and `input` on standard input (empty: at once the end of
/// input), as `user` on the simulated host when given. Its standard streams go to files in the
/// scratch folder, which a later run overwrites.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input = "", const char* user = nullptr);

/// Runs the built tarvex on the simulated host of this case's folder, as `user` when given.
ProgramRun runTarvex(const std::vector<std::string>& arguments, const char* user = nullptr,
                     const std::string& input = "");
