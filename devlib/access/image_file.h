// An update image file as the device library reads it: opened once, sized once, and read only
// inside the size it had when opened.
#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "osdep/file.h"

struct ImageFile {
  UniqueFd fd;
  uint64_t size = 0;
};

/// Opens `path` for reading and takes its size. 0, or the system error number (EINVAL for a null
/// path).
int openImageFile(const char* path, ImageFile* file);

/// Reads exactly `into.size()` bytes at `offset`; false on a read error or when the file ends
/// first.
bool readImageBytes(const ImageFile& file, uint64_t offset, MutableBytes into);

/// A zeroed buffer of `size` bytes; false, with `buffer` empty, when there is no memory.
bool makeZeroedBuffer(ByteBuffer& buffer, size_t size);
