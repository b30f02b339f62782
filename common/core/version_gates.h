// Whether the host, a driver, firmware or boot-code level supports a feature. Every gate returns
// 1 for "not supported" and 0 for "supported", and fails closed: a missing version text or one
// that lacks a number the rule needs is not supported.
#pragma once

#include <cstdint>

inline constexpr int32_t kGateSupported = 0;
inline constexpr int32_t kGateNotSupported = 1;

/// Up to four numbers of a dotted version text (each read from the start of its part) and their
/// count. 0, or 1 for NULL or "", a negative part or a fifth part (the first four are stored).
struct VersionNumbers {
  uint32_t number[4];
  uint32_t count;
};
int32_t iutils_getVersionFromVerString(VersionNumbers* out, const char* text);

/// A driver version major.minor from 3.10 on.
int32_t OSD_iSNSSupported(const char* driverVersion);
/// Boot code from 1.6 on a J315, from 1.0 on a J327; every other model.
int32_t OSD_BootcodeSupported(uint32_t major, uint32_t minor, int32_t model);
/// Firmware from 1.0.0.10 on a J315; every other model.
int32_t OSD_DelayedAckSupported(const char* firmwareVersion, int32_t model);
/// A driver of major 3 from minor 24 on, of any other major from 5.0.4 on.
int32_t OSD_DriverSupportsRestoreDefaults(const char* driverVersion, int32_t model);
/// Firmware at or above a.b.c.d.
int32_t OSD_FWSupports(const char* firmwareVersion, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
/// Reading boot code: J315 from 1.0.0.6, J327 from 1.0.0.0, J339 and the converged models.
int32_t OSD_FWSupportsReadBootcode(const char* firmwareVersion, int32_t model);
/// Writing boot code: J315 from 1.0.0.9, J327 from 1.0.0.0, J339 and the converged models.
int32_t OSD_FWSupportsWriteBootcode(const char* firmwareVersion, int32_t model);
/// Any machine but ia64.
int32_t OSD_HWSupportsBootcode();
