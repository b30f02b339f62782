// What the device library reads of the host without a driver request.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "base/trace.h"
#include "osdep/driver_nodes.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/scratch.h"

namespace {

using namespace std::string_literals;

TEST(DriverVersion, IsTheFirstPrintableStringOfTheVersionForm) {
  const struct {
    std::string module;
    std::string expected;
  } cases[] = {
      {"\x7f"
       "ELF\x02\x01\0\0version=5.03.08-d4\0srcversion=AB12\0"s,
       "version=5.03.08-d4"},
      // A test build ("-d") is preferred to a release ("-k") wherever it lies.
      {"\0version=5.04.00.05-k2\0\x01\x02"
       "5.04.00-d7 build\0"s,
       "5.04.00-d7 build"},
      {"\0\x03version=5.04.00.05-k2\n"s, "version=5.04.00.05-k2"},
      // A release needs two characters after its second dot before its mark.
      {"\0version 5.04.0-k2\0"s, ""},
      {"\0version 5.04.00-k2\0"s, "version 5.04.00-k2"},
      // Runs shorter than four characters are no strings, and other numbers no versions.
      {"5.0\0"
       "4.03.08-d4\0"
       "5.03.08-x4\0"s,
       ""},
      {"no version here"s, ""},
      {""s, ""},
      // A version beyond the 79 characters kept loses its mark and does not count.
      {std::string(80, 'a') + "5.03.08-d4", ""},
  };
  for (const auto& one : cases) {
    EXPECT_EQ(driverVersionInModule(one.module), one.expected);
  }
}

}  // namespace

namespace {

constexpr const char* kDumps = "/opt/Oxbrel_Corporation/FW_Dumps/";

void writeDump(const std::string& name, const std::string& content) {
  gzFile file = gzopen((kDumps + name).c_str(), "wb");
  ASSERT_NE(file, nullptr) << name;
  ASSERT_EQ(gzwrite(file, content.data(), static_cast<unsigned>(content.size())),
            static_cast<int>(content.size()));
  ASSERT_EQ(gzclose(file), Z_OK);
}

class HostFiles : public testing::Test {
 protected:
  // Nothing reaches the host's adapters first: its files are there as on a real host.
  void SetUp() override { ASSERT_TRUE(simctl::available()); }
};

TEST_F(HostFiles, DriverVersionComesFromTheModuleOfTheRunningKernel) {
  char text[kDriverVersionTextSize];
  ASSERT_EQ(OSD_GetDriverVersionNoIoctl(text), RVXGT_NONE);
  EXPECT_STREQ(text, "5.03.08-d4");
}

TEST_F(HostFiles, MiniDumpIsTheNewestOfItsHostInflatedIntoAPrivateFile) {
  writeDump("oxajxxx_fw_dump_12_20260101.bin.gz", "older");
  writeDump("oxajxxx_fw_dump_12_20260202.bin.gz", "newest of host 12");
  writeDump("oxajxxx_fw_dump_1_20270101.bin.gz", "host 1");
  writeDump("oxajxxx_fw_dump_120_20280101.bin.gz", "host 120");
  writeText(std::string(kDumps) + "oxajxxx_fw_dump_12_20290101.bin", "not compressed");
  const std::string destination = scratchPath("dump.bin");

  ASSERT_EQ(OSD_GetMiniDumpNoIoctl("host12", destination.c_str()), RVXGT_NONE);
  EXPECT_EQ(fileText(destination), "newest of host 12");
  struct stat status {};
  ASSERT_EQ(stat(destination.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(HostFiles, MiniDumpRefusesOtherHostNamesAndMissingDumps) {
  traceDeviceLibrary(kDevTrace);
  writeText(std::string(kDumps) + "oxajxxx_fw_dump_4_1.bin.gz", "not gzip at all");
  const std::string destination = scratchPath("dump.bin");
  const struct {
    const char* host;
    RVXGT_STATUS expected;
  } cases[] = {
      {"scsi3", RVXGT_INVALID_PARAMETER},  {"host10001", RVXGT_INVALID_PARAMETER},
      {"host", RVXGT_INVALID_PARAMETER},   {"hostx", RVXGT_INVALID_PARAMETER},
      {"host5", RVXGT_NO_VALID_CORE_DUMP}, {"host4", RVXGT_NO_VALID_CORE_DUMP},
      {nullptr, RVXGT_INVALID_PARAMETER},
  };
  for (const auto& one : cases) {
    EXPECT_EQ(OSD_GetMiniDumpNoIoctl(one.host, destination.c_str()), one.expected)
        << (one.host ? one.host : "null");
    EXPECT_NE(access(destination.c_str(), F_OK), 0) << "no partial dump is left";
  }
  EXPECT_NE(deviceTraceText().find("Invalid HostNumber extracted: 10001  from host10001\n"),
            std::string::npos);
  ASSERT_EQ(unlink("/lib/udev/oxajxxx_udev.sh"), 0);
  EXPECT_EQ(OSD_GetMiniDumpNoIoctl("host3", destination.c_str()),
            RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION);
}

TEST_F(HostFiles, MiniDumpTriggerWritesToTheHostsSysfsEntryOnly) {
  EXPECT_EQ(OSD_CmdMiniDumpNoIoctl("host3"), RVXGT_NONE);
  EXPECT_EQ(fileText("/sys/class/scsi_host/host3/device/fw_dump"), "2\n");
  EXPECT_EQ(OSD_CmdMiniDumpNoIoctl("host77"), static_cast<RVXGT_STATUS>(ENOENT));
  for (const char* name : {"../host3", "..", "", "host3/device"}) {
    EXPECT_EQ(OSD_CmdMiniDumpNoIoctl(name), RVXGT_INVALID_PARAMETER) << name;
  }
}

TEST_F(HostFiles, BootTimeStaysPutWhileTheHostRuns) {
  SystemBootTime first{};
  ASSERT_EQ(OSD_GetSystemBootTime(&first), RVXGT_NONE);
  EXPECT_LE(first.seconds, time(nullptr));
  OSD_SleepMillis(90 * 1000);
  SystemBootTime later{};
  ASSERT_EQ(OSD_GetSystemBootTime(&later), RVXGT_NONE);
  EXPECT_LE(later.seconds - first.seconds, 1);
  EXPECT_GE(later.seconds - first.seconds, -1);
  EXPECT_EQ(later.milliseconds, 0u);
}

}  // namespace
