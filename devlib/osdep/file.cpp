#include "osdep/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/text.h"

namespace {

constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 07777;

/// The directory part of `path`, with its final slash.
std::string directoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

template <typename Buffer>
int readInto(const std::string& path, Buffer& content, size_t limit) {
  constexpr size_t kLeastRoom = 4096;
  content.clear();
  const UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status {};
  if (!file || fstat(file.get(), &status) != 0) return errno;
  if (static_cast<size_t>(status.st_size) > limit) return EFBIG;

  Buffer read(status.st_size + kLeastRoom, 0);
  size_t used = 0;
  while (const ssize_t count =
             TEMP_FAILURE_RETRY(::read(file.get(), read.data() + used, read.size() - used))) {
    if (count < 0) return errno;
    used += count;
    if (used > limit) return EFBIG;
    if (used == read.size()) read.resize(2 * used);
  }
  read.resize(used);
  content = std::move(read);
  return 0;
}

int writeInPlace(const std::string& path, std::string_view content) {
  UniqueFd file(open(path.c_str(), O_WRONLY | O_CLOEXEC));
  if (!file) return errno;
  if (const int error = writeAll(file.get(), bytesOfText(content))) return error;
  return file.close();
}

/// Creates `path`, with the mode and owner of `old` when there is one, and syncs it.
int writeNewFile(const std::string& path, std::string_view content, const struct stat* old) {
  // Whatever has the name is a leftover or a planted link; O_EXCL never follows one.
  unlink(path.c_str());
  const mode_t mode = old ? old->st_mode & kPermissionBits : kNewFileMode;
  UniqueFd file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (!file) return errno;
  if (old) {
    // Only root may give a file away; anyone else becomes its owner.
    [[maybe_unused]] const int given = fchown(file.get(), old->st_uid, old->st_gid);
    if (fchmod(file.get(), mode) != 0) return errno;
  }
  if (const int error = writeAll(file.get(), bytesOfText(content))) return error;
  if (fsync(file.get()) != 0) return errno;
  return file.close();
}

}  // namespace

int UniqueFd::close() { return fd_ < 0 || ::close(release()) == 0 ? 0 : errno; }

int readFile(const std::string& path, ByteBuffer& content, size_t limit) {
  return readInto(path, content, limit);
}

int readFile(const std::string& path, std::string& content, size_t limit) {
  return readInto(path, content, limit);
}

int writeAll(int fd, Bytes content) {
  while (!content.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(write(fd, content.data(), content.size()));
    if (count <= 0) return count < 0 ? errno : EIO;
    content = content.subspan(count);
  }
  return 0;
}

int replaceFile(const std::string& path, std::string_view content, std::string_view temporaryName) {
  struct stat old {};
  const bool exists = stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return writeInPlace(path, content);

  char resolved[PATH_MAX];
  const std::string target = exists && realpath(path.c_str(), resolved) ? resolved : path;
  const std::string temporary =
      directoryOf(target) +
      (temporaryName.empty() ? formatText(".tarv-new-%d", gettid()) : std::string(temporaryName));

  int error = writeNewFile(temporary, content, exists ? &old : nullptr);
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) unlink(temporary.c_str());
  return error;
}

DirectoryLock::DirectoryLock(const std::string& path)
    : directory_(open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (directory_ && TEMP_FAILURE_RETRY(flock(directory_.get(), LOCK_EX)) != 0) directory_.close();
}
