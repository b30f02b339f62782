// The firmware's dump: capture settings and the core dump a crash leaves.
#include "model/dumps.h"

#include <algorithm>
#include <vector>

#include "model/clock.h"
#include "model/host_files.h"
#include "model/wire.h"

namespace sim {
namespace {

// The header, at the firmware's offsets.
constexpr size_t kHeaderCookie = 0;
constexpr size_t kHeaderId = 4;
constexpr size_t kHeaderIdSize = 12;
constexpr size_t kHeaderTime = 16;
constexpr size_t kHeaderTotal = 24;
constexpr size_t kHeaderDriver = 64;
constexpr size_t kHeaderDriverSize = 48;
constexpr size_t kHeaderIoctlMod = 112;
constexpr size_t kHeaderIoctlModSize = 144;
constexpr const char kCookie[] = "OXBR";
// A block record: its length and offset as asked, the last-block flag, the dump's whole length,
// then the data.
constexpr size_t kBlockLength = 0;
constexpr size_t kBlockOffset = 4;
constexpr size_t kBlockLast = 8;
constexpr size_t kBlockTotal = 12;
// The data starts at byte 19 but a record is 20 bytes longer than its data, so the last byte stays
// 0. With a length of 16384, the data fills bytes 19 to 16402 of a 16404-byte record.
constexpr size_t kBlockData = 19;
constexpr size_t kBlockExtra = 20;
/// The most a record may ask for at once.
constexpr uint32_t kBlockLengthMax = 16 * kDumpBlockSize;
// The capture settings: state, then level.
constexpr size_t kConfigState = 0;
constexpr size_t kConfigLevel = 4;
constexpr uint32_t kCaptureLevelMax = 7;
constexpr uint32_t kCaptureOn = 1;

// A dump is a run of zero blocks followed by dumpLength pattern bytes: 2 zero blocks and a length
// of 100 make 32868. The sum is done in 64 bits so that a large block count does not wrap.
uint64_t dumpSize(const PortState& state) {
  return uint64_t{state.dumpZeroBlocks} * kDumpBlockSize + state.dumpLength;
}

// The dump is worked out byte by byte and never stored whole, so a very large one costs no memory.
// After the zeros the pattern repeats: with 1 zero block and a 4-byte pattern, byte 16390 is
// pattern byte 6 % 4 = 2. The test for an empty pattern also prevents a modulo by zero.
uint8_t dumpByte(const PortState& state, uint64_t at) {
  const uint64_t zeros = uint64_t{state.dumpZeroBlocks} * kDumpBlockSize;
  if (at < zeros || at >= dumpSize(state) || state.dumpPatternLength == 0) return 0;
  return state.dumpPattern[(at - zeros) % state.dumpPatternLength];
}

void buildHeader(const PortState& state, MutableBytes header) {
  std::fill(header.begin(), header.end(), 0);
  // A dumpTime of 0 means the port holds no dump; the header then stays all zeros and the request
  // still succeeds.
  if (state.dumpTime == 0) return;
  if (!state.dumpNoCookie)
    putBytes(header, kHeaderCookie,
             Bytes(reinterpret_cast<const uint8_t*>(kCookie), sizeof kCookie - 1));
  putText(header, kHeaderId, kHeaderIdSize, "CORE DUMP");
  putLe<uint64_t>(header, kHeaderTime, state.dumpTime);
  const uint32_t total = static_cast<uint32_t>(dumpSize(state));
  // A nonzero dumpReported replaces the size in the header only. Block records go on giving the
  // real total, so the two can be made to disagree.
  put32(header, kHeaderTotal, state.dumpReported ? state.dumpReported : total);
  putText(header, kHeaderDriver, kHeaderDriverSize, kDriverVersion);
  putText(header, kHeaderIoctlMod, kHeaderIoctlModSize, "oxajxxx ioctl module");
}

uint32_t buildBlock(const PortState& state, uint32_t length, uint32_t offset, MutableBytes record) {
  std::fill(record.begin(), record.end(), 0);
  put32(record, kBlockLength, length);
  put32(record, kBlockOffset, offset);
  const uint64_t total = state.dumpTime == 0 ? 0 : dumpSize(state);
  // A block is the last one when it reaches or passes the end: 16384 bytes at offset 16384 of a
  // 32768-byte dump set the flag. Without a dump the total is 0, so every block is the last.
  put8(record, kBlockLast, uint64_t{offset} + length >= total ? 1 : 0);
  put32(record, kBlockTotal, static_cast<uint32_t>(total));
  if (state.dumpTime == 0) return wire::kStatusOk;
  // Bytes asked for past the end of the dump stay 0, and the record keeps the full length asked
  // for.
  for (uint32_t at = 0; at < length && uint64_t{offset} + at < total; ++at) {
    record[kBlockData + at] = dumpByte(state, uint64_t{offset} + at);
  }
  return wire::kStatusOk;
}

}  // namespace

// The record is both question and answer: its length and offset must be read before a builder
// clears it.
uint32_t answerCoreDump(const Host& host, uint32_t port, MutableBytes record, uint32_t& used) {
  const PortState& state = host.state->ports[port];
  used = 0;
  const uint32_t length = get32(record, kBlockLength);
  if (length == 0) {
    if (record.size() < kDumpHeaderSize) return wire::kStatusBufferTooSmall;
    buildHeader(state, record.first(kDumpHeaderSize));
    used = kDumpHeaderSize;
    return wire::kStatusOk;
  }
  // Besides limiting the work, this bound of 262144 bytes keeps the length plus 20 in the next
  // test from wrapping around.
  if (length > kBlockLengthMax) return wire::kStatusInvalidParameter;
  if (record.size() < length + kBlockExtra) return wire::kStatusBufferTooSmall;
  const uint32_t offset = get32(record, kBlockOffset);
  used = static_cast<uint32_t>(length + kBlockExtra);
  return buildBlock(state, length, offset, record.first(used));
}

uint32_t readMiniDumpConfig(const Host& host, uint32_t port, MutableBytes record) {
  if (record.size() < kMiniDumpConfigSize) return wire::kStatusBufferTooSmall;
  const PortState& state = host.state->ports[port];
  put32(record, kConfigState, state.miniDumpState);
  put32(record, kConfigLevel, state.miniDumpLevel);
  return wire::kStatusOk;
}

uint32_t writeMiniDumpConfig(Host& host, uint32_t port, Bytes record) {
  if (record.size() < kMiniDumpConfigSize) return wire::kStatusBufferTooSmall;
  const uint32_t on = get32(record, kConfigState);
  const uint32_t level = get32(record, kConfigLevel);
  // Both values are checked before either is stored, so a refused record leaves the settings as
  // they were.
  if (on > kCaptureOn || level > kCaptureLevelMax) return wire::kStatusInvalidParameter;
  PortState& state = host.state->ports[port];
  state.miniDumpState = on;
  state.miniDumpLevel = level;
  return wire::kStatusOk;
}

// Replaces the dump the port held. The zero blocks, reported size and missing cookie set for that
// one are reset, so the new dump has a cookie and its true size.
void takeMiniDump(Host& host, uint32_t port) {
  PortState& state = host.state->ports[port];
  state.dumpTime = nowNs() / kNsPerSecond;
  state.dumpZeroBlocks = 0;
  state.dumpReported = 0;
  state.dumpNoCookie = 0;
  // The running block stands for the firmware's memory; a higher level captures more of it.
  state.dumpPatternLength = sizeof state.initFw;
  std::copy(std::begin(state.initFw), std::end(state.initFw), state.dumpPattern);
  // Level 0 gives one block of 16384 bytes and level 7 gives eight, 131072 bytes. The pattern
  // repeats to fill them.
  state.dumpLength = (state.miniDumpLevel + 1) * kDumpBlockSize;
}

void handleCoreDump(Host& host, const DriverRequest& request, DriverReply& reply) {
  // The request names the block; the answer goes into the response buffer.
  std::vector<uint8_t> record(request.out.size(), 0);
  // The length and offset are copied into a scratch record as large as the response buffer, so the
  // size checks in answerCoreDump measure the space the caller really has.
  putBytes(record, 0, request.in.first(std::min(request.in.size(), record.size())));
  uint32_t used = 0;
  reply.status = answerCoreDump(host, request.port, record, used);
  // On a refusal nothing is copied, and the response buffer keeps its contents.
  if (reply.status == wire::kStatusOk) {
    reply.returned = static_cast<uint32_t>(putBytes(request.out, 0, Bytes(record).first(used)));
  }
}

void handleGetMiniDumpConfig(Host& host, const DriverRequest& request, DriverReply& reply) {
  // Read in mode 2: the firmware's answer goes back in the request buffer.
  const MutableBytes record(const_cast<uint8_t*>(request.in.data()), request.in.size());
  reply.status = readMiniDumpConfig(host, request.port, record);
}

void handleSetMiniDumpConfig(Host& host, const DriverRequest& request, DriverReply& reply) {
  reply.status = writeMiniDumpConfig(host, request.port, request.in);
}

}  // namespace sim
