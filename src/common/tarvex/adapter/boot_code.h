// The boot-code operations that the commit, the resets and the restore of defaults call: whether
// a port boots from SAN, the support gate, the pending-change test, the write and the restore.
#pragma once

#include <cstdint>

#include "ports/boot_state.h"
#include "ports/port_record.h"

/// 0, or 131 when the boot code cannot be read or is not supported.
int32_t checkBootcodeSupport(const BootcodeData* data);
/// 1 when the port's boot-code copy has pending changes, else 0 (also without record).
int32_t hbaBootcode_checkChanges(uint32_t instance);
/// Stores DHCP-capable boot mode 1 to 7 in the copy and marks it; 100 for another mode (nothing
/// changed), 103 without record.
int32_t setBootcodeFlags(hbaEntry_t* hba, uint32_t mode);

/// Its two modes, as the user and the command line number them.
inline constexpr uint32_t kOldStyleDisabled = 1;
inline constexpr uint32_t kOldStyleManual = 2;
/// Stores old-style mode 1 (disabled) or 2 (manual) in the copy and marks it; 100 for another
/// mode (nothing changed), 103 without record.
int32_t setOldStyleBootcodeFlags(hbaEntry_t* hba, uint32_t mode);
/// Writes the copy to the adapter, with its DHCP part when `writeDhcp`; 0, 169 or 139. A copy
/// whose last read failed (`bootcodeReadStatus`) is not written: 139.
int32_t hbaBootcode_SetBootcode(uint32_t instance, HBABOOTCODE* bootcode, uint32_t writeDhcp);
/// The boot step of a factory-defaults restore on a converged port: boot disabled, no boot
/// targets, no DHCP IDs, written at once. 0 (also when nothing applies), 100 when a step failed,
/// 103 without record, 169.
int32_t bootcode_restore_factory_defaults(uint32_t instance);
/// 1 while the boot step of a restore runs.
void bootcode_set_restore_factory_defaults_mode(uint32_t value);
uint32_t bootcode_is_restore_factory_defaults_mode();
/// The instances whose boot settings were restored while their adapter could not be reset.
int32_t bootcode_init_bfsstate();
/// 1 for an instance outside 0 to 31 (nothing stored), else 0.
int32_t bootcode_set_bfsstate(uint32_t instance, uint32_t value);
/// 0 for an instance outside 0 to 31.
uint32_t bootcode_was_bfsstate(uint32_t instance);
