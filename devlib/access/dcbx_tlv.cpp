// The live DCBX state of a converged port: the mailbox request that fetches the control words and
// feature TLVs, and their decoding into RVX_DCBX_CONTROL and RVX_DCBX_TLV_SET.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "access/dcbx.h"
#include "access/device_request.h"
#include "access/device_table.h"
#include "base/bytes.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/ext_ioctl.h"

namespace {

constexpr uint32_t kDumpedDataBytes = 40;
constexpr size_t kBytesPerLine = 8;
constexpr size_t kHalfLine = 4;
constexpr uint32_t kTracedRegisters = 5;
constexpr uint32_t kRegisterBytes = offsetof(DcbxTlvRequest, data);

/// Writes `bytes` into the trace, eight a line.
void dumpLines(RVXGT_HANDLE device, Bytes bytes) {
  if (testDoTrace(kDevTrace)) return;
  for (size_t at = 0; at < bytes.size(); at += kBytesPerLine) {
    char line[64] = "  ";
    size_t used = strlen(line);
    for (size_t i = at; i < std::min(at + kBytesPerLine, bytes.size()); ++i) {
      used += snprintf(line + used, sizeof line - used, i - at == kHalfLine ? "   %.2x" : " %.2x",
                       bytes[i]);
    }
    DEV_LOG_FOR(device, kDevTrace, "%s \n", line);
  }
}

void traceRegisters(RVXGT_HANDLE device, const char* label, const uint32_t* registers) {
  static_assert(kTracedRegisters == 5);
  DEV_LOG_FOR(device, kDevTrace, "%s: 0x%x 0x%x 0x%x 0x%x 0x%x\n", label, registers[0],
              registers[1], registers[2], registers[3], registers[4]);
}

struct MailboxStatusName {
  uint32_t status;
  const char* name;
};
constexpr MailboxStatusName kMailboxStatusNames[] = {
    {kDcbxMailboxComplete, "FW MB Success"},
    {0x4003, "FW MB General Failure Error"},
    {0x4005, "FW MB Command Error"},
    {0x4006, "FW MB Parameter Error"},
};
constexpr const char* kUnknownMailboxStatus = "Unknown FW MB Error, returned unknown return code";

/// A flag of the control words: `bit` of status register `word` into a field of the record.
struct ControlFlag {
  uint32_t word;
  uint32_t bit;
  uint32_t RVX_DCBX_CONTROL::*field;
};
using Control = RVX_DCBX_CONTROL;
constexpr ControlFlag kControlFlags[] = {
    {1, 12, &Control::OperationMode},      {1, 11, &Control::FIPMisMatch},
    {1, 10, &Control::FCoEHasBandwidth},   {1, 9, &Control::PeerRLVDataValid},
    {1, 8, &Control::EnabledInFW},         {1, 7, &Control::OperModeOfFIPApp},
    {1, 6, &Control::OperModeOfFCoEApp},   {1, 5, &Control::OperModeOfPFCFeature},
    {1, 4, &Control::OperModeOfPGFeature},
};
/// The byte arrays of the control record: eight bits of a word from `firstBit` on.
struct ControlBits {
  uint32_t word;
  uint32_t firstBit;
  uint8_t (RVX_DCBX_CONTROL::*bytes)[8];
};
constexpr ControlBits kControlBits[] = {
    {1, 24, &Control::FeatureFlags1},
    {2, 24, &Control::FeatureFlags2},
    {1, 16, &Control::FeatureFlags3},
};

constexpr uint8_t bitOf(uint32_t word, uint32_t bit) {
  return static_cast<uint8_t>(word >> bit & 1);
}

/// One of the three TLVs fetched singly, and where its raw copy goes.
struct SingleTlv {
  uint32_t ask;
  uint32_t type;
  uint8_t (DcbxTlvParms::*raw)[kDcbxRawTlvSize];
  uint32_t DcbxTlvParms::*size;
  const char* dumpTitle;
};
constexpr SingleTlv kSingleTlvs[] = {
    {kDcbxAskApplication, kTlvApplication, &DcbxTlvParms::rawApplication,
     &DcbxTlvParms::sizeApplication, "\nApp Raw TLVs (total TLVsnumber=%d):\n"},
    {kDcbxAskPfc, kTlvPfc, &DcbxTlvParms::rawPfc, &DcbxTlvParms::sizePfc,
     "\nPri Flow Control Raw TLVs (total TLVsnumber=%d):\n"},
    {kDcbxAskPriorityGroups, kTlvPriorityGroups, &DcbxTlvParms::rawPriorityGroups,
     &DcbxTlvParms::sizePriorityGroups, "\nPriority Group Raw TLVs (total TLVsnumber=%d):\n"},
};

// Status register 1 bits that the TLV record copies, one a byte.
constexpr uint32_t kStatusHighBits[kDcbxStatusFlags] = {23, 22, 21, 20, 18, 17, 16};
constexpr uint32_t kStatusLowBits[kDcbxStatusFlags] = {7, 6, 5, 4, 3, 2, 1};
constexpr uint32_t kStatus2Mask = 0x3;
constexpr uint32_t kStatus1ByteShift = 8;
constexpr uint32_t kByteMask = 0xFF;

// The TLV header.
constexpr uint8_t kTypeShift = 1;
constexpr uint32_t kLengthHighBit = 0x1;
constexpr uint8_t kEnabledBit = 7;
constexpr uint8_t kWillingBit = 6;
constexpr uint8_t kErrorBit = 5;
enum TlvHeaderOffset : uint32_t {
  kTypeAndLength = 0,
  kLengthLow = 1,
  kOperatingVersion = 2,
  kMaximumVersion = 3,
  kFeatureFlags = 4,
  kSubtype = 5,
};
// An application entry.
enum AppEntryOffset : uint32_t { kProtocolId = 0, kSelector = 2, kOui = 3, kUserPriorities = 5 };
constexpr uint8_t kSelectorMask = 0x3;
constexpr uint8_t kSelectorEthertype = 0;
// The bodies of the PFC and priority-group TLVs.
enum FeatureTlvOffset : uint32_t {
  kPfcEnabledMap = 8,
  kPfcClasses = 9,
  kGroupOfPriorities = 8,
  kGroupBandwidths = 12,
  kGroupClasses = 20,
};
constexpr uint32_t kNibbleShift = 4;
constexpr uint8_t kNibbleMask = 0xF;
constexpr uint32_t kHighestPriorityBit = 7;

}  // namespace

RVXGT_STATUS oxutil_GetDcbxTlvData(RVXGT_HANDLE device, uint32_t length, uint32_t command,
                                   uint32_t selector, uint32_t* bytesReturned,
                                   DcbxTlvRequest* request) {
  if (!isDeviceHandle(device)) return RVXGT_INVALID_HANDLE;
  const GLOBAL_DEVICE& port = globalDevice[device];
  DEV_LOG_FOR(device, kDevTrace, "Enter: oxutil_GetDcbxTlvData() - isOPXAPIMode=%d\n",
              port.isOPXAPIMode);
  if (request == nullptr) {
    DEV_LOG_FOR(device, kDevRefusal, "oxutil_GetDcbxTlvData: Null Input Buffer\n");
    return RVXGT_INVALID_PARAMETER;
  }
  if (!oxutil_IsiSCSIGen3ChipSupported(port.hbaModel)) {
    DEV_LOG_FOR(device, kDevRefusal,
                "oxutil_GetDcbxTlvData: Model not supported (Must be OXEY6xx or newer), model = "
                "%#x\n",
                port.hbaModel);
    return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  }
  if (length < kRegisterBytes || length > sizeof *request) {
    DEV_LOG_FOR(device, kDevRefusal, "oxutil_GetDcbxTlvData: Invalid Buffer Length %u\n", length);
    return RVXGT_INVALID_PARAMETER;
  }
  memset(request, 0, length);
  request->command[0] = command;
  if (command == kDcbxTlv) request->command[1] = selector;
  if (bytesReturned != nullptr) *bytesReturned = 0;
  if (port.isOPXAPIMode) return RVXGT_NONE;

  request->command[4] = kDcbxTlvRoom;
  DEV_LOG_FOR(device, kDevTrace, "oxutil_GetDcbxTlvData: request=0x%x, length=%u\n",
              INT_CC_GET_DCBX_TLV, length);
  traceRegisters(device, "MB command registers", request->command);
  traceRegisters(device, "MB status registers", request->status);
  uint32_t returned = 0;
  const RVXGT_STATUS status = OSD_ioctl(device, INT_CC_GET_DCBX_TLV, 0, request, length, request,
                                        length, &returned, 0, 0, kRequestAndResponse, nullptr);
  if (bytesReturned != nullptr) *bytesReturned = returned;
  DEV_LOG_FOR(device, kDevTrace, "oxutil_GetDcbxTlvData: rc=0x%x, bytes returned=%u\n", status,
              returned);
  traceRegisters(device, "MB command registers", request->command);
  traceRegisters(device, "MB status registers", request->status);
  dumpLines(device, Bytes(request->data, std::min(kDumpedDataBytes, length - kRegisterBytes)));

  if (status != RVXGT_NONE || request->status[0] != kDcbxMailboxComplete) {
    oxutil_HandleDCBXErrorStatus(device, status, request->status[0], command);
    return RVXGT_FW_MAILBOX;
  }
  DEV_LOG_FOR(device, kDevTrace, "Exit: oxutil_GetDcbxTlvData, rc=0x%.8x\n", RVXGT_NONE);
  return RVXGT_NONE;
}

void oxutil_HandleDCBXErrorStatus(RVXGT_HANDLE device, uint32_t driverStatus,
                                  uint32_t mailboxStatus, uint32_t command) {
  if (mailboxStatus != kDcbxMailboxComplete) {
    DEV_LOG_FOR(device, kDevTrace,
                "RVGetDCBX FW MB CTRL Block Error Returned: CmdType=0x%x, Driver_RC=0x%x, "
                "FW-MB_RC=0x%x \n",
                command, driverStatus, mailboxStatus);
  }
  const char* name = kUnknownMailboxStatus;
  for (const MailboxStatusName& row : kMailboxStatusNames) {
    if (row.status == mailboxStatus) name = row.name;
  }
  DEV_LOG_FOR(device, kDevTrace,
              "oxutil_HandleDCBXErrorStatus-RVGetDCBX_TLVs: Error return value=0x%x, Error "
              "Type=%s\n",
              mailboxStatus, name);
}

RVXGT_STATUS oxutil_TranslateDCBXCtrl(const uint32_t status[8], RVX_DCBX_CONTROL* control) {
  if (status == nullptr || control == nullptr) return RVXGT_INVALID_PARAMETER;
  for (const ControlBits& row : kControlBits) {
    for (uint32_t k = 0; k < std::size(control->*row.bytes); ++k) {
      (control->*row.bytes)[k] = bitOf(status[row.word], row.firstBit + k);
    }
  }
  for (const ControlFlag& flag : kControlFlags) {
    control->*flag.field = bitOf(status[flag.word], flag.bit);
  }
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_GetIndividualRawTLVs(RVXGT_HANDLE device, uint32_t length,
                                         DcbxTlvRequest* scratch, uint32_t view,
                                         DcbxTlvParms* parms) {
  DEV_LOG_FOR(device, kDevTrace, "Enter: oxutil_GetIndividualRawTLVs()\n");
  if (scratch == nullptr || parms == nullptr || view > kDcbxViewRemote) {
    DEV_LOG_FOR(device, kDevRefusal, "Exit: oxutil_GetIndividualRawTLVs() - NULL Input Buffer\n");
    return RVXGT_INVALID_PARAMETER;
  }
  RVXGT_STATUS status = RVXGT_NONE;
  for (const SingleTlv& tlv : kSingleTlvs) {
    uint8_t(&raw)[kDcbxRawTlvSize] = parms->*tlv.raw;
    memset(scratch, 0, std::min<size_t>(length, sizeof *scratch));
    memset(raw, 0, sizeof raw);
    parms->*tlv.size = 0;
    uint32_t returned = 0;
    status = oxutil_GetDcbxTlvData(device, length, kDcbxTlv, view + tlv.ask, &returned, scratch);
    if (status != RVXGT_NONE) continue;

    const uint32_t room = std::min(length, kDcbxRequestSize) - kRegisterBytes;
    const uint32_t size = std::min({scratch->status[4], kDcbxRawTlvSize, room});
    RVX_DCBX_TLV_HEADER header{};
    oxutil_ExtractTLVFeaturHeader(size, scratch->data, &header);
    if (header.type != tlv.type) {  // the firmware's other byte order
      oxutil_TLVBuffer32bitSwap(size, scratch->data);
      oxutil_ExtractTLVFeaturHeader(size, scratch->data, &header);
    }
    memcpy(raw, scratch->data, size);
    parms->*tlv.size = size;
  }
  for (const SingleTlv& tlv : kSingleTlvs) {
    DEV_LOG_FOR(device, kDevTrace, tlv.dumpTitle, parms->*tlv.size);
    dumpLines(device, Bytes(parms->*tlv.raw, parms->*tlv.size));
  }
  DEV_LOG_FOR(device, kDevTrace, "Exit: oxutil_GetIndividualRawTLVs() \n");
  return status;
}

RVXGT_STATUS oxutil_ExtractTLVFeaturHeader(uint32_t length, const uint8_t* tlv,
                                           RVX_DCBX_TLV_HEADER* header) {
  if (tlv == nullptr || header == nullptr) return RVXGT_INVALID_PARAMETER;
  *header = {};
  if (length < kTlvHeaderSize) return RVXGT_INVALID_PARAMETER;
  ByteReader bytes(Bytes(tlv, kTlvHeaderSize));
  const uint8_t first = bytes.u8(kTypeAndLength);
  const uint8_t flags = bytes.u8(kFeatureFlags);
  header->type = first >> kTypeShift;
  header->length = (first & kLengthHighBit) << 8 | bytes.u8(kLengthLow);
  header->operatingVersion = bytes.u8(kOperatingVersion);
  header->maximumVersion = bytes.u8(kMaximumVersion);
  header->enabled = bitOf(flags, kEnabledBit);
  header->willing = bitOf(flags, kWillingBit);
  header->error = bitOf(flags, kErrorBit);
  header->subtype = bytes.u8(kSubtype);
  DEV_TRACE("TLV Feature Header: \n");
  DEV_TRACE("Type= %3d,       Length=%3d: \n", header->type, header->length);
  DEV_TRACE("OpVer= %3d,      MaxVer=%3d: \n", header->operatingVersion, header->maximumVersion);
  DEV_TRACE("IsEnabled= %3d,  IsWilling=%3d: \n", header->enabled, header->willing);
  DEV_TRACE("SubType= %3d\n", header->subtype);
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_ExtractAppTLVRecord(const uint8_t entry[kAppEntrySize],
                                        RVX_DCBX_APP_ENTRY* app) {
  if (entry == nullptr || app == nullptr) return RVXGT_INVALID_PARAMETER;
  ByteReader bytes(Bytes(entry, kAppEntrySize));
  app->protocolId = bytes.be16(kProtocolId);
  app->selector = bytes.u8(kSelector) & kSelectorMask;
  app->oui = bytes.be16(kOui);
  app->userPriorityMap = bytes.u8(kUserPriorities);
  DEV_TRACE("\nTLV App Feature Data: \n");
  if (app->selector == kSelectorEthertype) {
    DEV_TRACE("AppProtocolID=      0x%4.4x \n", app->protocolId);
  } else {
    DEV_TRACE("AppProtocolID=      %4d \n", app->protocolId);
  }
  DEV_TRACE("OUI_ID=             0x%8.8x \n", app->oui);
  DEV_TRACE("SelectorField=      %3d \n", app->selector);
  DEV_TRACE("UserPriority8021Q=  %3d\n", app->userPriorityMap);
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_TLVBuffer32bitSwap(uint32_t length, uint8_t* buffer) {
  if (buffer == nullptr) {
    DEV_TRACE("Enter/Exit oxutil_TLVBuffer32bitSwap: Null Input Buffer\n");
    return RVXGT_INVALID_PARAMETER;
  }
  const MutableBytes bytes(buffer, length);
  const uint32_t words = length / sizeof(uint32_t);
  DEV_TRACE("oxutil_TLVBuffer32bitSwap: length=%u, words=%u, remainder=%u\n", length, words,
            length % uint32_t{sizeof(uint32_t)});
  dumpLines(kCurrentTraceDevice, bytes);
  for (uint32_t word = 0; word < words; ++word) {
    const MutableBytes each = bytes.subspan(word * sizeof(uint32_t), sizeof(uint32_t));
    std::reverse(each.begin(), each.end());
  }
  DEV_TRACE("oxutil_TLVBuffer32bitSwap: swapped\n");
  dumpLines(kCurrentTraceDevice, bytes);
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_TranslateDCBXTlvParams(const uint32_t status[8], RVX_DCBX_TLV_SET* set) {
  if (status == nullptr || set == nullptr) return RVXGT_INVALID_PARAMETER;
  DcbxTlvParms& parms = set->TLVParmsAndData;
  for (uint32_t i = 0; i < kDcbxStatusFlags; ++i) {
    parms.statusFlagsHigh[i] = bitOf(status[1], kStatusHighBits[i]);
    parms.statusFlagsLow[i] = bitOf(status[1], kStatusLowBits[i]);
  }
  parms.status2Bits = static_cast<uint8_t>(status[2] & kStatus2Mask);
  parms.status1Byte1 = status[1] >> kStatus1ByteShift & kByteMask;
  parms.tlvLength = status[4];

  const Bytes pfc(parms.rawPfc, std::min(parms.sizePfc, kDcbxRawTlvSize));
  const Bytes groups(parms.rawPriorityGroups, std::min(parms.sizePriorityGroups, kDcbxRawTlvSize));
  const Bytes application(parms.rawApplication, std::min(parms.sizeApplication, kDcbxRawTlvSize));
  RVX_DCBX_TLV_HEADER header{};
  oxutil_ExtractTLVFeaturHeader(static_cast<uint32_t>(pfc.size()), pfc.data(), &header);
  set->PFCType = header.type;
  set->PFCLength = header.length;
  oxutil_ExtractTLVFeaturHeader(static_cast<uint32_t>(groups.size()), groups.data(), &header);
  set->PGType = header.type;
  set->PGLength = header.length;
  const RVXGT_STATUS result = oxutil_ExtractTLVFeaturHeader(
      static_cast<uint32_t>(application.size()), application.data(), &header);
  set->AppType = header.type;
  set->AppLength = header.length;

  ByteReader pfcBytes(pfc);
  ByteReader groupBytes(groups);
  set->PFCNumTCs = pfcBytes.u8(kPfcClasses);
  set->PGNumTCs = groupBytes.u8(kGroupClasses);
  const uint8_t pfcEnabled = pfcBytes.u8(kPfcEnabledMap);
  for (uint32_t p = 0; p < kDcbxPriorities; ++p) {
    const uint8_t pair = groupBytes.u8(kGroupOfPriorities + p / 2);
    DcbxPriorityEntry& entry = set->PriorityTable[p];
    entry.priority = static_cast<uint8_t>(p);
    entry.group = p % 2 ? pair >> kNibbleShift : pair & kNibbleMask;
    entry.pfcEnabled = bitOf(pfcEnabled, kHighestPriorityBit - p);
  }
  for (uint32_t g = 0; g < kDcbxGroups; ++g) {
    DcbxGroupEntry& entry = set->GroupTable[g];
    entry.group = static_cast<uint8_t>(g);
    entry.bandwidth = groupBytes.u8(kGroupBandwidths + g);
    entry.selection = 0;
    entry.priorities = 0;
    for (uint32_t p = 0; p < kDcbxPriorities; ++p) {
      if (set->PriorityTable[p].group == g) entry.priorities |= static_cast<uint8_t>(1u << p);
    }
  }

  // A TLV too short for its header has no entries.
  const uint32_t entries =
      application.size() < kTlvHeaderSize
          ? 0
          : std::min<uint32_t>((application.size() - kTlvHeaderSize) / kAppEntrySize,
                               kDcbxAppEntries);
  ByteReader applicationBytes(application);
  std::fill(std::begin(set->AppTable), std::end(set->AppTable), RVX_DCBX_APP_ENTRY{});
  for (uint32_t i = 0; i < entries; ++i) {
    const Bytes entry = applicationBytes.bytes(kTlvHeaderSize + i * kAppEntrySize, kAppEntrySize);
    oxutil_ExtractAppTLVRecord(entry.data(), &set->AppTable[i]);
    set->AppTable[i].entry = static_cast<uint8_t>(i);
  }
  set->AppCount = entries;
  return result;
}
