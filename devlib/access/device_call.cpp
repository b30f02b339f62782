/*
 * Checks a handle, takes the access lock and writes the trace lines around a call that addresses a
 * port. The constructor leaves either a failure status or a held lock, which lasts as long as the
 * object. `finish` only traces and passes its status through.
 */
#include "access/device_call.h"

#include "base/ids.h"
#include "base/trace.h"
#include "base/utilities.h"

DeviceCall::DeviceCall(RVXGT_HANDLE device, const char* name, const CallLines& lines,
                       std::source_location where)
    : device_(device), name_(name), lines_(lines) {
  // A bad handle is refused before the lock, so that it never waits for another process.
  if (!isOpenPort(device)) {
    status_ = RVXGT_INVALID_HANDLE;
    RVfprintf(kCurrentTraceDevice, where.file_name(), int(where.line()), kDevRefusal,
              "%s: no open port for device handle %u\n", name, device);
    return;
  }
  lock_.emplace();
  if (!lock_->held()) {
    status_ = lock_->status();
    if (lines_.noLock != nullptr) {
      RVfprintf(device, where.file_name(), int(where.line()), lines_.noLockLevel, lines_.noLock,
                name);
    }
    return;
  }
  if (lines_.enter != nullptr) {
    RVfprintf(device, where.file_name(), int(where.line()), kDevEntry, lines_.enter, name);
  }
}

RVXGT_STATUS DeviceCall::finish(RVXGT_STATUS status, std::source_location where) const {
  // The line is written when `testDoTrace` gives 0. Formats that take only the name are fine here,
  // as printf-style formatting ignores surplus arguments.
  if (lines_.exit != nullptr && !testDoTrace(kDevTrace)) {
    RVfprintf(device_, where.file_name(), int(where.line()), kDevTrace, lines_.exit, name_, status,
              RVGetErrorStringiSCSI(status));
  }
  return status;
}

bool DeviceCall::isJ315() const { return port().hbaModel == kModelJ315; }

bool DeviceCall::isConverged() const {
  return oxutil_IsiSCSIGen2ChipSupported(port().hbaModel) != 0;
}
