// The driver's iSNS requests beside the raw responses: the first-version target list.
#include "model/driver.h"
#include "model/isns.h"
#include "model/wire.h"

namespace sim {

void handleIsnsList(Host& host, const DriverRequest& request, DriverReply& reply) {
  reply.status = nextIsnsList(host, request.port, request.in, request.out);
  if (reply.status == wire::kStatusOk) reply.returned = static_cast<uint32_t>(request.out.size());
}

}  // namespace sim
