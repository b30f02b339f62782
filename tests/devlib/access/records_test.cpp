// Every record header of the device access core compiles on its own terms, and the closed
// library's table names each entry point once.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "access/dcbx.h"
#include "access/device_call.h"
#include "access/device_open.h"
#include "access/device_table.h"
#include "access/discovery_replies.h"
#include "access/dump_file.h"
#include "access/event_ring.h"
#include "access/flash_ddb.h"
#include "access/flash_layout.h"
#include "access/identity.h"
#include "access/mailbox.h"
#include "access/opx_entry_points.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "access/record_translation.h"
#include "access/scsi.h"
#include "access/vpd.h"
#include "base/api_records.h"
#include "base/firmware_records.h"
#include "base/status.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/access_lock.h"
#include "osdep/driver_nodes.h"
#include "osdep/ext_ioctl.h"

namespace {

TEST(OpxEntryPoints, NamesEachEntryPointOnceInSlotOrder) {
  std::set<std::string_view> names;
  for (const char* name : kOpxEntryPointNames) {
    EXPECT_TRUE(std::string_view(name).starts_with("OPX")) << name;
    EXPECT_TRUE(names.insert(name).second) << name;
  }
  EXPECT_EQ(names.size(), kOpxEntryPointCount);
  EXPECT_STREQ(kOpxEntryPointNames[kOpxSlotOPXInit], "OPXInit");
  EXPECT_STREQ(kOpxEntryPointNames[kOpxSlotOPXGetStatistics], "OPXGetStatistics");
  EXPECT_STREQ(kOpxEntryPointNames[kOpxSlotOPXGetISNSDiscoveredTargetsV1],
               "OPXGetISNSDiscoveredTargetsV1");
}

TEST(DriverRequests, CodesCarryTheRecordSizeAndType) {
  // Read-write direction bits, the record size and the type letter of every request code.
  constexpr uint32_t kDirections = 3u << 30;
  constexpr uint32_t kSizeField = uint32_t{sizeof(ExtIoctl)} << 16;
  constexpr uint32_t kType = uint32_t{'z'} << 8;
  for (uint32_t code : {EXT_CC_QUERY, EXT_CC_SEND_ROUTER_SOL, INT_CC_GET_DATA,
                        INT_CC_SET_MINIDUMP_CONFIG, INT_CC_GET_HBA_COUNT}) {
    EXPECT_EQ(code & 0xFFFFFF00u, kDirections | kSizeField | kType) << std::hex << code;
  }
}

}  // namespace
