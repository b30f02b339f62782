#include "sim_control.h"

#include <dlfcn.h>
#include <poll.h>

#include <string>

#include "control_ops.h"

namespace simctl {
namespace {

ControlFunction entry() {
  static const auto function =
      reinterpret_cast<ControlFunction>(dlsym(RTLD_DEFAULT, kControlSymbol));
  return function;
}

int64_t call(Operation operation, uint32_t port, uint64_t value = 0, uint64_t extra = 0,
             const void* data = nullptr, size_t size = 0, void* out = nullptr, size_t outSize = 0) {
  const ControlFunction function = entry();
  if (!function) return -1;
  const ControlCall request{operation, port, value, extra, data, size, out, outSize};
  return function(&request);
}

bool done(int64_t result) { return result >= 0; }

}  // namespace

bool available() { return entry() != nullptr; }

uint32_t portCount() {
  const int64_t count = call(Operation::kPortCount, 0);
  return count < 0 ? 0 : static_cast<uint32_t>(count);
}

int adapterOf(uint32_t port) { return static_cast<int>(call(Operation::kAdapterOf, port)); }

int physicalPortOf(uint32_t port) {
  return static_cast<int>(call(Operation::kPhysicalPortOf, port));
}

std::string_view modelOf(uint32_t port) {
  static thread_local char name[8];
  name[0] = 0;
  call(Operation::kModelOf, port, 0, 0, nullptr, 0, name, sizeof name);
  return name;
}

bool setBusyReplies(uint32_t port, uint32_t count, uint32_t status) {
  return done(call(Operation::kBusyReplies, port, count, status));
}

bool failNextRequest(uint32_t port, uint32_t status, uint16_t vendorStatus) {
  return done(call(Operation::kFailNext, port, status, vendorStatus));
}

bool failMailbox(uint32_t port, uint32_t count, uint32_t passing) {
  return done(call(Operation::kFailMailbox, port, count, passing));
}

bool loseFlashWrites(uint32_t port, uint32_t count) {
  return done(call(Operation::kLoseFlashWrites, port, count));
}

bool ignoreLogouts(uint32_t port, uint32_t count) {
  return done(call(Operation::kIgnoreLogouts, port, count));
}

bool setLink(uint32_t port, bool up) { return done(call(Operation::kSetLink, port, up)); }

bool setStatistics(uint32_t port, std::span<const uint8_t> bytes) {
  return done(call(Operation::kStatistics, port, 0, 0, bytes.data(), bytes.size()));
}

int64_t requestCount(uint32_t port) { return call(Operation::kRequestCount, port); }

int64_t resetCount(uint32_t port) { return call(Operation::kResetCount, port); }

bool setBootSettings(uint32_t port, uint16_t flags, uint8_t primaryId, uint8_t secondaryId) {
  return done(call(Operation::kBootSettings, port, flags,
                   uint64_t{primaryId} | uint64_t{secondaryId} << 8));
}

bool setClosedLibraryFeatures(const uint32_t (&words)[5]) {
  return done(call(Operation::kClosedFeatures, 0, 0, 0, words, sizeof words));
}

bool disableClosedLibrary(bool disabled) {
  return done(call(Operation::kClosedDisabled, 0, disabled));
}

bool writeFlash(uint32_t port, uint32_t address, std::span<const uint8_t> bytes) {
  return done(call(Operation::kWriteFlash, port, address, 0, bytes.data(), bytes.size()));
}

std::vector<uint8_t> readFlash(uint32_t port, uint32_t address, size_t length) {
  std::vector<uint8_t> bytes(length);
  if (!done(call(Operation::kReadFlash, port, address, 0, nullptr, 0, bytes.data(), length))) {
    bytes.clear();
  }
  return bytes;
}

bool writeNvram(uint32_t port, uint32_t offset, std::span<const uint8_t> bytes) {
  return done(call(Operation::kWriteNvram, port, offset, 0, bytes.data(), bytes.size()));
}

bool writeRegion(uint32_t port, uint8_t regionCode, uint32_t offset,
                 std::span<const uint8_t> bytes) {
  return done(call(Operation::kWriteRegion, port, regionCode, offset, bytes.data(), bytes.size()));
}

int64_t regionStart(uint32_t port, uint8_t regionCode) {
  return call(Operation::kRegionStart, port, regionCode);
}

bool setIsnsResponses(uint32_t port, const std::vector<std::vector<uint8_t>>& responses) {
  if (!done(call(Operation::kClearIsns, port))) return false;
  for (const std::vector<uint8_t>& response : responses) {
    if (!done(call(Operation::kAddIsns, port, 0, 0, response.data(), response.size()))) {
      return false;
    }
  }
  return true;
}

bool setTextResponse(uint32_t port, std::span<const uint8_t> data, uint32_t pduBytes,
                     uint32_t reportedLength) {
  return done(
      call(Operation::kTextResponse, port, pduBytes, reportedLength, data.data(), data.size()));
}

bool setLibrarySendTargets(uint32_t port, std::span<const uint8_t> records) {
  return done(call(Operation::kLibraryRecords, port, 0, 0, records.data(), records.size()));
}

bool loseIsnsListTotal(uint32_t port, bool lost) {
  return done(call(Operation::kIsnsListTotalLost, port, lost ? 1 : 0));
}

bool answerNoTargets(uint32_t port, uint32_t discoveries) {
  return done(call(Operation::kEmptySendTargets, port, discoveries));
}

bool setDcbxTlv(uint32_t port, uint32_t kind, std::span<const uint8_t> tlv) {
  return done(call(Operation::kDcbxTlv, port, kind, 0, tlv.data(), tlv.size()));
}

bool addTarget(uint32_t port, uint32_t index, uint32_t networkTarget, uint32_t state) {
  return done(
      call(Operation::kAddTarget, port, index, uint64_t{networkTarget} | uint64_t{state} << 32));
}

int64_t targetState(uint32_t port, uint32_t index) {
  return call(Operation::kTargetState, port, index);
}

bool postEvent(uint32_t port, const uint32_t (&words)[8]) {
  return done(call(Operation::kPostEvent, port, 0, 0, words, sizeof words));
}

bool saveMiniDump(uint32_t port, std::string_view stamp, std::span<const uint8_t> content) {
  const std::string name(stamp);
  return done(call(Operation::kMiniDump, port, 0, 0, content.data(), content.size(),
                   const_cast<char*>(name.c_str()), name.size()));
}

bool setCoreDump(uint32_t port, const CoreDump& dump) {
  uint32_t header[2] = {dump.reportedSize, dump.cookie ? 0u : 1u};
  return done(call(Operation::kCoreDump, port, dump.timestamp,
                   uint64_t{dump.zeroBlocks} | uint64_t{dump.length} << 32, dump.pattern.data(),
                   dump.pattern.size(), header, sizeof header));
}

bool powerCycle() { return done(call(Operation::kPowerCycle, 0)); }

bool removeNode() { return done(call(Operation::kRemoveNode, 0)); }

int64_t nodeMode() { return call(Operation::kNodeMode, 0); }

const char* runnerPath() { return TARVSIM_RUNNER; }

// poll is a wait that the simulator leaves alone.
void realSleepMs(uint32_t milliseconds) { poll(nullptr, 0, static_cast<int>(milliseconds)); }

}  // namespace simctl
