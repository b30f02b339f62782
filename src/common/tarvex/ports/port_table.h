// The process-wide port table: the loaded ports by instance, their grouping into physical
// adapters, the current port, the module flags of the adapter layer, and the load, selection,
// listing and target-table load that fill and read them. All of it is used from the caller's
// thread only; nothing here locks.
//
// Results are core result codes (core/core_errors.h). Instances are slots 0 to 31; an instance
// outside that range or an empty slot has no record, and no device call is made for it.
#pragma once

#include <cstdint>
#include <memory>

#include "ports/port_record.h"

inline constexpr int32_t kMaxPorts = 32;
/// `currentHBAInstance` while no port is loaded.
inline constexpr int32_t kNoCurrentPort = -1;
/// An instance argument of the capability tests that means the current port.
inline constexpr uint32_t kCurrentPortInstance = 0xFFFFFFFF;

/// The loaded ports, dense from slot 0 in device-index order; an empty slot is null. Emptying a
/// slot releases the record and all it owns (its device handle must be closed first).
extern std::unique_ptr<hbaEntry_t> HBA_hbaTable[kMaxPorts];
/// The physical adapters, rebuilt by every load.
extern parentHBA_t parentHBAs[kMaxPorts];
extern int32_t currentHBAInstance;

// Module flags (Part of the adapter layer's state; read and set through the accessors below).
extern OPXAPIFeatures g_OPXAPIFeatures;
extern uint32_t g_DriverMaskActive;
extern uint32_t ipConfigSaveFlag;
extern uint32_t displayiSCSIPortInfo;
extern uint32_t hba_RVSet_iSNSDiscoveryConfig_CALLED;
extern uint32_t saveWithoutAsking;
extern uint32_t tarvModeOn;  ///< starts 1
extern hbaDebugSavedValues_t hba_debug_saved_values;

// Load and clean-up.

/// Rebuilds the table from device indexes 0 to 31, first emptying it and parentHBAs (releasing
/// every record and closing its handle). Keeps only ports whose essential reads succeed (unless
/// config switch 11), links only kept ports to their adapter, makes the first kept port current.
/// 0 when an index produced a record, 103 when none did, 101 when memory ran out.
int32_t HBA_initHBATable();
/// Empties every occupied slot: releases its targets, CHAP cache, blocks and lists and closes its
/// device handle (a failure is traced). parentHBAs and the current instance are left alone.
void HBA_cleanHBATable();
/// Library clean-up: closes every open handle and sets it to kClosedDevice; the records stay.
void HBA_cleanup();
/// Re-reads a loaded port's image (and iSNS settings where supported); reads hbaParms only when
/// absent. Marks are left alone. 0, 101, 102, or 103 without a record.
int32_t HBA_getHbaIFW(uint32_t instance);
/// RVGetHBALevelParams with RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL turned into 0 (traced).
RVXGT_STATUS RVGetHBALevelParams_Implementation(RVXGT_HANDLE device, HBA_PARAMS* params);
/// 1 for the J339 and every converged model (read with RVGetHBAModel), else 0.
int32_t isBoardIPv6SupportedForDevice(RVXGT_HANDLE device, int32_t instance);
/// The chip revision text in a static 8-byte buffer that the next call overwrites; "NA" for an
/// instance without a record.
const char* HBA_getChipRevisionString(int32_t instance);
/// bootcodeEnabledAtLoad := 1 when boot is enabled on the adapter now. 0, or 103 without record.
int32_t HBA_setBootcodeEnabledAtRefresh(hbaEntry_t* hba);
/// 1 when boot was enabled at load and is not any more, else 0 (also without record).
int32_t HBA_changedFromEnabledToDisabled(hbaEntry_t* hba);
/// -1000 for a missing address; else -1, 0 or 1 comparing two 6-byte MACs as numbers.
int32_t compareMacs(const uint8_t* a, const uint8_t* b);
/// Links a kept port to its adapter by serial number and reads its link word. A port with an empty
/// serial number gets an adapter of its own. `counter` is the last adapter number given.
void linkToParentHBA(hbaEntry_t* hba, int32_t* counter);
/// Reads the link word into portConfigParams (kLinkConfigDefault when the read fails or gives 0)
/// and clears linkConfigModified. A model that keeps no link word is no failure and prints
/// nothing. The read's status, 0 for that refusal.
RVXGT_STATUS HBA_readLinkConfig(hbaEntry_t* hba);
/// Fills the DCBX copy of every loaded DCBX-capable port; the status of the last read.
RVXGT_STATUS hba_update_port_dcbx_properties();

// Flag accessors.
uint32_t getIPConfigSaveOperation();
void setIPConfigSaveOperation(uint32_t value);
uint32_t getiSCSIPortInfoRequest();
void setiSCSIPortInfoRequest(uint32_t value);
uint32_t hba_IS_RVSet_iSNSDiscoveryConfig_CALLED();
/// Raises the flag; 0.
uint32_t hba_SET_RVSet_iSNSDiscoveryConfig_CALLED();
uint32_t tarvON();
/// Zeroes hba_debug_saved_values (library initialisation).
void HBA_init_debug_values();
/// 'l', the operating-system letter of this build.
char getOSChar();

// Trace helpers of the load; both trace at level 400 and return 0.
int32_t HBA_tmp_list_HBA_hbaTable(int32_t count);
int32_t HBA_dbg_thisHBA(const hbaEntry_t* hba, const char* text, int32_t instance);

// The current port and accessors.

int32_t HBA_getCurrentInstance();
/// Makes the instance current (selectCurrentPort with the Basic-group refill in interactive mode).
void HBA_setCurrentInstance(uint32_t instance);
/// The one selection routine: when the instance names a loaded port other than the current one,
/// makes it current and sets the settings table to it (version gates, the delayed-ACK read-only
/// bit, a cleared Basic group refilled from it when `refillBasic` and interactive); selecting an
/// empty slot only stores the instance, changes no row and prints nothing.
void selectCurrentPort(uint32_t instance, bool refillBasic);
/// Null outside 0..31 or for an empty slot.
hbaEntry_t* HBA_getHBA(int32_t instance);
hbaEntry_t* HBA_getCurrentHBA();
/// The record's handle; 0 for an empty slot, which callers must rule out before a device call.
RVXGT_HANDLE HBA_GetDevice(int32_t instance);

// Listing.

/// The one-port summary of the instance's record; 113 without one.
int32_t HBA_displayHBAInst(int32_t instance, uint32_t countFromOne);
/// The one-port summary (alias and name bounded by their fields); 113 without record, else 0.
int32_t HBA_displayHBA(const hbaEntry_t* hba, uint32_t countFromOne);
/// The firmware line; 100 without record, else the chip read's status.
RVXGT_STATUS displayFWVersionAndType(const hbaEntry_t* hba, const char* leading, uint32_t newline);
/// Every occupied slot's summary; 172 with "No HBAs Detected in system\n\n" when none.
int32_t listHBAs();
/// listHBAs, then a pause when option -PA is given.
int32_t HBA_listHBAInstances();
/// The -I row's read callback after a load: takes the current port without prompting. 0.
uint32_t HBA_readInstParam();
/// The interactive choice of the current port; 0, or 103 (no port, or end of input).
int32_t HBA_selectHBAInstance();

// Target table load.

/// (Re)loads the port's target table: mode 'r' RAM entries, else merged with flash; then merges
/// the iSNS-discovered targets. 103, 101, 161 (switch 14), or the last entry read's status.
RVXGT_STATUS HBA_LoadDDBs(uint32_t instance, uint8_t mode);
/// Empties every slot of the table that holds an entry. `table` has kTargetSlots slots.
void HBA_clearTgtTbl(TGTENTRY* table);
/// Adds the iSNS-discovered targets as unsaved entries; 0 when iSNS is unsupported, 103 without
/// record, 101 when the discovered-target buffer cannot be had, else the last step's status.
RVXGT_STATUS HBA_loadisnsTgts(hbaEntry_t* hba, RVXGT_HANDLE device, uint32_t instance);
/// 0 no entry of that name, 1 one on another address, 2 one on that address; 100 without record.
int32_t HBA_isnsCheckDup(hbaEntry_t* hba, const ISNS_DISCOVERED_TARGET* target);
/// 1 when equal (IPv4 pairs compare 4 bytes, others 16), else 0 (also for a missing address).
int32_t HBA_equal_addresses(const ISCSIIPADDR* a, const ISCSIIPADDR* b);
/// Builds one unsaved entry from a discovered target into a free slot (`*slot`); 0, 101, 99 (the
/// default-entry read failed, message stored) or 111 (no free slot).
int32_t HBA_isnsTgtToDDBEntry(hbaEntry_t* hba, RVXGT_HANDLE device,
                              const ISNS_DISCOVERED_TARGET* target, uint32_t instance,
                              int32_t* slot);
/// Gives the entry an ISID unique for its target name; 0, or 111 when all eight are taken.
int32_t HBA_isnsTgtGetNewISID(hbaEntry_t* hba, DEVICEENTRYISCSI* entry);
/// 1 when no other entry has the same name and ISID, else 0.
int32_t HBA_isnsTgtcheckExistingISIDs(hbaEntry_t* hba, const DEVICEENTRYISCSI* entry);
