// DCBX settings of a converged port: the fields of its DCBX flash region, and the TLV data its
// firmware reports by mailbox, decoded into the device API's records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/status.h"

/// Regions shorter than this are not used; reading or writing one fails.
inline constexpr uint32_t kDcbxRegionMin = 1024;

/// Byte offsets of the DCBX flash region, by the models that have them.
namespace DcbxRegion {
enum Offset : uint32_t {
  kEnableAndPause = 32,  ///< bit 4 enabled, bits 5-6 pause type
  kY512Flags = 78,       ///< bit 0 willing, bit 1 LAN to SAN, bit 2 SAN to LAN
  kY512SanBandwidth = 86,
  kFlags = 338,  ///< Y623, Y734: also bit 3 transmit mode, bits 4-6 FCoE priority
  kGroupBandwidth = 344,
  kPriorityGroups0 = 372,
  kPriorityGroups4 = 378,
  kCeeFcoeEnabled = 380,
  kCeePfcEnabled = 381,
  kCeePfcClasses = 382,
  kCeeIscsiEnabled = 383,
  kIeeeTrafficClass = 388,
  kIeeeBandwidth = 392,
  kIeeeSelection = 400,
  kIeeeFcoeEnabled = 408,
  kIeeePfcEnabled = 409,
  kIeeeFlags = 412,  ///< bit 0 ETS willing, 1 PFC willing, 2 recommendation, 3 DCBX enabled
  kIeeePfcClasses = 512,
  kIeeeIscsiEnabled = 513,
};
}  // namespace DcbxRegion

/// The DCBX settings of a port. Fields a model lacks read as zero.
struct RVX_DCBX_CONFIG {
  uint8_t DCBxEnabled;
  uint8_t Willing;
  uint8_t IEEEDCBxEnabled;  ///< Y734, as the three after it
  uint8_t ETSConfigWilling;
  uint8_t PFCConfigWilling;
  uint8_t MakeRecommendation;
  uint32_t PortPauseType;           ///< 0 disabled, 1 standard, 2 per priority
  uint32_t SANPriorityCoS;          ///< read as 3; never stored
  uint32_t LANBandwidthPercentage;  ///< 100 minus the SAN share; never stored
  uint32_t SANBandwidthPercentage;  ///< stored on the Y512 only
  uint8_t LANUnusedBandwidthToSAN;
  uint8_t SANUnusedBandwidthToLAN;
  uint8_t PGBandwidthPercentage[8];  ///< Y623, Y734
  uint32_t FCoEPriorityCoS;          ///< Y623, Y734
  uint32_t Reserved0;
  uint32_t PriorityTxMode;  ///< 0 bandwidth, 1 strict; 0 on the Y512
  // Y734 from here on.
  uint32_t CEEFCoEEnabledMask;
  uint32_t CEEPFCEnabledMask;
  uint32_t CEENumTCPFCs;
  uint32_t CEEiSCSIEnabledMask;
  uint8_t IEEETrafficClass[8];
  uint8_t IEEETCBandwidth[8];
  uint8_t IEEETCTSA[8];
  uint32_t IEEEFCoEEnabledMask;
  uint32_t IEEEPFCEnabledMask;
  uint32_t IEEENumTCPFCs;
  uint32_t IEEEiSCSIEnabledMask;
};

inline constexpr uint32_t kDcbxRequestSize = 320;
inline constexpr uint32_t kDcbxTlvRoom = 256;
inline constexpr uint32_t kDcbxControl = 0x131;
inline constexpr uint32_t kDcbxTlv = 0x132;
inline constexpr uint32_t kDcbxMailboxComplete = 0x4000;
// TLV selectors: the view in the low bits, the TLVs asked for in the high ones.
inline constexpr uint32_t kDcbxViewLocal = 0;
inline constexpr uint32_t kDcbxViewCurrent = 1;
inline constexpr uint32_t kDcbxViewRemote = 2;
inline constexpr uint32_t kDcbxAskApplication = 0x800000;
inline constexpr uint32_t kDcbxAskPfc = 0x400000;
inline constexpr uint32_t kDcbxAskPriorityGroups = 0x200000;
inline constexpr uint32_t kDcbxAskAll = kDcbxAskApplication | kDcbxAskPfc | kDcbxAskPriorityGroups;

/// The request and reply of `INT_CC_GET_DCBX_TLV` (a firmware format).
struct DcbxTlvRequest {
  uint32_t command[8];  ///< [0] kDcbxControl or kDcbxTlv, [1] the selector, [4] kDcbxTlvRoom
  uint32_t
      status[8];  ///< [0] kDcbxMailboxComplete, [1] and [2] the control words, [4] the TLV length
  uint8_t data[kDcbxRequestSize - 64];
};
static_assert(sizeof(DcbxTlvRequest) == kDcbxRequestSize);
static_assert(offsetof(DcbxTlvRequest, status) == 32);
static_assert(offsetof(DcbxTlvRequest, data) == 64);

// A CEE feature TLV: a 6-byte header; application entries of 6 bytes.
inline constexpr uint32_t kTlvHeaderSize = 6;
inline constexpr uint32_t kAppEntrySize = 6;
inline constexpr uint32_t kTlvPriorityGroups = 2;
inline constexpr uint32_t kTlvPfc = 3;
inline constexpr uint32_t kTlvApplication = 4;

struct RVX_DCBX_TLV_HEADER {
  uint32_t type;
  uint32_t length;
  uint32_t operatingVersion;
  uint32_t maximumVersion;
  uint32_t enabled;
  uint32_t willing;
  uint32_t error;
  uint32_t subtype;
};

struct RVX_DCBX_APP_ENTRY {
  uint8_t entry;
  uint8_t userPriorityMap;
  uint16_t oui;  ///< low 16 bits
  uint16_t protocolId;
  uint8_t selector;  ///< 0: the protocol ID is an Ethertype
  uint8_t reserved[9];
};
static_assert(sizeof(RVX_DCBX_APP_ENTRY) == 16);

/// The control words of command 0x131, decoded: each field is 0 or 1.
struct RVX_DCBX_CONTROL {
  uint8_t Reserved0[8];
  uint8_t FeatureFlags1[8];  ///< byte k: bit 24 + k of word 1
  uint8_t FeatureFlags2[8];  ///< byte k: bit 24 + k of word 2
  uint8_t FeatureFlags3[8];  ///< byte k: bit 16 + k of word 1
  uint32_t OperationMode;    ///< bit 12 of word 1
  uint32_t FIPMisMatch;      ///< bit 11
  uint32_t FCoEHasBandwidth;
  uint32_t PeerRLVDataValid;  ///< bit 9: the firmware holds the peer's TLVs
  uint32_t EnabledInFW;
  uint32_t OperModeOfFIPApp;
  uint32_t OperModeOfFCoEApp;
  uint32_t OperModeOfPFCFeature;
  uint32_t OperModeOfPGFeature;  ///< bit 4
  uint32_t Reserved1[3];
};
static_assert(sizeof(RVX_DCBX_CONTROL) == 80);

struct DcbxPriorityEntry {
  uint8_t priority;
  uint8_t group;
  uint8_t pfcEnabled;
  uint8_t strict;  ///< not set
  uint8_t reserved[4];
};
struct DcbxGroupEntry {
  uint8_t group;
  uint8_t bandwidth;
  uint8_t priorities;  ///< bit p for priority p
  uint8_t selection;   ///< 0
  uint8_t reserved[4];
};
static_assert(sizeof(DcbxPriorityEntry) == 8 && sizeof(DcbxGroupEntry) == 8);

inline constexpr uint32_t kDcbxRawTlvSize = 128;
inline constexpr uint32_t kDcbxAppEntries = 8;
inline constexpr uint32_t kDcbxPriorities = 8;
inline constexpr uint32_t kDcbxGroups = 8;
inline constexpr uint32_t kDcbxStatusFlags = 7;

/// The reply words and raw TLVs of one view.
struct DcbxTlvParms {
  uint8_t statusFlagsHigh[kDcbxStatusFlags];  ///< bits 23, 22, 21, 20, 18, 17, 16 of status 1
  uint8_t status2Bits;                        ///< bits 0 and 1 of status 2
  uint32_t status1Byte1;                      ///< bits 8 to 15 of status 1
  uint32_t tlvLength;                         ///< status 4
  uint8_t statusFlagsLow[kDcbxStatusFlags];   ///< bits 7 down to 1 of status 1
  uint8_t rawTLVData[kDcbxTlvRoom];           ///< the combined request's data
  uint8_t rawApplication[kDcbxRawTlvSize];
  uint8_t rawPfc[kDcbxRawTlvSize];
  uint8_t rawPriorityGroups[kDcbxRawTlvSize];
  uint32_t SizeTLVData;
  uint32_t sizeApplication;
  uint32_t sizePfc;
  uint32_t sizePriorityGroups;
};

/// One decoded view (current, local or remote).
struct RVX_DCBX_TLV_SET {
  DcbxPriorityEntry PriorityTable[kDcbxPriorities];
  DcbxGroupEntry GroupTable[kDcbxGroups];
  RVX_DCBX_APP_ENTRY AppTable[kDcbxAppEntries];
  uint32_t PFCNumTCs;
  uint32_t PGNumTCs;
  uint32_t PFCType;
  uint32_t PFCLength;
  uint32_t PGType;
  uint32_t PGLength;
  uint32_t AppType;
  uint32_t AppLength;
  uint32_t Valid;  ///< set by the device API once the view was read
  uint32_t Reserved0;
  uint32_t AppCount;  ///< 0 to kDcbxAppEntries
  uint32_t Reserved1;
  DcbxTlvParms TLVParmsAndData;
};

inline constexpr uint32_t kDcbxAllRawSize = 1024;
struct RVX_DCBX_TLV_DATA {
  RVX_DCBX_TLV_SET Current;
  RVX_DCBX_TLV_SET Remote;
  RVX_DCBX_TLV_SET Local;
  uint8_t AllRawTLVData[kDcbxAllRawSize];
};

/// What `oxutil_GetBandwidthConfig` reports, as words; the rest of its 96 bytes is zero.
struct DcbxBandwidthSummary {
  uint32_t strictPriority;  ///< the transmit mode
  uint32_t sanBandwidth;
  uint32_t lanUnusedToSan;
  uint32_t sanUnusedToLan;
  uint32_t lanBandwidth;
  uint32_t priority;  ///< the SAN priority (Y512) or the FCoE priority (Y623, Y734)
  uint32_t reserved[18];
};
inline constexpr uint32_t kBandwidthSummarySize = 96;
static_assert(sizeof(DcbxBandwidthSummary) == kBandwidthSummarySize);

/// Reads the settings from the port's region into `config` (cleared by the caller).
/// `RVXGT_INVALID_HANDLE`, `RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL` for a first-generation adapter,
/// `RVXGT_INVALID_PARAMETER`, `RVXGT_OUT_OF_MEMORY`, the region's lookup or read status, or
/// `RVXGT_FAILED` for a region under kDcbxRegionMin (the record is then left alone).
RVXGT_STATUS oxutil_GetDCBXFlashConfig(RVXGT_HANDLE device, RVX_DCBX_CONFIG* config);
/// Writes the fields of the model's layout that differ, and the region only when one did; the
/// other bytes of the region stay. A Y512 bandwidth pair must total 100 or be 0 and 0, and a value
/// too wide for its field is refused (`RVXGT_INVALID_PARAMETER`, nothing written). The statuses
/// of reading, and the write's (`RVXGT_FAILED` for a failed write on a Y512).
RVXGT_STATUS oxutil_SetDCBXFlashConfig(RVXGT_HANDLE device, const RVX_DCBX_CONFIG* config);
/// One DCBX mailbox request (Y623 and Y734 only) in `request`, cleared for `length` bytes (64 to
/// kDcbxRequestSize) first; `RVXGT_FW_MAILBOX` when it did not complete. A port opened through
/// the closed library asks nothing and gets 0. `bytesReturned` may be null.
RVXGT_STATUS oxutil_GetDcbxTlvData(RVXGT_HANDLE device, uint32_t length, uint32_t command,
                                   uint32_t selector, uint32_t* bytesReturned,
                                   DcbxTlvRequest* request);
/// Traces a failed request, naming the mailbox status.
void oxutil_HandleDCBXErrorStatus(RVXGT_HANDLE device, uint32_t driverStatus,
                                  uint32_t mailboxStatus, uint32_t command);
/// Decodes the control words in status registers 1 and 2.
RVXGT_STATUS oxutil_TranslateDCBXCtrl(const uint32_t status[8], RVX_DCBX_CONTROL* control);
/// Fetches the application, PFC and priority-group TLVs of `view` one by one into `parms`, each
/// at most kDcbxRawTlvSize bytes and put into the firmware's byte order when its type shows the
/// other; a failed request leaves that TLV empty. Returns the status of the last request.
RVXGT_STATUS oxutil_GetIndividualRawTLVs(RVXGT_HANDLE device, uint32_t length,
                                         DcbxTlvRequest* scratch, uint32_t view,
                                         DcbxTlvParms* parms);
/// Decodes a header from `length` bytes; `RVXGT_INVALID_PARAMETER` (and a cleared header) when
/// they are fewer than kTlvHeaderSize.
RVXGT_STATUS oxutil_ExtractTLVFeaturHeader(uint32_t length, const uint8_t* tlv,
                                           RVX_DCBX_TLV_HEADER* header);
/// Decodes an entry; its number is the caller's to set.
RVXGT_STATUS oxutil_ExtractAppTLVRecord(const uint8_t entry[kAppEntrySize],
                                        RVX_DCBX_APP_ENTRY* app);
/// Reverses the bytes of each whole 32-bit word of the first `length` bytes; the remainder stays.
RVXGT_STATUS oxutil_TLVBuffer32bitSwap(uint32_t length, uint8_t* buffer);
/// Decodes the raw TLVs of `set` and the `status` words of their last reply. An application TLV
/// under kAppEntrySize bytes has no entries. Returns the application header's decoding result.
RVXGT_STATUS oxutil_TranslateDCBXTlvParams(const uint32_t status[8], RVX_DCBX_TLV_SET* set);

/// The bandwidth settings of a converged port into `summary` (kBandwidthSummarySize bytes, laid
/// out as DcbxBandwidthSummary).
RVXGT_STATUS oxutil_GetBandwidthConfig(RVXGT_HANDLE device, uint8_t* summary);
