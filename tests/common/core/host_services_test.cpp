#include "core/host_services.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "support/scratch.h"

namespace {

std::string distributionName(const char* before, std::initializer_list<std::string> files) {
  char name[kHostTextSize];
  snprintf(name, sizeof name, "%s", before);
  std::vector<const char*> paths;
  for (const std::string& file : files) paths.push_back(file.c_str());
  readDistributionName(name, paths.data(), paths.size());
  return name;
}

TEST(HostServices, DistributionFileNamesTheSystem) {
  const std::string suse = writeText(scratchPath("suse"), "SUSE Server 15\nVERSION = 15\n");
  const std::string redhat = writeText(scratchPath("redhat"), "Red Hat 9\n");
  const std::string missing = scratchPath("missing");
  EXPECT_EQ(distributionName("Linux", {suse, redhat}), "Linux - SUSE Server 15");
  EXPECT_EQ(distributionName("Linux", {missing, redhat}), "Linux - Red Hat 9");
  EXPECT_EQ(distributionName("Linux", {missing, missing}), "Linux");
  EXPECT_EQ(distributionName("Linux", {writeText(scratchPath("empty"), "")}), "Linux");

  const std::string longLine = writeText(scratchPath("long"), std::string(200, 'x') + "\n");
  const std::string name = distributionName("Linux", {longLine});
  EXPECT_EQ(name.size(), kHostTextSize - 1);
  EXPECT_EQ(name.substr(0, 9), "Linux - x");
}

TEST(HostServices, HostInformationComesFromUname) {
  struct utsname host {};
  ASSERT_EQ(uname(&host), 0);
  EXPECT_EQ(dwix_OSSInitialize(0, nullptr), 0);
  OSS_HostInformation info{};
  EXPECT_EQ(dwix_OSSGetHostInformation(&info), 0);
  EXPECT_STREQ(info.hostName, host.nodename);
  EXPECT_STREQ(info.hostVersion, host.release);
  EXPECT_STREQ(dwix_OSSGetHostName(), host.nodename);
  EXPECT_STREQ(dwix_OSSGetConfigPath(), "");
  EXPECT_STREQ(OSS_SystemInfo.typeUnknown, "Unknown");
}

TEST(HostServices, ConfigDirectoryIsChosenOnceFromTheProgramDirectory) {
  char path[kHostPathSize];
  EXPECT_EQ(OSS_get_config_file_path("/opt/prog", "tarvex.cfg", path, sizeof path), 0);
  EXPECT_STREQ(path, "/opt/prog/tarvex.cfg");
  EXPECT_STREQ(g_ConfigFilePath, "/opt/prog/");
  EXPECT_EQ(OSS_get_config_file_path("/elsewhere", "other", path, sizeof path), 0);
  EXPECT_STREQ(path, "/opt/prog/other");

  char small[8];
  EXPECT_EQ(OSS_get_config_file_path("/elsewhere", "tarvex.cfg", small, sizeof small), -1);
  EXPECT_STREQ(small, "");
}

TEST(HostServices, CurrentDirectoryWhenTheProgramDirectoryIsUnknown) {
  ASSERT_NE(OSS_FileExists("/opt/Oxbrel_Corporation/DriftholdTarv/tarvex"), 0);
  char path[kHostPathSize];
  EXPECT_EQ(OSS_get_config_file_path(".", "tarvex.cfg", path, sizeof path), 0);
  EXPECT_STREQ(path, "./tarvex.cfg");
  EXPECT_EQ(OSS_get_config_file_path("/opt/prog", "tarvex.cfg", path, sizeof path), 1);
  EXPECT_STREQ(path, "./tarvex.cfg");
}

TEST(HostServices, InstallDirectoryIsTheRunningProgramsDirectory) {
  const std::string program = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(std::string(iutils__get_install_dir()), program.substr(0, program.rfind('/')));

  char out[64];
  EXPECT_EQ(utils__getPath(out, sizeof out, "/usr/bin/tarvex"), 0);
  EXPECT_STREQ(out, "/usr/bin");
  EXPECT_EQ(utils__getPath(out, sizeof out, "/tarvex"), 0);
  EXPECT_STREQ(out, "/");
  EXPECT_EQ(utils__getPath(out, sizeof out, ""), 1);
  EXPECT_STREQ(out, ".");
  EXPECT_EQ(utils__getPath(out, sizeof out, nullptr), 1);
}

TEST(HostServices, FileTestsAndSleeps) {
  EXPECT_EQ(OSS_FileExists(writeText(scratchPath("f"), "").c_str()), 0);
  EXPECT_NE(OSS_FileExists(scratchPath("nothing").c_str()), 0);
  EXPECT_NE(OSS_FileExists(nullptr), 0);
  EXPECT_EQ(dwix_OSSSleep(0), 0);
  EXPECT_EQ(dwix_OSSSleepMilliseconds(1), 0);
}

TEST(HostServices, PrivilegeFollowsTheUserAndTheGroupLists) {
  const struct passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  const bool root = strcmp(user->pw_name, "root") == 0;
  if (root) {
    EXPECT_EQ(OSD_is_privileged_usr(), 1);
  }

  char name[64];
  uint32_t size = sizeof name;
  EXPECT_EQ(OS_get_usr_name(name, &size), 0);
  EXPECT_STREQ(name, user->pw_name);
  char shortName[3] = {'z', 'z', 'z'};
  size = sizeof shortName;
  EXPECT_EQ(OS_get_usr_name(shortName, &size), 0);
  EXPECT_EQ(strlen(shortName), 1u);  // size - 2 characters

  EXPECT_EQ(ValidateSystemUser("nobody-here", "no-such-group-xyz"), -1);
  EXPECT_EQ(ValidateSystemUser("no-such-user-xyz", "root"), -1);
}

}  // namespace
