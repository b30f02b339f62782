// What the device library reads and writes of the host without a driver request: the driver
// module's version, the firmware mini-dump trigger and saved dumps, and the boot time. Nothing
// here runs a shell or writes a temporary file.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "base/text.h"
#include "base/trace.h"
#include "osdep/driver_nodes.h"
#include "osdep/file.h"
#include "osdep/private_file.h"

namespace {

constexpr const char* kModuleDirectory = "/lib/modules/";
constexpr const char* kModuleInRelease = "/kernel/drivers/scsi/oxajxxx/oxajxxx.ko";
constexpr size_t kModuleSizeLimit = size_t{256} << 20;
/// The shortest run of printable characters that counts as a string of the module.
constexpr size_t kShortestString = 4;

constexpr const char* kSysfsHostDirectory = "/sys/class/scsi_host/";
constexpr const char* kDumpTrigger = "/device/fw_dump";
constexpr std::string_view kDumpCommand = "2\n";

constexpr const char* kUdevScripts[] = {"/lib/udev/oxajxxx.sh", "/lib/udev/oxajxxx_udev.sh"};
constexpr const char* kDumpDirectory = "/opt/Oxbrel_Corporation/FW_Dumps/";
constexpr std::string_view kDumpPrefix = "oxajxxx_fw_dump_";
constexpr std::string_view kDumpSuffix = ".bin.gz";
constexpr std::string_view kHostWord = "host";
constexpr size_t kHostNumberAt = 4;
constexpr long kHostNumberMax = 10000;
constexpr size_t kInflateChunk = 64 * 1024;

constexpr const char* kUptimePath = "/proc/uptime";
constexpr size_t kUptimeLineMax = 79;

/// A version of the forms 5.xx.xx-dN (preferred) or 5.xx.x...-kN somewhere in `text`.
bool holdsDebugVersion(std::string_view text) {
  for (size_t at = 0; at + 9 <= text.size(); ++at) {
    if (text[at] == '5' && text[at + 1] == '.' && text[at + 4] == '.' &&
        text.substr(at + 7, 2) == "-d") {
      return true;
    }
  }
  return false;
}

bool holdsReleaseVersion(std::string_view text) {
  for (size_t at = 0; at + 9 <= text.size(); ++at) {
    if (text[at] == '5' && text[at + 1] == '.' && text[at + 4] == '.' &&
        text.find("-k", at + 7) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

bool isPrintable(uint8_t byte) {
  constexpr uint8_t kFirstPrintable = 0x20;
  constexpr uint8_t kLastPrintable = 0x7E;
  return byte == '\t' || (byte >= kFirstPrintable && byte <= kLastPrintable);
}

/// The first printable string of `content` that `matches`; empty when none does.
template <typename Match>
std::string_view firstString(std::string_view content, Match matches) {
  size_t start = 0;
  for (size_t at = 0; at <= content.size(); ++at) {
    if (at < content.size() && isPrintable(static_cast<uint8_t>(content[at]))) continue;
    const std::string_view run = content.substr(start, at - start);
    if (run.size() >= kShortestString && matches(run)) return run;
    start = at + 1;
  }
  return {};
}

/// The number of a host name "hostN"; -1 when it has none.
long hostNumber(std::string_view host) {
  if (host.size() <= kHostNumberAt) return -1;
  const std::string digits(host.substr(kHostNumberAt));
  if (digits[0] < '0' || digits[0] > '9') return -1;
  return strtol(digits.c_str(), nullptr, 10);
}

/// The saved dump of host `number` whose name sorts last; empty when there is none.
std::string newestDump(long number) {
  const std::string prefix = std::string(kDumpPrefix) + std::to_string(number) + "_";
  std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(kDumpDirectory), closedir);
  std::string newest;
  if (!directory) return newest;
  while (const dirent* entry = readdir(directory.get())) {
    const std::string_view name = entry->d_name;
    if (name.size() >= prefix.size() + kDumpSuffix.size() && name.starts_with(prefix) &&
        name.ends_with(kDumpSuffix) && name > std::string_view(newest)) {
      newest = name;
    }
  }
  return newest;
}

/// Inflates the gzip file `source` into `destination`, which only its owner may read: a dump holds
/// firmware memory, CHAP secrets included. false on any failure.
bool inflateInto(const std::string& source, const char* destination) {
  std::unique_ptr<gzFile_s, int (*)(gzFile)> input(gzopen(source.c_str(), "rb"), gzclose);
  if (!input) return false;
  UniqueFd output;
  if (openPrivateFile(destination, output) != 0) return false;
  const std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[kInflateChunk]);
  if (!chunk) return false;
  for (;;) {
    const int count = gzread(input.get(), chunk.get(), kInflateChunk);
    if (count < 0) return false;
    // A file that is not gzip would be copied as it stands.
    if (gzdirect(input.get())) return false;
    if (count == 0) break;
    if (writeAll(output.get(), {chunk.get(), static_cast<size_t>(count)}) != 0) return false;
  }
  return output.close() == 0;
}

}  // namespace

std::string_view driverVersionInModule(std::string_view content) {
  std::string_view version = firstString(content, holdsDebugVersion);
  if (version.empty()) version = firstString(content, holdsReleaseVersion);
  version = version.substr(0, kDriverVersionTextSize - 1);
  // A version cut short may have lost its mark.
  if (version.find("-d") == std::string_view::npos &&
      version.find("-k") == std::string_view::npos) {
    return {};
  }
  return version;
}

RVXGT_STATUS OSD_GetDriverVersionNoIoctl(char* text) {
  struct utsname host {};
  if (!text || uname(&host) != 0) return static_cast<RVXGT_STATUS>(-1);
  std::string content;
  if (readFile(std::string(kModuleDirectory) + host.release + kModuleInRelease, content,
               kModuleSizeLimit) != 0) {
    return static_cast<RVXGT_STATUS>(-1);
  }
  const std::string_view version = driverVersionInModule(content);
  if (version.empty()) return static_cast<RVXGT_STATUS>(-1);
  copyText(std::span(text, kDriverVersionTextSize), version);
  DEV_TRACE("OSD_GetDriverVersionNoIoctl: driver version=%s.\n", text);
  return RVXGT_NONE;
}

RVXGT_STATUS OSD_CmdMiniDumpNoIoctl(const char* hostName) {
  // The name becomes one component of a sysfs path.
  const std::string_view host = hostName ? hostName : "";
  if (host.empty() || host == "." || host == ".." || host.find('/') != std::string_view::npos) {
    DEV_ERROR("OSD_CmdMiniDumpNoIoctl: Error  - Error with System Command1,  rcs=0x%x.\n",
              RVXGT_INVALID_PARAMETER);
    return RVXGT_INVALID_PARAMETER;
  }
  const std::string path = std::string(kSysfsHostDirectory) + std::string(host) + kDumpTrigger;
  UniqueFd trigger(open(path.c_str(), O_WRONLY | O_CLOEXEC));
  int result = trigger ? writeAll(trigger.get(), bytesOfText(kDumpCommand)) : errno;
  if (result == 0) result = trigger.close();
  if (result != 0) {
    DEV_ERROR("OSD_CmdMiniDumpNoIoctl: Error  - Error with System Command1,  rcs=0x%x.\n", result);
  }
  return static_cast<RVXGT_STATUS>(result);
}

RVXGT_STATUS OSD_GetMiniDumpNoIoctl(const char* hostName, const char* destination) {
  if (!hostName || !destination) {
    DEV_ERROR("OSD_GetMiniDumpNoIoctl - Exit: NULL input Parameter \n");
    return RVXGT_INVALID_PARAMETER;
  }
  bool haveUdev = false;
  for (const char* script : kUdevScripts) haveUdev = haveUdev || UniqueFd(open(script, O_RDONLY));
  if (!haveUdev) {
    DEV_ERROR(
        "OSD_GetMiniDumpNoIoctl: UDEV Mini-Dump Not Supported, Udev Package not installed no "
        "file: /lib/udev/oxajxxx*.sh \n");
    return RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION;
  }
  const std::string_view host = hostName;
  if (host.find(kHostWord) == std::string_view::npos) {
    DEV_ERROR("OSD_GetMiniDumpNoIoctl - Exit: Invalid HostID (host#) input Parameter \n");
    return RVXGT_INVALID_PARAMETER;
  }
  const long number = hostNumber(host);
  if (number < 0 || number > kHostNumberMax) {
    DEV_ERROR("OSD_GetMiniDumpNoIoctl - Exit: Invalid HostNumber extracted: %d  from %s\n",
              static_cast<int>(number), hostName);
    return RVXGT_INVALID_PARAMETER;
  }
  const std::string dump = newestDump(number);
  if (dump.empty()) return RVXGT_NO_VALID_CORE_DUMP;
  DEV_TRACE("OSD_GetMiniDumpNoIoctl Found File: \"%s\"\n", dump.c_str());
  if (!inflateInto(kDumpDirectory + dump, destination)) {
    unlink(destination);
    return RVXGT_NO_VALID_CORE_DUMP;
  }
  DEV_TRACE("OSD_GetMiniDumpNoIoctl: Normal Exit\n");
  return RVXGT_NONE;
}

RVXGT_STATUS OSD_GetSystemBootTime(SystemBootTime* bootTime) {
  std::string text;
  if (!bootTime || readFile(kUptimePath, text) != 0) return RVXGT_UNKNOWN;
  text = text.substr(0, std::min(text.find('\n'), kUptimeLineMax));
  char* end = nullptr;
  const double uptime = strtod(text.c_str(), &end);
  if (end == text.c_str() || uptime < 0) return RVXGT_UNKNOWN;
  bootTime->seconds = static_cast<int64_t>(time(nullptr)) - static_cast<int64_t>(uptime);
  bootTime->milliseconds = 0;
  return RVXGT_NONE;
}
