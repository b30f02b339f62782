/*
 * Runs a program in a forked child whose three standard streams are scratch files, waits for its
 * end and then reads status and output back. For tarvex the program started is the simulator's
 * runner, with tarvex as its first argument.
 */
#include "support/tarvex_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/scratch.h"

std::string builtProgram(const std::string& name) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input, const char* user) {
  const std::string in = scratchPath("run-stdin"), out = scratchPath("run-stdout"),
                    err = scratchPath("run-stderr");
  // The input must be on disk before the fork, since the child opens it by name.
  writeText(in, input);
  std::vector<std::string> line{program};
  line.insert(line.end(), arguments.begin(), arguments.end());
  const pid_t child = fork();
  if (child == 0) {
    if (user != nullptr) setenv("TARVSIM_USER", user, 1);
    std::vector<char*> argv;
    for (std::string& word : line) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (freopen(in.c_str(), "r", stdin) && freopen(out.c_str(), "w", stdout) &&
        freopen(err.c_str(), "w", stderr)) {
      execv(program.c_str(), argv.data());
    }
    // Reached when a stream or the program cannot be opened; _exit keeps the child from running
    // the test program's exit handlers.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(out), fileText(err), {}};
  run.text = run.out + run.err;
  return run;
}

ProgramRun runTarvex(const std::vector<std::string>& arguments, const char* user,
                     const std::string& input) {
  std::vector<std::string> line{"tarvex"};
  line.insert(line.end(), arguments.begin(), arguments.end());
  return runProgram(builtProgram("tarvsim"), line, input, user);
}
