// Which paths the simulated host answers, and where each one lies in the folder.
#pragma once

#include <sys/types.h>

#include <string>

namespace sim {

enum class PathKind {
  kReal,    // not simulated: the machine's own
  kNode,    // the driver's node
  kAbsent,  // a path the simulated host does not have
  kMirror,  // kept in the folder, at `path`
  kUptime,  // the system's uptime, made on every open
  kExe,     // the running program's link
};

struct MappedPath {
  PathKind kind = PathKind::kReal;
  std::string path;
};

MappedPath mapPath(const char* path);

/// The program's path as the simulated host shows it: in the folder, beside the closed library.
std::string programPathInFolder();

/// A file holding the uptime text, already unlinked once the returned descriptor is open; -1 on
/// failure.
int openUptime(int flags);

/// A mknod of the driver's node: 0 when the node was missing and `mode` and `device` name a
/// character node with the number of the driver's sysfs entry; else -1 with errno set.
int makeNode(mode_t mode, dev_t device);

/// Descriptors of the driver's node.
void markNode(int fd);
void unmarkNode(int fd);
bool isNode(int fd);

}  // namespace sim
