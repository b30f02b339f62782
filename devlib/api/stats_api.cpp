// The statistics calls: each family call fetches its reply, then copies the words its runs name
// into the caller's record, every word with its bytes in the opposite order.
#include "api/stats_api.h"

#include <cstring>
#include <span>

#include "access/device_call.h"
#include "access/device_request.h"
#include "access/mailbox.h"
#include "access/opx_library.h"
#include "base/bytes.h"
#include "base/ids.h"
#include "base/trace.h"
#include "osdep/ext_ioctl.h"

namespace {

constexpr uint32_t kWord = 8;
constexpr uint32_t kGenStatsWords = 7;

uint32_t libraryHandle(const DeviceCall& call) {
  return static_cast<uint32_t>(call.port().OPXHandle);
}

/// The closed library's answer that the call does not exist on its driver.
bool librarySaysUnsupported(RVXGT_STATUS status) { return status == OPXMGT_COMMAND_NOT_SUPPORTED; }

/// Copies the runs from `reply` into `record`, each word or field reversed.
void convertRuns(Bytes reply, uint8_t* record, std::span<const StatsWordRun> runs) {
  ByteReader in(reply);
  for (const StatsWordRun& run : runs) {
    for (uint32_t each = 0; each < run.count; ++each) {
      const uint32_t at = run.offset + each * run.width;
      if (run.width == kWord) {
        const uint64_t word = byteSwapped(in.le64(at));
        memcpy(record + at, &word, sizeof word);
      } else {
        const uint32_t field = byteSwapped(in.le32(at));
        memcpy(record + at, &field, sizeof field);
      }
    }
  }
}

/// The basic record of a J327 port from its extended reply.
void convertJ327IntoJ315(Bytes reply, HBASTATS_J315& stats) {
  ByteReader in(reply);
  for (const StatsWordCopy& copy : kJ327IntoJ315) {
    stats.words[copy.basic] = byteSwapped(in.le64(copy.extended * kWord));
  }
  for (const StatsWordSum& sum : kJ327SumsIntoJ315) {
    uint64_t total = 0;
    for (uint32_t word = sum.first; word <= sum.last; ++word) total += in.le64(word * kWord);
    stats.words[sum.basic] = byteSwapped(total);
  }
}

/// A driver request of the statistics, instance 0 and caller word 0.
RVXGT_STATUS statsRequest(const DeviceCall& call, uint32_t code, uint16_t subCode, void* request,
                          uint32_t requestLength, void* response, uint32_t responseLength,
                          uint32_t mode) {
  uint32_t returned = 0;
  return OSD_ioctl(call.device(), code, subCode, request, requestLength, response, responseLength,
                   &returned, 0, 0, mode, nullptr);
}

/// The refusals common to the family calls; RVXGT_NONE when the call goes on.
RVXGT_STATUS refuse(const DeviceCall& call, const void* stats, bool served) {
  if (stats == nullptr) {
    DEV_REFUSAL("%s: Null parameter\n", call.name());
    return RVXGT_INVALID_PARAMETER;
  }
  if (!served) {
    DEV_REFUSAL("%s: Model not support, model = %#x\n", call.name(), call.port().hbaModel);
    return RVXGT_COMMAND_NOT_SUPPORTED;
  }
  return RVXGT_NONE;
}

void traceUnsupported(const DeviceCall& call) {
  DEV_REFUSAL("Debug: %s,  not currently supported for open-iscsi driver or this OS.\n",
              call.name());
}

/// The J315's own reply into the basic record.
RVXGT_STATUS readJ315(const DeviceCall& call, HBASTATS_J315& stats) {
  uint8_t reply[kStatsReplyLater] = {};
  RVXGT_STATUS status = RVXGT_NONE;
  if (call.viaLibrary()) {
    status = IFOPXGetStatistics(libraryHandle(call), reply);
    if (librarySaysUnsupported(status)) {
      traceUnsupported(call);
      return status;
    }
  } else {
    status = statsRequest(call, EXT_CC_GET_DATA, kGetIscsiStatistics, nullptr, 0, reply,
                          kStatsReplyJ315, kResponseOnly);
  }
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetStatisticsiSCSI: ioctl failed, rc = %#x\n", status);
    return status;
  }
  convertRuns(Bytes(reply, kStatsReplyJ315), reinterpret_cast<uint8_t*>(&stats), kStatsRunsJ315);
  return RVXGT_NONE;
}

/// The subcode-14 reply of the later models; `asRequest` also hands the buffer over as request.
RVXGT_STATUS readLater(const DeviceCall& call, uint8_t* reply, bool asRequest) {
  if (call.viaLibrary()) return IFOPXGetStatistics(libraryHandle(call), reply);
  return statsRequest(call, EXT_CC_GET_DATA, kGetIscsiStatisticsLater, asRequest ? reply : nullptr,
                      asRequest ? kStatsReplyLater : 0, reply, kStatsReplyLater,
                      asRequest ? kRequestAndResponse : kResponseOnly);
}

/// A reset of the driver's counters: `size` zero bytes, request only.
RVXGT_STATUS resetCounters(RVXGT_HANDLE device, const char* name, uint16_t subCode, uint32_t size) {
  DeviceCall call(device, name, kWriteLines);
  if (call.failed()) return call.status();
  if (call.viaLibrary()) return call.finish(RVXGT_COMMAND_NOT_SUPPORTED);
  uint8_t zeros[kStatsResetIscsiSize] = {};
  return call.finish(
      statsRequest(call, EXT_CC_SET_DATA, subCode, zeros, size, nullptr, 0, kRequestOnly));
}

}  // namespace

RVXGT_STATUS RVGetStatisticsiSCSI(RVXGT_HANDLE device, HBASTATS_J315* stats) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  const int32_t model = call.port().hbaModel;
  RVXGT_STATUS status = refuse(call, stats, model == kModelJ315 || model == kModelJ327);
  if (status != RVXGT_NONE) return call.finish(status);
  if (model == kModelJ315) return call.finish(readJ315(call, *stats));
  uint8_t reply[kStatsReplyJ327] = {};
  status = oxutil_GetStatisticsPassthru(device, 0, reply);
  if (librarySaysUnsupported(status)) {
    traceUnsupported(call);
    return call.finish(status);
  }
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetStatisticsiSCSI: GetStats passthru failed, rc = %#x\n", status);
    return call.finish(status);
  }
  convertJ327IntoJ315(Bytes(reply, sizeof reply), *stats);
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVGetStatisticsiSCSIExtend(RVXGT_HANDLE device, HBASTATS_J327EXT* stats) {
  DeviceCall call(device, __func__, kStatisticsLines);
  if (call.failed()) return call.status();
  RVXGT_STATUS status = refuse(call, stats, call.port().hbaModel == kModelJ327);
  if (status != RVXGT_NONE) return call.finish(status);
  uint8_t reply[kStatsReplyJ327] = {};
  status = call.viaLibrary() ? IFOPXGetStatistics(libraryHandle(call), reply)
                             : oxutil_GetStatisticsPassthru(device, 0, reply);
  if (librarySaysUnsupported(status)) {
    traceUnsupported(call);
    return call.finish(status);
  }
  if (status != RVXGT_NONE) {
    DEV_REFUSAL("RVGetStatisticsiSCSIExtend: stats passthru failed, rc = %#x\n", status);
    return call.finish(status);
  }
  convertRuns(Bytes(reply, sizeof reply), reinterpret_cast<uint8_t*>(stats), kStatsRunsJ327Ext);
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVGetStatisticsiSCSIJ339(RVXGT_HANDLE device, HBASTATS_J339* stats) {
  DeviceCall call(device, __func__, kEnterOnlyLines);
  if (call.failed()) return call.status();
  RVXGT_STATUS status = refuse(call, stats, call.port().hbaModel == kModelJ339);
  if (status != RVXGT_NONE) return status;
  uint8_t reply[kStatsReplyLater] = {};
  status = readLater(call, reply, false);
  if (librarySaysUnsupported(status) && call.viaLibrary()) {
    traceUnsupported(call);
    return status;
  }
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetStatisticsiSCSIJ339: ioctl failed, rc = %#x\n", status);
    return status;
  }
  convertRuns(Bytes(reply, sizeof(HBASTATS_J339)), reinterpret_cast<uint8_t*>(stats),
              kStatsRunsJ339);
  DEV_TRACE("Exit: RVGetStatisticsiSCSIJ339, rc = %#x\n", RVXGT_NONE);
  return RVXGT_NONE;
}

RVXGT_STATUS RVGetStatisticsiSCSIY512(RVXGT_HANDLE device, HBASTATS_Y512* stats) {
  DeviceCall call(device, __func__, kStatisticsLines);
  if (call.failed()) return call.status();
  RVXGT_STATUS status = refuse(call, stats, call.isConverged());
  if (status != RVXGT_NONE) return call.finish(status);
  uint8_t reply[kStatsReplyLater] = {};
  status = readLater(call, reply, true);
  if (status != RVXGT_NONE) {
    DEV_ERROR("RVGetStatisticsiSCSIY512: ioctl failed, rc = %#x\n", status);
    return call.finish(status);
  }
  convertRuns(Bytes(reply, sizeof(HBASTATS_Y512)), reinterpret_cast<uint8_t*>(stats),
              kStatsRunsY512);
  return call.finish(RVXGT_NONE);
}

RVXGT_STATUS RVGetStatisticsGen(RVXGT_HANDLE device, HBAGENSTATS* stats) {
  DEV_ENTER(device, "Enter: %s\n", __func__);
  DeviceCall call(device, __func__, kLateLines);
  if (call.failed()) return call.status();
  if (stats == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  if (call.viaLibrary()) return call.finish(RVXGT_COMMAND_NOT_SUPPORTED);
  uint8_t reply[kGenStatsReply] = {};
  const RVXGT_STATUS status = statsRequest(call, EXT_CC_GET_DATA, kGetGeneralStatistics, nullptr, 0,
                                           reply, sizeof reply, kResponseOnly);
  if (status == RVXGT_NONE) {
    ByteReader in{Bytes(reply, sizeof reply)};
    for (uint32_t word = 0; word < kGenStatsWords; ++word)
      stats->words[word] = in.le64(word * kWord);
  }
  return call.finish(status);
}

RVXGT_STATUS RVResetStatisticsGen(RVXGT_HANDLE device, uint16_t) {
  return resetCounters(device, __func__, kSetResetGeneralStatistics, kStatsResetGenSize);
}

RVXGT_STATUS RVResetStatisticsiSCSI(RVXGT_HANDLE device, uint16_t) {
  return resetCounters(device, __func__, kSetResetIscsiStatistics, kStatsResetIscsiSize);
}
