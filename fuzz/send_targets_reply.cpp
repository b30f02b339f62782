// The data of a SendTargets Text Response as a portal sends it, parsed into discovered targets
// with room for a few records and with room for many.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "access/discovery_replies.h"
#include "core/trace.h"

namespace {

/// The room of a small answer buffer, so that a long reply takes the too-small path.
constexpr uint32_t kFewRecords = 2;
constexpr uint32_t kManyRecords = 300;
constexpr uint16_t kDefaultPort = 3260;
constexpr uint8_t kDefaultAddress[] = {192, 0, 2, 100};
constexpr size_t kIpv6Bytes = 16;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  trace_set_silent(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ISCSIIPADDR portal{};
  for (size_t i = 0; i < sizeof kDefaultAddress; ++i) portal.IPAddress[i] = kDefaultAddress[i];
  // A copy of exactly the reply's size, so that a read past its end is caught.
  const std::vector<uint8_t> reply(data, data + size);
  for (const uint32_t room : {kFewRecords, kManyRecords}) {
    std::vector<DISCOVERED_TARGET> records(room);
    uint32_t count = room;
    oxutil_ParseTextCommandPDU(0, records.data(), reply.data(), static_cast<uint32_t>(size), &count,
                               kDefaultPort, portal);
  }
  // The address texts of a reply, as the parser hands them on.
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  uint8_t address[kIpv6Bytes] = {};
  oxutil_inet6_addr(text.data(), address);
  oxutil_parseIPAddress(text.data(), address, sizeof kDefaultAddress);
  return 0;
}
