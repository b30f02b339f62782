// The library reads tarvex.cfg from the directory of the running program. A case that needs a
// config file runs its body in a copy of the test program in its scratch folder.
#pragma once

#include <string>
#include <string_view>

/// Writes `config` as tarvex.cfg in the scratch folder. In the first run it then runs the current
/// case again from a copy of this program beside that file, expects it to pass and returns true:
/// the caller returns at once. In that second run it returns false, and the body goes on.
bool runsInProgramCopy(std::string_view config);

/// Sends what the library prints on standard output into a scratch file until the scope ends.
class CapturedStdout {
 public:
  CapturedStdout();
  CapturedStdout(const CapturedStdout&) = delete;
  CapturedStdout& operator=(const CapturedStdout&) = delete;
  ~CapturedStdout();

  /// What has been printed so far.
  std::string text() const;

 private:
  std::string path_;
  int saved_;
};
