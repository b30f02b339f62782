#include "model/mailbox.h"

#include <cstring>

#include "base/ids.h"
#include "model/diagnostics.h"
#include "model/logout.h"
#include "model/port_view.h"
#include "model/statistics.h"
#include "model/target_entries.h"
#include "model/targets.h"
#include "model/wire.h"

namespace sim {
namespace {

constexpr uint32_t kWords = 8;
constexpr size_t kDataMax = kMailboxReplyMax - wire::kMailboxData;
constexpr uint32_t kStatisticsSizeJ327 = 936;
constexpr uint32_t kStatisticsSize = 1048;
constexpr uint32_t kDetailNoReply = 0x1;
constexpr uint32_t kDetailRange = 0x2;
constexpr uint32_t kDetailModel = 0x3;
constexpr uint32_t kDetailInjected = 0x7;
constexpr uint32_t kMbLoopback = 0x75;

struct Mailbox {
  Host& host;
  uint32_t port;
  Bytes command;
  uint32_t out[kWords] = {wire::kMailboxComplete};
  MutableBytes data;
  size_t dataLength = 0;

  uint32_t in(uint32_t word) const { return get32(command, wire::kMailboxIn + 4 * word); }
  void fail(uint32_t status, uint32_t detail) {
    out[0] = status;
    out[1] = detail;
    dataLength = 0;
  }
  PortState& state() const { return host.state->ports[port]; }
  const Model& model() const { return host.modelOfPort(port); }
};

using MailboxHandler = void (*)(Mailbox&);

// The NVRAM bytes an address names: a first-generation port's own block when bit 0x8000 is set.
MutableBytes nvramBytes(Mailbox& box, uint32_t address, uint32_t length) {
  if (address & kNvramOwnBlock) {
    address = kNvramPortBlock[box.state().physicalPort & 1] + (address & ~kNvramOwnBlock);
  }
  MutableBytes nvram = box.host.nvramOf(box.state().adapter);
  if (!fitsIn(nvram.size(), address, length)) return {};
  return nvram.subspan(address, length);
}

void readNvram(Mailbox& box) {
  const uint32_t address = box.in(3);
  const uint32_t length = box.in(4);
  if (length > kDataMax) return box.fail(wire::kMailboxParameterError, kDetailRange);
  if (isConverged(box.model())) {
    // A converged port keeps only its system information where the first generation keeps the
    // board text.
    if (address != wire::kSysInfoNvramAddress || length > wire::kSysInfoSize) {
      return box.fail(wire::kMailboxParameterError, kDetailModel);
    }
    uint8_t record[wire::kSysInfoSize];
    buildSysInfo(box.host, box.port, record);
    box.dataLength = putBytes(box.data, 0, Bytes(record, length));
    return;
  }
  const MutableBytes bytes = nvramBytes(box, address, length);
  if (bytes.size() != length) return box.fail(wire::kMailboxParameterError, kDetailRange);
  box.dataLength = putBytes(box.data, 0, bytes);
}

void writeNvram(Mailbox& box) {
  const uint32_t length = box.in(4);
  if (isConverged(box.model())) return box.fail(wire::kMailboxParameterError, kDetailModel);
  const MutableBytes bytes = nvramBytes(box, box.in(3), length);
  if (bytes.size() != length || box.command.size() < wire::kMailboxData + length) {
    return box.fail(wire::kMailboxParameterError, kDetailRange);
  }
  memcpy(bytes.data(), box.command.data() + wire::kMailboxData, length);
}

void uptime(Mailbox& box) {
  const uint64_t ms = firmwareUptimeMs(box.host, box.port);
  box.out[5] = static_cast<uint32_t>(ms / 1000);
  box.out[6] = static_cast<uint32_t>(ms % 1000);
}

void firmwareStateCommand(Mailbox& box) {
  const FirmwareState words = firmwareState(box.host, box.port);
  box.out[1] = words.state;
  box.out[2] = words.board;
  box.out[3] = words.link;
}

void statistics(Mailbox& box) {
  const uint32_t size = box.model().code == kModelJ327 ? kStatisticsSizeJ327 : kStatisticsSize;
  buildStatistics(box.host, box.port, box.data.first(std::min<size_t>(size, box.data.size())));
  box.dataLength = size;
}

// A RAM target entry: its state and the table's count, exact, also for an empty slot.
void getTarget(Mailbox& box) {
  const uint32_t index = box.in(1);
  if (index >= box.model().maxRamDdbs) return box.fail(wire::kMailboxParameterError, kDetailRange);
  const PortState& state = box.state();
  box.out[2] = assignedTargets(state);
  box.out[3] = nextAssignedTarget(state, index);
  box.out[4] = state.ddbs[index].state;
  box.dataLength = putBytes(box.data, 0, state.ddbs[index].entry);
}

void logoutCommand(Mailbox& box) {
  if (!logOut(box.host, box.port, box.in(1), static_cast<uint16_t>(box.in(3)), true)) {
    box.fail(wire::kMailboxParameterError, kDetailRange);
  }
}

void freeTarget(Mailbox& box) {
  const uint32_t index = box.in(1);
  if (index >= box.model().maxRamDdbs) return box.fail(wire::kMailboxParameterError, kDetailRange);
  RamDdb& ddb = box.state().ddbs[index];
  memset(&ddb, 0, sizeof ddb);
}

void setTarget(Mailbox& box) { mailboxSetTarget(box.host, box.port, box.command, box.out); }
void defaultTarget(Mailbox& box) { box.dataLength = mailboxDefaultTarget(box.command, box.data); }

void loopbackCommand(Mailbox& box) { loopbackMailbox(box.host, box.port, box.in(1), box.out); }

struct MailboxRow {
  uint32_t code;
  MailboxHandler handler;
};

constexpr MailboxRow kCommands[] = {
    {wire::kMbUptime, uptime},       {wire::kMbStatistics, statistics},
    {wire::kMbFreeDdb, freeTarget},  {wire::kMbLogout, logoutCommand},
    {wire::kMbGetDdb, getTarget},    {wire::kMbFwState, firmwareStateCommand},
    {wire::kMbReadNvram, readNvram}, {wire::kMbWriteNvram, writeNvram},
    {kMbSetDdb, setTarget},          {kMbGetDefaultDdb, defaultTarget},
    {kMbLoopback, loopbackCommand},
};

}  // namespace

void runMailbox(Host& host, uint32_t port, Bytes command) {
  PortState& state = host.state->ports[port];
  MutableBytes reply(state.mailboxReply, kMailboxReplyMax);
  std::fill(reply.begin(), reply.end(), 0);
  Mailbox box{host, port, command};
  box.data = slice(reply, wire::kMailboxData);
  const uint32_t code = box.in(0);
  const MailboxRow* row = nullptr;
  for (const MailboxRow& candidate : kCommands) {
    if (candidate.code == code) row = &candidate;
  }
  // Injected failures start once the commands that pass first have run.
  bool injected = false;
  if (state.mailboxPasses != 0) {
    --state.mailboxPasses;
  } else if (state.mailboxFailures != 0) {
    --state.mailboxFailures;
    injected = true;
  }
  if (injected) {
    box.fail(wire::kMailboxGeneralFailure, kDetailInjected);
  } else if (!row || command.size() < wire::kMailboxCommandSize) {
    box.fail(wire::kMailboxCommandError, code == 0 ? kDetailNoReply : code);
  } else {
    row->handler(box);
  }
  for (uint32_t word = 0; word < kWords; ++word)
    put32(reply, wire::kMailboxOut + 4 * word, box.out[word]);
  state.mailboxReplyLength = static_cast<uint32_t>(wire::kMailboxData + box.dataLength);
}

void readMailboxReply(const Host& host, uint32_t port, MutableBytes out) {
  const PortState& state = host.state->ports[port];
  std::fill(out.begin(), out.end(), 0);
  if (state.mailboxReplyLength == 0) {
    put32(out, wire::kMailboxOut, wire::kMailboxCommandError);
    put32(out, wire::kMailboxOut + 4, kDetailNoReply);
    return;
  }
  putBytes(out, 0, Bytes(state.mailboxReply, kMailboxReplyMax));
}

}  // namespace sim
