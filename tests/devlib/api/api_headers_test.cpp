// Every header of the device API compiles on its own, and the tables they define agree with the
// records they describe.
#include <gtest/gtest.h>

#include <cstring>

#include "access/device_call.h"
#include "api/adapter_params_api.h"
#include "api/boot_api.h"
#include "api/chap_api.h"
#include "api/dcbx_api.h"
#include "api/defaults_api.h"
#include "api/diag_api.h"
#include "api/dump_api.h"
#include "api/flash_api.h"
#include "api/init_fw_api.h"
#include "api/isns_api.h"
#include "api/log_api.h"
#include "api/port_api.h"
#include "api/scsi_api.h"
#include "api/send_targets_api.h"
#include "api/stats_api.h"
#include "api/target_api.h"

namespace {

// Checks constant tables against the records they index, without opening a device. Runs of
// counters must end within their statistics structure, result codes must sit at the index their
// failure bits form, and version names must match the order and spacing of the version fields. The
// tests share no changing state, so their order does not matter.
TEST(ApiTables, StatisticsRunsStayInsideTheirRecords) {
  const auto inside = [](const auto& runs, size_t size) {
    for (const StatsWordRun& run : runs) {
      // A run at offset 8 with 3 words of 4 bytes ends at 20, and ending exactly at the record's
      // size is allowed.
      if (run.offset + run.count * run.width > size) return false;
    }
    return true;
  };
  EXPECT_TRUE(inside(kStatsRunsJ315, sizeof(HBASTATS_J315)));
  EXPECT_TRUE(inside(kStatsRunsJ327Ext, sizeof(HBASTATS_J327EXT)));
  EXPECT_TRUE(inside(kStatsRunsJ339, sizeof(HBASTATS_J339)));
  EXPECT_TRUE(inside(kStatsRunsY512, sizeof(HBASTATS_Y512)));
  for (const StatsWordCopy& copy : kJ327IntoJ315) {
    EXPECT_LT(copy.basic, 35);
    EXPECT_NE(copy.basic, 13);
    EXPECT_LT(copy.extended, 68);
  }
}

TEST(ApiTables, TargetWriteBitsNameTheFailedSteps) {
  EXPECT_EQ(kDdbWriteResults[0], RVXGT_NONE);
  EXPECT_EQ(kDdbWriteResults[kDdbLogoutFailed], RVXGT_SETDDB_LOGO_FAIL);
  EXPECT_EQ(kDdbWriteResults[kDdbRamFailed], RVXGT_SETDDB_RAM_FAIL);
  EXPECT_EQ(kDdbWriteResults[kDdbFlashFailed], RVXGT_SETDDB_FLASH_FAIL);
  // The failure constants are bits OR-ed into an index, so a combined failure needs its own slot
  // in the table.
  EXPECT_EQ(kDdbWriteResults[kDdbLogoutFailed | kDdbRamFailed | kDdbFlashFailed],
            RVXGT_SETDDB_LOGO_RFFAIL);
}

TEST(ApiTables, ComponentNamesFollowTheRecord) {
  SUBCOMPONENT_VERSIONS versions{};
  EXPECT_STREQ(kComponentVersionNames.front(), "MultiBootVersion");
  EXPECT_STREQ(kComponentVersionNames.back(), "BootLoader");
  // The distance from first to last field equals one name width per step, so a field added without
  // its name breaks this.
  EXPECT_EQ(versions.BootLoader - versions.MultiBootVersion,
            ptrdiff_t(kComponentVersionChars * (kComponentVersionNames.size() - 1)));
}

}  // namespace
