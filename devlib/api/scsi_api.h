// The SCSI commands the device API sends to a target's LUN: REPORT LUNS (with a scan of LUNs by
// INQUIRY when the target cannot answer it), INQUIRY, READ CAPACITY(10), and the size of a LUN in
// megabytes. They build the CDB and read the answer; RVSendScsiPassThruiSCSI (access/identity.h)
// carries each command under its own hold of the lock. They take no lock and write their own
// lines. The buffers stay the caller's.
#pragma once

#include <cstdint>

#include "access/scsi.h"
#include "base/status.h"
#include "base/target_records.h"

/// The LUN list of the target into `list` (`length` bytes): 0 with the target's list,
/// `RVXGT_API_BUILT_DATA` with one built by the INQUIRY scan of LUNs 0 to kLunScanCount - 1,
/// `RVXGT_BUFFER_TOO_SMALL` when the built list left LUNs out; else the REPORT LUNS failure. A
/// check condition other than ILLEGAL REQUEST is returned without a scan.
RVXGT_STATUS RVSendScsiReportLunsCmdiSCSI(RVXGT_HANDLE device, const ScsiAddress* address,
                                          uint32_t* list, uint32_t length, uint8_t* sense,
                                          uint32_t senseLength);

/// Standard INQUIRY data (at most kInquiryLengthMax bytes asked) into `data`; the pass-through's
/// status.
RVXGT_STATUS RVSendScsiInquiryCmdiSCSI(RVXGT_HANDLE device, const ScsiAddress* address,
                                       uint8_t* data, uint32_t length, uint8_t* sense,
                                       uint32_t senseLength);

/// READ CAPACITY(10) data into `data`; the pass-through's status.
RVXGT_STATUS RVSendScsiReadCapacityCmdiSCSI(RVXGT_HANDLE device, const ScsiAddress* address,
                                            uint8_t* data, uint32_t length, uint8_t* sense,
                                            uint32_t senseLength);

/// The size of the LUN (READ CAPACITY(10), retried once, or (16) when the block address does not
/// fit); 0 or the failure of the last command.
RVXGT_STATUS RVSendReadMBCapacity(RVXGT_HANDLE device, const ScsiAddress* address,
                                  LUN_CAPACITY* capacity);
