/*
 * Answers the driver's ioctls for the simulated host. The entry point checks the caller's record,
 * unpacks it into a request and, under the host lock, passes it to the dispatcher, which looks up
 * the code and subcode in one table and calls the row's handler. Before a handler runs, the port's
 * pending busy replies and its one-shot failure are applied, so tests can disturb any request that
 * reaches a known port, except the HBA count. Handlers only fill in the reply; the entry point
 * copies it back into the caller's record and logs the request once the lock is released.
 */
#include "model/driver.h"

#include <cerrno>
#include <cstring>

#include "model/address_tables.h"
#include "model/diagnostics.h"
#include "model/disc_target.h"
#include "model/driver_info.h"
#include "model/dumps.h"
#include "model/ip_state.h"
#include "model/isns_settings.h"
#include "model/passthru.h"
#include "model/request_log.h"
#include "model/restore_defaults.h"
#include "model/statistics.h"
#include "model/target_entries.h"
#include "model/wire.h"

namespace sim {
namespace {

// The low byte tells the requests apart and the upper 24 bits are the family: 0xC06A7A12 masks to
// 0xC06A7A00.
constexpr uint32_t kCodeFamilyMask = 0xFFFFFF00;
constexpr size_t kSignatureSize = 8;
// Six characters in an array of eight, so two zero bytes follow the text. The check compares all
// eight bytes, and a caller's record must have those zeros too.
constexpr char kSignature[kSignatureSize] = "OXBREL";

// Rows are tried from the top and the first match wins. A row with subcode -1 takes every subcode,
// so a row for one particular subcode of the same code would have to stand above it. Where several
// rows share a handler, the handler can still tell them apart by the request's subcode.
constexpr RequestRow kRequests[] = {
    {wire::kQuery, wire::kQueryNode, "EXT_CC_QUERY", handleQueryNode},
    {wire::kQuery, wire::kQueryPortal, "EXT_CC_QUERY", handleQueryPortal},
    {wire::kQuery, wire::kQueryChip, "EXT_CC_QUERY", handleQueryChip},
    {wire::kQuery, kQueryDriver, "EXT_CC_QUERY", handleQueryDriver},
    {wire::kQuery, kQueryIpState, "EXT_CC_QUERY", handleQueryIpState},
    {wire::kQuery, kQueryDiscNode, "EXT_CC_QUERY", handleQueryDiscNode},
    {wire::kQuery, kQueryDiscPortal, "EXT_CC_QUERY", handleQueryDiscPortal},
    {wire::kQuery, kQueryCurrentTargetAddress, "EXT_CC_QUERY", handleCurrentTargetAddress},
    {wire::kRegisterAen, -1, "EXT_CC_REG_AEN", handleRegisterAen},
    {wire::kGetAen, -1, "EXT_CC_GET_AEN", handleGetAen},
    {wire::kGetData, wire::kDataAcb, "EXT_CC_GET_DATA", handleGetAcb},
    {wire::kGetData, wire::kDataIsnsV2, "EXT_CC_GET_DATA", handleIsnsTargets},
    {wire::kSetData, wire::kSetDataAcb, "EXT_CC_SET_DATA", handleSetAcb},
    {wire::kDisableAcb, -1, "EXT_CC_DISABLE_ACB", handleDisableAcb},
    {wire::kGetData, wire::kDataInitFwDefaults, "EXT_CC_GET_DATA", handleInitFwDefaults},
    {wire::kGetData, wire::kDataIsnsList, "EXT_CC_GET_DATA", handleIsnsList},
    {wire::kGetData, kDataIsnsSettings, "EXT_CC_GET_DATA", handleGetIsnsSettings},
    {wire::kSetData, kSetDataIsnsSettings, "EXT_CC_SET_DATA", handleSetIsnsSettings},
    {wire::kGetData, kDataGeneralStatistics, "EXT_CC_GET_DATA", handleGeneralStatistics},
    {wire::kGetData, kDataIscsiStatistics, "EXT_CC_GET_DATA", handleIscsiStatistics},
    {wire::kGetData, kDataLaterStatistics, "EXT_CC_GET_DATA", handleLaterStatistics},
    {wire::kSetData, kSetResetGeneralStatistics, "EXT_CC_SET_DATA", handleResetStatistics},
    {wire::kSetData, kSetResetIscsiStatistics, "EXT_CC_SET_DATA", handleResetStatistics},
    {wire::kGetData, kDataNeighborCache, "EXT_CC_GET_DATA", handleIpv6Table},
    {wire::kGetData, kDataDestinationCache, "EXT_CC_GET_DATA", handleIpv6Table},
    {wire::kGetData, kDataDefaultRouters, "EXT_CC_GET_DATA", handleIpv6Table},
    {wire::kGetData, kDataLocalPrefixes, "EXT_CC_GET_DATA", handleIpv6Table},
    {wire::kScsiPassthru, -1, "EXT_CC_SEND_SCSI_PASSTHRU", handleScsi},
    {wire::kIntGetData, wire::kIntPassthru, "INT_CC_GET_DATA", handlePassthruGet},
    {wire::kIntSetData, wire::kIntPassthru, "INT_CC_SET_DATA", handlePassthruSet},
    {wire::kIntGetData, kIntCoreDump, "INT_CC_GET_DATA", handleCoreDump},
    {wire::kIntGetData, kIntMiniDumpConfig, "INT_CC_GET_DATA", handleGetMiniDumpConfig},
    {kIntSetMiniDumpConfig, -1, "INT_CC_SET_MINIDUMP_CONFIG", handleSetMiniDumpConfig},
    {kIntDiagPing, -1, "INT_CC_DIAG_PING", handleDiagPing},
    {kIntDiagTest, -1, "INT_CC_DIAG_TEST", handleDiagTest},
    {kSendRouterSolicitation, -1, "EXT_CC_SEND_ROUTER_SOL", handleRouterSolicitation},
    {wire::kIntReset, -1, "INT_CC_HBA_RESET", handleReset},
    {wire::kIntCopyFwFlash, -1, "INT_CC_COPY_FW_FLASH", handleCopyFirmware},
    {wire::kIntLogout, -1, "INT_CC_LOGOUT_ISCSI", handleLogout},
    {wire::kIntGetFwSysInfo, -1, "INT_CC_GET_FW_SYSINFO", handleFwSysInfo},
    {wire::kIntGetFwState, -1, "INT_CC_GET_FW_STATE", handleFwState},
    {wire::kIntGetOperationalInitFw, -1, "INT_CC_GET_OPERATIONAL_INITFW", handleOperationalInitFw},
    {wire::kIntGetFwDetail, -1, "INT_CC_GET_FW_DETAIL_INFO", handleFwDetail},
    {wire::kIntGetDcbxTlv, -1, "INT_CC_GET_DCBX_TLV", handleDcbxTlv},
    {kIntRestoreDefaults, -1, "INT_CC_RESTORE_FACTORY_DEFAULTS", handleRestoreDefaults},
};

// Gives the matching row or null. When it gives null, knownCode says whether the code exists with
// other subcodes, which is how serve chooses between "unsupported subcode" and "invalid request".
const RequestRow* findRequest(uint32_t code, uint16_t subCode, bool& knownCode) {
  knownCode = false;
  for (const RequestRow& row : kRequests) {
    if (row.code != code) continue;
    knownCode = true;
    if (row.subCode < 0 || row.subCode == subCode) return &row;
  }
  return nullptr;
}

template <typename Pointer>
Pointer addressAt(Bytes record, size_t offset) {
  // The record carries buffer addresses as 64-bit numbers whatever the caller's pointer size. The
  // simulated driver reads them as pointers of its own process, so the caller must live in the
  // same address space.
  return reinterpret_cast<Pointer>(static_cast<uintptr_t>(get64(record, offset)));
}

// Serves a request whose record has been read; the driver's lock is held.
void serve(Host& host, uint32_t code, const DriverRequest& request, DriverReply& reply,
           const char*& name) {
  HostState& state = *host.state;
  // The host's port count is answered ahead of the table. It is not added to the port's request
  // count and uses up no busy reply or pending failure, but it still needs an existing port.
  if (code == wire::kIntGetHbaCount) {
    name = "INT_CC_GET_HBA_COUNT";
    if (request.port >= state.portCount) {
      reply.status = wire::kStatusDeviceNotFound;
      return;
    }
    const uint16_t count = static_cast<uint16_t>(state.portCount);
    answer(request, reply, Bytes(reinterpret_cast<const uint8_t*>(&count), sizeof count));
    return;
  }
  bool knownCode = false;
  const RequestRow* row = findRequest(code, request.subCode, knownCode);
  // The name is set before any refusal, so the log shows which request was turned away.
  if (row) name = row->name;
  if (request.port >= state.portCount) {
    reply.status = wire::kStatusDeviceNotFound;
    return;
  }
  PortState& port = state.ports[request.port];
  // Requests that end busy, failed or unknown are counted too; only those for a port that does not
  // exist are left out.
  ++port.requestCount;
  // A countdown: with busyReplies at 2, the next two requests to this port are answered busy and
  // the third goes on. A busyStatus of 0 selects the ordinary busy status.
  if (port.busyReplies != 0) {
    --port.busyReplies;
    reply.status = port.busyStatus ? port.busyStatus : wire::kStatusBusy;
    return;
  }
  // Used once and then cleared. As the busy replies are checked first, a failure set together with
  // them waits until they have run out.
  if (port.failNextStatus != 0) {
    reply.status = port.failNextStatus;
    reply.vendorStatus = static_cast<uint16_t>(port.failNextVendorStatus);
    port.failNextStatus = 0;
    port.failNextVendorStatus = 0;
    return;
  }
  // An unknown request is refused only here, so it too can use up a busy reply or the pending
  // failure.
  if (!row) {
    reply.status = knownCode ? wire::kStatusUnsupportedSubcode : wire::kStatusInvalidRequest;
    return;
  }
  row->handler(host, request, reply);
}

}  // namespace

// A buffer that is too small gets nothing at all, not a truncated record, and the returned length
// stays 0. In a larger buffer the bytes after the record keep their old contents.
void answer(const DriverRequest& request, DriverReply& reply, Bytes record) {
  if (request.out.size() < record.size()) {
    reply.status = wire::kStatusBufferTooSmall;
    return;
  }
  reply.returned = static_cast<uint32_t>(putBytes(request.out, 0, record));
}

// A return of -1 means the record was not accepted or there is no host, and then the record is
// left unwritten. Every other outcome, refusals included, returns 0 and is found in the record's
// status words.
int driverIoctl(unsigned long code, void* argument) {
  if ((code & kCodeFamilyMask) != wire::kRequestBase || !argument) {
    errno = ENOTTY;
    return -1;
  }
  MutableBytes record(static_cast<uint8_t*>(argument), wire::kIoctlSize);
  if (memcmp(record.data() + wire::kIoctlSignature, kSignature, kSignatureSize) != 0 ||
      get16(record, wire::kIoctlVersion) != wire::kIoctlVersionValue) {
    errno = EINVAL;
    return -1;
  }
  DriverRequest request{};
  request.code = static_cast<uint32_t>(code);
  request.subCode = get16(record, wire::kIoctlSubCode);
  request.instanceWord = get16(record, wire::kIoctlInstance);
  request.callerWord = get32(record, wire::kIoctlCallerWord);
  request.port = get16(record, wire::kIoctlDriverInstance);
  // An address of 0 leaves the span empty, whatever length the record states.
  if (auto* in = addressAt<const uint8_t*>(record, wire::kIoctlRequestAddress)) {
    request.in = Bytes(in, get32(record, wire::kIoctlRequestLength));
  }
  if (auto* out = addressAt<uint8_t*>(record, wire::kIoctlResponseAddress)) {
    request.out = MutableBytes(out, get32(record, wire::kIoctlResponseLength));
  }

  DriverReply reply;
  // The data type is taken before the request is served, because the request and response buffers
  // may be the same memory and a handler could overwrite it.
  if (request.code == wire::kIntGetData || request.code == wire::kIntSetData) {
    reply.logDetail = get32(request.in, wire::kPassTypeAndOffset);
  }
  const char* name = "unknown";
  {
    // The inner scope ends the lock before the record is written back and the request logged.
    HostLock lock;
    Host* host = lock.host();
    if (!host) {
      errno = EIO;
      return -1;
    }
    if (nextRequestFails()) {
      // A failed request changes nothing.
      reply.status = wire::kStatusUnknown;
      // Looked up only so that the log has the request's name; whether the code is known makes no
      // difference here.
      bool knownCode = false;
      if (const RequestRow* row = findRequest(request.code, request.subCode, knownCode)) {
        name = row->name;
      }
    } else {
      serve(*host, request.code, request, reply, name);
    }
  }
  put32(record, wire::kIoctlStatus, reply.status);
  put32(record, wire::kIoctlDetailStatus, reply.detail);
  // This field held the size of the response buffer on entry and now gets the number of bytes
  // filled, so a caller that reuses the record must set it again.
  put32(record, wire::kIoctlResponseLength, reply.returned);
  put16(record, wire::kIoctlVendorStatus, reply.vendorStatus);
  logRequest(name, request.subCode, static_cast<int32_t>(request.port), reply.status,
             reply.logDetail);
  return 0;
}

}  // namespace sim
