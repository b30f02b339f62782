// The target parameter table: one row for every setting of a persistent target that can be shown,
// typed or given on the command line, each tied to one field or bit of a target entry
// (DEVICEENTRYISCSI). The group editor prompts a group of rows against an entry; the apply step
// (targets/target_params.h) writes the pending rows into one slot; the send-target add writes the
// two address rows into a send target (to-DDB mode kTgtToSendTarget); the displays print every
// row's current value.
//
// The table is 65 rows with ids 0 to 64 in id order, the end row and two zeroed slots. By family:
// an IPv6 entry's row reads and writes the IPv6 twin of its field (`IPv6TCPOptions`,
// `IPv6Options`, `IPv6PortNumber`, the IPv6 window scales).
#pragma once

#include <cstdint>

#include "framework/param_entry.h"

/// Row indexes; each equals the row's id. The comment is the keyword.
enum TgtParamRow : uint32_t {
  TGT_iSCSI_Name = 0,                       ///< TGTINAME; holds up to 223 characters
  TGT_Target_ID = 1,                        ///< TGTID
  TGTO_Active = 2,                          ///< TGTACT
  TGTO_Access_Granted = 3,                  ///< TGTACC
  TGTO_Target_Entry = 4,                    ///< TGTTE
  TGTO_Initiator_Entry = 5,                 ///< TGTIE
  TGT_RetryCount = 6,                       ///< TGTRC
  TGT_RetryDelay = 7,                       ///< TGTRD
  TGT_DevType = 8,                          ///< TGTDT
  TGT_ExeThrottle = 9,                      ///< TGTET
  TGT_FirstBurstLen = 10,                   ///< TGTFB
  TGTIPO_Fragmentation = 11,                ///< TGTIPF
  TGTISCSIO_Force_Neg_Main_Keys = 12,       ///< TGTFNK
  TGTISCSIO_Send_Markers = 13,              ///< TGTSM
  TGTISCSIO_Header_Digests = 14,            ///< TGTIHD
  TGTISCSIO_Data_Digests = 15,              ///< TGTIDD
  TGTISCSIO_Immediate_Data = 16,            ///< TGTIID
  TGTISCSIO_Initial_R2T = 17,               ///< TGTIIR2T
  TGTISCSIO_Data_Sequence_In_Order = 18,    ///< TGTDSIO
  TGTISCSIO_Data_PDU_In_Order = 19,         ///< TGTDPIO
  TGTISCSIO_CHAP_Authentication = 20,       ///< TGTCA
  TGTISCSIO_Bidi_CHAP_Authentication = 21,  ///< TGTBCA
  TGTISCSIO_Snack = 22,                     ///< TGTISNACK
  TGTISCSIO_Discovery_Logout = 23,          ///< TGTLDS
  TGTISCSIO_Strict_Login = 24,              ///< TGTIS
  TGTISCSIO_Error_Recovery_Level = 25,      ///< TGTIER
  TGT_KeepAliveTimeout = 26,                ///< TGTKATO
  TGT_DefaultTimeout = 27,                  ///< TGTDTO
  TGT_DefaultTime2Retain = 28,              ///< TGTDT2R
  TGT_MaxBurstLen = 29,                     ///< TGTMB
  TGT_MaxOutstandingR2T = 30,               ///< TGTMOR2T
  TGT_MaxRxDataSegmentLen = 31,             ///< TGTMRXDS
  TGT_MaxTxDataSegmentLen = 32,             ///< TGTMTXDS
  TGT_Port = 33,                            ///< TGTPORT
  TGTTCPO_Nagle = 34,                       ///< TGTTCPN
  TGTTCPO_Timer_Scale = 35,                 ///< TGTTS
  TGTTCPO_Timestamp = 36,                   ///< TGTTMS
  TGT_TaskManagementTimeout = 37,           ///< TGTTMT
  TGT_ExeCount = 38,                        ///< TGTEC
  TGT_TargetPortalGroupID = 39,             ///< TGTTPG
  TGT_InitiatorSessID = 40,                 ///< TGTISID
  TGT_TargetSessID = 41,                    ///< TGTTSID
  TGT_TargetIPAddress = 42,                 ///< TGTIPADD
  TGT_Window_Scale_Enable = 43,             ///< TGTWINSCALEEN
  TGT_Rx_Window_Scale = 44,                 ///< TGTRXWINSCALE
  TGT_Tx_Window_Scale = 45,                 ///< TGTTXWINSCALE
  TGT_TimeStamp_Enable = 46,                ///< TGTTIMESTAMPEN
  TGT_DDB_IPv6 = 47,                        ///< TGTIPv6
  TGT_IPv6_Address = 48,                    ///< TGTIPV6A
  TGT_IPv6_iSCSIName = 49,                  ///< TGTINAME_IPv6; keeps its value in row 0
  TGT_IPv6_Port = 50,                       ///< TGTPORT_IPv6
  TGT_DIF_Enable = 51,                      ///< TGTDIFEN_IPv6
  TGT_Max_Segment_Size = 52,                ///< TGTMSS
  TGT_Local_TCP_Port = 53,                  ///< TGTLOCPORT
  TGT_Type_of_Service = 54,                 ///< TGTTOS
  TGT_Traffic_Class = 55,                   ///< TGTTC
  TGT_Local_IPv6_Address = 56,              ///< TGTLOCIPV6ADDR; no group, never prompted
  TGT_Perm_Redirect_Option = 57,            ///< TGTPRD
  TGT_Temp_Redirect_Option = 58,            ///< TGTTRD
  TGT_Redirect_IPAddr = 59,                 ///< TGTRDIP; read from the TGTENTRY slot
  TGT_Redirect_IPAddr_State = 60,           ///< TGTRDIP (a search by keyword finds row 59)
  TGT_IPv6_Flow_Label = 61,                 ///< TGTFLWLBL
  TGT_J327_Deleyed_ACK = 62,                ///< TGTJ327DACK
  TGT_IPv6_Source_Addr_Flg = 63,            ///< TGTSRCADDR
  TGT_IPv6_Source_Addr = 64,                ///< TGTSRCADDR_CONT
  kTgtParamRows = 65,
};
/// The rows, the end row and two zeroed slots.
inline constexpr uint32_t kTgtParamSlots = 68;
extern paramEntry_t TgtParam[kTgtParamSlots];

// Group bits; a prompt of group g asks the rows whose mask holds every bit of g.
inline constexpr uint64_t kTgtGroupGeneral = 0x1;
inline constexpr uint64_t kTgtGroupNewIPv4 = 0x2;
inline constexpr uint64_t kTgtGroupIPv6Switch = 0x4;
inline constexpr uint64_t kTgtGroupIPv6Entry = 0x8;
inline constexpr uint64_t kTgtGroupSendTargetIPv4 = 0x40;
inline constexpr uint64_t kTgtGroupSendTargetIPv6 = 0x80;

/// The to-DDB mode of the two address rows that writes into a sendTarget_t.
inline constexpr uint32_t kTgtToTargetEntry = 0;
inline constexpr uint32_t kTgtToSendTarget = 1;
/// The to-DDB result of a row that does not apply to the entry's family.
inline constexpr uint32_t kTgtRowWrongFamily = 131;

// `Options` bits of a target entry.
inline constexpr uint16_t kTgtOptInitiatorEntry = 0x0001;
inline constexpr uint16_t kTgtOptTargetEntry = 0x0002;
inline constexpr uint16_t kTgtOptAccessGranted = 0x0004;
// 0x0008 (row TGTO_Active) is kEntryDisabled and 0x0100 kEntryIPv6 (base/api_records.h).
inline constexpr uint16_t kTgtOptDifEnable = 0x0010;
inline constexpr uint16_t kTgtOptTempRedirect = 0x0200;
inline constexpr uint16_t kTgtOptPermRedirect = 0x0400;
// `iSCSIOptions` bits.
inline constexpr uint16_t kTgtIscsiForceNegotiation = 0x8000;
inline constexpr uint16_t kTgtIscsiSendMarkers = 0x4000;
inline constexpr uint16_t kTgtIscsiHeaderDigests = 0x2000;
inline constexpr uint16_t kTgtIscsiDataDigests = 0x1000;
inline constexpr uint16_t kTgtIscsiImmediateData = 0x0800;
inline constexpr uint16_t kTgtIscsiInitialR2T = 0x0400;
inline constexpr uint16_t kTgtIscsiDataSeqInOrder = 0x0200;
inline constexpr uint16_t kTgtIscsiDataPduInOrder = 0x0100;
// 0x0080 and 0x0010 are kIscsiOptionChap and kIscsiOptionBidiChap (base/target_records.h).
inline constexpr uint16_t kTgtIscsiSnack = 0x0040;
inline constexpr uint16_t kTgtIscsiDiscoveryLogout = 0x0020;
inline constexpr uint16_t kTgtIscsiStrictLogin = 0x0004;
inline constexpr uint16_t kTgtIscsiErrorRecovery = 0x0003;
// Bits of the TCP options words.
inline constexpr uint16_t kTgtTcpDelayedAckOff = 0x8000;  ///< J327 adapters
inline constexpr uint16_t kTgtTcpTimestampEnable = 0x0040;
inline constexpr uint16_t kTgtTcpNagleOff = 0x0020;
inline constexpr uint16_t kTgtTcpWindowScaleOff = 0x0010;
inline constexpr uint16_t kTgtTcpTimerScale = 0x000E;
inline constexpr uint16_t kTgtTcpTimestamps = 0x0001;
// Bits of the IP options words.
inline constexpr uint16_t kTgtIpTypeOfService = 0x4000;
inline constexpr uint16_t kTgtIpFragmentationOff = 0x0010;

// Limits of the checks.
inline constexpr int32_t kTgtNumberCheckMax = 32768;
inline constexpr int32_t kTgtPortMax = 65535;
inline constexpr int32_t kTgtWindowScaleMax = 14;
inline constexpr int32_t kTgtByteMax = 255;
inline constexpr int32_t kTgtErrorRecoveryCheckMax = 4;
inline constexpr int32_t kTgtSourceAddrMax = 3;
/// The ISID text's template and the flow label's hex digits.
inline constexpr const char* kTgtIsidTemplate = "0x123456123456";
inline constexpr uint32_t kTgtFlowLabelDigits = 5;

/// Values of the source-address selector (row 63).
enum TgtSourceAddress : int32_t {
  kTgtSourceAny = 0,
  kTgtSourceLinkLocal = 1,
  kTgtSourceRoutable0 = 2,
  kTgtSourceRoutable1 = 3,
};

/// The check of the on/off rows that accept only on and off: 0 when the row holds 1 or 2, else 100.
uint32_t tgt_checkBOOL(uint32_t row);
/// Set callbacks that other Parts call by name: the address row (text parsed for either family,
/// the 16 bytes stored), the BIDI CHAP row and the IPv6 switch row. The store's result, or the
/// parser's.
uint32_t tgt_setTGTIPADD(const char* text);
uint32_t tgt_setTGTBCA(const char* text);
uint32_t tgt_setTGT_DDBIPv6(const char* text);
/// The flow label's 1 to 5 hex digits after "0x" into the entry's 3 bytes (20 bits); 100 for bad
/// text, the field unchanged.
uint32_t flowLabelHexStrToBin(const char* text, uint8_t* label);
/// "0x%x%02x%02x" from the 3 label bytes into `text`; 0.
uint32_t get_hex_flow_label(const uint8_t* label, char* text);
/// Prints every row's read-only bit, names and address-control-block flag; nothing calls it.
void show_HB_TgtParam();
/// 0 for a second-generation current port, 100 for another, 103 without one; nothing calls it.
uint32_t tgt_is_Gen2Chip();
