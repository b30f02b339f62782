#include "support/driver_port.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "access/device_table.h"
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
