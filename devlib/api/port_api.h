// The device calls that read what a port says about itself: its node and physical port, the
// versions of its two firmware images, the driver's properties, the running firmware's state, the
// state of one IP address, the firmware's start time, and a discovered target's portal and node.
//
// Each runs in the frame of access/device_call.h (the handle is tested first, then the lock is
// taken) with kQueryLines unless its line says otherwise, clears the record it fills, and leaves
// the record the caller's. A null record gives RVXGT_INVALID_PARAMETER with the lock released.
#pragma once

#include <cstdint>

#include "base/api_records.h"
#include "base/port_records.h"
#include "base/status.h"

/// Mailbox command of the firmware uptime: seconds in out-mailbox 5, milliseconds in 6.
inline constexpr uint32_t kMailboxUptime = 0x09;
inline constexpr uint32_t kUptimeSecondsOffset = 52;
inline constexpr uint32_t kUptimeMillisecondsOffset = 56;
/// The flash request of the firmware property read: 128 KiB of data and a 16-byte head.
inline constexpr uint32_t kFirmwareImageRequest = 0x20010;
/// The board names that have one port: their `OEMModelStr` holds one of these.
inline constexpr const char* kSinglePortBoards[] = {"J315", "J340", "J350"};

/// Fills the node record, the device record's `PCI_ID` and `DevicePath`, and the physical port
/// fields (converged: the system information, whose failure is not the call's; first generation:
/// NVRAM MAC at 1006, whose failure is). The node read's failure is returned.
RVXGT_STATUS RVGetHbaDeviceNodePropertyiSCSI(RVXGT_HANDLE device, HBAISCSINODE* node);

/// The version texts of firmware images 1 and 2 in flash; kUnknownVersionText for an image whose
/// download header does not suit the port. `RVXGT_OUT_OF_MEMORY`, or a failed flash read.
RVXGT_STATUS RVGetHbaDeviceFirmwarePropertyiSCSI(RVXGT_HANDLE device, FirmwareProps* props);

/// The driver's properties, from the driver or the closed library (`DriverType` tells which). A
/// null record and a bad handle are refused before the lock with lines of their own.
RVXGT_STATUS RVGetHbaDeviceDriverPropertyiSCSI(RVXGT_HANDLE device, DRIVERPROPS* props);

/// The firmware's state, link and DHCP bits: by mailbox 0x69 (a failed reply `RVXGT_UNKNOWN`) or
/// from the closed library (whose failure is returned after the conversion).
RVXGT_STATUS RVGetHbaFWStateProps(RVXGT_HANDLE device, FWSTATEPROPS* state);

/// The state of address `index`. Not J315 (`RVXGT_UNSUPPORTED_VERSION`, no trace).
RVXGT_STATUS RVGetIPState(RVXGT_HANDLE device, uint32_t index, IpStateRecord* state);

/// The time the firmware started: now less its uptime. kEnterOnlyLines; "Exit: RVGetFWBootTime\n".
RVXGT_STATUS RVGetFWBootTime(RVXGT_HANDLE device, FWBOOTTIME* bootTime);

/// A discovered target's portal: the driver's or library's reply with the address of the target's
/// entry. A failed entry read is returned with the record completed from a cleared entry.
RVXGT_STATUS RVGetDiscPortalPropertyiSCSI(RVXGT_HANDLE device, uint16_t unused, uint32_t index,
                                          uint32_t unused2, DiscPortalProps* portal);

/// A discovered target's node: the reply's words and the entry's `EntryInfo`; `ScsiAddr` is
/// kNoScsiAddress thrice for a disabled entry or one without an active session.
RVXGT_STATUS RVGetDiscNodePropertyiSCSI(RVXGT_HANDLE device, uint16_t unused, uint32_t index,
                                        uint32_t unused2, DiscNodeProps* node);
