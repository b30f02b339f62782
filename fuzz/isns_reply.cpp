// An iSNS server's response as the driver hands it on (the message at its offset in the driver's
// buffer), parsed into discovered targets with room for one record and for many; and the same
// bytes read as the driver's older target records.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "access/discovery_replies.h"
#include "core/trace.h"

namespace {

constexpr uint32_t kFewRecords = 1;
constexpr uint32_t kManyRecords = 64;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  trace_set_silent(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A buffer of exactly the driver's part and the message, so that a read past it is caught.
  std::vector<uint8_t> buffer(kIsnsMessageOffset + size);
  if (size != 0) memcpy(buffer.data() + kIsnsMessageOffset, data, size);
  const auto length = static_cast<uint32_t>(buffer.size());
  for (const uint32_t room : {kFewRecords, kManyRecords}) {
    std::vector<ISNS_DISCOVERED_TARGET> records(room);
    ISNS_DISCOVERED_TARGET* position = records.data();
    uint32_t count = 0;
    // A query's responses come one after another into the same records.
    for (int response = 0; response < 2; ++response) {
      if (oxutil_parseiSNSBuffer(0, &position, buffer.data(), &count, room, length) != RVXGT_NONE) {
        break;
      }
    }
  }

  DriverIsnsTarget older{};
  memcpy(&older, data, std::min(size, sizeof older));
  ISNS_DISCOVERED_TARGET record{};
  oxutil_copyiSNSTarget(&record, &older);
  for (int32_t portal = -1; portal <= static_cast<int32_t>(kIsnsPortals); ++portal) {
    oxutil_iSNSTargetOnePortal(&record, &older, portal);
  }
  return 0;
}
