// The SendTargets wrapper of the closed library: one discovery into a buffer of the binding's own,
// whose complete results are copied into the caller's buffer field by field.
#include <algorithm>
#include <cstring>
#include <string>

#include "access/opx_calls.h"
#include "access/opx_library.h"
#include "base/api_records.h"
#include "base/bytes.h"
#include "base/text.h"
#include "base/trace.h"

namespace {

constexpr OpxSlot kSlot = kOpxSlotOPXSetInteractiveSendTarget;
constexpr uint32_t kDumpLimit = 1000;
constexpr uint32_t kDumpLineBytes = 32;
constexpr uint32_t kDumpWordBytes = 4;
constexpr uint32_t kAddressSumBytes = 6;

/// The result buffer of the library; freed with the scope.
class ResultBuffer {
 public:
  explicit ResultBuffer(uint32_t size) : bytes_(static_cast<uint8_t*>(opxif_ZMalloc(size))) {}
  ResultBuffer(const ResultBuffer&) = delete;
  ResultBuffer& operator=(const ResultBuffer&) = delete;
  ~ResultBuffer() {
    if (bytes_ != nullptr) opxif_PtrFree(reinterpret_cast<void**>(&bytes_));
  }
  uint8_t* get() const { return bytes_; }

 private:
  uint8_t* bytes_;
};

/// The first bytes of the library's reply, whole lines of eight four-byte groups only.
void dumpReply(uint32_t handle, Bytes reply) {
  if (testDoTrace(kDevTrace)) return;
  const size_t lines = std::min<size_t>(reply.size(), kDumpLimit) / kDumpLineBytes;
  for (size_t line = 0; line < lines; ++line) {
    std::string text = formatText("%05zu:", line * kDumpLineBytes);
    for (uint32_t group = 0; group < kDumpLineBytes; group += kDumpWordBytes) {
      text += ' ';
      for (uint32_t byte = 0; byte < kDumpWordBytes; ++byte) {
        text += formatText("%02x", reply[line * kDumpLineBytes + group + byte]);
      }
    }
    RVfprintf(handle, __FILE__, __LINE__, kDevTrace, "%s\n", text.c_str());
  }
}

/// The fields of one result that reach the caller; the reserved bytes stay zero.
DISCOVERED_TARGET copiedTarget(const DISCOVERED_TARGET& from) {
  DISCOVERED_TARGET to{};
  memcpy(to.Name, from.Name, sizeof to.Name);
  to.TPGID = from.TPGID;
  to.IPADD = from.IPADD;
  to.Port = from.Port;
  to.CHAPIdx = from.CHAPIdx;
  to.bidiCHAP = from.bidiCHAP;
  memcpy(to.InitSess, from.InitSess, sizeof to.InitSess);
  to.Flags = from.Flags;
  to.Res = from.Res;
  return to;
}

/// Only traced: a result with an address and a known address type.
bool looksValid(const DISCOVERED_TARGET& target) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < kAddressSumBytes; ++i) sum += target.IPADD.IPAddress[i];
  return sum != 0 && target.IPADD.Type <= kAddressIPv6;
}

}  // namespace

RVXGT_STATUS IFOPXSetInteractiveSendTarget(uint32_t handle, void* request, uint32_t bufferSize,
                                           uint32_t* bytesReturned, uint32_t* state,
                                           uint8_t* buffer) {
  if (buffer == nullptr || request == nullptr || bytesReturned == nullptr || state == nullptr) {
    RVfprintf(handle, __FILE__, __LINE__, kDevTrace,
              "Exit: IFOPXSetInteractiveSendTarget() NULL Input Parameter\n");
    return OPXMGT_INVALID_PARAMETER;
  }
  memset(buffer, 0, bufferSize);
  if (opxDriverLacks(kOpxWrapperGates[kSlot].featureBit)) {
    *bytesReturned = 0;
    *state = kOpxSendtargetsStateDone;
    RVfprintf(handle, __FILE__, __LINE__, kDevTrace,
              "Exit: IFOPXSetInteractiveSendTarget() rc=0x%x **DISABLED**, mask=0x%x\n",
              RVXGT_COMMAND_NOT_SUPPORTED, opxbinding::g_OPXAPIFeatures.DriverSupported1);
    return RVXGT_COMMAND_NOT_SUPPORTED;
  }
  RVfprintf(handle, __FILE__, __LINE__, kDevEntry, "Enter: IFOPXSetInteractiveSendTarget() \n");
  const auto entry = boundEntry<kSlot>();
  if (entry == nullptr) {
    opxTraceExit(kSlot, handle, OPXMGT_COMMAND_NOT_SUPPORTED);
    return OPXMGT_COMMAND_NOT_SUPPORTED;
  }
  if (*state == kOpxSendtargetsStateNone) {
    *bytesReturned = 0;
    return RVXGT_NONE;
  }

  // An empty buffer still lets the library say how much it found.
  const ResultBuffer result(std::max<uint32_t>(bufferSize, 1));
  if (result.get() == nullptr) {
    opxTraceExit(kSlot, handle, RVXGT_OUT_OF_MEMORY);
    return RVXGT_OUT_OF_MEMORY;
  }
  uint32_t returned = 0;
  uint32_t returnedState = 0;
  RVXGT_STATUS status = entry(handle, request, bufferSize, &returned, &returnedState, result.get());
  *state = returnedState;
  *bytesReturned = returned;
  memset(buffer, 0, bufferSize);

  if (returnedState == kOpxSendtargetsStateDone) {
    // The library's count is not trusted beyond the buffer it was given.
    const uint32_t available = std::min(bufferSize, returned);
    const uint32_t reported = returned / kOpxDiscoveredTargetSize;
    const uint32_t fitting = available / kOpxDiscoveredTargetSize;
    if (reported > fitting) status = RVXGT_BUFFER_TOO_SMALL;
    if (reported != 0) {
      RVfprintf(handle, __FILE__, __LINE__, kDevRefusal,
                "IFOPXSetInteractiveSendTarget: numTargetsOut=%u, bufferInputSizeTgts=%u, "
                "buffCpy=%u, bytesReturned=%u\n",
                reported, bufferSize / kOpxDiscoveredTargetSize, fitting, returned);
      dumpReply(handle, Bytes(result.get(), available));
    }
    for (uint32_t i = 0; i < fitting; ++i) {
      DISCOVERED_TARGET from{};
      memcpy(&from, result.get() + i * kOpxDiscoveredTargetSize, sizeof from);
      const DISCOVERED_TARGET to = copiedTarget(from);
      memcpy(buffer + i * kOpxDiscoveredTargetSize, &to, sizeof to);
      RVfprintf(handle, __FILE__, __LINE__, kDevRefusal, "IFOPXSetInteractiveSendTarget: %s %u\n",
                looksValid(to) ? "Valid Target Entry" : "Bad Target Entry", i);
    }
  }
  opxTraceExit(kSlot, handle, status);
  return status;
}
