/*
 * Reaches simulated ports in two ways: by filling a device record by hand, or through the
 * library's own open call. Log lines are read back from the scratch file that the simulator is
 * told of through the environment, so the log must be started before the requests of interest.
 */
#include "support/driver_port.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include <cstring>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/opx_entry_points.h"
#include "access/opx_library.h"
#include "sim_control.h"
#include "support/scratch.h"

int openDriverPort(RVXGT_HANDLE device, uint32_t port) {
  const int fd = open(kSimNode, O_RDWR | O_CLOEXEC);
  if (fd < 0) return -1;
  globalDevice[device].handle = fd;
  globalDevice[device].drvr_inst = static_cast<uint8_t>(port);
  return fd;
}

void startSimLog() { setenv("TARVSIM_LOG", scratchPath("sim.log").c_str(), 1); }

std::vector<std::string> simLogLines(std::string_view prefix) {
  std::istringstream text(fileText(scratchPath("sim.log")));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) {
    if (line.starts_with(prefix)) lines.push_back(line);
  }
  return lines;
}

int openDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

uint32_t firstPortOf(std::string_view model) {
  // The bound is tested first, so no model is asked for beyond the last port.
  uint32_t instance = 0;
  while (instance < simctl::portCount() && simctl::modelOf(instance) != model) ++instance;
  return instance;
}

RVXGT_HANDLE openPort(uint32_t instance) {
  RVXGT_HANDLE device = 0;
  EXPECT_EQ(RVOpenDeviceiSCSI(instance, &device), RVXGT_NONE) << "instance " << instance;
  return device;
}

RVXGT_HANDLE openThroughClosedLibrary(uint32_t instance, IRVApiFeatures features) {
  constexpr uint32_t kEveryFeature[5] = {1, 0, 0, 0xFFFFFFFF, 0};
  EXPECT_TRUE(simctl::setClosedLibraryFeatures(kEveryFeature));
  // The masks are set before the initialisation and the open that follow.
  g_IRVApiFeatures = features;
  uint8_t init[kOpxInitSize] = {};
  const std::string folder = std::string(getenv("TARVSIM_DIR")) + "/";
  // The copy stops one byte short of the buffer's end, so the zeroed array still terminates the
  // text when the folder name is too long.
  memcpy(init + kOpxInitInstallDirOffset, folder.data(),
         std::min(folder.size(), sizeof init - kOpxInitInstallDirOffset - 1));
  EXPECT_EQ(RVIRVXAPIInit(init), RVXGT_NONE);
  const RVXGT_HANDLE device = openPort(instance);
  EXPECT_EQ(globalDevice[device].isOPXAPIMode, 1u);
  return device;
}
