// System V keys: every key a program asks for becomes a key of the folder's own, so two folders
// share nothing, not even the access lock. Shared memory that a program creates gets mode 0600.
// The keys made are listed in the folder, for the last runner to leave to remove.
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>

#include "model/ipc_keys.h"
#include "model/real_libc.h"
#include "model/state.h"

namespace {

constexpr int kAreaMode = 0600;

template <typename Function>
Function* nextFunction(const char* name) {
  return reinterpret_cast<Function*>(sim::real::next(name));
}

}  // namespace

extern "C" {

int semget(key_t key, int count, int flags) noexcept {
  static auto* const next = nextFunction<decltype(::semget)>("semget");
  if (key == IPC_PRIVATE) return next(key, count, flags);
  const key_t mapped = sim::folderKey(sim::folderPath(), sim::IpcKind::kSemaphores, key);
  if (flags & IPC_CREAT) sim::recordKey(sim::folderPath(), sim::IpcKind::kSemaphores, mapped);
  return next(mapped, count, flags);
}

int shmget(key_t key, size_t size, int flags) noexcept {
  static auto* const next = nextFunction<decltype(::shmget)>("shmget");
  if (key == IPC_PRIVATE) return next(key, size, flags);
  const key_t mapped = sim::folderKey(sim::folderPath(), sim::IpcKind::kSharedMemory, key);
  if (flags & IPC_CREAT) {
    flags = (flags & ~0777) | kAreaMode;
    sim::recordKey(sim::folderPath(), sim::IpcKind::kSharedMemory, mapped);
  }
  return next(mapped, size, flags);
}

}  // extern "C"
