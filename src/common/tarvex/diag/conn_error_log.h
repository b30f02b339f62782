// The connection error log of a port: its last events (why a connection closed, information, SCSI
// sense data) read from the adapter, decoded and shown on the console or exported into a file.
#pragma once

#include <cstdint>

/// The entry buffer the log is read into: ConnErrorLog::kSlots entries of 20 bytes.
inline constexpr uint32_t kConnErrorBufferSize = 2000;
/// The longest export file name read.
inline constexpr uint32_t kExportFileNameSize = 256;

/// Shows (`fileName` null) or exports the log of one port for `targetId` (kAllTargets for all);
/// `overwrite` non-zero opens the file with "w", else "a+". Prints "inst %d Number of entries =
/// 0x%x (%u)\n", the entries, the count of those shown and the elapsed-time line. 113 without a
/// port, 101 without memory, 102 when the log or the boot time cannot be read, 110 when the export
/// file does not open (nothing written), 125 when a write to it fails, else 0.
int32_t displayConnectionErrors_Implementation(uint32_t instance, uint32_t targetId,
                                               const char* fileName, uint32_t overwrite);

/// Menu handler: the current port's log for all targets on the console; pauses unless pauses
/// are off.
uint32_t hbaDiag_displayConnectionErrors();
/// Menu handler: asks "Enter the filename to save the connection error log to:" and exports the
/// current port's log into it, overwriting; an empty name prints "That filename is invalid.\n"
/// and gives 0. Pauses unless pauses are off; the export's result.
uint32_t hbaDiag_exportConnectionErrors();

/// days × 86400 + hours × 3600 + minutes × 60 + seconds.
uint64_t to_secs(uint64_t days, uint64_t hours, uint64_t minutes, uint64_t seconds);
