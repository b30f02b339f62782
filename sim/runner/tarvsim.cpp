// tarvsim PROGRAM ARGS...: runs a program on the simulated host. It stays as the parent, holds a
// shared lock on the folder while the program runs, and the last runner to leave removes the
// folder's semaphore sets and shared memory areas. The name tarvex means the built one.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/ipc_keys.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kSignalStatusBase = 128;
constexpr const char* kPresenceName = "/presence";

pid_t g_child = 0;

void forward(int signal) {
  if (g_child > 0) kill(g_child, signal);
}

std::string absolute(std::string path) {
  if (!path.empty() && path.front() != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) path = std::string(cwd) + "/" + path;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool makeDirectories(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    if (mkdir(path.substr(0, slash).c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

std::string preloadList() {
  std::string list;
  if (*TARVSIM_SANITIZER_RUNTIME) list = std::string(TARVSIM_SANITIZER_RUNTIME) + ":";
  list += TARVSIM_PRELOAD;
  if (const char* old = getenv("LD_PRELOAD"); old && *old) list += std::string(":") + old;
  return list;
}

void removeFolderIpc(const std::string& folder) {
  for (const sim::RecordedKey& recorded : sim::takeRecordedKeys(folder)) {
    if (recorded.kind == sim::IpcKind::kSemaphores) {
      const int id = semget(recorded.key, 0, 0);
      if (id >= 0) semctl(id, 0, IPC_RMID);
    } else {
      const int id = shmget(recorded.key, 0, 0);
      if (id >= 0) shmctl(id, IPC_RMID, nullptr);
    }
  }
}

int exitStatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return kSignalStatusBase + WTERMSIG(status);
  return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: tarvsim PROGRAM [ARGUMENT...]\n");
    return kUsageStatus;
  }
  const char* chosen = getenv("TARVSIM_DIR");
  const std::string folder = absolute(chosen && *chosen ? chosen : TARVSIM_DEFAULT_DIR);
  if (!makeDirectories(folder)) {
    fprintf(stderr, "tarvsim: cannot make %s: %s\n", folder.c_str(), strerror(errno));
    return EXIT_FAILURE;
  }
  setenv("TARVSIM_DIR", folder.c_str(), 1);
  const int presence = open((folder + kPresenceName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (presence < 0 || flock(presence, LOCK_SH) != 0) {
    fprintf(stderr, "tarvsim: cannot lock %s: %s\n", folder.c_str(), strerror(errno));
    return EXIT_FAILURE;
  }

  std::vector<char*> arguments(argv + 1, argv + argc);
  arguments.push_back(nullptr);
  std::string program = argv[1];
  if (program == "tarvex") program = TARVSIM_TARVEX;
  arguments[0] = program.data();
  const std::string preload = preloadList();

  g_child = fork();
  if (g_child < 0) {
    perror("tarvsim: fork");
    return EXIT_FAILURE;
  }
  if (g_child == 0) {
    setenv("LD_PRELOAD", preload.c_str(), 1);
    execvp(arguments[0], arguments.data());
    fprintf(stderr, "tarvsim: cannot run %s: %s\n", arguments[0], strerror(errno));
    _exit(kSignalStatusBase - 1);
  }
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(signal, forward);
  int status = 0;
  while (waitpid(g_child, &status, 0) < 0 && errno == EINTR) {
  }
  if (flock(presence, LOCK_EX | LOCK_NB) == 0) removeFolderIpc(folder);
  close(presence);
  return exitStatusOf(status);
}
