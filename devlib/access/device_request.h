// The driver request of a device handle: the device's driver instance in the record, and the send
// on the device's node with the one busy-retry loop.
#pragma once

#include <cstdint>

#include "base/status.h"
#include "osdep/ext_ioctl.h"

/// Fills `record` for one request of `device`: clears it, writes the signature, version, subcode,
/// the buffers the mode names, the two words and the device's driver instance. Returns 1 for a
/// null record or a handle outside the table, else 0. The buffers stay the caller's.
int OSD_InitExtIoctl(uint16_t subCode, void* request, uint32_t requestLength, void* response,
                     uint32_t responseLength, ExtIoctl* record, uint16_t instance,
                     uint32_t callerWord, RVXGT_HANDLE device, uint32_t bufferMode);

/// One request on the device's node with the busy-retry loop. Stores the bytes returned into
/// `bytesReturned` after every send; stores the vendor status into `vendorStatus` (when given) on
/// the failure paths only. Returns 0, a device status translated from the driver's,
/// `RVXGT_INVALID_HANDLE` (nothing sent) for a handle outside the table or a port without an open
/// node, or -1 for a failed ioctl.
RVXGT_STATUS OSD_ioctl(RVXGT_HANDLE device, uint32_t code, uint16_t subCode, void* request,
                       uint32_t requestLength, void* response, uint32_t responseLength,
                       uint32_t* bytesReturned, uint16_t instance, uint32_t callerWord,
                       uint32_t bufferMode, uint32_t* vendorStatus);
