// SendTargets discovery against one portal: a temporary RAM entry for the portal in one of the
// five highest slots, then either the closed library's discovery or, through the driver, a Text
// exchange over the entry's discovery session in pass-through IOCBs. What comes from the network
// (lengths, continuations, counts) is bounded before it is used.
#include <algorithm>
#include <cstring>
#include <vector>

#include "access/device_call.h"
#include "access/discovery_replies.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "access/record_translation.h"
#include "api/send_targets_api.h"
#include "api/target_api.h"
#include "base/bytes.h"
#include "base/scoped.h"
#include "base/target_records.h"
#include "base/trace.h"
#include "osdep/driver_nodes.h"

namespace {

namespace Record = SendTargetsRecord;
namespace Status = SendTargetsStatus;

constexpr uint32_t kRecordSize = sizeof(DISCOVERED_TARGET);
constexpr uint32_t kIocbType = passthruType(kPassthruMailbox2);
constexpr uint32_t kMailboxType = passthruType(kPassthruMailbox);
constexpr uint32_t kTrailerBytes = 4;
constexpr uint32_t kLibraryRequestMode = 3;
constexpr uint32_t kAddressSumBytes = 6;
constexpr uint32_t kFirmwareEntrySize = 512;

/// What one discovery works with once the lock is held.
struct Discovery {
  DeviceCall& call;
  ISCSIIPADDR portal;
  uint16_t chapIndex;
  uint32_t bidi;
  DISCOVERED_TARGET* targets;
  uint32_t capacity;
  uint32_t* count;
};

bool isIpv6(const ISCSIIPADDR& address) { return address.Type == kAddressIPv6; }

bool chapUsable(const Discovery& discovery) {
  return discovery.chapIndex != 0 && discovery.chapIndex < discovery.call.port().maxCHAPEntries;
}

uint16_t defaultPort(const DEVICEENTRYISCSI& entry, const ISCSIIPADDR& portal) {
  return isIpv6(portal) ? entry.DeviceInfo.IPv6PortNumber : entry.DeviceInfo.portNumber;
}

/// The highest free temporary slot; `RVXGT_DEVICE_NOT_READY` when a slot cannot be read or all five
/// are in use.
RVXGT_STATUS findTemporarySlot(const DeviceCall& call, uint32_t* slot) {
  const uint32_t base = call.isConverged() ? kSendTargetsBaseConverged : kSendTargetsBaseJxxx;
  DEVICEENTRYISCSI entry{};
  for (uint32_t candidate = base; candidate > base - kSendTargetsSlots; --candidate) {
    entry = {};
    if (RVGetDDBEntry(call.device(), &entry, candidate) != RVXGT_NONE) {
      DEV_ERROR("RVSetSendTarget: Get Default DDBEntry failed.\n");
      return RVXGT_DEVICE_NOT_READY;
    }
    if (entry.DeviceState == kDeviceUnassigned) {
      *slot = candidate;
      return RVXGT_NONE;
    }
  }
  const uint32_t last = base - kSendTargetsSlots + 1;
  if (entry.DeviceState == kDeviceDiscovering && entry.TargetID == last) {
    DEV_ERROR("RVSetSendTarget: Temporary DDB slot is already in discovery state.\n");
  } else {
    DEV_ERROR("RVSetSendTarget: Temporary DDB slot is already taken.\n");
  }
  return RVXGT_DEVICE_NOT_READY;
}

/// The temporary entry for the portal, from the firmware's default entry.
RVXGT_STATUS buildTemporaryEntry(const Discovery& discovery, DEVICEENTRYISCSI* entry) {
  if (RVGetDefaultDDBEntry(discovery.call.device(), entry, isIpv6(discovery.portal) ? 1 : 0) !=
      RVXGT_NONE) {
    DEV_ERROR("RVSetSendTarget: Get Default DDBEntry failed.\n");
    return RVXGT_DEVICE_NOT_READY;
  }
  entry->Options |= kEntrySendTargets;
  entry->SetDDBRAMOnlyFlag = 1;
  entry->DeviceState = kDeviceNoConnection;
  entry->EntryInfo.IPAddr = discovery.portal;
  if (chapUsable(discovery)) {
    entry->CHAPTableIndex = discovery.chapIndex;
    entry->DeviceInfo.iSCSIOptions |= kIscsiOptionChap;
    if (discovery.bidi != 0) entry->DeviceInfo.iSCSIOptions |= kIscsiOptionBidiChap;
  }
  return RVXGT_NONE;
}

/// Parses gathered Text Response data into the caller's records: the count for 0 and
/// `RVXGT_BUFFER_TOO_SMALL`, and the CHAP entry on every record of a complete result.
RVXGT_STATUS parseText(const Discovery& discovery, const uint8_t* text, uint32_t length,
                       uint16_t port) {
  uint32_t parsed = discovery.capacity;
  const RVXGT_STATUS status = oxutil_ParseTextCommandPDU(
      discovery.call.device(), discovery.targets, text, length, &parsed, port, discovery.portal);
  if (status == RVXGT_NONE || status == RVXGT_BUFFER_TOO_SMALL) *discovery.count = parsed;
  if (status == RVXGT_NONE && chapUsable(discovery)) {
    for (uint32_t i = 0; i < parsed; ++i) {
      discovery.targets[i].CHAPIdx = discovery.chapIndex;
      discovery.targets[i].bidiCHAP = discovery.bidi;
    }
  }
  return status;
}

/// One Text Request in an IOCB for the temporary slot.
RVXGT_STATUS sendTextRequest(RVXGT_HANDLE device, uint32_t slot, uint32_t taskTag,
                             uint32_t transferTag, bool first) {
  const bool withData = transferTag == kFirstTargetTransferTag;
  const uint32_t size = withData ? Record::kFirstRequestSize : Record::kContinueRequestSize;
  std::vector<uint8_t> request(size + kTextPduWithData, 0);  // room for the builder's PDU
  const uint32_t pduLength =
      oxutil_BuildTextCmdPdu(request.data() + Record::kPdu, taskTag, transferTag);
  static_assert(Record::kPdu + kTextPduWithData + kTrailerBytes == Record::kFirstRequestSize);
  oxutil_buildPTIOCB(request.data() + Record::kIocb, static_cast<uint16_t>(slot),
                     first ? kTextControl : kTextControlContinue, pduLength, kTextTimeout);
  ByteWriter header(MutableBytes(request.data(), Record::kIocb));
  header.le32(Record::kType, kIocbType);
  header.le32(Record::kWord8, Record::kWord8Value);
  header.le32(Record::kPduLength, pduLength);
  const RVXGT_STATUS status = RVSetDataPassthru(device, kIocbType, size, 0, 0, request.data());
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVSetSendTarget: Set DDBEntry for temporary DDB failed.\n");
  }
  return status;
}

/// Waits for the completion of the Text Request; the response's length, or 0 when it never
/// completed successfully.
uint32_t awaitCompletion(RVXGT_HANDLE device) {
  uint8_t status[Status::kSize] = {};
  OSD_SleepMillis(kCompletionPollMs);
  uint32_t word = 0;
  for (uint32_t reads = 0; reads < kCompletionPolls; ++reads) {
    RVGetDataPassthru(device, kMailboxType, Status::kSize, 0, 0, status);
    OSD_SleepMillis(kCompletionPollMs);
    word = ByteReader(Bytes(status)).le32(Status::kStatus);
    if (word != Status::kRunning) break;
  }
  ByteReader reader{Bytes(status)};
  if (word != Status::kComplete || reader.le32(Status::kSuccess) != Status::kSucceeded) {
    DEV_ERROR("RVSetSendTarget: Completion status never received.\n");
    return 0;
  }
  return reader.le32(Status::kResponseLength);
}

/// The Text exchange over the logged-in temporary entry: requests, completions and responses
/// until one without the continue flag, the text gathered and parsed.
RVXGT_STATUS exchangeText(const Discovery& discovery, uint32_t slot, uint16_t port) {
  const RVXGT_HANDLE device = discovery.call.device();
  std::vector<uint8_t> text;
  std::vector<uint8_t> response;
  uint32_t taskTag = 0;
  uint32_t transferTag = kFirstTargetTransferTag;
  for (uint32_t request = 0;; ++request) {
    // A portal that always has more ends the call all the same.
    if (request > kTextContinuationsMax) {
      DEV_ERROR("RVSetSendTarget: more than %u continuations, response refused\n",
                kTextContinuationsMax);
      return RVXGT_UNKNOWN;
    }
    const RVXGT_STATUS sent = sendTextRequest(device, slot, taskTag, transferTag, request == 0);
    if (sent != RVXGT_NONE) return sent;
    const uint32_t length = awaitCompletion(device);
    if (length == 0) return RVXGT_UNKNOWN;
    if (length < kTextResponseMin || length > kPassthruDataSize) {
      DEV_ERROR("RVSetSendTarget: response length %u refused\n", length);
      return RVXGT_UNKNOWN;
    }
    response.assign(length, 0);
    const RVXGT_STATUS read = RVGetDataPassthru(device, kIocbType, length, 0, 0, response.data());
    if (read != RVXGT_NONE) {
      DEV_ERROR("RVSetSendTarget get passthru failed! statusRet: %x \n", read);
      return RVXGT_UNKNOWN;
    }
    text.insert(text.end(), response.begin() + TextResponse::kData, response.end());
    ByteReader reader{Bytes(response)};
    if ((reader.u8(TextResponse::kFlags) & TextResponse::kContinue) == 0) break;
    taskTag = reader.le32(TextResponse::kInitiatorTaskTag);
    transferTag = reader.le32(TextResponse::kTargetTransferTag);
  }
  if (text.empty()) return RVXGT_NONE;
  DEV_TRACE("RVSetSendTarget: dump raw Send Targets Buffer\n");
  RVPrintRawUnlimited(device, kDevTrace, text.data(), static_cast<uint32_t>(text.size()));
  return parseText(discovery, text.data(), static_cast<uint32_t>(text.size()), port);
}

/// Steps 9 to 12 of the driver path: once the entry's write has been tried, the slot is logged
/// out on every way out.
RVXGT_STATUS discoverThroughDriver(const Discovery& discovery, uint32_t slot,
                                   DEVICEENTRYISCSI* entry) {
  const RVXGT_HANDLE device = discovery.call.device();
  const DDB_LOGOUT logout{static_cast<uint16_t>(slot), 0, 0, 0, 0};
  const ScopeExit logOut([&] {
    const RVXGT_STATUS status = RVSendiSCSILogout(device, &logout);
    if (status != RVXGT_NONE) {
      DEV_ERROR("RVSetSendTarget: logout of temporary DDB %u failed, ret = %x\n", slot, status);
    }
  });
  if (RVSetDDBEntry(device, entry, slot) != RVXGT_NONE) {
    DEV_ERROR("RVSetSendTarget: Set DDBEntry failed.\n");
    return RVXGT_DEVICE_NOT_READY;
  }
  DEVICEENTRYISCSI current{};
  for (uint32_t reads = 0; reads < kLoginPolls; ++reads) {
    if (RVGetDDBEntry(device, &current, slot) != RVXGT_NONE) {
      DEV_ERROR("RVSetSendTarget: Get DDBEntry failed.\n");
      return RVXGT_DEVICE_NOT_READY;
    }
    // The firmware may also leave a failure status in the state word; that ends the wait.
    if (current.DeviceState == kDeviceDiscovering || current.DeviceState == RVXGT_FAILED) break;
    OSD_SleepMillis(kLoginPollMs);
  }
  if (current.DeviceState != kDeviceDiscovering) {
    DEV_ERROR("RVSetSendTarget: Login DDBEntry for temporary DDB failed.\n");
    return RVXGT_DEVICE_NOT_READY;
  }
  return exchangeText(discovery, slot, defaultPort(current, discovery.portal));
}

/// The closed library's request: the temporary entry in firmware form behind the slot and mode.
std::vector<uint8_t> libraryRequest(const Discovery& discovery, uint32_t slot,
                                    DEVICEENTRYISCSI* entry) {
  std::vector<uint8_t> request(DRIVER_DDB_RECORD::kSize, 0);
  uint8_t firmware[kFirmwareEntrySize] = {};
  translatePassthruDDB(discovery.call.device(), 0, entry, firmware, 0);
  ByteWriter writer{MutableBytes(request)};
  writer.le16(DRIVER_DDB_RECORD::kTargetId, static_cast<uint16_t>(slot));
  writer.le32(DRIVER_DDB_RECORD::kDeviceState, kLibraryRequestMode);
  writer.u8(DRIVER_DDB_RECORD::kIPv6Flag, isIpv6(discovery.portal) ? 1 : 0);
  writer.bytes(DRIVER_DDB_RECORD::kEntry, Bytes(firmware, DRIVER_DDB_RECORD::kEntryData));
  return request;
}

/// A result worth handing on: a known address type and an address.
bool usableRecord(const DISCOVERED_TARGET& record) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < kAddressSumBytes; ++i) sum += record.IPADD.IPAddress[i];
  return record.IPADD.Type <= kAddressIPv6 && sum != 0;
}

/// The closed library's records into the front of the caller's array; the count is what was
/// stored, or with `RVXGT_BUFFER_TOO_SMALL` what the library found.
RVXGT_STATUS takeLibraryRecords(const Discovery& discovery, const uint8_t* buffer,
                                uint32_t returned, RVXGT_STATUS status) {
  const uint32_t found = returned / kRecordSize;
  const uint32_t examined = std::min(found, discovery.capacity);
  if (found > discovery.capacity) status = RVXGT_BUFFER_TOO_SMALL;
  DEV_REFUSAL(
      "RVSetInteractiveSendTarget:  numTargetsOut=%d, bufferInputSizeTgts=%d, buffCpy=%d, "
      "bytesReturned=%d\n",
      found, discovery.capacity, examined, returned);
  uint32_t stored = 0;
  for (uint32_t i = 0; i < examined; ++i) {
    DISCOVERED_TARGET record{};
    memcpy(&record, buffer + i * kRecordSize, kRecordSize);
    const uint8_t* ip = record.IPADD.IPAddress;
    record.Name[sizeof record.Name - 1] = 0;
    DEV_REFUSAL(
        "RVSetInteractiveSendTarget:  pDriverDiscoveredTgts[%d].iscsiname=%s, IP Type=%x, "
        "IP=%d.%d.%d.%d.%x.%x \n",
        i, record.Name, record.IPADD.Type, ip[0], ip[1], ip[2], ip[3], ip[4], ip[5]);
    if (!usableRecord(record)) {
      DEV_REFUSAL("RVSetInteractiveSendTarget:  Bad Target Entry Skipped\n");
      continue;
    }
    memcpy(&discovery.targets[stored++], buffer + i * kRecordSize, kRecordSize);
  }
  *discovery.count = status == RVXGT_BUFFER_TOO_SMALL ? found : stored;
  return status;
}

/// Steps 13 to 15: the whole discovery in one library call.
RVXGT_STATUS discoverThroughLibrary(const Discovery& discovery, uint32_t slot,
                                    DEVICEENTRYISCSI* entry) {
  std::vector<uint8_t> request = libraryRequest(discovery, slot, entry);
  const uint32_t records =
      discovery.capacity != 0 ? discovery.capacity : kSendTargetsDefaultRecords;
  const uint32_t size = records * kRecordSize;
  std::vector<uint8_t> buffer(size, 0);
  uint32_t returned = 0;
  uint32_t state = 0;
  const RVXGT_STATUS status = IFOPXSetInteractiveSendTarget(
      discovery.call.port().OPXHandle, request.data(), size, &returned, &state, buffer.data());
  if (state == kSendTargetsStateRecords) {
    return takeLibraryRecords(discovery, buffer.data(), returned, status);
  }
  if (status != RVXGT_NONE) return status;
  // A raw Text Response: only the bytes the library says it returned are text.
  return parseText(discovery, buffer.data(), std::min(returned, size),
                   defaultPort(*entry, discovery.portal));
}

/// The closed library's probe: state "nothing asked" and a buffer of our own, its status.
RVXGT_STATUS probeThroughLibrary(const DeviceCall& call) {
  std::vector<uint8_t> request(DRIVER_DDB_RECORD::kSize, 0);
  uint32_t dummy = 0;
  uint32_t returned = 0;
  uint32_t state = kSendTargetsStateNone;
  return IFOPXSetInteractiveSendTarget(call.port().OPXHandle, request.data(), 0, &returned, &state,
                                       reinterpret_cast<uint8_t*>(&dummy));
}

/// The driver's probe: the 64-byte IOCB record with the marker, refused by a driver without
/// SendTargets pass-through.
RVXGT_STATUS probeThroughDriver(const DeviceCall& call) {
  uint8_t probe[Record::kProbeSize] = {};
  ByteWriter writer{MutableBytes(probe)};
  writer.le32(Record::kType, kIocbType);
  writer.le32(Record::kProbeMarker, Record::kProbeMarkerValue);
  const RVXGT_STATUS written =
      RVSetDataPassthru(call.device(), kIocbType, Record::kProbeSize, 0, 0, probe);
  const RVXGT_STATUS status = written == RVXGT_NONE ? RVXGT_NONE : RVXGT_COMMAND_NOT_SUPPORTED;
  DEV_TRACE("RVSetSendTarget: Version check resulted in return: %d.\n", status);
  return status;
}

bool isZeroAddress(const ISCSIIPADDR& address) {
  return std::all_of(std::begin(address.IPAddress), std::end(address.IPAddress),
                     [](uint8_t byte) { return byte == 0; });
}

}  // namespace

RVXGT_STATUS RVSetSendTarget(RVXGT_HANDLE device, ISCSIIPADDR portal, uint16_t chapIndex,
                             uint32_t bidi, DISCOVERED_TARGET* targets, uint32_t* count) {
  if (count == nullptr) {
    DEV_LOG_FOR(device, kDevTrace,
                "RVSetSendTarget: Invalid Null parameter for NumTargets, isOPXAPI mode=%d.\n",
                isOpenPort(device) ? globalDevice[device].isOPXAPIMode : 0);
    DEV_LOG_FOR(device, kDevEntry, "Enter/Exit: RVSetSendTarget, NULL pNumTargets Buffer\n");
    return RVXGT_INVALID_PARAMETER;
  }
  const uint32_t capacity = *count;
  DeviceCall call(device, __func__, kSendTargetsLines);
  if (call.failed()) return call.status();
  *count = 0;

  // No room and no portal through the closed library is the probe of the target subsystem.
  if (targets == nullptr || (call.viaLibrary() && capacity == 0 && isZeroAddress(portal))) {
    return call.finish(call.viaLibrary() ? probeThroughLibrary(call) : probeThroughDriver(call));
  }

  const Discovery discovery{call, portal, chapIndex, bidi, targets, capacity, count};
  uint32_t slot = 0;
  RVXGT_STATUS status = findTemporarySlot(call, &slot);
  if (status != RVXGT_NONE) return call.finish(status);
  DEVICEENTRYISCSI entry{};
  status = buildTemporaryEntry(discovery, &entry);
  if (status != RVXGT_NONE) return call.finish(status);
  status = call.viaLibrary() ? discoverThroughLibrary(discovery, slot, &entry)
                             : discoverThroughDriver(discovery, slot, &entry);
  return call.finish(status);
}
