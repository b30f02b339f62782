// The device calls of settings outside the initialise-firmware block: the adapter-level parameters
// (the converged parameter region or first-generation NVRAM), a port's link word, its MACs and the
// first-generation VPD. Offsets are those of ParamRegion and JxxxNvram (base/port_records.h).
//
// Frame: access/device_call.h; the handle is tested first, also before a model refusal made ahead
// of the lock. A write reads first and writes nothing after a failed read; a 2048-byte block
// written back carries a fresh checksum (access/boot_code.h oxutil_bufferCheckSum). A write in
// several parts goes on after a failure and returns the first one, mailbox completion included.
#pragma once

#include <cstdint>

#include "base/port_records.h"
#include "base/status.h"

/// Mailbox command of an NVRAM write: word 3 the offset, word 4 the count, data from byte 64.
inline constexpr uint32_t kMailboxWriteNvram = 0x79;
inline constexpr uint32_t kNvramWriteRequestSize = 129;
inline constexpr uint32_t kNvramReadFirstWord = 1;  ///< word 1 of a read or write request
/// The raw flash options of a parameter-region write.
inline constexpr uint32_t kParamRegionWrite = 3;

/// The adapter-level parameters: on converged ports only the alias (the TCP fields read 0), on
/// first-generation ports from NVRAM (fields read before a failure are kept). kStatusRetLines.
RVXGT_STATUS RVGetHBALevelParams(RVXGT_HANDLE device, HbaParms* parms);

/// Writes the window size, on the J339 the reassembly timeout and a non-zero reserved TCP word,
/// and the alias (mailbox writes, or one NVRAM image write through the closed library). Converged
/// ports: `RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL` before the lock. `parms` is not changed.
RVXGT_STATUS RVSetHBALevelParams(RVXGT_HANDLE device, const HbaParms* parms);

/// Writes the alias (kHbaAliasSize bytes readable at `alias`). kWriteLines.
RVXGT_STATUS RVSetHBAAlias(RVXGT_HANDLE device, const char* alias);

/// Writes the TCP window size of a first-generation adapter; converged ports are refused before
/// the lock. kWriteLines.
RVXGT_STATUS RVSetTCPMaxWindowSize(RVXGT_HANDLE device, uint16_t size);

/// The port's link word from NVRAM (port by the MAC at 1006); `link` is written only on success.
/// J315: `RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL`; converged ports get the NVRAM read's refusal.
/// kStatusRetLines.
RVXGT_STATUS RVGetAutoNegFlowCntlLinkSpd(RVXGT_HANDLE device, uint16_t* link);

/// Writes the port's link word. J315 and converged: `RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL`.
/// kWriteLines.
RVXGT_STATUS RVSetAutoNegFlowCntlLinkSpd(RVXGT_HANDLE device, uint16_t link);

/// The network MAC of physical port `port` (negative: this port) into `mac` (6 bytes).
RVXGT_STATUS RVGetNetworkMac(RVXGT_HANDLE device, int32_t port, uint8_t* mac);

/// The iSCSI MAC of the port from its portal (6 bytes). Traced as "RVGetiSCSIMAC"; kEnterOnlyLines
/// and its own exit line at kDevEntry.
RVXGT_STATUS RVGetiSCSIMac(RVXGT_HANDLE device, uint8_t* mac);

/// The 128 VPD bytes of a first-generation adapter into `vpd->Data`, written only on success.
/// A version word other than kVpdInfoVersion and a converged port give `RVXGT_UNKNOWN` before the
/// lock. kBareExitLines.
RVXGT_STATUS RVGetVPDInfo(RVXGT_HANDLE device, VPDINFO* vpd);
