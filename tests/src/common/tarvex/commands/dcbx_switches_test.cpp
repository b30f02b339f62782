// The DCBX switches on simulated converged ports: a user without the write privilege is refused
// before the first prompt, the sets that do not apply or are switched off change nothing, an
// answered set reaches the adapter and an unfinished one writes nothing, and the displays take one
// port or every port.
#include "commands/dcbx_switches.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "access/opx_library.h"
#include "api/dcbx_api.h"
#include "base/ids.h"
#include "commands/command_frame.h"
#include "control/sim_control.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "switch_command.h"

namespace {

/// The answers of a whole CEE dialog on a Brisa port, the first bandwidth 40.
constexpr const char* kCeeAnswers = "true\nfalse\n1\n3\n\n0\n1\n0\n40\n10\n10\n10\n10\n10\n10\n0\n";
// Has to match the ninth answer above, the first bandwidth. The tests look for this value in the
// adapter's record and require that a port does not hold it beforehand.
constexpr uint8_t kAnsweredBandwidth = 40;
/// A driver status that fails a request.
constexpr uint32_t kRequestFailed = 1;

class DcbxSwitches : public LoadedPortsConsoleTest {
 protected:
  // The user name lives in the process environment and the pending values in shared tables, so
  // both outlast the fixture. A test that stopped early as guest would otherwise pass its missing
  // privilege on to the next one.
  void TearDown() override {
    setenv("TARVSIM_USER", "root", 1);
    cl_clearCommandPendingValues();
    // The clear above keeps the port of -I, so it is dropped by a call of its own.
    storeOptionText(kOptInstance, "");
    LoadedPortsConsoleTest::TearDown();
  }
  static std::string port(const hbaEntry_t& hba) { return std::to_string(hba.tableInst); }
  // Asks the driver for the record instead of reading the port's copy in memory, so a test can
  // tell a value that was sent from one that was merely stored. The check is an EXPECT because an
  // ASSERT cannot return from a function with a result.
  static RVX_DCBX_CONFIG adapterRecord(const hbaEntry_t& hba) {
    RVX_DCBX_CONFIG config{};
    EXPECT_EQ(RVGetiDCBXConfig(hba.device, &config), RVXGT_NONE);
    return config;
  }
  // Compares every byte, so a change in a field that no test names is noticed too.
  static bool sameRecord(const RVX_DCBX_CONFIG& a, const RVX_DCBX_CONFIG& b) {
    return memcmp(&a, &b, sizeof a) == 0;
  }
  static bool sameCopy(const hbaDcbxSettings_t& a, const hbaDcbxSettings_t& b) {
    return memcmp(&a, &b, sizeof a) == 0;
  }
};

TEST_F(DcbxSwitches, SetsAreRefusedToAnUnprivilegedUserBeforeAnyPrompt) {
  struct Case {
    const char* name;
    int32_t model;
    MenuParamHandler check;
    MenuHandler handler;
  };
  // Each set is paired with a model it applies to. On a port it does not apply to, the handler
  // gives 0 instead of the privilege error.
  const Case cases[] = {
      {"-set_dcbxparam", kModelY623, cl_setdcbx_params, cl_setdcbx},
      {"-set_dcbxieee", kModelY734, cl_setdcbx_params_ieee, cl_setdcbx_ieee},
  };
  for (const Case& c : cases) {
    const hbaEntry_t& hba = current(c.model);
    // Taken by value, because hba refers to the live table entry and would show any change on both
    // sides of the comparison.
    const hbaDcbxSettings_t copy = hba.dcbxSettings;
    const RVX_DCBX_CONFIG before = adapterRecord(hba);
    setenv("TARVSIM_USER", "guest", 1);
    // Answers are supplied although no prompt is expected. If the privilege check came too late,
    // the dialog would find input and the change would show in the comparisons below.
    typeInput(kCeeAnswers);
    clearPrinted();
    EXPECT_EQ(runSwitch(c.check, c.handler, {port(hba)}),
              uint32_t(CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION))
        << c.name;
    EXPECT_TRUE(shows("User not privileged for this operation.\n")) << c.name;
    EXPECT_FALSE(shows("[")) << c.name << ": a prompt was shown";
    EXPECT_TRUE(sameCopy(hba.dcbxSettings, copy)) << c.name;
    // The record is read back as root, like the first reading, so the user's privilege plays no
    // part in the comparison.
    setenv("TARVSIM_USER", "root", 1);
    EXPECT_TRUE(sameRecord(adapterRecord(hba), before)) << c.name;
  }
}

TEST_F(DcbxSwitches, SetsThatDoNotApplyChangeNothingAndGiveZero) {
  struct Case {
    const char* name;
    int32_t model;  ///< 0: no port given
    MenuParamHandler check;
    MenuHandler handler;
  };
  const Case cases[] = {
      {"-set_dcbxparam without port", 0, cl_setdcbx_params, cl_setdcbx},
      {"-set_dcbxieee without port", 0, cl_setdcbx_params_ieee, cl_setdcbx_ieee},
      {"-set_dcbxieee on a K7K", kModelY512, cl_setdcbx_params_ieee, cl_setdcbx_ieee},
      {"-set_dcbxieee on a Brisa", kModelY623, cl_setdcbx_params_ieee, cl_setdcbx_ieee},
      {"-set_dcbxparam on a first-generation port", kModelJ327, cl_setdcbx_params, cl_setdcbx},
  };
  for (const Case& c : cases) {
    // A port left in -I by the case before would otherwise still be set when this one starts.
    storeOptionText(kOptInstance, "");
    typeInput(kCeeAnswers);
    clearPrinted();
    // Without a port there is no entry to compare, so such a case checks the result and the
    // absence of a prompt.
    if (c.model == 0) {
      EXPECT_EQ(runSwitch(c.check, c.handler, {}), 0u) << c.name;
    } else {
      const hbaEntry_t& hba = current(c.model);
      const hbaDcbxSettings_t copy = hba.dcbxSettings;
      EXPECT_EQ(runSwitch(c.check, c.handler, {port(hba)}), 0u) << c.name;
      EXPECT_TRUE(sameCopy(hba.dcbxSettings, copy)) << c.name;
    }
    EXPECT_FALSE(shows("[")) << c.name << ": a prompt was shown";
  }

  // Configuration switch 26 with this system's letter turns the set off on a Brisa port.
  CfgSwitch& setOff = cfg_get_trace_cfg_values()->iscsi_cli_trace_config_26_code;
  setOff.active = 1;
  // The copy stops one byte short of the array and fills up with zeros, so the text stays
  // terminated as long as the last byte was zero before.
  strncpy(setOff.text, "l", sizeof setOff.text - 1);
  const hbaEntry_t& brisa = current(kModelY623);
  const RVX_DCBX_CONFIG before = adapterRecord(brisa);
  storeOptionText(kOptInstance, "");
  typeInput(kCeeAnswers);
  clearPrinted();
  // The next test gets a change from the same model and the same answers, so here the
  // configuration switch alone accounts for the untouched record.
  EXPECT_EQ(runSwitch(cl_setdcbx_params, cl_setdcbx, {port(brisa)}), 0u);
  EXPECT_FALSE(shows("["));
  EXPECT_TRUE(sameRecord(adapterRecord(brisa), before));
}

TEST_F(DcbxSwitches, AnAnsweredSetReachesTheAdapterAndAnUnfinishedOneWritesNothing) {
  const hbaEntry_t& brisa = current(kModelY623);
  typeInput(kCeeAnswers);
  EXPECT_EQ(runSwitch(cl_setdcbx_params, cl_setdcbx, {port(brisa)}), 0u);
  // Read from the adapter: the ninth answer, 40, has become the percentage at index 0.
  EXPECT_EQ(adapterRecord(brisa).PGBandwidthPercentage[0], kAnsweredBandwidth);
  EXPECT_EQ(currentHBAInstance, brisa.tableInst);

  // A save that fails keeps none of the answers in the port's copy for a later save.
  const hbaEntry_t& other = *HBA_getHBA(brisa.tableInst + 1);
  // The second port is taken from the slot after the first Brisa port, so the simulated set must
  // keep two ports of this model side by side.
  ASSERT_EQ(other.hbaModel, brisa.hbaModel);
  const hbaDcbxSettings_t copy = other.dcbxSettings;
  // If the copy already held 40, finding it unchanged after the failed save would prove nothing.
  ASSERT_NE(copy.PGBandwidthPercentage[0], kAnsweredBandwidth);
  typeInput(kCeeAnswers);
  // The failure strikes the next request to this port, so no other call that queries the port may
  // come between this line and the command.
  ASSERT_TRUE(simctl::failNextRequest(static_cast<uint32_t>(other.driverInst), kRequestFailed));
  EXPECT_NE(runSwitch(cl_setdcbx_params, cl_setdcbx, {port(other)}), 0u);
  EXPECT_TRUE(sameCopy(other.dcbxSettings, copy));

  const hbaEntry_t& corra = current(kModelY734);
  const RVX_DCBX_CONFIG before = adapterRecord(corra);
  // One answer, the opposite of the current state, and then the input ends. The dialog has a real
  // change in hand when it breaks off, and still the adapter's record must stay as it was.
  typeInput(before.IEEEDCBxEnabled != 0 ? "false\n" : "true\n");
  EXPECT_EQ(runSwitch(cl_setdcbx_params_ieee, cl_setdcbx_ieee, {port(corra)}),
            uint32_t(CORE_ERR_INV));
  EXPECT_TRUE(sameRecord(adapterRecord(corra), before));
}

TEST_F(DcbxSwitches, DisplaysTakeOnePortMadeCurrentOrEveryPortAndRefuseBadPorts) {
  struct Case {
    const char* name;
    MenuParamHandler check;
    MenuHandler handler;
  };
  const Case cases[] = {
      {"-idcbx", cl_dispdcbx_params, cl_dispdcbx},
      {"-ieeedcbx", cl_dispdcbx_params_ieee, cl_dispdcbx_ieee},
      {"-tlvdetails", cl_tlvdetails_params, cl_tlvdetails},
      {"-tlvraw", cl_tlvraw_params, cl_tlvraw},
  };
  const hbaEntry_t& corra = current(kModelY734);
  const hbaEntry_t& brisa = current(kModelY623);
  for (const Case& c : cases) {
    storeOptionText(kOptInstance, "");
    // Another port is made current first, so that finding corra current afterwards can only be the
    // command's doing.
    currentHBAInstance = brisa.tableInst;
    clearPrinted();
    EXPECT_EQ(runSwitch(c.check, c.handler, {port(corra)}), 0u) << c.name;
    EXPECT_EQ(currentHBAInstance, corra.tableInst) << c.name;
    EXPECT_FALSE(printed().empty()) << c.name;

    // With -I still holding corra, the call without words would not show that a missing port means
    // all of them.
    storeOptionText(kOptInstance, "");
    clearPrinted();
    EXPECT_EQ(runSwitch(c.check, c.handler, {}), 0u) << c.name;
    EXPECT_TRUE(shows(std::to_string(corra.tableInst))) << c.name;

    clearPrinted();
    EXPECT_EQ(runSwitch(c.check, c.handler, {"99"}), uint32_t(CORE_ERR_INV)) << c.name;
    EXPECT_TRUE(shows("Specified Port index: \"99\" is invalid.")) << c.name;
  }

  // A driver interface without the DCBX queries refuses -idcbx with the notice alone.
  g_DriverMaskActive = 1;
  // Clears the one bit for the DCBX query and leaves the others set, so no other feature is
  // masked.
  g_OPXAPIFeatures.DriverSupported1 = ~kDriverFeatureGetDCBX;
  storeOptionText(kOptInstance, "");
  clearPrinted();
  EXPECT_EQ(runSwitch(cl_dispdcbx_params, cl_dispdcbx, {port(corra)}), 0u);
  // The mask is global, so it goes off right after the command, before teardown and later tests
  // talk to the driver.
  g_DriverMaskActive = 0;
  EXPECT_EQ(printed(), "Feature not supported for this operating system version.\n");
}

}  // namespace
