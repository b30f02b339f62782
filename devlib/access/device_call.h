// The frame of every call that addresses a port.
#pragma once

#include <optional>
#include <source_location>

#include "access/device_table.h"
#include "base/status.h"
#include "base/trace.h"
#include "osdep/access_lock.h"

/// The trace lines of a call. Each format takes the call's name; `exit` may go on with the status
/// and its message. A null line is not written.
struct CallLines {
  const char* enter = "Enter: %s\n";
  const char* exit = "Exit: %s, rc = %#x\n";
  const char* noLock = "%s: Cannot reserve mutex\n";
  uint32_t noLockLevel = kDevError;
};

inline constexpr CallLines kQueryLines{};
inline constexpr CallLines kWriteLines{.exit = "Exit: %s: ret = %x\n"};
/// For a call that writes entry and exit lines of its own, or none.
inline constexpr CallLines kOwnLines{.enter = nullptr, .exit = nullptr};

// The other exit lines of the device API's calls. A call that writes its entry line before the
// lock (DEV_ENTER, then the frame) uses kLateLines; one whose exit line names no status, or goes
// at another level than kDevTrace, writes that line itself with a set whose exit is null.
inline constexpr CallLines kBareExitLines{.exit = "Exit: %s\n"};
inline constexpr CallLines kStatusRetLines{.exit = "Exit: %s, statusRet = %#x\n"};
inline constexpr CallLines kRetLines{.exit = "Exit: %s, ret = %x\n"};
inline constexpr CallLines kErrorTextLines{.exit = "Exit: %s, ret = 0x%x, ErrorStr=%s\n"};
inline constexpr CallLines kWriteTextLines{.exit = "Exit: %s: ret = %x (%s)\n"};
inline constexpr CallLines kStatisticsLines{.exit = "Exit %s, rc = %#x\n"};
inline constexpr CallLines kDcbxLines{.enter = nullptr, .exit = "%s: rc=x0%x\n"};
inline constexpr CallLines kEnterOnlyLines{.exit = nullptr};
inline constexpr CallLines kLateLines{.enter = nullptr};
inline constexpr CallLines kLateWriteLines{.enter = nullptr, .exit = "Exit: %s: ret = %x\n"};
inline constexpr CallLines kSendTargetsLines{.exit = "Exit: %s: ret = %x\n",
                                             .noLock = "Enter/Exit: %s, unable to reserve mutex\n",
                                             .noLockLevel = kDevEntry};
/// For a call that writes entry and exit lines of its own and a lock failure as a refusal.
inline constexpr CallLines kOwnRefusedLockLines{
    .enter = nullptr, .exit = nullptr, .noLockLevel = kDevRefusal};
inline constexpr CallLines kLateErrorTextLines{.enter = nullptr,
                                               .exit = "Exit: %s, ret = 0x%x, ErrorStr=%s\n"};

/// Checks the handle, holds the access lock for its lifetime and traces entry and exit.
///
///     DeviceCall call(device, __func__);
///     if (call.failed()) return call.status();
///     ...
///     return call.finish(status);
class DeviceCall {
 public:
  DeviceCall(RVXGT_HANDLE device, const char* name, const CallLines& lines = kQueryLines,
             std::source_location where = std::source_location::current());

  /// The handle names no open port (`RVXGT_INVALID_HANDLE`), or the lock was not obtained.
  bool failed() const { return status_ != RVXGT_NONE; }
  RVXGT_STATUS status() const { return status_; }

  /// Writes the exit line and returns `status`.
  RVXGT_STATUS finish(RVXGT_STATUS status,
                      std::source_location where = std::source_location::current()) const;

  // The rest needs a call that has not failed.
  RVXGT_HANDLE device() const { return device_; }
  const char* name() const { return name_; }
  GLOBAL_DEVICE& port() const { return globalDevice[device_]; }
  bool viaLibrary() const { return port().isOPXAPIMode != 0; }
  bool isJ315() const;
  bool isConverged() const;

 private:
  RVXGT_HANDLE device_;
  const char* name_;
  CallLines lines_;
  RVXGT_STATUS status_ = RVXGT_NONE;
  std::optional<AccessLock> lock_;
};
