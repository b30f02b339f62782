// The files of the simulated host: what the driver and the system offer under their usual paths,
// kept in the folder, and what a new folder holds for the programs that run in it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/state.h"

namespace sim {

/// The kernel release that the simulated host reports.
inline constexpr const char* kKernelRelease = "6.1.0-tarvsim";
/// The driver's version text, as its module file carries it.
inline constexpr const char* kDriverVersion = "5.03.08-d4";
/// The one node name the driver answers on.
inline constexpr const char* kDriverName = "oxajxxx";
inline constexpr const char* kNodePath = "/dev/oxajxxx";
/// The driver's sysfs entry that gives the node's device number.
inline constexpr const char* kSysfsNodePath = "/sys/class/oxajxxx/oxajxxx/dev";

/// The SCSI host number of a port.
inline uint32_t scsiHostOf(uint32_t port) { return 3 + port; }
/// The operating-system device name of a port, of the form /a/b/hostN.
std::string osDeviceNameOf(uint32_t port);

/// Where the folder mirrors the system paths it answers.
std::string mirrorPath(std::string_view systemPath);

/// Makes the folder with its configuration and its link to the closed library; leaves what
/// exists.
void prepareFolder();

/// Makes what a folder needs beside its state; leaves what exists.
void layDownHostFiles(const Host& host);

/// The closed library's feature record of a new folder.
void resetClosedLibraryFeatures(HostState& state);

}  // namespace sim
