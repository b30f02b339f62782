// A folder of the fuzz targets' own under the system's temporary directory, for the readers that
// take a file name: made at start-up, emptied and removed at exit.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "osdep/file.h"

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = tempRoot() + "/tarv_fuzz_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) abort();
    path_ = pattern;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    for (const std::string& name : names_) unlink(file(name).c_str());
    rmdir(path_.c_str());
  }

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  /// Makes the file `name` hold exactly the bytes; false when it cannot be written.
  bool write(const std::string& name, const uint8_t* data, size_t size) {
    names_.insert(name);
    UniqueFd fd(open(file(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    return fd && writeAll(fd.get(), Bytes(data, size)) == 0 && fd.close() == 0;
  }
  /// Removes the file `name` when it is there.
  void remove(const std::string& name) const { unlink(file(name).c_str()); }
  /// Names a file that the code under test writes itself, so that the exit removes it too.
  void expect(const std::string& name) { names_.insert(name); }

 private:
  static std::string tempRoot() {
    const char* root = getenv("TMPDIR");
    return root && *root ? root : "/tmp";
  }

  std::string path_;
  std::set<std::string> names_;
};
