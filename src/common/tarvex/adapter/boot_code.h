// The boot-code operations that the commit, the resets and the restore of defaults call: whether
// a port boots from SAN, the support gate, the pending-change test, the write and the restore.
#pragma once

#include <cstdint>

#include "ports/port_record.h"

/// 1 when the port boots from iSCSI; 0 for no record or boot code that is not reported.
int32_t hbaBootcode_IsEnabled_iSCSI(const hbaEntry_t* hba);
/// 1 when the port boots from SAN (iSCSI, or FCoE on the adapter), else 0.
int32_t hbaBootcode_IsEnabled(const hbaEntry_t* hba);
/// 0, or 131 when the boot code cannot be read or is not supported.
int32_t checkBootcodeSupport(const BootcodeData* data);
/// 1 when the port's boot-code copy has pending changes, else 0.
int32_t hbaBootcode_checkChanges(uint32_t instance);
/// Writes the copy to the adapter, with its DHCP part when `writeDhcp`; 0, 169 or 139.
int32_t hbaBootcode_SetBootcode(uint32_t instance, HBABOOTCODE* bootcode, uint32_t writeDhcp);
/// Restores the boot code's factory defaults; 0, 100, 103 or 169.
int32_t bootcode_restore_factory_defaults(uint32_t instance);
