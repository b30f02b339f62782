// The simulated host's state, shared by every process of one folder. The running state lives in
// one mapped file; each adapter's flash and NVRAM live in files of their own under flash/, which
// are all that survives a power cycle. Everything is read and written under the folder's lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "model/catalogue.h"

namespace sim {

inline constexpr uint32_t kMaxAdapters = 16;
inline constexpr uint32_t kMaxPorts = 32;
inline constexpr uint32_t kMaxRamDdbs = 512;
inline constexpr uint32_t kMailboxReplyMax = 16384;
inline constexpr uint32_t kEventQueueSize = 64;
inline constexpr uint32_t kMaxIsnsReplies = 4;
inline constexpr uint32_t kIsnsReplySize = 16672;
inline constexpr uint32_t kIsnsSettingsSize = 288;
inline constexpr uint32_t kTextReplyMax = 8192;
inline constexpr uint32_t kTlvMax = 256;
inline constexpr uint32_t kScsiBufferSize = 4096;
inline constexpr uint32_t kDumpPatternMax = 4096;
inline constexpr uint32_t kStatisticsBytes = 1048;
inline constexpr uint32_t kGeneralCounters = 8;
inline constexpr uint32_t kConnErrorSlots = 100;
inline constexpr uint32_t kConnErrorEntrySize = 20;

/// One target entry in the firmware's RAM.
struct RamDdb {
  uint8_t entry[512];
  uint32_t state;  // wire::TargetState; 0 is a free slot
};

/// A reply that a test has put in place of what the model would build.
struct InjectedReply {
  uint32_t length;  // 0: none
  uint8_t bytes[kIsnsReplySize];
};

struct PortState {
  uint8_t present;
  uint8_t adapter;       // index into HostState::adapters
  uint8_t physicalPort;  // 0 or 1
  uint8_t linkUp;
  uint8_t mac[6];
  uint8_t aenEnabled;
  uint8_t bootFlags;            // control: the port boots from iSCSI
  uint64_t firmwareStartNs;     // virtual time of the last firmware start
  uint16_t firmware[4];         // the running version, as the last firmware start found it
  uint64_t readyAtNs;           // the firmware answers "not ready" before this
  uint8_t initFw[768];          // the running copy
  uint32_t mailboxReplyLength;  // 0: no reply kept
  uint8_t mailboxReply[kMailboxReplyMax];
  RamDdb ddbs[kMaxRamDdbs];
  uint32_t eventCount;
  uint8_t events[kEventQueueSize][32];
  uint32_t scsiBufferLength;  // what the last WRITE BUFFER left on the target
  uint8_t scsiBuffer[kScsiBufferSize];
  // The iSNS settings last written (isnsKept set), kept beside the running block so that a reset
  // keeps them; until some are written the settings follow the running block.
  uint8_t isnsKept;
  uint8_t isnsSettings[kIsnsSettingsSize];
  // What the port's traffic has left in the firmware's RAM; a firmware start clears it.
  uint8_t statistics[kStatisticsBytes];  // the counters, in the layout of the model's block
  uint64_t general[kGeneralCounters];    // the general counters
  uint64_t ioBytes;                      // bytes moved by SCSI commands, behind the megabyte count
  uint32_t connErrorCount;               // entries ever written into the ring below
  uint8_t connErrors[kConnErrorSlots][kConnErrorEntrySize];
  uint32_t arpLearned;   // bits of the network's IPv4 hosts the port has reached
  uint32_t ipv6Learned;  // bits of the IPv6 neighbours the port has learned
  // Test controls.
  uint32_t busyReplies;  // the next requests of this port answer busy
  uint32_t busyStatus;
  uint32_t failNextStatus;        // the next request of this port fails with this driver status
  uint32_t failNextVendorStatus;  // and carries this vendor status
  uint32_t mailboxPasses;         // mailbox commands that run before the failures below
  uint32_t mailboxFailures;       // the next mailbox commands fail
  uint32_t logoutIgnored;         // the next logouts leave the target logged in
  uint32_t flashWritesLost;       // the next flash writes are answered as done and store nothing
  uint32_t requestCount;          // requests served for this port
  uint32_t resetCount;
  uint32_t isnsReplies;  // injected iSNS responses, handed out in turn
  uint32_t isnsNext;
  InjectedReply isns[kMaxIsnsReplies];
  uint32_t textReplyLength;  // injected SendTargets Text Response data
  uint8_t textReply[kTextReplyMax];
  uint32_t textPduBytes;        // control: data bytes of a response PDU; 0 the firmware's own
  uint32_t textReportedLength;  // control: the response length a completion reports instead
  uint32_t textLibraryRecords;  // control: the closed library hands textReply out as its records
  uint32_t isnsListTotalLost;   // control: first-version iSNS lists answer 0 as the running total
  uint32_t textEmptyAnswers;    // control: the next SendTargets discoveries find no target
  // The SendTargets Text exchange of the port's discovery session (model/send_targets.cpp).
  uint32_t textTarget;       // the RAM target it runs on
  uint32_t textLength;       // the response data kept; 0 when no exchange runs
  uint32_t textCursor;       // where the data of the PDU handed out starts
  uint32_t textTaskTag;      // the initiator task tag of the first request
  uint32_t textTransferTag;  // the target transfer tag of the PDU handed out
  uint32_t textPduReady;     // a type 0x8D read returns the PDU
  uint32_t textCompletion;   // the status the next type 0x83 read reports; 0 none
  uint8_t textData[kTextReplyMax];
  uint32_t tlvLength[3];  // injected DCBX TLVs: application, PFC, priority groups
  uint8_t tlv[3][kTlvMax];
  // The firmware's dump support (model/dumps.cpp): its capture settings and the dump it holds,
  // which a reset keeps.
  uint32_t miniDumpState;
  uint32_t miniDumpLevel;
  uint64_t dumpTime;        // the dump's time stamp in seconds; 0: the firmware holds none
  uint32_t dumpZeroBlocks;  // 16 KB blocks of zeros that start its data
  uint32_t dumpLength;      // bytes of data after them: the pattern repeated
  uint32_t dumpReported;    // the size its header reports; 0 its own
  uint32_t dumpNoCookie;    // its header lacks the firmware's mark
  uint32_t dumpPatternLength;
  uint8_t dumpPattern[kDumpPatternMax];
};

struct AdapterState {
  char model[8];
  uint8_t modelIndex;
  uint8_t firstPort;  // instance of port 0
  uint8_t portCount;
  char serial[32];
};

inline constexpr uint32_t kStateMagic = 0x54565348;  // "HSVT"
inline constexpr uint32_t kStateVersion = 11;

struct HostState {
  uint32_t magic;
  uint32_t version;
  uint64_t size;
  uint32_t adapterCount;
  uint32_t portCount;
  uint64_t bootTimeNs;      // virtual time the simulated host booted
  uint32_t opxFeatures[5];  // what the closed library reports (control)
  uint32_t opxDisabled;     // control: the closed library refuses to initialise
  uint32_t nodeMissing;     // control: the driver's node is gone until mknod makes it again
  uint32_t nodeMode;        // the permission bits of the node mknod made; 0 for the first one
  AdapterState adapters[kMaxAdapters];
  PortState ports[kMaxPorts];
};

/// The folder of the simulated host: TARVSIM_DIR, or the default beside the build.
const std::string& folderPath();

/// The process's view of the folder. `open()` makes the folder on first use. Every access to the
/// state happens between `lock()` and `unlock()`.
struct Host {
  HostState* state = nullptr;
  uint8_t* flash[kMaxAdapters] = {};
  uint8_t* nvram[kMaxAdapters] = {};

  const Model& model(uint32_t adapter) const {
    return models()[state->adapters[adapter].modelIndex];
  }
  const Model& modelOfPort(uint32_t port) const { return model(state->ports[port].adapter); }
  std::span<uint8_t> flashOf(uint32_t adapter) const {
    return {flash[adapter], model(adapter).flashSize};
  }
  std::span<uint8_t> nvramOf(uint32_t adapter) const { return {nvram[adapter], kNvramSize}; }
};

/// Whether the folder's state has been made.
bool folderExists();

/// Opens (and on first use makes) the folder and maps its state. nullptr when that fails.
Host* openHost();

/// Holds the folder's lock for its lifetime.
class HostLock {
 public:
  HostLock();
  ~HostLock();
  HostLock(const HostLock&) = delete;
  HostLock& operator=(const HostLock&) = delete;
  /// The host, or nullptr when the folder cannot be opened.
  Host* host() const { return host_; }

 private:
  Host* host_;
  int fd_;
};

/// The flash address of the port's initialise-firmware block.
size_t initFwAddress(const Host& host, uint32_t port);

/// A firmware reset of the port: the running state reloaded from flash, the firmware not ready for
/// a moment.
void resetPort(Host& host, uint32_t port);
/// The reset a reset record asks for: option 1 resets the whole chip, every port of the port's
/// adapter; any other option the port's own function.
void resetByRecord(Host& host, uint32_t port, std::span<const uint8_t> record);

/// Takes a new address control block into the running block at once, its addresses valid; flash
/// keeps what it held until an initialise-firmware write.
void applyAddressControlBlock(Host& host, uint32_t port, std::span<const uint8_t> block);
/// Takes the address states of the running block away from valid.
void disableAddressControlBlock(Host& host, uint32_t port);

/// Rebuilds the running state of every port from flash: what a power cycle does.
void powerCycle(Host& host, uint64_t nowNs);
/// Rebuilds the running state of one port from flash, as a firmware reset does.
void reloadPort(Host& host, uint32_t port, uint64_t nowNs);

}  // namespace sim
