// The one busy-retry loop behind every driver request, and the reading of its outcome. The
// general sender `OSD_ioctl` and the senders with traces of their own (node and MAC probes, SCSI
// pass-through, logout) all send through it.
#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "osdep/ext_ioctl.h"

/// What the last send of a request left behind.
struct DriverAnswer {
  ExtIoctl record;        ///< as the driver answered the last send
  int ioctlResult = 0;    ///< of the last send: 0, -1 or `RVXGT_OUT_OF_MEMORY`
  int ioctlErrno = 0;     ///< errno after a failed send
  uint32_t attempts = 0;  ///< sends made
  bool leftBusy = false;  ///< the loop ended on a busy status (time limit or last attempt)
};

/// How a sender's loop traces. Its lines name the sender; a sender that traces how the loop ended
/// itself turns the exit line off.
struct RetrySender {
  const char* name;
  bool ownExitLine = false;
};

/// Sends `request` (as `OSD_InitExtIoctl` filled it) on `descriptor` until the driver is not
/// busy: at most kRetryAttempts sends kRetryStepMs apart, and none once more than
/// kRetryAttempts * kRetryStepMs have passed. Every send starts from a fresh copy of `request`;
/// `clearBeforeSend` (a response buffer, may be empty) is cleared before each. `bytesReturned`,
/// when given, gets the `ResponseLength` of every send. `traceDevice` serves the trace only.
DriverAnswer sendWithBusyRetry(RVXGT_HANDLE traceDevice, int descriptor, uint32_t code,
                               const ExtIoctl& request, MutableBytes clearBeforeSend,
                               const RetrySender& sender, uint32_t* bytesReturned = nullptr);

/// Whether the driver's status means success: 0, and the over- and underrun statuses 7 and 8.
bool driverAccepted(uint32_t status);

/// The result of an answered request: the translated device status when the driver's status is a
/// failure (a busy status left by the loop included); else 0 when the send succeeded, else the
/// send's result.
RVXGT_STATUS answerStatus(const DriverAnswer& answer);
