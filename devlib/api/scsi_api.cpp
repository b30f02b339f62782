// The SCSI commands of the device API: each builds its CDB, sends it through the pass-through
// (which holds the lock for the one command) and reads the answer.
#include "api/scsi_api.h"

#include <cstring>

#include "access/identity.h"
#include "base/bytes.h"
#include "base/trace.h"
#include "base/utilities.h"

namespace {

constexpr uint32_t kSenseKeyByte = 2;
constexpr uint8_t kSenseKeyMask = 0x0F;
constexpr uint32_t kSenseCodeByte = 12;
constexpr uint32_t kSenseQualifierByte = 13;
constexpr uint32_t kReportLunsLengthAt = 6;
constexpr uint32_t kInquiryLengthAt = 4;
/// The first INQUIRY byte: its peripheral qualifier, and the one form of qualifier 1 that counts.
constexpr uint8_t kQualifierMask = 0xE0;
constexpr uint8_t kQualifierOneDisk = 0x20;
/// Where a built LUN list's entry takes the LUN (single-level peripheral addressing).
constexpr uint32_t kLunEntryLunByte = 1;
constexpr uint32_t kLunLengthWordMin = 4;
/// Above this last block address the size is computed in 4096-block steps.
constexpr uint64_t kLargeLbaThreshold = 0xFFFFFF;
constexpr uint32_t kLargeLbaShift = 12;
constexpr uint32_t kLargeLbaRest = 8;
constexpr uint32_t kMegabyteShift = 20;

void putBe32(uint8_t* at, uint32_t value) {
  ByteWriter(MutableBytes(at, sizeof value)).be32(0, value);
}

uint8_t senseByte(const uint8_t* sense, uint32_t senseLength, uint32_t at) {
  return sense != nullptr && at < senseLength ? sense[at] : 0;
}

/// Whether the INQUIRY data show a logical unit at the LUN asked.
bool showsLogicalUnit(const uint8_t* data) {
  return (data[0] & kQualifierMask) == 0 || (data[0] == kQualifierOneDisk && data[1] != 0);
}

/// The scan of LUNs 0 to kLunScanCount - 1 by INQUIRY into `list`; the number of LUNs entered,
/// and whether a LUN that answered found no room.
struct LunScan {
  uint32_t entered = 0;
  bool leftOut = false;
};

LunScan scanLuns(RVXGT_HANDLE device, const ScsiAddress* address, uint8_t* list, uint32_t length) {
  LunScan scan;
  for (uint32_t lun = 0; lun < kLunScanCount; ++lun) {
    ScsiAddress each = *address;
    each.lun = static_cast<uint16_t>(lun);
    uint8_t data[kInquiryScanBuffer] = {};
    if (RVSendScsiInquiryCmdiSCSI(device, &each, data, sizeof data, nullptr, 0) != RVXGT_NONE ||
        !showsLogicalUnit(data)) {
      continue;
    }
    if (length < (scan.entered + 2) * kLunEntrySize) {
      scan.leftOut = true;
      continue;
    }
    uint8_t* entry = list + kLunListHeader + scan.entered * kLunEntrySize;
    memset(entry, 0, kLunEntrySize);
    entry[kLunEntryLunByte] = static_cast<uint8_t>(lun);
    ++scan.entered;
  }
  return scan;
}

}  // namespace

RVXGT_STATUS RVSendScsiReportLunsCmdiSCSI(RVXGT_HANDLE device, const ScsiAddress* address,
                                          uint32_t* list, uint32_t length, uint8_t* sense,
                                          uint32_t senseLength) {
  DEV_ENTER(device, "Enter: %s\n", __func__);
  uint8_t cdb[kReportLunsCdbLength] = {kScsiReportLuns};
  putBe32(cdb + kReportLunsLengthAt, length);
  auto* bytes = reinterpret_cast<uint8_t*>(list);
  const RVXGT_STATUS status = RVSendScsiPassThruiSCSI(device, address, cdb, sizeof cdb, nullptr, 0,
                                                      bytes, length, sense, senseLength);
  if (status == RVXGT_NONE) {
    DEV_TRACE("Exit: RVSendScsiReportLunsCmdiSCSI, scsi passthru successful, rc = %#x\n", status);
    return status;
  }
  DEV_TRACE(
      "Exit: RVSendScsiReportLunsCmdiSCSI, scsi passthru failed, rc = %#x, if not check "
      "condition, then manual scan\n",
      status);
  if (status == RVXGT_SCSISTAT_CHECK_CONDITION) {
    if (sense != nullptr) RVPrintRawData(device, kDevBulk, sense, senseLength);
    if ((senseByte(sense, senseLength, kSenseKeyByte) & kSenseKeyMask) != kSenseKeyIllegalRequest) {
      DEV_ERROR("Exit: RVSendScsiReportLunsCmdiSCSI, check condition bad, rc = %#x\n", status);
      return status;
    }
  }
  if (address == nullptr || bytes == nullptr) return status;
  const LunScan scan = scanLuns(device, address, bytes, length);
  RVXGT_STATUS result = status;
  if (scan.entered != 0) {
    if (length > kLunLengthWordMin - 1) putBe32(bytes, scan.entered * kLunEntrySize);
    result = scan.leftOut ? RVXGT_BUFFER_TOO_SMALL : RVXGT_API_BUILT_DATA;
  }
  DEV_TRACE("Exit: RVSendScsiReportLunsCmdiSCSI, rc = %#x\n", result);
  return result;
}

RVXGT_STATUS RVSendScsiInquiryCmdiSCSI(RVXGT_HANDLE device, const ScsiAddress* address,
                                       uint8_t* data, uint32_t length, uint8_t* sense,
                                       uint32_t senseLength) {
  uint8_t cdb[kInquiryCdbLength] = {kScsiInquiry};
  cdb[kInquiryLengthAt] =
      static_cast<uint8_t>(length < kInquiryLengthMax ? length : kInquiryLengthMax);
  return RVSendScsiPassThruiSCSI(device, address, cdb, sizeof cdb, nullptr, 0, data, length, sense,
                                 senseLength);
}

RVXGT_STATUS RVSendScsiReadCapacityCmdiSCSI(RVXGT_HANDLE device, const ScsiAddress* address,
                                            uint8_t* data, uint32_t length, uint8_t* sense,
                                            uint32_t senseLength) {
  const uint8_t cdb[kReadCapacity10CdbLength] = {kScsiReadCapacity10};
  return RVSendScsiPassThruiSCSI(device, address, cdb, sizeof cdb, nullptr, 0, data, length, sense,
                                 senseLength);
}

RVXGT_STATUS RVSendReadMBCapacity(RVXGT_HANDLE device, const ScsiAddress* address,
                                  LUN_CAPACITY* capacity) {
  DEV_ENTER(device, "Enter: %s\n", __func__);
  if (capacity == nullptr) return RVXGT_INVALID_PARAMETER;
  *capacity = {};
  uint8_t sense[kCapacitySenseSize] = {};
  uint8_t reply10[kReadCapacity10Reply] = {};
  RVXGT_STATUS status = RVXGT_NONE;
  for (int attempt = 0; attempt < 2; ++attempt) {
    status = RVSendScsiReadCapacityCmdiSCSI(device, address, reply10, sizeof reply10, sense,
                                            sizeof sense);
    if (status == RVXGT_NONE) break;
  }
  if (status == RVXGT_SCSISTAT_CHECK_CONDITION) {
    DEV_ERROR("RVSendReadMBCapacity: READ CAPACITY(10) check condition, sense key = %#x\n",
              sense[kSenseKeyByte] & kSenseKeyMask);
  } else if (status != RVXGT_NONE) {
    DEV_ERROR("RVSendReadMBCapacity: READ CAPACITY(10) failed, rc = %#x\n", status);
  }
  if (status == RVXGT_NONE) {
    ByteReader reply(bytesOf(reply10));
    const uint32_t lastLba = reply.be32(0);
    if (lastLba != kLbaTooLargeFor10) {
      capacity->LastLBA = lastLba;
      capacity->BlockLength = reply.be32(4);
      capacity->SizeMB =
          static_cast<uint32_t>((capacity->BlockLength * capacity->LastLBA) >> kMegabyteShift);
    } else {
      uint8_t reply16[kReadCapacity16Reply] = {};
      status = oxutil_SendScsiReadCapacity16(device, address, reply16, sizeof reply16, sense,
                                             sizeof sense);
      if (status == RVXGT_SCSISTAT_CHECK_CONDITION) {
        DEV_ERROR(
            "RVSendReadMBCapacity: READ CAPACITY(16) check condition, sense key = %#x, asc = "
            "%#x, ascq = %#x\n",
            sense[kSenseKeyByte] & kSenseKeyMask, sense[kSenseCodeByte],
            sense[kSenseQualifierByte]);
      } else if (status != RVXGT_NONE) {
        DEV_ERROR("RVSendReadMBCapacity: READ CAPACITY(16) failed, rc = %#x\n", status);
      } else {
        ByteReader reply16Reader(bytesOf(reply16));
        capacity->LastLBA = reply16Reader.be64(0);
        capacity->BlockLength = reply16Reader.be32(8);
        const uint64_t sizeMB =
            capacity->LastLBA > kLargeLbaThreshold
                ? ((capacity->LastLBA >> kLargeLbaShift) * capacity->BlockLength) >> kLargeLbaRest
                : (capacity->LastLBA * capacity->BlockLength) >> kMegabyteShift;
        if (sizeMB >= kSizeMBTooLarge) {
          DEV_TRACE("RVSendReadMBCapacity: size of %llu MB too large for 32 bits\n",
                    static_cast<unsigned long long>(sizeMB));
          capacity->SizeMB = kSizeMBTooLarge;
        } else {
          capacity->SizeMB = static_cast<uint32_t>(sizeMB);
        }
      }
    }
  }
  DEV_TRACE("Exit: RVSendReadMBCapacity, rc = %#x\n", status);
  return status;
}
