// The record of one loaded port and the records it owns: its initialise-firmware block, link
// settings, DCBX copy, target table with LUNs, CHAP table cache and the two discovery lists.
//
// Ownership: a port record owns everything it points to except `parent_hba`. Owning pointers are
// std::unique_ptr, so emptying a slot of the port table releases the port's blocks, targets, LUN
// tables, CHAP entries and lists in one step; nothing is freed by hand. A record is made with
// `std::make_unique<hbaEntry_t>()`, which zero-fills every field.
#pragma once

#include <cstdint>
#include <memory>

#include "access/dcbx.h"
#include "base/api_records.h"
#include "base/isns_records.h"
#include "base/port_records.h"
#include "base/status.h"
#include "base/target_records.h"

struct hbaEntry_t;

// Pending-change marks of `hbaIFW_t::modified`.
inline constexpr uint32_t IFW_MOD_NONE = 0;
inline constexpr uint32_t IFW_MOD_ACB = 1;     ///< Only fields the address control block carries.
inline constexpr uint32_t IFW_MOD_INITFW = 2;  ///< The whole block must be written, then a reset.

/// The port's in-memory initialise-firmware block and iSNS settings.
struct hbaIFW_t {
  uint32_t modified;      ///< IFW_MOD_*
  uint32_t acbSupported;  ///< 1 when the adapter takes the address control block
  FW IFW_image;
  uint32_t isnsModified;  ///< 1: `iSNSInfo` must be written
  RVX_ISNS_CONFIG iSNSInfo;
};

/// The link settings of a port (`portConfigParams`).
struct hbaPortConfig_t {
  uint16_t linkConfig;               ///< kLinkAutoNegotiation, kLinkFlowControl, speed bits
  uint32_t linkConfigModified;       ///< 1: the word must be written
  uint32_t taskMgmtTimeOutModified;  ///< 1: the target task-management time-out was edited
};
/// The word a port keeps when the link-word read fails or gives 0.
inline constexpr uint16_t kLinkConfigDefault = 0xF700;
// The other bits of the link word (base/port_records.h names auto-negotiation, flow control and
// the speed mask).
inline constexpr uint16_t kLinkAutoNegBits = 0x3000;   ///< set together with auto-negotiation
inline constexpr uint16_t kLinkNoAutoNegBit = 0x2000;  ///< the one left when it is off
inline constexpr uint16_t kLinkSpeed10 = 0x100;
inline constexpr uint16_t kLinkSpeed100 = 0x200;
inline constexpr uint16_t kLinkSpeed1000 = 0x400;
inline constexpr uint16_t kLinkSpeed10000 = 0x800;
inline constexpr uint16_t kLinkSpeedAll = 0xF00;

/// The port's copy of its DCBX settings: the fields of RVX_DCBX_CONFIG in its order and widths,
/// except that the three IEEE traffic-class tables hold one word per adapter byte. It has no
/// modified mark; the save operations send it when called.
struct hbaDcbxSettings_t {
  uint8_t DCBxEnabled;
  uint8_t Willing;
  uint8_t IEEEDCBxEnabled;
  uint8_t ETSConfigWilling;
  uint8_t PFCConfigWilling;
  uint8_t MakeRecommendation;
  uint32_t PortPauseType;
  uint32_t SANPriorityCoS;
  uint32_t LANBandwidthPercentage;  ///< K7K adapters
  uint32_t SANBandwidthPercentage;  ///< K7K adapters
  uint8_t LANUnusedBandwidthToSAN;
  uint8_t SANUnusedBandwidthToLAN;
  uint8_t PGBandwidthPercentage[8];  ///< Brisa and Corra adapters
  uint32_t FCoEPriorityCoS;
  uint32_t Reserved0;
  uint32_t PriorityTxMode;
  uint32_t CEEFCoEEnabledMask;
  uint32_t CEEPFCEnabledMask;
  uint32_t CEENumTCPFCs;
  uint32_t CEEiSCSIEnabledMask;
  uint32_t IEEETrafficClass[8];
  uint32_t IEEETCBandwidth[8];
  uint32_t IEEETCTSA[8];
  uint32_t IEEEFCoEEnabledMask;
  uint32_t IEEEPFCEnabledMask;
  uint32_t IEEENumTCPFCs;
  uint32_t IEEEiSCSIEnabledMask;
};

/// One LUN of a target slot's LUN table.
struct LUNENTRY {
  uint16_t LunNum;  ///< first two bytes of the REPORT LUNS entry, big-endian
  char Vendor[9];
  char ProdID[17];
  char ProdRv[5];
  float LunSize;  ///< gigabytes
  uint8_t WWULN[32];
  uint16_t WWULNSize;
};
inline constexpr uint32_t kMaxLunsPerTarget = 2048;

/// One slot of a port's target table; the slot number is the target id. Emptying the slot
/// (`slot = TGTENTRY{}`) releases its entry, current address and LUN table.
struct TGTENTRY {
  std::unique_ptr<DEVICEENTRYISCSI> dev;          ///< null: empty slot
  std::unique_ptr<DDB_CURRENT_IP> CurrentIPInfo;  ///< read at load on ACB adapters only
  uint32_t NumberOfLuns;                          ///< at most kMaxLunsPerTarget
  std::unique_ptr<LUNENTRY[]> LunTbl;             ///< NumberOfLuns entries; null when not loaded
  int32_t modified;                               ///< 1: write the entry at the next commit
  int32_t logout;                                 ///< 1: log the session out before the commit
  uint32_t NewTargetID;                           ///< valid while kTgtActionMoved is set
  uint32_t ActionFlags;                           ///< kTgtAction*
};
inline constexpr uint32_t kTargetSlots = 512;
/// First-generation adapters keep persistent targets in slots 0 to 63, dynamic ones above.
inline constexpr uint32_t kPersistentSlotsJxxx = 64;
/// New persistent targets are placed from this slot on.
inline constexpr uint32_t kFirstNewTargetSlot = 2;
inline constexpr uint32_t kTgtActionBootEdited = 0x100;  ///< flash only, never logged out
inline constexpr uint32_t kTgtActionMoved = 0x200;
/// `DDBLink` of every new and every moved entry, and the other value a boot target may carry.
inline constexpr uint16_t kDdbLinkNew = 0xFFFF;
inline constexpr uint16_t kDdbLinkBootable = 0xFFEE;

/// One cached CHAP entry.
struct ChapTblEntry {
  ChapEntry ce;
  uint32_t modified;  ///< 1: write at the next save
  uint32_t deleted;   ///< 1: cleared; freed after its write
};

/// A port's CHAP table cache; the index is the entry's index on the adapter.
inline constexpr uint32_t kChapTableRoom = 512;
struct HBACHAPTBL {
  uint32_t modified;   ///< 1 while an entry waits to be written
  uint32_t entries;    ///< cached entries
  uint32_t need_conv;  ///< 1: the adapter holds the old layout
  std::unique_ptr<ChapTblEntry> ct[kChapTableRoom];
};
/// The capacity without a port or when the adapter's maximum cannot be read.
inline constexpr uint32_t kChapDefaultCapacity = 128;
// The reserved indexes; ordinary entries start at kChapFirstOrdinary.
inline constexpr uint32_t kChapDefaultBidi = 0;
inline constexpr uint32_t kChapPrimaryBoot = 1;
inline constexpr uint32_t kChapSecondaryBoot = 2;
inline constexpr uint32_t kChapBootBidi1 = 3;
inline constexpr uint32_t kChapBootBidi2 = 4;
inline constexpr uint32_t kChapFirstOrdinary = 5;

/// One non-persistent send target of `sendTgtList`. The list owns its nodes through `next`; the
/// head's `previous` is the tail. Destroying a node destroys the rest of the list after it.
struct sendTarget_t {
  ISCSIIPADDR address;  ///< Type 1 for IPv6, Reserved 0
  uint32_t chapIndex;   ///< 0 for none; 16 bits significant
  uint32_t bidiChap;    ///< 1: bidirectional CHAP
  uint32_t modified;    ///< 1 while a discovery is due at the next save
  std::unique_ptr<sendTarget_t> next;
  sendTarget_t* previous;
  ~sendTarget_t() {
    // Unlink before destroying, so that a long list does not recurse.
    for (auto rest = std::move(next); rest;) rest = std::move(rest->next);
  }
};

/// One node of `discoTgtList`: the targets one discovery found, or one duplicated target. Owned
/// like sendTarget_t.
struct discoTargetList_t {
  std::unique_ptr<DISCOVERED_TARGET[]> targets;  ///< `count` records
  uint32_t remaining;                            ///< neither logged in nor removed
  uint32_t count;
  sendTarget_t* sendTarget;  ///< the send target that found them, or null
  std::unique_ptr<discoTargetList_t> next;
  discoTargetList_t* previous;
  ~discoTargetList_t() {
    for (auto rest = std::move(next); rest;) rest = std::move(rest->next);
  }
};

/// One physical adapter of `parentHBAs`; an entry with an empty key is free. The ports belong to
/// the port table.
inline constexpr uint32_t kSerialKeySize = 48;
struct parentHBA_t {
  char key[kSerialKeySize];  ///< the ports' serial number, compared exactly; at most 47 characters
  hbaEntry_t* port0;         ///< the first port met
  hbaEntry_t* port1;         ///< the second; null on a one-port adapter
};

inline constexpr uint32_t kBoardTypeSize = 64;
inline constexpr uint32_t kFlashImageVersionSize = 64;
/// The handle of a record whose device was closed by HBA_cleanup.
inline constexpr RVXGT_HANDLE kClosedDevice = 0xFFFFFFFF;

/// Values of `hbaEntry_t::sendTgtFwSupport`: whether the firmware does SendTargets discovery, set
/// by the first probe that answers after a load.
inline constexpr uint32_t kSendTgtFwUnknown = 0;
inline constexpr uint32_t kSendTgtFwSupported = 1;
inline constexpr uint32_t kSendTgtFwUnsupported = 2;

/// One loaded port.
struct hbaEntry_t {
  int32_t index;        ///< reserved; stays 0
  int32_t tableInst;    ///< the port's instance: its slot in HBA_hbaTable
  uint32_t hbaNumber;   ///< the physical adapter's number, counted from 0 in load order
  int32_t driverInst;   ///< the device index the port was opened at
  RVXGT_HANDLE device;  ///< kClosedDevice after HBA_cleanup
  std::unique_ptr<hbaIFW_t> IFW;
  std::unique_ptr<HBA_PARAMS> hbaParms;
  HBAISCSIPORTAL PortalInfo;
  hbaPortConfig_t portConfigParams;
  hbaDcbxSettings_t dcbxSettings;
  HBAISCSINODE NodeInfo;
  HBACHAPTBL ChapTbl;
  HBABOOTCODE BootcodeInfo;
  uint32_t bootcodeEnabledAtLoad;  ///< 1: boot was enabled when the port was loaded
  /// The status of the last read of the boot settings (load or re-read); while it is not 0 the
  /// copy in `BootcodeInfo` is not the adapter's and is never written back.
  RVXGT_STATUS bootcodeReadStatus;
  std::unique_ptr<TGTENTRY[]> TgtTbl;  ///< kTargetSlots slots, allocated on the first target load
  std::unique_ptr<sendTarget_t> sendTgtList;
  std::unique_ptr<discoTargetList_t> discoTgtList;
  parentHBA_t* parent_hba;  ///< entry of parentHBAs; not owned
  uint32_t hbaPort;         ///< 0 or 1 on its adapter
  char BoardType[kBoardTypeSize];
  uint32_t hbaModel;       ///< kModel* code
  uint32_t IPv6Supported;  ///< 1 when the port can do IPv6
  CHIPINFO chipInfo;
  char flashImageVersion[kFlashImageVersionSize];
  DRIVERPROPS driverInfo;
  uint32_t sendTgtFwSupport;  ///< kSendTgtFw*; how the port is reached is driverInfo.DriverType
};

/// The copy of the last image written for the instance that the config key of the record dumps
/// names, compared by the next load.
struct hbaDebugSavedValues_t {
  FW image;
  uint32_t instance;
  uint32_t valid;  ///< 1 once a copy was taken
};
