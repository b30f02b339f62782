#include "access/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

int openImageFile(const char* path, ImageFile* file) {
  if (path == nullptr || file == nullptr) return EINVAL;
  UniqueFd fd(open(path, O_RDONLY | O_CLOEXEC));
  struct stat status {};
  if (!fd || fstat(fd.get(), &status) != 0) return errno;
  file->fd = std::move(fd);
  file->size = status.st_size > 0 ? uint64_t(status.st_size) : 0;
  return 0;
}

bool readImageBytes(const ImageFile& file, uint64_t offset, MutableBytes into) {
  if (offset > file.size || into.size() > file.size - offset) return false;
  for (size_t done = 0; done < into.size();) {
    const ssize_t count = TEMP_FAILURE_RETRY(
        pread(file.fd.get(), into.data() + done, into.size() - done, off_t(offset + done)));
    if (count <= 0) return false;
    done += size_t(count);
  }
  return true;
}

bool makeZeroedBuffer(ByteBuffer& buffer, size_t size) {
  try {
    buffer.assign(size, 0);
    return true;
  } catch (const std::bad_alloc&) {
    buffer = {};
    return false;
  }
}
