// Dumps into the trace of a port's target table, of one target entry as the device API exchanges
// it, of the port's CHAP table (a secret only by its length), and of the whole port record, which
// walks the others. Each takes the port instance, the level of its lines, the record and a
// heading printed first (null for none); the adapter model and the target-entry engine call them
// at kAdapterDumpLevel.
#pragma once

#include <cstdint>

#include "base/api_records.h"
#include "ports/port_record.h"

/// The table's kTargetSlots slots; config key "targets". A LUN's texts are dumped within their
/// fields.
void dump_HBATgtEntry(uint32_t instance, uint32_t level, const TGTENTRY* table,
                      const char* heading);
/// One entry; `unused` changes nothing; config key "ddb".
void dump_DEVICEENTRYISCSI(uint32_t instance, uint32_t level, const DEVICEENTRYISCSI* entry,
                           const void* unused, const char* heading, uint32_t targetId);
/// The cache's marks and each present entry's marks, link, flags, secret length and name.
void dump_HBACHAPTBL(uint32_t instance, uint32_t level, const HBACHAPTBL* table,
                     const char* heading);
/// The whole port record; config key "hbaentry".
void dump_hbaEntry(uint32_t instance, uint32_t level, const hbaEntry_t* hba, const char* heading);
