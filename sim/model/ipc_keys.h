// The System V keys of a folder: how a program's key becomes the folder's own, and the list of
// keys made, from which the last runner to leave removes the sets and areas. Shared by the
// preloaded library and the runner, so it uses nothing but the C library.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ipc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sim {

enum class IpcKind : char { kSemaphores = 's', kSharedMemory = 'm' };

inline constexpr const char* kIpcListName = "/ipc-keys";

/// A key of the folder's own for a program's `key`: a hash of the folder's path, the kind and the
/// key, never IPC_PRIVATE.
inline key_t folderKey(const std::string& folder, IpcKind kind, key_t key) {
  uint32_t hash = 2166136261u;
  auto mix = [&hash](uint8_t byte) { hash = (hash ^ byte) * 16777619u; };
  for (char c : folder) mix(static_cast<uint8_t>(c));
  mix(static_cast<uint8_t>(kind));
  for (int shift = 0; shift < 32; shift += 8)
    mix(static_cast<uint8_t>(static_cast<uint32_t>(key) >> shift));
  return static_cast<key_t>((hash & 0x3FFFFFFF) | 0x40000000);
}

/// Adds a made key to the folder's list.
inline void recordKey(const std::string& folder, IpcKind kind, key_t key) {
  const std::string path = folder + kIpcListName;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  char line[32];
  const int length = snprintf(line, sizeof line, "%c %d\n", static_cast<char>(kind), key);
  [[maybe_unused]] const ssize_t written = ::write(fd, line, static_cast<size_t>(length));
  ::close(fd);
}

struct RecordedKey {
  IpcKind kind;
  key_t key;
};

/// The folder's list, and the list emptied.
inline std::vector<RecordedKey> takeRecordedKeys(const std::string& folder) {
  std::vector<RecordedKey> keys;
  const std::string path = folder + kIpcListName;
  if (FILE* list = fopen(path.c_str(), "r")) {
    char kind = 0;
    int key = 0;
    while (fscanf(list, " %c %d", &kind, &key) == 2) {
      keys.push_back({static_cast<IpcKind>(kind), static_cast<key_t>(key)});
    }
    fclose(list);
  }
  ::unlink(path.c_str());
  return keys;
}

}  // namespace sim
