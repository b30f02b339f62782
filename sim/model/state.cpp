/*
 * Opens the folder that stands for a simulated host, maps its running state, flash and NVRAM into
 * the process, and keeps threads and processes apart while they use them. The first HostLock
 * reaches makeHost through openHost, which reuses a state file whose magic, version and size match
 * and otherwise rebuilds it from the adapter list. A rebuilt state is filled port by port from
 * flash, the same reloadPort step that resets use, so flash has to be mapped before a port can be
 * loaded.
 */
#include "model/state.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <vector>

#include "model/address_tables.h"
#include "model/clock.h"
#include "model/factory.h"
#include "model/field.h"
#include "model/firmware_area.h"
#include "model/host_files.h"
#include "model/real_libc.h"
#include "model/targets.h"
#include "model/wire.h"

namespace sim {
namespace {

constexpr const char* kDefaultAdapters = "Y512 Y623 Y734 J315 J327 J339";
// Subtracted from the current time when the state is made, so a new host looks as if it had been
// up for an hour.
constexpr uint64_t kUptimeAtStartNs = 3600 * kNsPerSecond;
// Added by resetPort only; a power cycle goes through reloadPort alone and leaves its ports ready
// at once.
constexpr uint64_t kResetNotReadyNs = 2 * kNsPerSecond;

// Recursive, so that a thread already holding a HostLock can construct another. The per-thread
// depth tells the outermost hold, which takes the flock, from the nested ones.
std::recursive_mutex g_lockMutex;
thread_local int t_lockDepth = 0;

std::string inFolder(const char* name) { return folderPath() + "/" + name; }

// The lock's descriptor, opened at the process's first hold and kept: a flock belongs to the open
// file, so every hold of the process takes it through this one descriptor while the mutex above
// keeps the process's threads apart. A forked child shares the parent's open file, and with it
// the parent's lock, so it opens one of its own at its next outermost hold.
int g_lockFd = -1;
bool g_lockFdInherited = false;

// Runs in a forked child and only sets a flag; processLockFd does the closing and reopening when
// the child next needs the lock.
void markLockInherited() { g_lockFdInherited = true; }

/// The process's lock descriptor, opened if need be; -1 when the lock file cannot be opened.
int processLockFd() {
  static const bool watchingForks = pthread_atfork(nullptr, nullptr, markLockInherited) == 0;
  (void)watchingForks;
  if (g_lockFdInherited) {
    // Closing the child's copy leaves the parent's lock in force, since the parent's descriptor
    // still refers to the same open file. An explicit LOCK_UN here would release it for both.
    if (g_lockFd >= 0) real::close(g_lockFd);
    g_lockFd = -1;
    g_lockFdInherited = false;
  }
  if (g_lockFd < 0)
    g_lockFd = real::open(inFolder("lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  return g_lockFd;
}

// mkdir makes one level at a time, so each prefix is made in turn: "/a/b" gives "/a", then "/a/b".
// The search starts at index 1 so that the leading slash yields no empty part.
bool makeDirectories(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (real::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

// Sets `made` when the file's size differs from `size`, which includes a file just created; the
// caller then has to fill the contents. MAP_SHARED lets other processes that map the file see the
// writes.
void* mapFile(const std::string& path, size_t size, bool& made) {
  const int fd = real::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  struct stat info {};
  made = fstat(fd, &info) == 0 && static_cast<size_t>(info.st_size) != size;
  if (made && ftruncate(fd, static_cast<off_t>(size)) != 0) {
    real::close(fd);
    return nullptr;
  }
  void* address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  // The mapping outlives the descriptor, so nothing has to be kept open for it.
  real::close(fd);
  return address == MAP_FAILED ? nullptr : address;
}

// The models of the folder: TARVSIM_ADAPTERS when the folder is new, then kept in a file.
std::vector<const Model*> folderModels() {
  std::string text;
  const std::string listPath = inFolder("adapters");
  if (FILE* list = real::fopen(listPath.c_str(), "r")) {
    char line[256] = {};
    if (fgets(line, sizeof line, list)) text = line;
    fclose(list);
  } else {
    const char* wanted = getenv("TARVSIM_ADAPTERS");
    text = wanted && *wanted ? wanted : kDefaultAdapters;
    if (FILE* out = real::fopen(listPath.c_str(), "w")) {
      fprintf(out, "%s\n", text.c_str());
      fclose(out);
    }
  }
  std::vector<const Model*> chosen;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    // A word that names no model is skipped, and a repeated name gives a further adapter of that
    // model.
    if (const Model* model = findModel(word)) chosen.push_back(model);
  }
  return chosen;
}

void describeAdapters(HostState& state, const std::vector<const Model*>& chosen) {
  uint32_t instance = 0;
  for (const Model* model : chosen) {
    // Stops at the first adapter that does not fit whole, so an adapter is never recorded with
    // part of its ports. `instance` numbers ports across adapters: after a first adapter of two
    // ports, the next one's firstPort is 2.
    if (state.adapterCount == kMaxAdapters || instance + model->ports > kMaxPorts) break;
    const uint32_t adapter = state.adapterCount++;
    AdapterState& record = state.adapters[adapter];
    putText({reinterpret_cast<uint8_t*>(record.model), sizeof record.model}, 0, sizeof record.model,
            model->name);
    // The position in models() is stored instead of the pointer, because the state is shared by
    // processes and a pointer holds in one only.
    record.modelIndex = static_cast<uint8_t>(model - models().data());
    record.firstPort = static_cast<uint8_t>(instance);
    record.portCount = model->ports;
    const std::string serial = serialOf(*model, adapter);
    putText({reinterpret_cast<uint8_t*>(record.serial), sizeof record.serial}, 0,
            sizeof record.serial, serial);
    for (uint32_t port = 0; port < model->ports; ++port, ++instance) {
      PortState& portState = state.ports[instance];
      portState.present = 1;
      portState.adapter = static_cast<uint8_t>(adapter);
      portState.physicalPort = static_cast<uint8_t>(port);
      macOf(adapter, port, portState.mac);
    }
  }
  state.portCount = instance;
}

// The adapter's index keeps two adapters of one model apart: adapter 0 with the model text Y512
// has "flash/0-Y512.flash".
std::string adapterFile(const HostState& state, uint32_t adapter, const char* suffix) {
  return inFolder("flash/") + std::to_string(adapter) + "-" + state.adapters[adapter].model +
         suffix;
}

bool mapAdapters(Host& host) {
  HostState& state = *host.state;
  for (uint32_t adapter = 0; adapter < state.adapterCount; ++adapter) {
    const Model& model = host.model(adapter);
    bool made = false;
    host.flash[adapter] = static_cast<uint8_t*>(
        mapFile(adapterFile(state, adapter, ".flash"), model.flashSize, made));
    if (!host.flash[adapter]) return false;
    // Contents are built only for a new or resized file, so flash written earlier survives even
    // when the state file is rebuilt.
    if (made) buildFlash(model, adapter, state.adapters[adapter].firstPort, host.flashOf(adapter));
    host.nvram[adapter] =
        static_cast<uint8_t*>(mapFile(adapterFile(state, adapter, ".nvram"), kNvramSize, made));
    if (!host.nvram[adapter]) return false;
    if (made) buildNvram(model, adapter, host.nvramOf(adapter));
  }
  return true;
}

Host* makeHost() {
  const std::string& folder = folderPath();
  if (!makeDirectories(folder + "/flash")) return nullptr;
  const std::string lockPath = inFolder("lock");
  const int lockFd = real::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd < 0) return nullptr;
  // Held until everything is laid down, so a second process starting meanwhile waits and then
  // finds a finished state. This is a separate open file from processLockFd's; HostLock therefore
  // calls openHost before taking its own flock, or the process would wait for itself.
  flock(lockFd, LOCK_EX);

  auto* host = new Host;
  bool made = false;
  host->state = static_cast<HostState*>(mapFile(inFolder("state"), sizeof(HostState), made));
  bool ok = host->state != nullptr;
  if (ok && (made || host->state->magic != kStateMagic || host->state->version != kStateVersion ||
             host->state->size != sizeof(HostState))) {
    memset(static_cast<void*>(host->state), 0, sizeof(HostState));
    HostState& state = *host->state;
    state.magic = kStateMagic;
    state.version = kStateVersion;
    state.size = sizeof(HostState);
    describeAdapters(state, folderModels());
    const uint64_t now = nowNs();
    state.bootTimeNs = now - kUptimeAtStartNs;
    resetClosedLibraryFeatures(state);
    // The adapters must be described first, as file names and flash sizes come from their records,
    // and powerCycle then needs the mapped flash.
    ok = mapAdapters(*host);
    if (ok) powerCycle(*host, now);
  } else if (ok) {
    ok = mapAdapters(*host);
  }
  if (ok) layDownHostFiles(*host);
  flock(lockFd, LOCK_UN);
  real::close(lockFd);
  if (!ok) {
    delete host;
    return nullptr;
  }
  return host;
}

}  // namespace

size_t initFwAddress(const Host& host, uint32_t port) {
  const PortState& state = host.state->ports[port];
  const Model& model = host.modelOfPort(port);
  if (!isConverged(model)) return firstGenMap(model).initFw[state.physicalPort & 1];
  return findRegion(model.family, kRegionInitFw)->start + state.physicalPort * kInitFwPortStride;
}

// Worked out once, so later changes of the environment or working directory have no effect. With
// "/work" as working directory, "sim/" becomes "/work/sim"; a lone "/" is kept.
const std::string& folderPath() {
  // Never destroyed: the sanitizers' reports at exit still reach the paths.
  static const std::string& path = *new std::string([] {
    const char* chosen = getenv("TARVSIM_DIR");
    std::string folder = chosen && *chosen ? chosen : TARVSIM_DEFAULT_DIR;
    if (folder.front() != '/') {
      char cwd[4096];
      if (getcwd(cwd, sizeof cwd)) folder = std::string(cwd) + "/" + folder;
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }());
  return path;
}

bool folderExists() {
  struct stat info {};
  return real::stat(inFolder("state").c_str(), &info) == 0;
}

// A failure is not remembered: `host` stays null and the next call tries again.
Host* openHost() {
  static Host* host = nullptr;
  static std::mutex making;
  std::lock_guard guard(making);
  if (!host) host = makeHost();
  return host;
}

HostLock::HostLock() : host_(nullptr), fd_(-1) {
  g_lockMutex.lock();
  if (t_lockDepth++ > 0) {
    host_ = openHost();
    return;
  }
  host_ = openHost();
  if (!host_) return;
  const int fd = processLockFd();
  if (fd < 0 || flock(fd, LOCK_EX) != 0) {
    // host() is then null, but the mutex and the depth count stay taken until the destructor gives
    // them back.
    host_ = nullptr;
    return;
  }
  fd_ = fd;
}

HostLock::~HostLock() {
  // The flock goes before the mutex. In the other order another thread could take the lock through
  // the shared descriptor and lose it to this LOCK_UN.
  if (--t_lockDepth == 0 && fd_ >= 0) flock(fd_, LOCK_UN);
  g_lockMutex.unlock();
}

// Replaces what a firmware start loads or clears and leaves the rest of PortState, such as the
// reset count and the kept iSNS settings, unassigned here.
void reloadPort(Host& host, uint32_t port, uint64_t nowNs) {
  PortState& state = host.state->ports[port];
  memcpy(state.initFw, host.flashOf(state.adapter).data() + initFwAddress(host, port),
         sizeof state.initFw);
  state.linkUp = 1;
  state.firmwareStartNs = nowNs;
  readFlashFirmwareVersion(host, state.adapter, state.firmware);
  state.readyAtNs = nowNs;
  state.mailboxReplyLength = 0;
  state.eventCount = 0;
  state.aenEnabled = 0;
  clearFirmwareActivity(state);
  loadPersistentTargets(host, port);
}

void resetPort(Host& host, uint32_t port) {
  const uint64_t now = nowNs();
  reloadPort(host, port, now);
  PortState& state = host.state->ports[port];
  // Must follow reloadPort, which sets readyAtNs to the start time itself.
  state.readyAtNs = now + kResetNotReadyNs;
  ++state.resetCount;
}

void resetByRecord(Host& host, uint32_t port, std::span<const uint8_t> record) {
  constexpr uint32_t kChipReset = 1;
  // A record too short to hold an option also resets just the one port. With option 1 on port 3 of
  // an adapter owning ports 2 and 3, both are reset.
  if (record.size() < sizeof(uint32_t) || get32(record, 0) != kChipReset) {
    resetPort(host, port);
    return;
  }
  const uint8_t adapter = host.state->ports[port].adapter;
  for (uint32_t each = 0; each < host.state->portCount; ++each) {
    if (host.state->ports[each].adapter == adapter) resetPort(host, each);
  }
}

void powerCycle(Host& host, uint64_t now) {
  for (uint32_t port = 0; port < host.state->portCount; ++port) reloadPort(host, port, now);
}

}  // namespace sim
