// The simulated driver: one table row per request it answers, each with its handler. A request
// names its port by the record's driver instance.
#pragma once

#include <cstdint>

#include "model/field.h"
#include "model/state.h"

namespace sim {

struct DriverRequest {
  uint32_t code;
  uint16_t subCode;
  uint16_t instanceWord;
  uint32_t callerWord;
  uint32_t port;
  Bytes in;          // the request buffer
  MutableBytes out;  // the response buffer (may be the same memory)
};

struct DriverReply {
  uint32_t status = 0;
  uint32_t detail = 0;
  uint32_t returned = 0;  // bytes of the response buffer filled
  uint16_t vendorStatus = 0;
  uint32_t logDetail = 0;  // shown in the request log (the pass-through data type)
};

using RequestHandler = void (*)(Host& host, const DriverRequest& request, DriverReply& reply);

struct RequestRow {
  uint32_t code;
  int32_t subCode;  // -1: every subcode
  const char* name;
  RequestHandler handler;
};

/// Answers one ioctl on the node. Returns 0, or -1 with errno set for a record that is not a
/// request of this driver.
int driverIoctl(unsigned long code, void* record);

// Handlers, by subject.
void handleQueryNode(Host&, const DriverRequest&, DriverReply&);
void handleQueryPortal(Host&, const DriverRequest&, DriverReply&);
void handleQueryChip(Host&, const DriverRequest&, DriverReply&);
void handleGetAcb(Host&, const DriverRequest&, DriverReply&);
void handleSetAcb(Host&, const DriverRequest&, DriverReply&);
void handleDisableAcb(Host&, const DriverRequest&, DriverReply&);
void handleInitFwDefaults(Host&, const DriverRequest&, DriverReply&);
void handleIsnsList(Host&, const DriverRequest&, DriverReply&);
void handleIsnsTargets(Host&, const DriverRequest&, DriverReply&);
void handleFwSysInfo(Host&, const DriverRequest&, DriverReply&);
void handleFwState(Host&, const DriverRequest&, DriverReply&);
void handleOperationalInitFw(Host&, const DriverRequest&, DriverReply&);
void handleFwDetail(Host&, const DriverRequest&, DriverReply&);
void handleReset(Host&, const DriverRequest&, DriverReply&);
void handleRegisterAen(Host&, const DriverRequest&, DriverReply&);
void handleGetAen(Host&, const DriverRequest&, DriverReply&);
void handlePassthruGet(Host&, const DriverRequest&, DriverReply&);
void handlePassthruSet(Host&, const DriverRequest&, DriverReply&);
void handleScsi(Host&, const DriverRequest&, DriverReply&);
void handleLogout(Host&, const DriverRequest&, DriverReply&);
void handleDcbxTlv(Host&, const DriverRequest&, DriverReply&);

/// Copies a built record into the response buffer.
void answer(const DriverRequest& request, DriverReply& reply, Bytes record);

}  // namespace sim
