#include "core/host_services.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/text.h"
#include "core/trace.h"

OssSystemInfo OSS_SystemInfo;
char g_ConfigFilePath[kHostPathSize];
int32_t g_PathFound = -1;

namespace {

constexpr const char* kDistributionFiles[] = {"/etc/SuSE-release", "/etc/redhat-release"};
constexpr const char kDistributionPrefix[] = "Linux - ";
// The first line of a release file is read up to this many characters.
constexpr size_t kReleaseLineMax = 126;

constexpr const char kClearCommand[] = "clear";
constexpr const char kInstalledProgram[] = "tarvex";
constexpr const char kRootUser[] = "root";
constexpr const char* kPrivilegedGroups[] = {"adm", "root"};
constexpr const char kAdminGroup[] = "adm";

constexpr uint64_t kMicrosecondsPerMillisecond = 1000;
// The longest single usleep.
constexpr uint64_t kLongestSleep = UINT32_MAX;

constexpr size_t kInstallDirSize = 257;

void copyField(char* field, const char* text) { snprintf(field, kHostTextSize, "%s", text); }

int32_t userInGroup(const char* user, const char* group, int32_t level) {
  const struct group* entry = getgrnam(group);
  if (!entry) {
    LOG_AT(level, "ERROR - Admin Group does not exist");
    return -1;
  }
  for (char* const* member = entry->gr_mem; member && *member; ++member) {
    if (strcmp(*member, user) == 0) return 0;
  }
  LOG_AT(level, "ERROR - User is not of the Admin group");
  return -1;
}

}  // namespace

int32_t dwix_OSSInitialize(int32_t, const char*) {
  OSS_initSystemInfo();
  return 0;
}

void OSS_initSystemInfo() {
  OSS_SystemInfo = {};
  OSS_SystemInfo.typeInfo = "Info";
  OSS_SystemInfo.typeWarning = "Warning";
  OSS_SystemInfo.typeError = "Error";
  OSS_SystemInfo.typeDebug = "Debug";
  OSS_SystemInfo.typeUnknown = "Unknown";
  struct utsname host {};
  if (uname(&host) == 0) {
    copyField(OSS_SystemInfo.hostName, host.nodename);
    copyField(OSS_SystemInfo.osName, host.sysname);
    copyField(OSS_SystemInfo.osRelease, host.release);
  }
  GetLinuxDistributionType(OSS_SystemInfo.osName);
}

void GetLinuxDistributionType(char* osName) {
  readDistributionName(osName, kDistributionFiles, std::size(kDistributionFiles));
}

void readDistributionName(char* osName, const char* const* files, size_t fileCount) {
  FILE* file = nullptr;
  for (size_t i = 0; i < fileCount && !file; ++i) file = fopen(files[i], "r");
  if (!file) return;
  char line[kReleaseLineMax + 1] = {};
  const bool read = fgets(line, sizeof line, file) != nullptr;
  fclose(file);
  if (!read) return;
  line[strcspn(line, "\n")] = '\0';
  snprintf(osName, kHostTextSize, "%s%s", kDistributionPrefix, line);
}

int32_t dwix_OSSGetHostInformation(OSS_HostInformation* info) {
  if (!info) return 0;
  copyField(info->hostName, OSS_SystemInfo.hostName);
  copyField(info->hostType, OSS_SystemInfo.osName);
  copyField(info->hostVersion, OSS_SystemInfo.osRelease);
  return 0;
}

const char* dwix_OSSGetHostName() { return OSS_SystemInfo.hostName; }

const char* dwix_OSSGetConfigPath() { return OSS_SystemInfo.configPath; }

int32_t dwix_OSSSleep(uint32_t seconds) {
  // A signal may cut a sleep short; the rest is slept.
  for (unsigned left = seconds; left != 0;) left = sleep(left);
  return 0;
}

int32_t dwix_OSSSleepMilliseconds(uint32_t milliseconds) {
  uint64_t left = uint64_t(milliseconds) * kMicrosecondsPerMillisecond;
  while (left != 0) {
    const uint64_t part = left < kLongestSleep ? left : kLongestSleep;
    usleep(useconds_t(part));
    left -= part;
  }
  return 0;
}

void OSS_ClearScreen() {
  if (system(kClearCommand) != 0) LOG_TRACE("Unable to clear the screen\n");
}

int32_t OSS_FileExists(const char* path) {
  struct stat status {};
  if (!path) return -1;
  return stat(path, &status) == 0 ? 0 : errno != 0 ? errno : -1;
}

int32_t OSS_get_config_file_path(const char* programDirectory, const char* fileName, char* out,
                                 size_t outSize) {
  const std::string name = fileName ? fileName : "";
  int32_t result = g_PathFound;
  if (g_PathFound == -1) {
    const std::string program = programDirectory ? programDirectory : "";
    std::string directory;
    if (!program.empty() && program != ".") {
      directory = program + "/";
      g_PathFound = 0;
    } else if (OSS_FileExists((std::string(kInstallDirectory) + kInstalledProgram).c_str()) == 0) {
      directory = kInstallDirectory;
      g_PathFound = 0;
    } else {
      directory = "./";
      g_PathFound = 1;
    }
    if (!copyText(g_ConfigFilePath, directory)) {
      LOG_ERROR("The configuration directory %s is too long\n", directory.c_str());
    }
    // The first call answers 0 whichever directory it chose.
    result = 0;
  }
  const std::string path = std::string(g_ConfigFilePath) + name;
  if (!out || outSize == 0) return -1;
  if (path.size() >= outSize) {
    out[0] = '\0';
    return -1;
  }
  memcpy(out, path.c_str(), path.size() + 1);
  return result;
}

const char* iutils__get_install_dir() {
  static char directory[kInstallDirSize];
  char link[64];
  snprintf(link, sizeof link, "/proc/%d/exe", int(getpid()));
  char target[kHostPathSize];
  const ssize_t length = readlink(link, target, sizeof target - 1);
  // A directory that does not fit would be another directory: fall back to the current one.
  if (length <= 0 || size_t(length) >= kInstallDirSize) {
    snprintf(directory, sizeof directory, ".");
    return directory;
  }
  target[length] = '\0';
  utils__getPath(directory, sizeof directory, target);
  return directory;
}

int32_t utils__getPath(char* out, size_t size, const char* path) {
  if (!out || size == 0) return 1;
  if (!path || !*path) {
    snprintf(out, size, ".");
    return 1;
  }
  const char* slash = strrchr(path, '/');
  if (!slash) {
    snprintf(out, size, ".");
  } else if (slash == path) {
    snprintf(out, size, "/");
  } else {
    snprintf(out, size, "%.*s", int(slash - path), path);
  }
  return 0;
}

int32_t OSD_is_privileged_usr() {
  const struct passwd* user = getpwuid(getuid());
  if (!user || !user->pw_name) return 0;
  if (strcmp(user->pw_name, kRootUser) == 0) return 1;
  for (const char* group : kPrivilegedGroups) {
    if (ValidateSystemUser(user->pw_name, group) == 0) return 1;
  }
  return 0;
}

int32_t ValidateSystemUser(const char* user, const char* group) {
  if (!user || !group) return -1;
  return userInGroup(user, group, TraceLevel::Low);
}

int32_t ValidateSystemUserIsAdmin(const char* user) {
  if (!user) return -1;
  return userInGroup(user, kAdminGroup, TraceLevel::Error);
}

int32_t OS_get_usr_name(char* buffer, uint32_t* size) {
  const struct passwd* user = getpwuid(getuid());
  if (!user || !user->pw_name) return -1;
  if (!buffer || !size || *size == 0) return 0;
  if (*size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  snprintf(buffer, *size - 1, "%s", user->pw_name);
  return 0;
}
