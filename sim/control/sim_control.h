// Finer controls of the simulated host for tests: busy replies, failures, boot flags, counters,
// feature masks, corrupted regions and replies put in place of what the model builds. They work
// in a process that runs on the simulated host (under tarvsim); elsewhere every call fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace simctl {

/// Whether this process runs on the simulated host.
bool available();

/// Ports and adapters of the host; the adapter (index) of a port and its physical port number.
uint32_t portCount();
int adapterOf(uint32_t port);
int physicalPortOf(uint32_t port);
/// The port's model name ("Y512") and serial number.
std::string_view modelOf(uint32_t port);

/// The next `count` requests of the port answer the driver status `status` (2 is busy).
bool setBusyReplies(uint32_t port, uint32_t count, uint32_t status = 2);
/// The port's next request fails with the driver status `status`, carrying the vendor status
/// `vendorStatus`, and changes nothing.
bool failNextRequest(uint32_t port, uint32_t status, uint16_t vendorStatus = 0);
/// The port's next `count` mailbox commands after the next `passing` ones fail with a non-zero
/// detail word.
bool failMailbox(uint32_t port, uint32_t count, uint32_t passing = 0);
/// The port's next `count` logouts (by driver request or through the closed library) do not
/// take effect and fail.
bool ignoreLogouts(uint32_t port, uint32_t count);
/// The port's next `count` pass-through writes into flash are answered as done but store nothing,
/// as a flash that does not take them.
bool loseFlashWrites(uint32_t port, uint32_t count);
/// Link up or down.
bool setLink(uint32_t port, bool up);

/// Puts `bytes` at the start of the port's statistics block, in the layout of its model's block.
bool setStatistics(uint32_t port, std::span<const uint8_t> bytes);

/// Requests served for the port, and resets done.
int64_t requestCount(uint32_t port);
int64_t resetCount(uint32_t port);

/// The boot settings of the port, as its NVRAM or flash keeps them: flags, primary and secondary
/// target ids.
bool setBootSettings(uint32_t port, uint16_t flags, uint8_t primaryId, uint8_t secondaryId);

/// The closed library's feature record (five words) and whether it refuses to initialise.
bool setClosedLibraryFeatures(const uint32_t (&words)[5]);
bool disableClosedLibrary(bool disabled);

/// Raw bytes of the adapter that holds the port: flash at an address, NVRAM at an offset.
bool writeFlash(uint32_t port, uint32_t address, std::span<const uint8_t> bytes);
std::vector<uint8_t> readFlash(uint32_t port, uint32_t address, size_t length);
bool writeNvram(uint32_t port, uint32_t offset, std::span<const uint8_t> bytes);
/// Bytes at an offset of the flash region with that code (converged adapters); fails when the
/// model has no such region or the bytes do not fit.
bool writeRegion(uint32_t port, uint8_t regionCode, uint32_t offset,
                 std::span<const uint8_t> bytes);
/// The flash address of a region (converged adapters), or -1.
int64_t regionStart(uint32_t port, uint8_t regionCode);

// Region codes and flash addresses a test may need.
inline constexpr uint8_t kRegionVpd = 0x81;
inline constexpr uint8_t kRegionBoardConfig = 0x71;
inline constexpr uint8_t kRegionDcbxPort0 = 0x76;
inline constexpr uint8_t kRegionDcbxPort1 = 0x85;
inline constexpr uint32_t kLayoutHeaderAddress = 0x3F1000;

/// iSNS responses (each a whole 16672-byte driver buffer, the message at byte 288) handed out in
/// turn instead of the network's; an empty list goes back to the network.
bool setIsnsResponses(uint32_t port, const std::vector<std::vector<uint8_t>>& responses);
/// The data of a SendTargets Text Response, instead of the network's (empty data: the network's
/// again). The response goes out in PDUs of at most `pduBytes` data bytes (0: the firmware's own
/// size); a non-zero `reportedLength` is the response length every completion reports, as a
/// firmware that miscounts.
bool setTextResponse(uint32_t port, std::span<const uint8_t> data, uint32_t pduBytes = 0,
                     uint32_t reportedLength = 0);
/// The discovered-target records (304 bytes each) that the closed library's SendTargets hands out
/// instead of the network's, whatever they hold (empty: the network's again).
bool setLibrarySendTargets(uint32_t port, std::span<const uint8_t> records);
/// Whether the port's first-version iSNS target lists answer 0 as the running total instead of
/// the total they were sent, as a driver that restarts its own count.
bool loseIsnsListTotal(uint32_t port, bool lost);
/// The next `discoveries` SendTargets requests of the port, on either path, are answered as by a
/// portal that offers no target: success and no record.
bool answerNoTargets(uint32_t port, uint32_t discoveries);
/// A DCBX TLV instead of the built one: kind 0 application, 1 PFC, 2 priority groups.
bool setDcbxTlv(uint32_t port, uint32_t kind, std::span<const uint8_t> tlv);

/// Puts a target entry into the port's RAM table at `index`: a target of the network by its index
/// (0 to 2) at the IPv4 portal; `state` 4 is a session.
bool addTarget(uint32_t port, uint32_t index, uint32_t networkTarget, uint32_t state = 4);
/// The state of RAM target `index`, or -1.
int64_t targetState(uint32_t port, uint32_t index);

/// Queues an event (eight 32-bit mailbox words) for the port.
bool postEvent(uint32_t port, const uint32_t (&words)[8]);

/// A saved firmware mini-dump of the port: a gzip file of `content` in the dump directory, named
/// for the port's SCSI host and `stamp`.
bool saveMiniDump(uint32_t port, std::string_view stamp, std::span<const uint8_t> content);

/// The core dump the port's firmware holds after a crash: `zeroBlocks` 16 KB blocks of zeros, then
/// `length` bytes of `pattern` (at most 4096 bytes) repeated, stamped `timestamp` (seconds; 0: no
/// dump). The header reports `reportedSize` as the dump's size (0: its own) and lacks the
/// firmware's mark unless `cookie`.
struct CoreDump {
  uint64_t timestamp = 1;
  uint32_t zeroBlocks = 0;
  uint32_t length = 0;
  std::vector<uint8_t> pattern;
  uint32_t reportedSize = 0;
  bool cookie = true;
};
bool setCoreDump(uint32_t port, const CoreDump& dump);

/// What a power cycle does: every port's running state reloaded from flash.
bool powerCycle();

/// Takes the driver's node away, as on a host where nothing has made it yet; a mknod of a
/// character node with the number that the driver's sysfs entry reads makes it again.
bool removeNode();
/// The permission bits that mknod gave the node; 0 for the node the host started with, -1 while
/// it is missing or on a host without adapters.
int64_t nodeMode();

/// The tarvsim program, for a test that runs another program on a simulated host of its own.
const char* runnerPath();

/// Waits in real time, for tests whose processes must overlap (sleeps on the simulated host take
/// no time).
void realSleepMs(uint32_t milliseconds);

}  // namespace simctl
