// Restoring a port's factory defaults by letters: the region and field masks the firmware takes,
// built from the letters and the port's address-control-block support, the restore and the reset.
#pragma once

#include <cstdint>

#include "ports/port_record.h"

// Region mask bits (`defaultFlags`).
inline constexpr uint32_t FACDEFAULT_RESTORE_REGION_INITFW = 0x1;
inline constexpr uint32_t FACDEFAULT_RESTORE_REGION_DDB = 0x2;
inline constexpr uint32_t FACDEFAULT_RESTORE_REGION_CHAP = 0x4;
inline constexpr uint32_t FACDEFAULT_RESTORE_REGION_IPSEC = 0x8;
inline constexpr uint32_t FACDEFAULT_RESTORE_REGION_NVRAM = 0x10;
inline constexpr uint32_t FACDEFAULT_RESTORE_REGION_GEN_ACB = 0x20;
inline constexpr uint32_t FACDEFAULT_RESTORE_REGION_NONGEN_ACB = 0x40;
/// Every initialise-firmware field except those of the first field mask.
inline constexpr uint32_t FACDEFAULT_RESTORE_REGION_INVERSE_INITFW = 0x2000000;
inline constexpr uint32_t FACDEFAULT_RESTORE_REGION_ALL = 0xFFFFFFFF;

// First field mask (`initFWMask`), one bit per field group.
inline constexpr uint32_t FACDEFAULT_RESTORE_FW_OPTIONS = 1u << 0;
inline constexpr uint32_t FACDEFAULT_RESTORE_MTU = 1u << 1;
inline constexpr uint32_t FACDEFAULT_RESTORE_ADDITIONAL_FW = 1u << 2;
inline constexpr uint32_t FACDEFAULT_RESTORE_HEARBEAT = 1u << 3;
inline constexpr uint32_t FACDEFAULT_RESTORE_ISCSI_OPTIONS = 1u << 4;
inline constexpr uint32_t FACDEFAULT_RESTORE_TCP_OPTIONS = 1u << 5;
inline constexpr uint32_t FACDEFAULT_RESTORE_IP_OPTIONS = 1u << 6;
inline constexpr uint32_t FACDEFAULT_RESTORE_MAX_RECV_SEG = 1u << 7;
inline constexpr uint32_t FACDEFAULT_RESTORE_FIRST_BURST = 1u << 8;
inline constexpr uint32_t FACDEFAULT_RESTORE_MAX_OUT_R2T = 1u << 9;
inline constexpr uint32_t FACDEFAULT_RESTORE_PORT_NUM = 1u << 10;
inline constexpr uint32_t FACDEFAULT_RESTORE_MAX_BURST = 1u << 11;
inline constexpr uint32_t FACDEFAULT_RESTORE_IP = 1u << 12;
inline constexpr uint32_t FACDEFAULT_RESTORE_SUBNET = 1u << 13;
inline constexpr uint32_t FACDEFAULT_RESTORE_GATEWAY = 1u << 14;
inline constexpr uint32_t FACDEFAULT_RESTORE_PRI_DNS = 1u << 15;
inline constexpr uint32_t FACDEFAULT_RESTORE_SEC_DNS = 1u << 16;
inline constexpr uint32_t FACDEFAULT_RESTORE_MIN_EPHEM_PORT = 1u << 17;
inline constexpr uint32_t FACDEFAULT_RESTORE_MAX_EPHEM_PORT = 1u << 18;
inline constexpr uint32_t FACDEFAULT_RESTORE_ABORT_TIMER = 1u << 19;
inline constexpr uint32_t FACDEFAULT_RESTORE_ISCSI_ALIAS = 1u << 20;
inline constexpr uint32_t FACDEFAULT_RESTORE_TCPWIN_SCALE = 1u << 21;
inline constexpr uint32_t FACDEFAULT_RESTORE_SEC_IP = 1u << 22;
inline constexpr uint32_t FACDEFAULT_RESTORE_ISNS_IP = 1u << 23;
inline constexpr uint32_t FACDEFAULT_RESTORE_ISNS_PORT = 1u << 24;
inline constexpr uint32_t FACDEFAULT_RESTORE_ISCSI_NAME = 1u << 25;

// Second field mask (`initFWMask1`), address-control-block ports only.
inline constexpr uint32_t FACDEFAULT_RESTORE_DEFAULT_TIME2WAIT = 1u << 0;
inline constexpr uint32_t FACDEFAULT_RESTORE_DEFAULT_TIME2RETAIN = 1u << 1;
inline constexpr uint32_t FACDEFAULT_RESTORE_KEEP_ALIVE_TO = 1u << 2;
inline constexpr uint32_t FACDEFAULT_RESTORE_VLAN_TAG = 1u << 3;
inline constexpr uint32_t FACDEFAULT_RESTORE_TARGET_PORTAL_GROUP = 1u << 4;
inline constexpr uint32_t FACDEFAULT_RESTORE_DHCP_VENDOR_ID_LEN = 1u << 5;
inline constexpr uint32_t FACDEFAULT_RESTORE_DHCP_VENDOR_ID = 1u << 6;
inline constexpr uint32_t FACDEFAULT_RESTORE_SLP_DA_ADDRESS = 1u << 7;
inline constexpr uint32_t FACDEFAULT_RESTORE_DHCP_ALT_CLIENT_LEN = 1u << 8;
inline constexpr uint32_t FACDEFAULT_RESTORE_DHCP_ALT_CLIENT_ID = 1u << 9;
inline constexpr uint32_t FACDEFAULT_RESTORE_IP_TOS = 1u << 10;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_TCP_PORT = 1u << 11;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_OPTIONS = 1u << 12;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_ADD_OPTIONS = 1u << 13;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_TCP_OPTIONS = 1u << 14;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_TCP_RX_WINDOW_SCALE = 1u << 15;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_FLOW_LABEL = 1u << 16;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_GATEWAY_ADDRESS = 1u << 17;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_VLAN_TAG = 1u << 18;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_TRAFFIC_CLASS = 1u << 19;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_HOP_LIMIT = 1u << 20;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_INTERFACE_ID = 1u << 21;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV4_TTL = 1u << 22;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_ADDR_0 = 1u << 23;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_ADDR_1 = 1u << 24;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_ND_REACHABLE_TO = 1u << 25;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_ND_REXMIT_TO = 1u << 26;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_ND_STALE_TO = 1u << 27;
inline constexpr uint32_t FACDEFAULT_RESTORE_IPV6_DAD_COUNT = 1u << 28;

// The composite masks.
inline constexpr uint32_t kAllDefaultMask = 0xFFFFFFFF;
inline constexpr uint32_t kFWDefaultMask =
    FACDEFAULT_RESTORE_FW_OPTIONS | FACDEFAULT_RESTORE_MTU | FACDEFAULT_RESTORE_ADDITIONAL_FW |
    FACDEFAULT_RESTORE_HEARBEAT | FACDEFAULT_RESTORE_ISCSI_OPTIONS |
    FACDEFAULT_RESTORE_MAX_RECV_SEG | FACDEFAULT_RESTORE_FIRST_BURST |
    FACDEFAULT_RESTORE_MAX_OUT_R2T | FACDEFAULT_RESTORE_PORT_NUM | FACDEFAULT_RESTORE_MAX_BURST |
    FACDEFAULT_RESTORE_MIN_EPHEM_PORT | FACDEFAULT_RESTORE_MAX_EPHEM_PORT |
    FACDEFAULT_RESTORE_ABORT_TIMER | FACDEFAULT_RESTORE_TCPWIN_SCALE;
inline constexpr uint32_t kNetworkDefaultMask =
    FACDEFAULT_RESTORE_TCP_OPTIONS | FACDEFAULT_RESTORE_IP_OPTIONS | FACDEFAULT_RESTORE_IP |
    FACDEFAULT_RESTORE_SUBNET | FACDEFAULT_RESTORE_GATEWAY | FACDEFAULT_RESTORE_PRI_DNS |
    FACDEFAULT_RESTORE_SEC_DNS | FACDEFAULT_RESTORE_SEC_IP | FACDEFAULT_RESTORE_ISNS_IP |
    FACDEFAULT_RESTORE_ISNS_PORT;
inline constexpr uint32_t kIscsiNameDefaultMask = FACDEFAULT_RESTORE_ISCSI_NAME;
inline constexpr uint32_t kFWDefaultMask2 =
    ((FACDEFAULT_RESTORE_IP_TOS << 1) - 1) | FACDEFAULT_RESTORE_IPV6_TCP_RX_WINDOW_SCALE |
    FACDEFAULT_RESTORE_IPV6_FLOW_LABEL | FACDEFAULT_RESTORE_IPV6_VLAN_TAG |
    FACDEFAULT_RESTORE_IPV6_TRAFFIC_CLASS | FACDEFAULT_RESTORE_IPV6_HOP_LIMIT |
    FACDEFAULT_RESTORE_IPV6_INTERFACE_ID | FACDEFAULT_RESTORE_IPV4_TTL |
    FACDEFAULT_RESTORE_IPV6_ND_REACHABLE_TO | FACDEFAULT_RESTORE_IPV6_ND_REXMIT_TO |
    FACDEFAULT_RESTORE_IPV6_ND_STALE_TO | FACDEFAULT_RESTORE_IPV6_DAD_COUNT;
inline constexpr uint32_t kNetworkDefaultMask2 =
    FACDEFAULT_RESTORE_IPV6_TCP_PORT | FACDEFAULT_RESTORE_IPV6_OPTIONS |
    FACDEFAULT_RESTORE_IPV6_ADD_OPTIONS | FACDEFAULT_RESTORE_IPV6_TCP_OPTIONS |
    FACDEFAULT_RESTORE_IPV6_GATEWAY_ADDRESS | FACDEFAULT_RESTORE_IPV6_INTERFACE_ID |
    FACDEFAULT_RESTORE_IPV6_ADDR_0 | FACDEFAULT_RESTORE_IPV6_ADDR_1;
static_assert(kFWDefaultMask == 0x2E0F9F);
static_assert(kNetworkDefaultMask == 0x1C1F060);
static_assert(kFWDefaultMask2 == 0x1E7D87FF);
static_assert(kNetworkDefaultMask2 == 0x1A27800);

inline uint32_t getAllDefaultMask() { return kAllDefaultMask; }
inline uint32_t getFWDefaultMask() { return kFWDefaultMask; }
inline uint32_t getNetworkDefaultMask() { return kNetworkDefaultMask; }
inline uint32_t getIscsiNameDefaultMask() { return kIscsiNameDefaultMask; }
inline uint32_t getFWDefaultMask2() { return kFWDefaultMask2; }
inline uint32_t getNetworkDefaultMask2() { return kNetworkDefaultMask2; }

/// The masks of a request; `acb` is the port's acbSupported word.
uint32_t getRestoreDefaultRegionMask(const char* letters, uint32_t acb);
uint32_t getRestoreDefaultDetailMask(const char* letters, uint32_t acb);
uint32_t getRestoreDefaultDetailMask2(const char* letters, uint32_t acb);

/// 1 when the text holds the letter in either case, else 0.
int32_t restoreParams(const char* letters, char letter);
int32_t restoreAll(const char* letters);
int32_t restoreFW(const char* letters);
int32_t restoreNetwork(const char* letters);
int32_t restoreiSCSIName(const char* letters);
int32_t restoreDDBs(const char* letters);
int32_t restoreCHAP(const char* letters);
int32_t restoreNVRAM(const char* letters);
int32_t restoreBIOS(const char* letters);

/// Warns when the port or its adapter boots from SAN and, when the adapter may not be reset safely
/// (HBA_canReset 0), asks in interactive mode whether to reset all the same. True when a reset
/// that a restore or an image update needs may run; false means the caller skips it and says so.
bool HBA_mayResetBootAdapter(const hbaEntry_t& hba, uint32_t instance);

/// Restores the lettered defaults and resets the port when it may be reset (else says that a
/// reset is needed). The boot-code restore's result on success (0 when it did not run); 113, 100,
/// 131, 169 or 102.
int32_t restoreDefaults_Implemention(hbaEntry_t* hba, const char* letters);
