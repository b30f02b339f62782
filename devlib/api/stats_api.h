// The device calls of a port's statistics: one record per adapter family, the general counters,
// and the driver's two resets. Records, word runs and the J327-into-J315 table are in
// base/stats_records.h. The family calls reverse each copied word (the records' format); on any
// failure the record is left as it was.
//
// Frame: access/device_call.h, the handle tested first; a null record gives
// `RVXGT_INVALID_PARAMETER`, a model the call does not serve `RVXGT_COMMAND_NOT_SUPPORTED` without
// a request. Lines: kQueryLines for RVGetStatisticsiSCSI; kStatisticsLines ("Exit NAME, ...") for
// the Extend and Y512 calls; RVGetStatisticsiSCSIJ339 kEnterOnlyLines and its exit after a
// successful conversion; RVGetStatisticsGen kLateLines (entry before the lock); the resets
// kWriteLines. The general counters and the resets exist on the driver path only: a port opened
// through the closed library gets `RVXGT_COMMAND_NOT_SUPPORTED` and nothing is sent.
#pragma once

#include <cstdint>

#include "base/stats_records.h"
#include "base/status.h"

/// J315 (from its 288-byte reply) and J327 (from the extended reply, by kJ327IntoJ315 and
/// kJ327SumsIntoJ315).
RVXGT_STATUS RVGetStatisticsiSCSI(RVXGT_HANDLE device, HBASTATS_J315* stats);
/// J327 only.
RVXGT_STATUS RVGetStatisticsiSCSIExtend(RVXGT_HANDLE device, HBASTATS_J327EXT* stats);
/// J339 only.
RVXGT_STATUS RVGetStatisticsiSCSIJ339(RVXGT_HANDLE device, HBASTATS_J339* stats);
/// Converged ports only.
RVXGT_STATUS RVGetStatisticsiSCSIY512(RVXGT_HANDLE device, HBASTATS_Y512* stats);
/// The first seven words of the general counters, as they come. Any model.
RVXGT_STATUS RVGetStatisticsGen(RVXGT_HANDLE device, HBAGENSTATS* stats);
/// The driver's reset of the general counters and of the iSCSI counters; `unused` is not read.
RVXGT_STATUS RVResetStatisticsGen(RVXGT_HANDLE device, uint16_t unused);
RVXGT_STATUS RVResetStatisticsiSCSI(RVXGT_HANDLE device, uint16_t unused);
