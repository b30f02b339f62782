// The adapter-level parameter table: the alias, the TCP window of first-generation adapters and
// the J339's reassembly timeout, reserved TCP word and delayed-ACK switch. Pending values live in
// the option table's rows of the same names; the appliers move them into the port's HBA_PARAMS.
// Results: 0, 100 invalid or missing, 103 no port, 168 not supported on this model.
#pragma once

#include <cstdint>

#include "framework/param_entry.h"

/// Row indexes of suphbaTable.
enum SupHbaRow : uint32_t {
  kSupHbaAlias = 0,
  kSupHbaTcpMaxWindow = 1,
  kSupHbaFragReassTimeout = 2,
  kSupHbaReservedTcpConfig = 3,
  kSupHbaDelayedAck = 4,
  kSupHbaRows = 5,
};
/// Five rows, two terminators ("-y", "-z") and three zero slots.
inline constexpr uint32_t kSupHbaSlots = 10;
extern paramEntry_t suphbaTable[kSupHbaSlots];
/// The option rows 37 and 38, ended by -1.
extern const int32_t hbaParamsIndexes[3];

// Groups of the rows.
inline constexpr uint64_t kSupHbaGroupAll = 0x40000;        ///< every port
inline constexpr uint64_t kSupHbaGroupJ339 = 0x80000;       ///< J339 ports
inline constexpr uint64_t kSupHbaGroupFirstGen = 0x100000;  ///< first-generation ports

// Limits of the checks.
inline constexpr int64_t kTcpMaxWindowMin = 4096;
inline constexpr int64_t kTcpMaxWindowMax = 65535;
inline constexpr int64_t kFragReassTimeoutMin = 40;
inline constexpr int64_t kFragReassTimeoutMax = 600;
inline constexpr uint32_t kHbaAliasChars = 64;

/// The alias mark: raised by an alias set for the port then current, cleared after the alias is
/// written. Only a save of that port writes it. Each port has its own mark; getHBAAliasModified
/// is 1 while any is raised, and setHBAAliasModified(0) lowers them all.
uint32_t getHBAAliasModified();
void setHBAAliasModified(uint32_t value);
/// 1 when the mark is raised for this instance, else 0.
uint32_t HBA_aliasModifiedFor(int32_t instance);
/// Lowers the mark of one port, after its alias was written.
void HBA_clearAliasModifiedFor(int32_t instance);

// Callbacks (get and to-record take the port's hbaEntry_t).
uint32_t SHBA_getHbaAlias(void* hba, char* text);
uint32_t SHBA_setHbaAlias(const char* text);
uint32_t SHBA_checkHbaAlias();
uint32_t SHBA_HbaAliasToHba(void* hba, uint32_t mode);
uint32_t SHBA_getTCPMaxWindowSize(void* hba, char* text);
uint32_t SHBA_setTCPMaxWindowSize(const char* text);
uint32_t SHBA_checkTCPMaxWindowSize();
uint32_t SHBA_MaxWinSizeToHba(void* hba, uint32_t mode);
uint32_t SHBA_getFragReassTimeout(void* hba, char* text);
uint32_t SHBA_setFragReassTimeout(const char* text);
/// A value outside 40 to 600 is refused, however many bits it carries above 16.
uint32_t SHBA_checkFragReassTimeout();
uint32_t SHBA_FragReassTimeoutToHba(void* hba, uint32_t mode);
uint32_t SHBA_getReservedTCPConfig(void* hba, char* text);
uint32_t SHBA_setReservedTCPConfig(const char* text);
uint32_t SHBA_checkReservedTCPConfig();
uint32_t SHBA_ReservedTCPConfigToHba(void* hba, uint32_t mode);
uint32_t SHBA_getHBA_Delayed_ACK(void* hba, char* text);
uint32_t SHBA_setHBA_Delayed_ACK(const char* text);
uint32_t SHBA_checkHBA_Delayed_ACK();
uint32_t SHBA_HBA_Delayed_ACKToHba(void* hba, uint32_t mode);

/// Clears the adapter-level pending values (option rows 37, 38, 46, 49, 59) and the alias mark.
void SHBA_clearPendingValues();
