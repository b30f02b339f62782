// Where a port's flash target entries lie and how a scan walks them: shared by the target-entry
// reads and writes.
#pragma once

#include <cstdint>
#include <vector>

#include "base/status.h"
#include "base/target_records.h"

/// The raw flash address of flash entry `index` of the port (converged adapters). Fails, with
/// `*address` untouched, when the adapter has no target region or the entry lies outside it: no
/// entry is ever read from or written to address 0.
RVXGT_STATUS flashDdbAddress(RVXGT_HANDLE device, uint32_t index, uint32_t* address);

/// Whether the 512-byte flash entry holds a target (its use marker).
bool flashDdbValid(const uint8_t* entry);

/// Reads chunk `chunk` (kDdbChunkEntries entries) of the port's target region into `buffer`.
RVXGT_STATUS readFlashDdbChunk(RVXGT_HANDLE device, uint32_t chunk, uint8_t* buffer);

/// After a chunk: whether the scan goes on (a chunk without a valid entry ends it unless the
/// features ask for every chunk), pausing kFlashChunkPauseMs when it does unless they turn the
/// pause off.
bool continueFlashScan(bool foundValid);

/// Scans `chunks` chunks, calling `visit(index, entry)` for each valid entry. The status of the
/// failed read, after tracing it with `failureLine` (which takes the status), else 0.
template <typename Visit>
RVXGT_STATUS scanFlashDdbs(RVXGT_HANDLE device, uint32_t chunks, const char* failureLine,
                           Visit&& visit);

RVXGT_STATUS scanFlashChunks(RVXGT_HANDLE device, uint32_t chunks, const char* failureLine,
                             void (*visit)(void* context, uint32_t index, const uint8_t* entry),
                             void* context);

template <typename Visit>
RVXGT_STATUS scanFlashDdbs(RVXGT_HANDLE device, uint32_t chunks, const char* failureLine,
                           Visit&& visit) {
  return scanFlashChunks(
      device, chunks, failureLine,
      [](void* context, uint32_t index, const uint8_t* entry) {
        (*static_cast<Visit*>(context))(index, entry);
      },
      &visit);
}
