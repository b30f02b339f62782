// The information switches on simulated ports: the model lines of one port or all, the refusals
// of missing and bad ports, the driver version's results, and the detailed display's order of
// parts, its IPv6 parts and its forms with and without ports.
#include "commands/info_switches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ids.h"
#include "base/text.h"
#include "commands/command_frame.h"
#include "control/sim_control.h"
#include "core/core_errors.h"
#include "framework/param_entry.h"
#include "params/option_table.h"
#include "support/loaded_ports_console.h"
#include "switch_command.h"

namespace {

/// The bit of the address options that switches an address family on.
constexpr uint16_t kFamilyEnabled = 0x8000;
/// A driver status that fails a request.
constexpr uint32_t kRequestFailed = 1;

class InfoSwitches : public LoadedPortsConsoleTest {
 protected:
  void TearDown() override {
    cl_clearCommandPendingValues();
    storeOptionText(kOptInstance, "");
    FW_clearParam(paramTable, kOptTarget);
    LoadedPortsConsoleTest::TearDown();
  }
  static std::string port(const hbaEntry_t& hba) { return std::to_string(hba.tableInst); }
  static std::string model(const hbaEntry_t& hba) { return stringOf(hba.BoardType); }
  size_t count(const std::string& text) const {
    const std::string shown = printed();
    size_t times = 0;
    for (size_t at = shown.find(text); at != std::string::npos; at = shown.find(text, at + 1))
      ++times;
    return times;
  }
  static std::vector<const hbaEntry_t*> loaded() {
    std::vector<const hbaEntry_t*> ports;
    for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
      if (const hbaEntry_t* hba = HBA_getHBA(slot)) ports.push_back(hba);
    }
    return ports;
  }
};

TEST_F(InfoSwitches, ModelAndModelIpShowOnePortOrEveryPort) {
  const std::vector<const hbaEntry_t*> ports = loaded();
  ASSERT_GE(ports.size(), 2u);
  EXPECT_EQ(runSwitch(cl_model_params, cl_model, {}), 0u);
  for (const hbaEntry_t* hba : ports) EXPECT_TRUE(shows(model(*hba) + "\n")) << hba->tableInst;

  const hbaEntry_t& second = *ports[1];
  clearPrinted();
  EXPECT_EQ(runSwitch(cl_model_params, cl_model, {port(second)}), 0u);
  EXPECT_EQ(printed(), model(second) + "\n");

  clearPrinted();
  EXPECT_EQ(runSwitch(cl_modelip_params, cl_modelip, {port(second)}), 0u);
  EXPECT_EQ(printed(), "Instance " + port(second) + ": " + model(second) + " (Port " +
                           std::to_string(second.hbaPort) + ")\n");
  storeOptionText(kOptInstance, "");
  clearPrinted();
  EXPECT_EQ(runSwitch(cl_modelip_params, cl_modelip, {}), 0u);
  EXPECT_EQ(count("Instance "), ports.size());
}

TEST_F(InfoSwitches, ModelRefusesTooManyWordsAndBadPorts) {
  EXPECT_EQ(runSwitch(cl_model_params, cl_model, {"0", "1"}), uint32_t(CORE_ERR_INV));
  EXPECT_TRUE(shows("Invalid input. Too many parameters specified.\n"));
  clearPrinted();
  EXPECT_EQ(runSwitch(cl_model_params, cl_model, {"99"}), uint32_t(CORE_ERR_INV));
  EXPECT_TRUE(shows("Specified Port index: \"99\" is invalid. Expected values: 0.."));
  EXPECT_FALSE(shows("Too many"));
}

TEST_F(InfoSwitches, PortSwitchesRefuseMissingAndBadPorts) {
  struct Case {
    const char* name;
    MenuParamHandler check;
    MenuHandler handler;
    std::initializer_list<std::string> words;
    uint32_t result;
  };
  const Case cases[] = {
      {"-pinfo without port", cl_pinfo_params, cl_pinfo, {}, CORE_ERR_NO_HBA},
      {"-pinfo bad port", cl_pinfo_params, cl_pinfo, {"99"}, CORE_ERR_INV},
      {"-vpd without port", cl_ReqHba, cl_displayVPD, {}, CORE_ERR_NO_HBA},
      {"-vpd bad port", cl_ReqHba, cl_displayVPD, {"x"}, CORE_ERR_INV},
      {"-binfo without port", cl_ReqHba, cl_BootcodeDisp, {}, CORE_ERR_NO_HBA},
      {"-z bad port", cl_zdisplay_params, cl_zdisplay, {"99"}, CORE_ERR_INV},
  };
  for (const Case& c : cases) {
    storeOptionText(kOptInstance, "");
    clearPrinted();
    EXPECT_EQ(runSwitch(c.check, c.handler, c.words), c.result) << c.name;
    EXPECT_FALSE(shows("***")) << c.name;
  }
  const hbaEntry_t& hba = current(kModelJ327);
  clearPrinted();
  EXPECT_EQ(runSwitch(cl_pinfo_params, cl_pinfo, {port(hba)}), 0u);
  EXPECT_FALSE(printed().empty());
  EXPECT_EQ(runSwitch(cl_ReqHba, cl_displayVPD, {port(hba)}), 0u);
  EXPECT_EQ(runSwitch(cl_ReqHba, cl_BootcodeDisp, {port(hba)}), 0u);
  // A VPD that cannot be read is the port's failure.
  ASSERT_TRUE(simctl::failNextRequest(static_cast<uint32_t>(hba.driverInst), kRequestFailed));
  EXPECT_EQ(runSwitch(cl_ReqHba, cl_displayVPD, {port(hba)}), uint32_t(CORE_ERR_HBAINV));
}

TEST_F(InfoSwitches, DriverVersionOfPortZeroOrItsAbsence) {
  hbaEntry_t& first = *HBA_getHBA(0);
  const std::string version = stringOf(first.PortalInfo.DriverVersion);
  ASSERT_FALSE(version.empty());
  // The words are ignored: port 0 is asked.
  clearPrinted();
  EXPECT_EQ(runSwitch(cl_driver_version_params, cl_driver_version, {"5", "x"}), 0u);
  EXPECT_EQ(printed(), version + "\n");

  first.PortalInfo.DriverVersion[0] = '\0';
  EXPECT_EQ(runSwitch(cl_driver_version_params, cl_driver_version, {}),
            uint32_t(CORE_ERR_NO_DRIVER_FOUND));
  HBA_cleanHBATable();
  EXPECT_EQ(runSwitch(cl_driver_version_params, cl_driver_version, {}), uint32_t(CORE_ERR_NO_HBAS));
}

// The banner of a port's part; the settings display has a heading of the same words under one
// line of stars.
const std::string kPortBanner =
    "*******************************\n*******************************\n*** Displaying Port inst=";

// The parts of a port as support staff read them, without the IPv6 parts while IPv6 is off.
const std::vector<const char*> kPortParts = {
    "*** Displaying VPD for port inst=",
    "*** Displaying ARP for port inst=",
    "*** Displaying FCode info port inst=",
    "*** Displaying Chap Table for port inst=",
    "*** Displaying CHAP Map for port inst=",
    "*** Displaying HBA Statistics for port inst=",
    "*** Displaying HBA Params for port inst=",
    "*** Displaying LUN list for port inst=",
    "*** Displaying Connection Error Log for port inst=",
};

TEST_F(InfoSwitches, DetailedDisplayOfOnePortShowsItsPartsInOrderThenItsTargets) {
  hbaEntry_t& hba = current(kModelJ339);
  ASSERT_NE(hba.IFW, nullptr);
  ASSERT_NE(hba.IPv6Supported, 0u);
  uint16_t& ipv6 = hba.IFW->IFW_image.DeviceInfo.IPv6Options;
  ipv6 = static_cast<uint16_t>(ipv6 & ~kFamilyEnabled);
  const std::string inst = port(hba);
  EXPECT_EQ(runSwitch(cl_zdisplay_params, cl_zdisplay, {inst}), 0u);
  std::vector<const char*> order = {"*** Displaying Port inst="};
  order.insert(order.end(), kPortParts.begin(), kPortParts.end());
  order.push_back("*** Target Properties ***");
  EXPECT_TRUE(showsInOrder("*** Displaying System Info  ***\n", order));
  EXPECT_EQ(count(kPortBanner + inst + " ***\n"), 1u);
  EXPECT_FALSE(shows("Local Prefix Entry"));
  EXPECT_FALSE(shows("Catche"));

  ipv6 |= kFamilyEnabled;
  clearPrinted();
  EXPECT_EQ(runSwitch(cl_zdisplay_params, cl_zdisplay, {inst}), 0u);
  EXPECT_TRUE(showsInOrder(
      "*** Displaying FCode info port inst=",
      {"*** Displaying Local Prefix Entry for port inst=",
       "*** Displaying Chap Table for port inst=", "*** Displaying HBA Params for port inst=",
       "*** Displaying Destination Catche for port inst=",
       "*** Displaying Neighbor Catche for port inst=",
       "*** Displaying Default Router Linst for port inst=",
       "*** Displaying LUN list for port inst="}));
}

TEST_F(InfoSwitches, DetailedDisplayWithoutAPortWalksThePortsAndWithoutPortsSaysSo) {
  const size_t ports = loaded().size();
  const int32_t before = currentHBAInstance;
  EXPECT_EQ(runSwitch(cl_zdisplay_params, cl_zdisplay, {}), 0u);
  EXPECT_EQ(count("*** Displaying System Info  ***\n"), 1u);
  EXPECT_EQ(count(kPortBanner), ports);
  EXPECT_EQ(currentHBAInstance, before);
  // The walk's ports do not stay in -I: a following -model without a port lists every port.
  EXPECT_EQ(paramTable[kOptInstance].value, nullptr);
  clearPrinted();
  EXPECT_EQ(runSwitch(cl_model_params, cl_model, {}), 0u);
  for (const hbaEntry_t* hba : loaded()) EXPECT_TRUE(shows(model(*hba) + "\n")) << hba->tableInst;

  // A -TGT target that the first port lacks fails its target display, which ends the walk; the
  // switch still succeeds.
  ASSERT_EQ(storeOptionText(kOptTarget, "5"), 0u);
  storeOptionText(kOptInstance, "");
  clearPrinted();
  EXPECT_EQ(runSwitch(cl_zdisplay_params, cl_zdisplay, {}), 0u);
  EXPECT_EQ(count(kPortBanner), 1u);
  FW_clearParam(paramTable, kOptTarget);

  HBA_cleanHBATable();
  clearPrinted();
  EXPECT_EQ(runSwitch(cl_zdisplay_params, cl_zdisplay, {}), 0u);
  EXPECT_TRUE(
      showsInOrder("*** Displaying System Info  ***\n", {"No HBAs Detected in system\n\n"}));
  EXPECT_EQ(zinfo_implementation_port(0), int32_t(CORE_ERR_HBAINV));
}

}  // namespace
