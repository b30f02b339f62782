// The calls that make a port act: ping, loopback test, beaconing, reset and router solicitation.
#include "api/diag_api.h"

#include <cstring>

#include "access/device_call.h"
#include "access/device_request.h"
#include "access/mailbox.h"
#include "access/opx_library.h"
#include "base/ids.h"
#include "base/trace.h"
#include "osdep/driver_nodes.h"
#include "osdep/ext_ioctl.h"

namespace {

constexpr uint32_t kIpv4Bytes = 4;
constexpr uint32_t kIpv6Bytes = 16;
/// Word 7 of a first-generation loopback command: the external test's option.
constexpr uint32_t kLoopbackOptionWord = 7;

uint32_t libraryHandle(const DeviceCall& call) {
  return static_cast<uint32_t>(call.port().OPXHandle);
}

const char* testName(uint32_t type) {
  if (type == kLoopbackInternal) return "Internal Loopback";
  if (type == kLoopbackExternal) return "External Loopback";
  return "Unknown";
}

/// One driver request of these calls, instance 0.
RVXGT_STATUS send(const DeviceCall& call, uint32_t code, void* record, uint32_t length,
                  uint32_t mode, uint32_t callerWord = 0) {
  uint32_t returned = 0;
  void* response = mode == kRequestOnly ? nullptr : record;
  return OSD_ioctl(call.device(), code, 0, record, length, response,
                   mode == kRequestOnly ? 0 : length, &returned, 0, callerWord, mode, nullptr);
}

/// The diagnostic-test request, through the closed library or the driver.
RVXGT_STATUS sendDiagTest(const DeviceCall& call, DiagTestRequest& request) {
  if (call.viaLibrary()) return IFOPXDiagTest(libraryHandle(call), &request);
  return send(call, INT_CC_DIAG_TEST, &request, sizeof request, kRequestAndResponse);
}

/// A first-generation port in driver mode: the mailbox command.
RVXGT_STATUS mailboxLoopback(const DeviceCall& call, uint32_t type, bool option) {
  MailboxPassthru command{};
  command.command[0] = kDiagLoopback;
  command.command[1] = type;
  // The option belongs to the external test; an internal one goes without it.
  command.command[kLoopbackOptionWord] = option && type == kLoopbackExternal ? 1 : 0;
  uint8_t reply[kMailboxCommandSize] = {};
  MailboxStage stage = MailboxStage::kNone;
  const RVXGT_STATUS status = mailboxExchange(call.device(), command, reply, sizeof reply, &stage);
  if (stage == MailboxStage::kSend) {
    DEV_ERROR("RVPerformLoopBackTest: set passthru failed.\n");
    return status;
  }
  if (status == RVXGT_NONE) return RVXGT_NONE;
  MailboxPassthru answer;
  memcpy(&answer, reply, sizeof answer);
  const RVXGT_STATUS failure =
      stage == MailboxStage::kStatus ? oxutil_checkPassthruStatus(&answer) : RVXGT_NONE;
  DEV_ERROR(
      "RVPerformLoopBackTest Failure: testtype = %s, statusRet: 0x%x, failure = 0x%x, "
      "ErrorStr=%s\n",
      testName(type), status, failure, RVGetErrorStringiSCSI(status));
  return RVXGT_FAILED;
}

/// A converged port, or any port of the closed library: the diagnostic test.
RVXGT_STATUS diagLoopback(const DeviceCall& call, uint32_t type) {
  if (type != kLoopbackExternal) type = kLoopbackInternal;
  DiagTestRequest request{};
  request.command[0] = kDiagLoopback;
  request.command[1] = type;
  const RVXGT_STATUS sent = sendDiagTest(call, request);
  RVXGT_STATUS result = RVXGT_NONE;
  if (sent == RVXGT_NONE && request.status[0] == kDiagDone) {
    DEV_TRACE("RVPerformLoopBackTest Success: testtype = %s, statusRet: %x\n", testName(type),
              sent);
  } else {
    DEV_TRACE("RVPerformLoopBackTest Failure: IOCTL INT_CC_DIAG_TEST ReturnStatus: 0x%x\n", sent);
    const uint32_t failureType = request.status[1];
    const bool named = failureType < kLoopbackFailureNames.size();
    result = named ? RVXGT_FAILED : RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION;
    DEV_TRACE("RVPerformLoopBackTest Failure: testtype = %s, FailureType=%s, ReturnStatus: %x\n",
              testName(type), named ? kLoopbackFailureNames[failureType] : "Unknown", sent);
  }
  if (result == RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION) {
    DEV_WARNING(
        "RVPerformLoopBackTest Failure - Current Driver Version Does Not Support LoopBack: "
        "statusRet: 0x%x, ErrorStr=%s\n",
        result, RVGetErrorStringiSCSI(result));
  } else if (type == kLoopbackInternal) {
    // The adapter needs this time after an internal test; the lock stays held.
    OSD_SleepMillis(kInternalLoopbackPauseMs);
  }
  return result;
}

struct BeaconOutcome {
  uint32_t detail;
  RVXGT_STATUS result;
  const char* line;
};
constexpr BeaconOutcome kBeaconOutcomes[] = {
    {kBeaconUnknownFailure, RVXGT_FAILED,
     "RVSetBeaconing Unknown Failure: Cmd=0x%x ReturnStatus: %x, MB Status=0x%x\n"},
    {kBeaconCommandFailure, RVXGT_FAILED,
     "RVSetBeaconing Command Failure: Cmd=0x%x ReturnStatus: %x, MB Status=0x%x\n"},
    {kBeaconParameterFailure, RVXGT_INVALID_PARAMETER,
     "RVSetBeaconing Parameter Failure: Cmd=0x%x ReturnStatus:  %x, MB Status=0x%x\n"},
};

}  // namespace

RVXGT_STATUS RVDiagPing(RVXGT_HANDLE device, const PingRecord* ping, uint32_t option) {
  DEV_ENTER(device, "Enter: %s\n", __func__);
  DeviceCall call(device, __func__, kLateLines);
  if (call.failed()) return call.status();
  if (ping == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  PingRequest request{};
  request.PacketSize = ping->PacketSize;
  request.AddressType = ping->Address.Type;
  if (ping->Address.Type == kAddressIPv6) {
    request.IPv6Options = static_cast<uint16_t>(kPingIPv6 | option);
    memcpy(request.Address, ping->Address.IPAddress, kIpv6Bytes);
  } else {
    memcpy(request.Address, ping->Address.IPAddress, kIpv4Bytes);
  }
  const RVXGT_STATUS status = call.viaLibrary() ? IFOPXDiagPing(libraryHandle(call), &request)
                                                : send(call, INT_CC_DIAG_PING, &request,
                                                       sizeof request, kRequestAndResponse);
  return call.finish(status);
}

RVXGT_STATUS RVPerformLoopBackTest(RVXGT_HANDLE device, uint32_t type) {
  DeviceCall call(device, __func__, kErrorTextLines);
  if (call.failed()) return call.status();
  const bool option = (type & kLoopbackOption) != 0;
  type &= ~kLoopbackOption;
  const RVXGT_STATUS status = !call.isConverged() && !call.viaLibrary()
                                  ? mailboxLoopback(call, type, option)
                                  : diagLoopback(call, type);
  return call.finish(status);
}

RVXGT_STATUS RVSetBeaconing(RVXGT_HANDLE device, uint32_t on) {
  DEV_ENTER(device, "Enter: %s\n", __func__);
  DeviceCall call(device, __func__, kLateErrorTextLines);
  if (call.failed()) return call.status();
  if (!call.isConverged()) {
    const RVXGT_STATUS refused = RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
    DEV_TRACE("RVSetBeaconing Not Supported For HBA Model ret = 0x%x, ErrorStr=%s\n", refused,
              RVGetErrorStringiSCSI(refused));
    return call.finish(refused);
  }
  DiagTestRequest request{};
  request.command[0] = kDiagBeacon;
  request.command[4] = on != 0 ? kBeaconOn : kBeaconOff;
  const uint32_t subCommand = request.command[4];
  const RVXGT_STATUS sent = sendDiagTest(call, request);
  if (sent == RVXGT_NONE && request.status[0] == kDiagDone) {
    DEV_TRACE("RVSetBeaconing Success: statusRet: %x\n", sent);
    DEV_TRACE("RVSetBeaconing Cmd Success: Cmd=0x%x ReturnStatus: %x, MB Status=0x%x\n", subCommand,
              sent, request.status[1]);
    return call.finish(RVXGT_NONE);
  }
  const uint32_t detail = request.status[1];
  for (const BeaconOutcome& outcome : kBeaconOutcomes) {
    if (outcome.detail != detail) continue;
    DEV_TRACE(outcome.line, subCommand, outcome.result, detail);
    return call.finish(outcome.result);
  }
  const RVXGT_STATUS result = RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION;
  DEV_TRACE(
      "RVSetBeaconing Driver does not support Failure: Cmd=0x%x ReturnStatus:  %x, MB "
      "Status=0x%x\n",
      subCommand, result, detail);
  DEV_WARNING(
      "RVSetBeaconing Failure - Current Driver Version Does Not Beaconing: statusRet: "
      "0x%x, ErrorStr=%s\n",
      result, RVGetErrorStringiSCSI(result));
  return call.finish(result);
}

RVXGT_STATUS RVResetHBA(RVXGT_HANDLE device, const ResetRecord* reset) {
  DeviceCall call(device, __func__, kWriteLines);
  if (call.failed()) return call.status();
  ResetRecord record{};
  if (reset != nullptr) record.ResetOptions = reset->ResetOptions;
  const RVXGT_STATUS status =
      call.viaLibrary() ? IFOPXHBAReset(libraryHandle(call), &record)
                        : send(call, INT_CC_HBA_RESET, &record, sizeof record, kRequestOnly);
  return call.finish(status);
}

RVXGT_STATUS RVSendIPv6RouterSolic(RVXGT_HANDLE device, const uint8_t* request) {
  DeviceCall call(device, __func__, kWriteLines);
  if (call.failed()) return call.status();
  if (call.port().hbaModel <= kModelJ327) {
    DEV_REFUSAL("RVSendIPv6RouterSolic: J315 model not allowed.\n");
    return call.finish(RVXGT_UNSUPPORTED_VERSION);
  }
  if (request == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  if (call.viaLibrary()) return call.finish(RVXGT_COMMAND_NOT_SUPPORTED);
  uint8_t copy[kRouterSolicitationSize];
  memcpy(copy, request, sizeof copy);
  uint32_t returned = 0;
  return call.finish(OSD_ioctl(device, EXT_CC_SEND_ROUTER_SOL, 0, copy, sizeof copy, nullptr, 0,
                               &returned, 0, kCallerWordAll, kRequestOnly, nullptr));
}
