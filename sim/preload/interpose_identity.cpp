// Who and where the program runs: the kernel the simulated host reports, the user name that
// TARVSIM_USER gives (the user id stays real), and the privileged groups, which list no members.
#include <errno.h>
#include <grp.h>
#include <pwd.h>
#include <string.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <string>

#include "model/host_files.h"
#include "model/real_libc.h"

namespace {

constexpr const char* kDefaultUser = "root";
constexpr const char* kHostName = "tarvsim";

template <typename Function>
Function* nextFunction(const char* name) {
  return reinterpret_cast<Function*>(sim::real::next(name));
}

const char* userName() {
  const char* user = getenv("TARVSIM_USER");
  return user && *user ? user : kDefaultUser;
}

void copyField(char* field, size_t size, const char* text) {
  memset(field, 0, size);
  strncpy(field, text, size - 1);
}

struct SimulatedGroup {
  const char* name;
  gid_t id;
};
constexpr SimulatedGroup kGroups[] = {{"root", 0}, {"adm", 4}};

const SimulatedGroup* findGroup(const char* name) {
  for (const SimulatedGroup& group : kGroups) {
    if (name && strcmp(group.name, name) == 0) return &group;
  }
  return nullptr;
}

}  // namespace

extern "C" {

int uname(struct utsname* name) noexcept {
  static auto* const next = nextFunction<decltype(::uname)>("uname");
  const int result = next(name);
  if (result != 0) return result;
  copyField(name->sysname, sizeof name->sysname, "Linux");
  copyField(name->nodename, sizeof name->nodename, kHostName);
  copyField(name->release, sizeof name->release, sim::kKernelRelease);
  copyField(name->version, sizeof name->version, "#1 SMP");
  return 0;
}

struct passwd* getpwuid(uid_t uid) {
  static auto* const next = nextFunction<decltype(::getpwuid)>("getpwuid");
  static thread_local struct passwd entry;
  static thread_local char name[256], directory[256], shell[256];
  const struct passwd* found = next(uid);
  copyField(name, sizeof name, userName());
  copyField(directory, sizeof directory, found && found->pw_dir ? found->pw_dir : "/");
  copyField(shell, sizeof shell, found && found->pw_shell ? found->pw_shell : "/bin/sh");
  entry = {};
  entry.pw_name = name;
  entry.pw_passwd = const_cast<char*>("x");
  entry.pw_uid = uid;
  entry.pw_gid = found ? found->pw_gid : 0;
  entry.pw_gecos = const_cast<char*>("");
  entry.pw_dir = directory;
  entry.pw_shell = shell;
  return &entry;
}

int getpwuid_r(uid_t uid, struct passwd* entry, char* buffer, size_t size, struct passwd** result) {
  const struct passwd* simulated = getpwuid(uid);
  const size_t need =
      strlen(simulated->pw_name) + strlen(simulated->pw_dir) + strlen(simulated->pw_shell) + 5;
  *result = nullptr;
  if (size < need) return ERANGE;
  char* next = buffer;
  auto store = [&next](const char* text) {
    char* start = next;
    const size_t length = strlen(text) + 1;
    memcpy(next, text, length);
    next += length;
    return start;
  };
  *entry = *simulated;
  entry->pw_name = store(simulated->pw_name);
  entry->pw_passwd = store("x");
  entry->pw_gecos = store("");
  entry->pw_dir = store(simulated->pw_dir);
  entry->pw_shell = store(simulated->pw_shell);
  *result = entry;
  return 0;
}

struct group* getgrnam(const char* name) {
  static auto* const next = nextFunction<decltype(::getgrnam)>("getgrnam");
  const SimulatedGroup* simulated = findGroup(name);
  if (!simulated) return next(name);
  static thread_local struct group entry;
  static thread_local char* noMembers[1] = {nullptr};
  entry = {};
  entry.gr_name = const_cast<char*>(simulated->name);
  entry.gr_passwd = const_cast<char*>("x");
  entry.gr_gid = simulated->id;
  entry.gr_mem = noMembers;
  return &entry;
}

int getgrnam_r(const char* name, struct group* entry, char* buffer, size_t size,
               struct group** result) {
  static auto* const next = nextFunction<decltype(::getgrnam_r)>("getgrnam_r");
  const SimulatedGroup* simulated = findGroup(name);
  if (!simulated) return next(name, entry, buffer, size, result);
  *result = nullptr;
  const size_t nameLength = strlen(simulated->name) + 1;
  if (size < sizeof(char*) + nameLength + 2) return ERANGE;
  auto** members = reinterpret_cast<char**>(buffer);
  members[0] = nullptr;
  char* text = buffer + sizeof(char*);
  memcpy(text, simulated->name, nameLength);
  memcpy(text + nameLength, "x", 2);
  *entry = {};
  entry->gr_name = text;
  entry->gr_passwd = text + nameLength;
  entry->gr_gid = simulated->id;
  entry->gr_mem = members;
  *result = entry;
  return 0;
}

}  // extern "C"
