// The logout and the write of one target entry on simulated ports: a failed write gives 99 with
// its message, and the write passes the privilege gate first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "api/target_api.h"
#include "base/ids.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "support/loaded_ports_console.h"
#include "targets/target_engine.h"

namespace {

// Each test repeats its steps on both port models: it sets up a target in slot 5 of the simulated
// adapter, runs one engine call, then reads the adapter back, so a return value alone never passes
// for a result. The simulator is addressed by driverInst, while the program's own calls take
// tableInst.
class TargetEngineDevice : public LoadedPortsConsoleTest {};

TEST_F(TargetEngineDevice, LogoutEndsTheSession) {
  for (int32_t model : {kModelJ327, kModelY623}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = current(model);
    const auto port = static_cast<uint32_t>(hba.driverInst);
    ASSERT_TRUE(simctl::addTarget(port, 5, 0));
    ASSERT_EQ(HBA_LoadDDBs(static_cast<uint32_t>(hba.tableInst), 'r'), 0u);
    EXPECT_EQ(HBATGT_logout(&hba, hba.device, 5, 0, kTgtLogoutPlain), 0);
    EXPECT_NE(simctl::targetState(port, 5), int64_t(kDeviceSessionActive));
  }
}

TEST_F(TargetEngineDevice, WriteStoresTheEntryOnlyForAPrivilegedUser) {
  for (int32_t model : {kModelJ327, kModelY623}) {
    SCOPED_TRACE(model);
    hbaEntry_t& hba = current(model);
    const auto instance = static_cast<uint32_t>(hba.tableInst);
    const auto port = static_cast<uint32_t>(hba.driverInst);
    ASSERT_TRUE(simctl::addTarget(port, 5, 2, kDeviceNoSession));
    DEVICEENTRYISCSI entry{};
    ASSERT_EQ(RVGetInitialDDBEntry(hba.device, &entry, 5, 0), 0u);
    // The entry read from slot 5 is the template for the write; its TargetID must follow it to
    // slot 7.
    entry.TargetID = 7;

    setenv("TARVSIM_USER", "nobody", 1);
    EXPECT_EQ(HBATGT_SetDDB(hba.device, &entry, 7, 0, instance), 169);
    EXPECT_EQ(simctl::targetState(port, 7), int64_t(kDeviceUnassigned));
    // Root is restored here because the writes below, and the next model's pass through the loop,
    // need the privilege.
    setenv("TARVSIM_USER", "root", 1);

    EXPECT_EQ(HBATGT_SetDDB(hba.device, &entry, 7, 0, instance), 0);
    DEVICEENTRYISCSI back{};
    ASSERT_EQ(RVGetInitialDDBEntry(hba.device, &back, 7, 0), 0u);
    EXPECT_EQ(std::memcmp(back.EntryInfo.iSCSIName, entry.EntryInfo.iSCSIName,
                          sizeof entry.EntryInfo.iSCSIName),
              0);

    ASSERT_TRUE(simctl::failNextRequest(port, 1));
    // Cleared first, so that a string found afterwards can only come from this failed write.
    CORE_setExtErrStr(nullptr);
    EXPECT_EQ(HBATGT_SetDDB(hba.device, &entry, 7, 0, instance), int32_t(CORE_ERR_EXT));
    EXPECT_NE(CORE_getExtErrStr(), nullptr);
  }
}

}  // namespace
