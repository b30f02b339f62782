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

/// The DCBX settings of a port.
struct RVX_DCBX_CONFIG {
  uint8_t dcbxEnabled;
  uint8_t willing;
  uint8_t ieeeDcbxEnabled;
  uint8_t ieeeEtsWilling;
  uint8_t ieeePfcWilling;
  uint8_t ieeeMakeRecommendation;
  uint32_t portPauseType;  ///< 0 disabled, 1 standard, 2 per priority
  uint32_t sanPriority;
  uint32_t lanBandwidth;
  uint32_t sanBandwidth;
  uint8_t lanUnusedToSan;
  uint8_t sanUnusedToLan;
  uint8_t groupBandwidth[8];
  uint32_t fcoePriority;
  uint32_t priorityTransmitMode;  ///< 0 bandwidth, 1 strict
  uint32_t ceeFcoeEnabled;
  uint32_t ceePfcEnabled;
  uint32_t ceePfcClasses;
  uint32_t ceeIscsiEnabled;
  uint8_t ieeeTrafficClass[8];
  uint8_t ieeeBandwidth[8];
  uint8_t ieeeSelection[8];
  uint32_t ieeeFcoeEnabled;
  uint32_t ieeePfcEnabled;
  uint32_t ieeePfcClasses;
  uint32_t ieeeIscsiEnabled;
};

inline constexpr uint32_t kDcbxRequestSize = 320;
inline constexpr uint32_t kDcbxTlvRoom = 256;
inline constexpr uint32_t kDcbxControl = 0x131;
inline constexpr uint32_t kDcbxTlv = 0x132;
// TLV selectors: the view in the low bits, the TLVs asked for in the high ones.
inline constexpr uint32_t kDcbxViewLocal = 0;
inline constexpr uint32_t kDcbxViewCurrent = 1;
inline constexpr uint32_t kDcbxViewRemote = 2;
inline constexpr uint32_t kDcbxAskApplication = 0x800000;
inline constexpr uint32_t kDcbxAskPfc = 0x400000;
inline constexpr uint32_t kDcbxAskPriorityGroups = 0x200000;

/// The request and reply of `INT_CC_GET_DCBX_TLV` (a firmware format).
struct DcbxTlvRequest {
  uint32_t command[8];  ///< [0] kDcbxControl or kDcbxTlv, [1] the selector, [4] kDcbxTlvRoom
  uint32_t status[8];   ///< [0] complete, [1] and [2] the control words, [4] the TLV length
  uint8_t data[kDcbxRequestSize - 64];
};
static_assert(sizeof(DcbxTlvRequest) == kDcbxRequestSize);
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
};

/// The control words of command 0x131, decoded.
struct RVX_DCBX_CONTROL {
  uint8_t word1High[8];              ///< bits 24-31 of word 1, one per byte
  uint8_t word2High[8];              ///< bits 24-31 of word 2
  uint8_t word1Mid[8];               ///< bits 16-23 of word 1
  uint32_t operationMode;            ///< bit 12
  uint32_t fipMismatch;              ///< bit 11
  uint32_t fcoeHasBandwidth;         ///< bit 10
  uint32_t peerTlvValid;             ///< bit 9
  uint32_t firmwareEnabled;          ///< bit 8
  uint32_t fipOperating;             ///< bit 7
  uint32_t fcoeOperating;            ///< bit 6
  uint32_t pfcOperating;             ///< bit 5
  uint32_t priorityGroupsOperating;  ///< bit 4
};

struct DcbxPriorityEntry {
  uint8_t priority;
  uint8_t group;
  uint8_t pfcEnabled;
  uint8_t strict;
};
struct DcbxGroupEntry {
  uint8_t group;
  uint8_t bandwidth;
  uint8_t priorities;  ///< bit map
  uint8_t selection;
};

inline constexpr uint32_t kDcbxRawTlvSize = 128;
inline constexpr uint32_t kDcbxAppEntries = 8;

/// The raw TLVs of one view, as the device API fills them.
struct DcbxRawTlvs {
  uint8_t status1High[7];  ///< bits 23, 22, 21, 20, 18, 17, 16 of status register 1
  uint8_t status2Low[2];   ///< bits 0 and 1 of status register 2
  uint32_t status1Byte1;   ///< bits 8-15 of status register 1
  uint32_t tlvLength;      ///< status register 4
  uint8_t status1Low[7];   ///< bits 7 to 1 of status register 1
  uint8_t combined[kDcbxTlvRoom];
  uint8_t application[kDcbxRawTlvSize];
  uint8_t pfc[kDcbxRawTlvSize];
  uint8_t priorityGroups[kDcbxRawTlvSize];
  uint32_t combinedLength;
  uint32_t applicationLength;
  uint32_t pfcLength;
  uint32_t priorityGroupsLength;
};

/// One decoded view (current, local or remote).
struct RVX_DCBX_TLV_SET {
  DcbxPriorityEntry priorities[8];
  DcbxGroupEntry groups[8];
  RVX_DCBX_APP_ENTRY applications[kDcbxAppEntries];
  uint32_t pfcClasses;
  uint32_t groupClasses;
  uint32_t pfcType;
  uint32_t pfcLength;
  uint32_t groupType;
  uint32_t groupLength;
  uint32_t appType;
  uint32_t appLength;
  uint32_t valid;
  uint8_t appCount;  ///< 0 to kDcbxAppEntries
  DcbxRawTlvs raw;
};

inline constexpr uint32_t kDcbxAllRawSize = 1024;
struct RVX_DCBX_TLV_DATA {
  RVX_DCBX_TLV_SET current;
  RVX_DCBX_TLV_SET remote;
  RVX_DCBX_TLV_SET local;
  uint8_t raw[kDcbxAllRawSize];
};

/// Reads the settings from the port's region into `config` (cleared by the caller).
/// `RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL` for a first-generation adapter, a failure for a region
/// under kDcbxRegionMin.
RVXGT_STATUS oxutil_GetDCBXFlashConfig(RVXGT_HANDLE device, RVX_DCBX_CONFIG* config);
/// Writes the settings back; the other bytes of the region stay. A Y512 bandwidth pair must total
/// 100.
RVXGT_STATUS oxutil_SetDCBXFlashConfig(RVXGT_HANDLE device, const RVX_DCBX_CONFIG* config);
/// One DCBX mailbox request (Y623 and Y734 only); `RVXGT_FW_MAILBOX` when it did not complete.
RVXGT_STATUS oxutil_GetDcbxTlvData(RVXGT_HANDLE device, uint32_t length, uint32_t command,
                                   uint32_t selector, uint32_t* bytesReturned,
                                   DcbxTlvRequest* request);
/// Traces a failed request.
void oxutil_HandleDCBXErrorStatus(RVXGT_HANDLE device, uint32_t driverStatus,
                                  uint32_t mailboxStatus, uint32_t command);
RVXGT_STATUS oxutil_TranslateDCBXCtrl(const uint32_t status[8], RVX_DCBX_CONTROL* control);
/// Fetches the application, PFC and priority-group TLVs of `view` one by one.
RVXGT_STATUS oxutil_GetIndividualRawTLVs(RVXGT_HANDLE device, uint32_t length,
                                         DcbxTlvRequest* scratch, uint32_t view, DcbxRawTlvs* raw);
/// Decodes a header of `length` bytes; `RVXGT_INVALID_PARAMETER` when it is short.
RVXGT_STATUS oxutil_ExtractTLVFeaturHeader(uint32_t length, const uint8_t* tlv,
                                           RVX_DCBX_TLV_HEADER* header);
RVXGT_STATUS oxutil_ExtractAppTLVRecord(const uint8_t entry[kAppEntrySize],
                                        RVX_DCBX_APP_ENTRY* app);
/// Swaps each 32-bit word of `buffer` in place; `length` must be a multiple of 4.
RVXGT_STATUS oxutil_TLVBuffer32bitSwap(uint32_t length, uint8_t* buffer);
/// Decodes the raw TLVs of `set`; an application TLV under kAppEntrySize bytes has no entries.
RVXGT_STATUS oxutil_TranslateDCBXTlvParams(const uint32_t status[8], RVX_DCBX_TLV_SET* set);

inline constexpr uint32_t kBandwidthSummarySize = 96;
RVXGT_STATUS oxutil_GetBandwidthConfig(RVXGT_HANDLE device, uint8_t* summary);
