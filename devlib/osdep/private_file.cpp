#include "osdep/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int openPrivateFile(const std::string& path, UniqueFd& fd) {
  UniqueFd opened(TEMP_FAILURE_RETRY(
      open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kPrivateFileMode)));
  if (!opened) return errno;
  struct stat status {};
  if (fstat(opened.get(), &status) != 0) return errno;
  // An existing file keeps its mode through the open: narrow it before anything is written.
  if (S_ISREG(status.st_mode) && (status.st_mode & 07777) != kPrivateFileMode &&
      fchmod(opened.get(), kPrivateFileMode) != 0) {
    return errno;
  }
  fd = std::move(opened);
  return 0;
}
