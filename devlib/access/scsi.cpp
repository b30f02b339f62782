#include "access/scsi.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "access/device_request.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/mailbox.h"
#include "access/opx_library.h"
#include "base/api_records.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/access_lock.h"
#include "osdep/busy_retry.h"
#include "osdep/driver_nodes.h"

namespace {

constexpr uint32_t kHeaderSize = sizeof(ScsiPassThruRecord);
constexpr uint32_t kSenseShown = 8;

/// Copies what the answered record holds for the caller: the sense on a check condition, else the
/// data in on success.
RVXGT_STATUS deliverScsiAnswer(RVXGT_STATUS status, const uint8_t* record, uint8_t* dataIn,
                               uint32_t dataInLength, uint8_t* sense, uint32_t senseLength) {
  if (status == RVXGT_SCSISTAT_CHECK_CONDITION) {
    if (sense && senseLength != 0) {
      memcpy(sense, record + offsetof(ScsiPassThruRecord, sense),
             std::min(senseLength, kSenseSize));
    }
  } else if (status == RVXGT_NONE && dataIn && dataInLength != 0) {
    memcpy(dataIn, record + kHeaderSize, dataInLength);
  }
  return status;
}

RVXGT_STATUS scsiThroughLibrary(const GLOBAL_DEVICE& port, uint8_t* record, uint32_t recordLength,
                                uint32_t dataInLength) {
  const std::unique_ptr<uint8_t[]> reply(new (std::nothrow) uint8_t[dataInLength + 1]());
  if (!reply) return RVXGT_OUT_OF_MEMORY;
  uint32_t bytes = 0;
  const RVXGT_STATUS status =
      IFOPXSendSCSIPassThru(static_cast<uint32_t>(port.OPXHandle), record, recordLength,
                            dataInLength != 0 ? reply.get() : nullptr, dataInLength, &bytes);
  memcpy(record + kHeaderSize, reply.get(), std::min(dataInLength, recordLength - kHeaderSize));
  if (status != RVXGT_NONE) {
    DEV_ERROR("OSD_ioctl() failed with status 0x%x (%s)\n", status, RVGetErrorStringiSCSI(status));
  }
  return status;
}

RVXGT_STATUS scsiThroughDriver(RVXGT_HANDLE device, uint8_t* record, uint32_t recordLength) {
  const GLOBAL_DEVICE& port = globalDevice[device];
  if (port.handle <= 0) return RVXGT_INVALID_HANDLE;
  ExtIoctl request;
  OSD_InitExtIoctl(0, record, recordLength, record, recordLength, &request, 0, 0, device,
                   kRequestAndResponse);
  const DriverAnswer answer = sendWithBusyRetry(device, port.handle, EXT_CC_SEND_SCSI_PASSTHRU,
                                                request, {}, {"OSD_RVSendScsiPassThruiSCSI"});
  const RVXGT_STATUS status = answerStatus(answer);
  if (status != RVXGT_NONE || (answer.record.DetailStatus & kDetailCheckCondition) == 0) {
    return status;
  }
  const uint8_t* senseData = record + offsetof(ScsiPassThruRecord, sense);
  DEV_TRACE(
      "OSD_RVSendScsiPassThruiSCSI: Check Condition. DStatus = %x, Sense Data = %x %x %x %x %x "
      "%x %x %x",
      static_cast<uint32_t>(answer.record.DetailStatus), senseData[0], senseData[1], senseData[2],
      senseData[3], senseData[4], senseData[5], senseData[6], senseData[kSenseShown - 1]);
  return RVXGT_SCSISTAT_CHECK_CONDITION;
}

}  // namespace

RVXGT_STATUS OSD_RVSendScsiPassThruiSCSI(RVXGT_HANDLE device, const ScsiAddress* address,
                                         const uint8_t* cdb, uint32_t cdbLength,
                                         const uint8_t* dataOut, uint32_t dataOutLength,
                                         uint8_t* dataIn, uint32_t dataInLength, uint8_t* sense,
                                         uint32_t senseLength) {
  if (cdbLength > kMaxCdbLength || !isDeviceHandle(device) || !address ||
      (cdbLength != 0 && !cdb)) {
    return RVXGT_INVALID_PARAMETER;
  }
  const uint32_t dataLength = std::max(dataInLength, dataOutLength);
  if (dataLength > UINT32_MAX - kHeaderSize) return RVXGT_INVALID_PARAMETER;
  const uint32_t recordLength = kHeaderSize + dataLength;
  const std::unique_ptr<uint8_t[]> record(new (std::nothrow) uint8_t[recordLength]());
  if (!record) {
    DEV_ERROR("OSD_RVSendScsiPassThruiSCSI-OutOfMemory: PassThru3 B: %d T: %d L: %d\n",
              address->bus, address->target, address->lun);
    return RVXGT_OUT_OF_MEMORY;
  }
  if (sense && senseLength != 0) memset(sense, 0, senseLength);

  ScsiPassThruRecord header{};
  header.bus = address->bus;
  header.target = address->target;
  header.lun = address->lun;
  header.cdbLength = static_cast<uint8_t>(cdbLength);
  if (cdbLength != 0) memcpy(header.cdb, cdb, cdbLength);
  if (dataOut && dataOutLength != 0) {
    header.direction = kScsiDataOut;
    memcpy(record.get() + kHeaderSize, dataOut, dataOutLength);
  } else if (dataIn && dataInLength != 0) {
    header.direction = kScsiDataIn;
  } else {
    DEV_ERROR("OSD_RVSendScsiPassThruiSCSI(): Null parameter\n");
    return kScsiMissingBuffers;
  }
  memcpy(record.get(), &header, sizeof header);

  // The trace shows the data behind the header: what goes out, and what may come back.
  const uint32_t outLength = header.direction == kScsiDataOut ? dataOutLength : 0;
  oxutil_SCSI_PassThroughToLogging(record.get(),
                                   "OSD_RVSendScsiPassThruiSCSI-Linux Before SCSI Call:", outLength,
                                   dataInLength, 0);
  const GLOBAL_DEVICE& port = globalDevice[device];
  const RVXGT_STATUS status =
      port.isOPXAPIMode ? scsiThroughLibrary(port, record.get(), recordLength, dataInLength)
                        : scsiThroughDriver(device, record.get(), recordLength);
  deliverScsiAnswer(status, record.get(), dataIn, dataInLength, sense, senseLength);
  oxutil_SCSI_PassThroughToLogging(record.get(),
                                   "OSD_RVSendScsiPassThruiSCSI-Linux After SCSI Call:", outLength,
                                   dataInLength, 1);
  return status;
}
