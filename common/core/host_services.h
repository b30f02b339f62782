// The host system as the application sees it: host information, sleeps, file tests, the
// terminal, the configuration directory, the running program's directory and the privilege test.
// Everything goes through plain libc calls.
#pragma once

#include <cstddef>
#include <cstdint>

/// The size of every host-information text.
inline constexpr size_t kHostTextSize = 128;

/// The host description, filled at every initialisation.
struct OssSystemInfo {
  const char* typeInfo;  ///< "Info"
  const char* typeWarning;
  const char* typeError;
  const char* typeDebug;
  const char* typeUnknown;
  char hostName[kHostTextSize];
  char osName[kHostTextSize];
  char osRelease[kHostTextSize];
  char configPath[kHostTextSize];  ///< Nothing fills it.
};
extern OssSystemInfo OSS_SystemInfo;

/// The host information handed to callers.
struct OSS_HostInformation {
  char hostName[kHostTextSize];
  char hostType[kHostTextSize];  ///< The operating-system name.
  char hostVersion[kHostTextSize];
};

/// Fills `OSS_SystemInfo`; the arguments are not used. Returns 0.
int32_t dwix_OSSInitialize(int32_t flags, const char* programPath);
void OSS_initSystemInfo();

/// Replaces `osName` (a `kHostTextSize` field) with "Linux - " and the first line of the
/// distribution's release file, when one exists and can be read; else leaves it.
void GetLinuxDistributionType(char* osName);

/// The same with the release files to try, in order, for a caller that knows them.
void readDistributionName(char* osName, const char* const* files, size_t fileCount);

/// Copies host name, system name and release. Returns 0.
int32_t dwix_OSSGetHostInformation(OSS_HostInformation* info);
const char* dwix_OSSGetHostName();
const char* dwix_OSSGetConfigPath();

/// Sleep, then return 0.
int32_t dwix_OSSSleep(uint32_t seconds);
int32_t dwix_OSSSleepMilliseconds(uint32_t milliseconds);

/// Clears the terminal.
void OSS_ClearScreen();

/// 0 when the path can be stat'ed, non-zero otherwise.
int32_t OSS_FileExists(const char* path);

/// Room for any path that the host services build.
inline constexpr size_t kHostPathSize = 4096;

/// The configuration directory ("" until chosen) and how it was chosen: −1 not yet, 0 the
/// program's or install directory, 1 the current directory.
extern char g_ConfigFilePath[kHostPathSize];
extern int32_t g_PathFound;

/// The install directory that is used when the program directory is unknown.
inline constexpr const char* kInstallDirectory = "/opt/Oxbrel_Corporation/DriftholdTarv/";

/// Writes the path of `fileName` in the configuration directory into `out` (`outSize` bytes).
/// The first call of the process chooses the directory: `programDirectory` unless it is "" or
/// ".", else the install directory when it holds the program, else the current directory. Returns
/// `g_PathFound` (0, or 1 for the current directory), or −1 with `out` empty when the path does
/// not fit.
int32_t OSS_get_config_file_path(const char* programDirectory, const char* fileName, char* out,
                                 size_t outSize);

/// The directory of the running program, from /proc/<pid>/exe, in a static buffer that the next
/// call overwrites; "." when the link cannot be read or is longer than 256 characters.
const char* iutils__get_install_dir();

/// Writes the directory part of `path` (absolute) into `out`: 0, or 1 with "." for NULL or "".
int32_t utils__getPath(char* out, size_t size, const char* path);

/// 1 when the current user is root or a member of the group adm or root, else 0.
int32_t OSD_is_privileged_usr();

/// 0 when `user` is in the member list of `group`, else −1 with a message at level 900.
int32_t ValidateSystemUser(const char* user, const char* group);
/// The same against the group adm, its messages at level 50.
int32_t ValidateSystemUserIsAdmin(const char* user);

/// Writes the current user's login name (at most *size − 2 characters): 0, or −1 (buffer
/// unchanged) when the user id has no entry.
int32_t OS_get_usr_name(char* buffer, uint32_t* size);
