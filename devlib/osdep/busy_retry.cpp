#include "osdep/busy_retry.h"

#include <algorithm>
#include <cerrno>

#include "base/trace.h"
#include "osdep/driver_nodes.h"

namespace {

constexpr size_t kTimePidSize = 64;

}  // namespace

bool driverAccepted(uint32_t status) {
  return status == kDriverSuccess || status == kDriverDataOverrun || status == kDriverDataUnderrun;
}

DriverAnswer sendWithBusyRetry(RVXGT_HANDLE traceDevice, int descriptor, uint32_t code,
                               const ExtIoctl& request, MutableBytes clearBeforeSend,
                               const RetrySender& sender, uint32_t* bytesReturned) {
  DriverAnswer answer;
  char timePid[kTimePidSize];
  uint64_t mark = 0;
  startCmdMilliTimer(&mark);

  for (uint32_t attempt = 0; attempt < kRetryAttempts; ++attempt) {
    answer.record = request;
    if (!clearBeforeSend.empty()) std::fill(clearBeforeSend.begin(), clearBeforeSend.end(), 0);
    errno = 0;
    answer.ioctlResult = OSD_RVSendIoctlCmd(traceDevice, descriptor, code, &answer.record);
    answer.ioctlErrno = errno;
    answer.attempts = attempt + 1;
    if (bytesReturned) *bytesReturned = answer.record.ResponseLength;

    const uint32_t status = answer.record.Status;
    if (status != kDriverSuccess) {
      getTimePidString(timePid, sizeof timePid);
      DEV_TRACE(
          "\n%s-%s(obj) CalledIoctlIter=%d; Device=%d; DevHandle=%d; Status=0x%x; "
          "pext->Instance=%d; pext->DetailStatus=0x%x\n",
          timePid, sender.name, attempt, traceDevice, descriptor, status, answer.record.Instance,
          static_cast<uint32_t>(answer.record.DetailStatus));
    }
    if (!isDriverBusy(status)) {
      if (status != kDriverSuccess && !sender.ownExitLine) {
        DEV_TRACE("%s-%s(obj); EXIT LOOP Loop#=%d; DeltaTime=%d\n", timePid, sender.name, attempt,
                  kRetryStepMs);
      }
      answer.leftBusy = false;
      return answer;
    }

    answer.leftBusy = true;
    DEV_TRACE("%s-%s(obj); RETRY LOOP Loop#=%d; DeltaTime=%d\n", timePid, sender.name, attempt + 1,
              kRetryStepMs);
    if (checkCmdTimeExceeded(mark, kRetryAttempts, kRetryStepMs)) {
      DEV_TRACE("%s-%s(obj); EXCEEDED TIME LIMIT FOR RETRY LOOP Loop#=%d; DeltaTime=%d\n", timePid,
                sender.name, attempt, kRetryStepMs);
      break;
    }
    // No pause after the last attempt: nothing follows it.
    if (attempt + 1 < kRetryAttempts) OSD_SleepMillis(kRetryStepMs);
  }
  return answer;
}

RVXGT_STATUS answerStatus(const DriverAnswer& answer) {
  if (!driverAccepted(answer.record.Status)) return oxutil_RVXlateRVXErr(&answer.record);
  return static_cast<RVXGT_STATUS>(answer.ioctlResult);
}
