// The logout of a target: the driver's request, or the closed library's, and the forced logout by
// mailbox commands when the driver's does not take.
#include <cstring>

#include "access/device_request.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/mailbox.h"
#include "access/opx_library.h"
#include "access/scsi.h"
#include "base/api_records.h"
#include "base/trace.h"
#include "osdep/access_lock.h"
#include "osdep/busy_retry.h"
#include "osdep/driver_nodes.h"

namespace {

constexpr uint32_t kLibrarySettleMs = 200;
constexpr uint32_t kLibraryPollMs = 2000;
constexpr uint32_t kForcedPauseMs = 3000;
constexpr uint16_t kOptionOne = 1;
constexpr uint32_t kStateUnknown = UINT32_MAX;
constexpr size_t kTimePidSize = 64;

constexpr RetrySender kLogoutSender{"OSD_SendiSCSILogout", true};

DriverLogoutRecord wireRecord(const LogoutRequest& request, bool viaLibrary) {
  DriverLogoutRecord record{};
  record.targetId = request.targetId;
  record.secondWord = request.secondWord;
  if (request.options == kLogoutSession) {
    record.option = kWireLogoutSession;
  } else if (request.options == kOptionOne && !viaLibrary) {
    record.option = kWireLogoutOne;
  } else {
    record.option = kWireLogoutOther;
  }
  record.newTargetId = request.newTargetId;
  return record;
}

/// The target entry's state; kStateUnknown when it cannot be read.
uint32_t targetState(RVXGT_HANDLE device, uint16_t targetId) {
  DEVICEENTRYISCSI entry{};
  return RVGetDDBEntry(device, &entry, targetId) == RVXGT_NONE ? entry.DeviceState : kStateUnknown;
}

/// A disabled target never gets back to state 0 after a session logout; it stays without a
/// connection, which is logged out as well.
bool loggedOut(uint32_t state, const LogoutRequest& request, bool viaLibrary) {
  return state == kDeviceUnassigned ||
         (viaLibrary && request.options == kLogoutSession && state == kDeviceNoConnection);
}

RVXGT_STATUS libraryLogout(RVXGT_HANDLE device, const LogoutRequest& request) {
  const GLOBAL_DEVICE& port = globalDevice[device];
  DriverLogoutRecord record = wireRecord(request, true);
  const RVXGT_STATUS status = IFOPXLogOutDDB(static_cast<uint32_t>(port.OPXHandle), &record);
  DEV_TRACE("OSD_SendiSCSILogout: OPXAPI LogOutDDB[%d] rc = %x\n", request.targetId, status);
  if (status != RVXGT_NONE) return RVXGT_DDB_LOGOUT_FAIL;

  OSD_SleepMillis(kLibrarySettleMs);
  uint32_t state = targetState(device, request.targetId);
  const uint32_t attempts = request.attempts != 0 ? request.attempts : kLibraryLogoutAttempts;
  for (uint32_t attempt = 0; attempt < attempts && !loggedOut(state, request, true); ++attempt) {
    DEV_TRACE("RVX: %d Logout DDB[%d] not yet successful! %x State: %d \n", attempt,
              request.targetId, status, state);
    DEV_TRACE(
        "***OSD_SendiSCSILogout: OPXAPI Mode Logout not yet successful, just wait ***, rc = %x\n",
        status);
    OSD_SleepMillis(kLibraryPollMs);
    state = targetState(device, request.targetId);
  }
  if (loggedOut(state, request, true)) return RVXGT_NONE;
  DEV_ERROR("OSD_SendiSCSILogout: Wait for Logout[%d] failed! %d State: %d \n", request.targetId, 0,
            state);
  return RVXGT_DDB_LOGOUT_FAIL;
}

/// One mailbox command of the forced logout: the logout (which may also answer "accepted") or the
/// free command (which must complete). Returns the status of moving the command and its reply; a
/// reply that reports a failure is traced, and the entry's state then tells whether the logout
/// took.
RVXGT_STATUS forcedCommand(RVXGT_HANDLE device, const LogoutRequest& request, bool logout) {
  MailboxPassthru command{};
  command.command[0] = logout ? kMailboxLogout : kMailboxFreeDdb;
  command.command[1] = request.targetId;
  if (logout) {
    command.command[2] = request.secondWord;
    command.command[3] = kMailboxLogoutOption;
  }
  MailboxPassthru reply{};
  MailboxStage failed = MailboxStage::kNone;
  RVXGT_STATUS status =
      mailboxExchange(device, command, reinterpret_cast<uint8_t*>(&reply), sizeof reply, &failed);
  if (status == RVXGT_NONE && !logout && reply.status[0] != kMailboxComplete) {
    status = RVXGT_FW_MAILBOX;
    failed = MailboxStage::kStatus;
  }
  if (logout && failed == MailboxStage::kSend) {
    DEV_ERROR("OSD_SendiSCSILogout+INT_MB_LOGOUT: set passthru failed, rc = %x\n", status);
  } else if (logout) {
    DEV_TRACE("OSD_SendiSCSILogout+INT_MB_LOGOUT: set passthru passed, rc = %x\n", status);
    if (status != RVXGT_NONE) {
      DEV_ERROR("OSD_SendiSCSILogout: get passthru failed, rc = %x\n", status);
    }
  } else if (failed == MailboxStage::kSend) {
    DEV_ERROR(
        "OSD_SendiSCSILogout+INT_MB_FREE_DDB: Free DDB mbx failed! Target ID: %x, statusRet: %x "
        "\n",
        request.targetId, status);
  } else if (status != RVXGT_NONE) {
    DEV_ERROR("OSD_SendiSCSILogout: Free DDB mbx failed! Target ID: %x, statusRet: %x mbx: %x\n",
              request.targetId, status, reply.status[0]);
  }
  return failed == MailboxStage::kStatus ? RVXGT_NONE : status;
}

RVXGT_STATUS forcedLogout(RVXGT_HANDLE device, const LogoutRequest& request,
                          RVXGT_STATUS driverResult) {
  const uint32_t attempts = request.attempts != 0 ? request.attempts : kForcedLogoutAttempts;
  RVXGT_STATUS result = driverResult;
  uint32_t state = targetState(device, request.targetId);
  for (uint32_t attempt = 0; attempt < attempts && !loggedOut(state, request, false); ++attempt) {
    if (forcedCommand(device, request, true) == RVXGT_OUT_OF_MEMORY) {
      return RVXGT_OUT_OF_MEMORY;
    }
    OSD_SleepMillis(kForcedPauseMs);
    result = forcedCommand(device, request, false);
    if (result == RVXGT_OUT_OF_MEMORY) return result;
    state = targetState(device, request.targetId);
  }
  // A logout that takes effect on the last attempt has succeeded all the same.
  if (!loggedOut(state, request, false)) {
    DEV_ERROR("OSD_SendiSCSILogout: Forced Logout[%d] failed! %d State: %d \n", request.targetId, 0,
              state);
    return RVXGT_DDB_LOGOUT_FAIL;
  }
  return result;
}

RVXGT_STATUS driverLogout(RVXGT_HANDLE device, const LogoutRequest& request) {
  const GLOBAL_DEVICE& port = globalDevice[device];
  if (port.handle <= 0) return RVXGT_INVALID_HANDLE;
  DriverLogoutRecord record = wireRecord(request, false);
  ExtIoctl ioctlRecord;
  if (OSD_InitExtIoctl(0, &record, sizeof record, nullptr, 0, &ioctlRecord, 0, 0, device,
                       kRequestOnly) != 0) {
    DEV_ERROR("OSD_SendiSCSILogout: InitExtIoctl failed, rc = %x\n", 1);
    return RVXGT_DDB_LOGOUT_FAIL;
  }
  const DriverAnswer answer =
      sendWithBusyRetry(device, port.handle, INT_CC_LOGOUT_ISCSI, ioctlRecord, {}, kLogoutSender);
  char timePid[kTimePidSize];
  getTimePidString(timePid, sizeof timePid);
  const uint32_t status = answer.record.Status;
  const uint32_t loop = answer.attempts - 1;
  if (answer.leftBusy) {
    DEV_TRACE(
        "%s-OSD_SendiSCSILogout(obj); EXIT LOOP Loop#=%d; DeltaTime=%d Exceeded Retry IOCTL loop "
        "status=0x%x\n",
        timePid, loop, kRetryStepMs, status);
  } else if (status == kDriverSuccess) {
    DEV_TRACE("%s-OSD_SendiSCSILogout(obj); EXIT LOOP Loop#=%d; DeltaTime=%d Good status=0x%x\n",
              timePid, loop, kRetryStepMs, status);
  } else {
    DEV_TRACE("%s-OSD_SendiSCSILogout(obj); EXIT LOOP Loop#=%d; DeltaTime=%d Failed status=0x%x\n",
              timePid, loop, kRetryStepMs, status);
  }
  if (answer.ioctlResult == 0 && status == kDriverSuccess) return RVXGT_NONE;
  return forcedLogout(device, request, answerStatus(answer));
}

}  // namespace

RVXGT_STATUS OSD_SendiSCSILogout(RVXGT_HANDLE device, const LogoutRequest* request) {
  if (!isDeviceHandle(device) || !request) return RVXGT_INVALID_PARAMETER;
  const AccessLock lock;
  if (!lock.held()) return RVXGT_CANNOT_RESERVE_MUTEX;

  RVXGT_STATUS result = globalDevice[device].isOPXAPIMode ? libraryLogout(device, *request)
                                                          : driverLogout(device, *request);
  if (result == RVXGT_OUT_OF_MEMORY) return result;
  if (result != RVXGT_NONE) result = RVXGT_DDB_LOGOUT_FAIL;
  DEV_TRACE("Exit: OSD_SendiSCSILogout, rc = %x\n", result);
  return result;
}
