// The port firmware-settings table: one row per setting of a port's initialise-firmware block or
// link word, shared by every port. A row's pending value belongs to the row until the table is
// cleared; the applier writes it into whichever port it is given. The rows are descriptors over
// the generic callbacks of params/param_descriptors.h.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/param_entry.h"

/// Row indexes; each equals the row's id.
enum HBAParamRow : uint32_t {
  PAR_FW_Marker = 0,                             ///< FWM
  PAR_FW_Stat_Alarm = 1,                         ///< FWSA
  PAR_FW_Accept_AEN = 2,                         ///< FWAAEN
  PAR_FW_Access_Control = 3,                     ///< FWAC
  PAR_FW_Session_Mode = 4,                       ///< FWSM
  PAR_FW_Initiator_Mode = 5,                     ///< FWIM
  PAR_FW_Target_Mode = 6,                        ///< FWTM
  PAR_FW_Fast_Posting = 7,                       ///< FWP
  PAR_FW_Sense_Buffer_Desc = 8,                  ///< FWSB
  PAR_FW_ZIO_Enable_Mode = 9,                    ///< ZIOE
  PAR_AFW_Device_Timeouts = 10,                  ///< AFWDT
  PAR_AFW_Delayed_Ack = 11,                      ///< AFDACK
  PAR_AFW_AutoConnect = 12,                      ///< AFWA
  PAR_AFW_Serlz_Task_Mngmt = 13,                 ///< AFWSTM
  PAR_Large_Frames = 14,                         ///< LRGFRM
  PAR_DevType = 15,                              ///< DT
  PAR_ExeThrottle = 16,                          ///< ET
  PAR_FirstBurstLen = 17,                        ///< FB
  PAR_IP_Fragmentation = 18,                     ///< IPF
  PAR_IP_ARP_Redirect = 19,                      ///< IPARP
  PAR_VLAN_Enable = 20,                          ///< VLAN
  PAR_VLAN_User_Priority = 21,                   ///< VLANUPRIOR
  PAR_802_1pPriority = 22,                       ///< 802.1p
  PAR_VLAN_ID = 23,                              ///< VLANID
  PAR_Gratuitous_ARP = 24,                       ///< GRARP
  PAR_Enable_Type_of_Service = 25,               ///< TOFS_ENABLE
  PAR_IPv4_TOS_ENABLE = 26,                      ///< TOS_ENABLE
  PAR_Force_Negotiate_Main_iSCSI_Keys = 27,      ///< FNMIK
  PAR_iSCSI_Send_Markers = 28,                   ///< ISM
  PAR_iSCSI_Header_Digests = 29,                 ///< IHD
  PAR_iSCSI_Data_Digests = 30,                   ///< IDD
  PAR_iSCSI_Immediate_Data = 31,                 ///< IID
  PAR_iSCSI_Initial_R2T = 32,                    ///< IIR2T
  PAR_iSCSI_Data_Seq_In_Order = 33,              ///< IDSIO
  PAR_iSCSI_Data_PDU_In_Order = 34,              ///< ISDPIO
  PAR_iSCSI_CHAP_Auth = 35,                      ///< ICA
  PAR_iSCSI_Bidi_CHAP_Auth = 36,                 ///< IBCA
  PAR_iSCSI_Snack = 37,                          ///< ISNACK
  PAR_iSCSI_Discovery_Logout = 38,               ///< ID
  PAR_iSCSI_Strict_Login = 39,                   ///< IS
  PAR_iSCSI_Error_Recovery_Level = 40,           ///< IER
  PAR_KeepAliveTO = 41,                          ///< KATO
  PAR_DefaultTime2Retain = 42,                   ///< DT2R
  PAR_DefaultTime2Wait = 43,                     ///< DT2W
  PAR_MaxBurstLen = 44,                          ///< MBL
  PAR_MaxOutstandingR2T = 45,                    ///< MOR2T
  PAR_MaxRxDataSegmentLen = 46,                  ///< MRXDS
  PAR_Port = 47,                                 ///< PORT
  PAR_TCP_SLP_Use_DA = 48,                       ///< SLPDA
  PAR_TCP_Auto_Discovery = 49,                   ///< SLPADIS
  PAR_TCP_SLP_UA = 50,                           ///< SLPUA
  PAR_TCP_SLP_SA = 51,                           ///< SLPSA
  PAR_TCP_DHCP = 52,                             ///< TCPDHCP
  PAR_TCP_DNS_Via_DHCP = 53,                     ///< DNSDHCP
  PAR_TCP_SLP_DA_Via_DHCP = 54,                  ///< DADHCP
  PAR_TCP_Nagle = 55,                            ///< TCPN
  PAR_TCP_Timer_Scale = 56,                      ///< TCPTS
  PAR_TCP_Time_Stamp = 57,                       ///< TCPTMS
  PAR_TCP_Window_Scale_Enable = 58,              ///< WINSCALEEN
  PAR_TCP_Window_Scale = 59,                     ///< WINSCALE
  PAR_iSCSI_Name = 60,                           ///< INAME
  PAR_iSCSI_Alias = 61,                          ///< IALS
  PAR_IP_Address = 62,                           ///< IPAD
  PAR_IP_Subnet_Mask = 63,                       ///< IPSM
  PAR_IP_Gateway = 64,                           ///< IPGW
  PAR_Primary_DNS = 65,                          ///< PDNS
  PAR_Secondary_DNS = 66,                        ///< SDNS
  PAR_Secondary_IP_Address = 67,                 ///< SIPAD
  PAR_SLP_Address = 68,                          ///< SLPA
  PAR_ZIO = 69,                                  ///< ZIO
  PAR_Task_Management_Timeout = 70,              ///< TMTO
  PAR_ENABLE_IPV4 = 71,                          ///< EIPV4
  PAR_ENABLE_IPV6 = 72,                          ///< EIPV6
  PAR_LOC_LINK_AUTO = 73,                        ///< LOCLA
  PAR_ROUTABLE_AUTO = 74,                        ///< RAUTO
  PAR_LDROUTER_AUTO = 75,                        ///< LDRA
  PAR_IPv6_Addr_Local_link = 76,                 ///< IPLL
  PAR_IPv6_Addr_Routable0 = 77,                  ///< IPR0
  PAR_IPv6_Addr_Routable1 = 78,                  ///< IPR1
  PAR_IPv6_Routable_Addr_1 = 79,                 ///< IP6RT1
  PAR_IPv6_Routable_Addr_2 = 80,                 ///< IP6RT2
  PAR_Default_IPv6_Router = 81,                  ///< IPRR
  PAR_IPv4TOS = 82,                              ///< IPV4TOS
  PAR_IPv4TTL = 83,                              ///< IPV4TTL
  PAR_IPv6_Port = 84,                            ///< IPV6PORT
  PAR_IPv6_VLAN_Tagging_Enable = 85,             ///< IPV6VTE
  PAR_IPv6_Gratuitious_Neighbor_Ad_Enable = 86,  ///< IPV6GNAE
  PAR_IPv6_Redirect_Enable = 87,                 ///< IPV6RDE
  PAR_IPv6_TCP_RxWindowScale = 88,               ///< TCPV6SWS
  PAR_IPv6_Nagle = 89,                           ///< TCPV6ND
  PAR_IPv6_TCP_Window_Scale_Enable = 90,         ///< TCPV6WSE
  PAR_IPV6_TCP_Timer_Scale = 91,                 ///< TCPV6TS
  PAR_IPv6_TCP_Time_Stamp = 92,                  ///< TCPV6TST
  PAR_IPv6_TCP_Window_Scale = 93,                ///< IPV6TCPWS
  PAR_IPv6_VLAN_ID = 94,                         ///< IPV6VLANID
  PAR_IPv6_VLAN_User_Priority = 95,              ///< IPV6VLANUP
  PAR_IPv6_VLAN_Enable = 96,                     ///< IPV6VLANEN
  PAR_IPv6_Traffic_Class = 97,                   ///< IPV6TC
  PAR_IPv6_Hop_Limit = 98,                       ///< IPV6HL
  PAR_IPv6_ND_Reachable_Timer = 99,              ///< IPV6NDRT
  PAR_IPv6_ND_Retransmit_Timer = 100,            ///< IPV6NDRET
  PAR_IPv6_ND_Stale_Timeout = 101,               ///< IPV6STO
  PAR_IPv6_DAD_Count = 102,                      ///< IPV6DAD
  PAR_IPv6_Router_Advertised_MTU = 103,          ///< IPV6RAMTU
  PAR_IPv4_Address_State = 104,                  ///< IPV4IPSTATE
  PAR_IPv6_Link_Loc_Address_State = 105,         ///< IPV6LLIPSTATE
  PAR_IPv6_Address0_State = 106,                 ///< IPV6ADDR0STATE
  PAR_IPv6_Address1_State = 107,                 ///< IPV6ADDR1STATE
  PAR_IPv6_Default_Router_State = 108,           ///< IPV6DRSTATE
  PAR_IPv6_MCast_Listnr_Disco_Enable = 109,      ///< IPV6MLDEN
  PAR_Auto_neg_Link_Speed = 110,                 ///< AUTONEG
  PAR_Link_Speed = 111,                          ///< LNKSPD
  PAR_Duplex_Full = 112,                         ///< DUPLEXFULL
  PAR_ACB_Version = 113,                         ///< ACBV
  PAR_ENABLE_J327IPV4 = 114,                     ///< EJ327IPV4
  PAR_K7K_TCP_Max_Window_Size = 115,             ///< K7KWINSIZ
  PORT_ISCSI_BEACONING = 116,                    ///< ISCSIBEACONING
  kHBAParamRows = 117,                           ///< the terminator's index
};

/// The rows, the terminator and two zero slots.
inline constexpr uint32_t kHBAParamSlots = 120;
extern paramEntry_t HBAParam[kHBAParamSlots];

/// The pending value of a row, null while none is pending.
inline void*& HBA_PARAM_VALUE(uint32_t index) { return HBAParam[index].value; }

/// The group bits of the rows' masks. An editor or display given a group value takes the rows
/// whose mask holds all of its bits.
enum hbaParamGroup_t : uint32_t {
  HBAPARAM_GRP_UNSELECTED_2 = 0x2,  ///< carried by some rows; selects nothing
  HBAPARAM_GRP_ISCSI = 0x4,
  HBAPARAM_GRP_IPV4_STATIC = 0x8,
  HBAPARAM_GRP_FIRMWARE = 0x10,
  HBAPARAM_GRP_UNSELECTED_40 = 0x40,  ///< carried by row 66; selects nothing
  HBAPARAM_GRP_DEVICE = 0x80,
  HBAPARAM_GRP_BASIC = 0x400,
  HBAPARAM_GRP_ADVANCED = 0x800,
  HBAPARAM_GRP_ADVANCED_EXT = 0x1000,
  HBAPARAM_GRP_IPV6_ROUTABLE = 0x2000,
  HBAPARAM_GRP_IPV6 = 0x8000,
  HBAPARAM_GRP_IPV6_TCP = 0x10000,
  HBAPARAM_GRP_IPV6_EXTRA = 0x20000,
  HBAPARAM_GRP_LINK = 0x40000,
  HBAPARAM_GRP_NEW_ISCSI = 0x100000,
  HBAPARAM_GRP_NEW_FIRMWARE = 0x200000,
  HBAPARAM_GRP_NEW_IPV4 = 0x400000,
  HBAPARAM_GRP_NEW_IPV6 = 0x800000,
  HBAPARAM_GRP_NOT_SETTABLE = 0x80000000,  ///< the whole mask: hidden and refused by name
};
static_assert(HBAPARAM_GRP_NOT_SETTABLE == kParamHiddenGroup);

/// The pristine copy that the version gates restore group masks from; null until the first gate.
/// Only its group masks are read: its value pointers belong to HBAParam and are never used.
extern std::unique_ptr<paramEntry_t[]> HBAParamCopy;

// The terminator's callbacks: each returns 0 and touches nothing.
uint32_t noopRead();
uint32_t noopSet(const char* text);
uint32_t noopCheck();
uint32_t nooptoIFW(void* record, uint32_t mode);
uint32_t noopGet(void* record, char* text);

/// Clears every pending value of the table (FW_clearParamTbl).
void HBAParam_clearAll();
