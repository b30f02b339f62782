// The settings, network, adapter and link screens of the simulated host's loaded ports, and the
// group editor changing a setting of a loaded port.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ids.h"
#include "common/framework/console_fixture.h"
#include "params/group_editor.h"
#include "params/hba_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"
#include "screens/adapter_info.h"
#include "screens/network_display.h"
#include "screens/settings_display.h"
#include "sim_control.h"
#include "support/scratch.h"
#include "support/startup.h"

namespace {

/// A driver status that fails a request.
constexpr uint32_t kDriverFailure = 1;

// Runs each test against the simulated host's loaded port table. The table, the pending values in
// HBAParam and currentHBAInstance all live outside the fixture object, so TearDown resets them
// itself; a test that skipped this would hand its selected port or a half-entered setting to the
// next one.
class PortScreens : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ASSERT_TRUE(simctl::available());
    set_config_info("tarvex", 0);
    ASSERT_EQ(HBA_initHBATable(), 0);
    // Cleared after the table is loaded, so text printed while loading cannot satisfy or spoil a
    // test's search of the output.
    clearPrinted();
  }
  void TearDown() override {
    HBA_cleanHBATable();
    HBAParam_clearAll();
    currentHBAInstance = kNoCurrentPort;
    ConsoleTest::TearDown();
  }

  // Returns the lowest table index whose port has the model, skipping empty slots. With no match
  // it records a non-fatal failure and returns 0: the test carries on with port 0 but is already
  // marked as failed.
  static uint32_t instanceOf(int32_t model) {
    for (int32_t i = 0; i < kMaxPorts; ++i) {
      const hbaEntry_t* hba = HBA_getHBA(i);
      if (hba != nullptr && hba->hbaModel == static_cast<uint32_t>(model)) {
        return static_cast<uint32_t>(i);
      }
    }
    ADD_FAILURE() << "no port of model " << model;
    return 0;
  }

  /// The settings line of an HBAParam row with the value it should show.
  static std::string settingLine(uint32_t row, const std::string& value) {
    char line[256];
    // The name is padded to 35 columns, so a 10-character name is followed by 25 spaces before " :
    // ". The value must be followed at once by the newline, so 30 does not match a line that shows
    // 300.
    snprintf(line, sizeof line, "%-35s :  %s\n", HBAParam[row].optionName, value.c_str());
    return line;
  }
};

TEST_F(PortScreens, TheSettingsDisplayShowsTheLoadedPortsValues) {
  const uint32_t models[] = {instanceOf(kModelY512), instanceOf(kModelJ315),
                             instanceOf(kModelJ339)};
  for (uint32_t instance : models) {
    HBA_setCurrentInstance(instance);
    clearPrinted();
    EXPECT_EQ(HBA_DisplayFWSettings(instance), 0u);
    const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
    const std::string shown = printed();
    // The expected value comes from the loaded image and not from a constant, so the test holds
    // whatever timeout the simulated port carries.
    const std::string keepAlive = std::to_string(hba->IFW->IFW_image.DeviceInfo.keepAliveTimeout);
    EXPECT_NE(shown.find(settingLine(PAR_KeepAliveTO, keepAlive)), std::string::npos) << shown;
    EXPECT_NE(shown.find("Values noted with (*) are read only.\n"), std::string::npos);
    const bool j315 = hba->hbaModel == static_cast<uint32_t>(kModelJ315);
    // Compares two truths, so both directions are checked: the row must be present on the Y512 and
    // J339 and absent on the J315.
    EXPECT_EQ(shown.find("ACB_Supported") != std::string::npos, !j315);
    // Second-generation ports never show the ZIO rows or the execution throttle.
    const bool converged = !j315 && hba->hbaModel != static_cast<uint32_t>(kModelJ339);
    // Of the three models this holds for Y512 alone. For the other two nothing is claimed about
    // the ZIO row.
    if (converged) {
      // The space after the name keeps a longer option name that begins with the same text from
      // matching.
      EXPECT_EQ(shown.find(std::string(HBAParam[PAR_ZIO].optionName) + " "), std::string::npos);
    }
    // Here the left side is true when the row is missing, so the throttle must be absent on the
    // converged port and present on the J315 and J339.
    EXPECT_EQ(
        shown.find(std::string(HBAParam[PAR_ExeThrottle].optionName) + " ") == std::string::npos,
        converged);
  }
}

TEST_F(PortScreens, TheNetworkDisplayShowsTheStaticAddress) {
  const uint32_t instance = instanceOf(kModelJ327);
  HBA_setCurrentInstance(instance);
  EXPECT_EQ(HBA_DisplayHBANetSet(instance, 0), 0u);
  EXPECT_NE(
      printed().find("IPv4 Address             : 192.0.2." + std::to_string(10 + instance) + "\n"),
      std::string::npos)
      << printed();
  clearPrinted();
  HBA_setCurrentInstance(3);
  // Field output is an option in paramTable, which this fixture's TearDown does not clear along
  // with HBAParam. The test therefore has to clear it itself.
  ASSERT_EQ(setFieldOutput("on"), 0u);
  EXPECT_EQ(HBA_DisplayHBANetSet(3, 0), 0u);
  // A position of 0 means the output begins with the row itself, with no heading before it.
  EXPECT_EQ(printed().find("off|192.0.2.13|"), 0u) << printed();
  FW_clearParam(paramTable, kOptFieldOutput);
}

TEST_F(PortScreens, FieldOutputOfAPortsSettingsHoldsNoHeadings) {
  const uint32_t instance = instanceOf(kModelJ327);
  HBA_setCurrentInstance(instance);
  ASSERT_EQ(setFieldOutput("on"), 0u);
  EXPECT_EQ(HBA_DisplayFWSettings(instance), 0u);
  FW_clearParam(paramTable, kOptFieldOutput);
  const std::string shown = printed();
  // Starred headings and the " :  " separator of the normal layout must both be gone.
  EXPECT_EQ(shown.find("***"), std::string::npos) << shown;
  EXPECT_EQ(shown.find(" :  "), std::string::npos) << shown;
  // Without this check an empty output would pass the two searches above.
  EXPECT_NE(shown.find('|'), std::string::npos) << shown;
}

TEST_F(PortScreens, AllPortsDisplayShowsEveryPortAndRestoresTheCurrentOne) {
  // Port 4 is neither the first nor the last one shown, so finding it current afterwards proves
  // that it was restored and not just left over from the walk through the ports.
  HBA_setCurrentInstance(4);
  EXPECT_EQ(HBA_DisplayAllFWSet(), 0u);
  const std::string shown = printed();
  EXPECT_NE(shown.find("*** Displaying Port inst=0 ***\n"), std::string::npos);
  // Together with the next check this fixes the end of the walk: instance 10 is shown and there is
  // no heading for 11.
  EXPECT_NE(shown.find("*** Displaying Port inst=10 ***\n"), std::string::npos);
  EXPECT_EQ(shown.find("*** Displaying Port inst=11 ***\n"), std::string::npos);
  EXPECT_EQ(HBA_getCurrentInstance(), 4);
}

TEST_F(PortScreens, AllPortsDisplayReturnsTheFailureOfALoadedPort) {
  // The first port's image is gone and its device cannot be asked again: its display fails.
  hbaEntry_t* first = HBA_getHBA(0);
  first->IFW.reset();
  // The real handle is kept aside and put back before the results are checked, so the table
  // cleanup in TearDown meets the port as it was opened.
  const RVXGT_HANDLE device = first->device;
  first->device = kClosedDevice;
  HBA_setCurrentInstance(4);
  const uint32_t result = HBA_DisplayAllFWSet();
  first->device = device;
  // The failing port's code comes back as the result of the whole display. The walk also stops
  // there, which is why port 1 must have no heading below, and the current port is restored on
  // this path too.
  EXPECT_EQ(result, 103u);
  const std::string shown = printed();
  EXPECT_EQ(shown.find("No HBAs Detected"), std::string::npos);
  EXPECT_EQ(shown.find("*** Displaying Port inst=1 ***\n"), std::string::npos);
  EXPECT_EQ(HBA_getCurrentInstance(), 4);
}

TEST_F(PortScreens, AdapterScreenListsBothPortsOrTheRequestedOne) {
  const uint32_t instance = instanceOf(kModelJ339);
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  // Fatal checks, because the second port is reached through both pointers further down.
  ASSERT_NE(hba->parent_hba, nullptr);
  ASSERT_NE(hba->parent_hba->port1, nullptr);
  EXPECT_EQ(HBA_dispHBAInfoByInst(instance), 0u);
  std::string shown = printed();
  EXPECT_NE(shown.find("Board Type               : "), std::string::npos);
  EXPECT_NE(
      shown.find("Serial Number            : " +
                 std::string(hba->PortalInfo.SerialNum,
                             strnlen(hba->PortalInfo.SerialNum, sizeof hba->PortalInfo.SerialNum)) +
                 "\n"),
      std::string::npos);
  EXPECT_NE(shown.find("MAC Address 1            : "), std::string::npos);
  EXPECT_NE(shown.find("MAC Address 2            : "), std::string::npos);
  clearPrinted();
  // Narrows the next display to a single port. The request is used up by that display: the test
  // never resets it, yet it must read 0 afterwards.
  setiSCSIPortInfoRequest(1);
  // The second port of the same adapter has its own table index, and the display is asked through
  // that one.
  const uint32_t second = static_cast<uint32_t>(hba->parent_hba->port1->tableInst);
  EXPECT_EQ(HBA_dispHBAInfoByInst(second), 0u);
  shown = printed();
  EXPECT_EQ(shown.find("MAC Address 1 "), std::string::npos);
  EXPECT_NE(shown.find("MAC Address 2            : "), std::string::npos);
  EXPECT_EQ(getiSCSIPortInfoRequest(), 0u);
  clearPrinted();
  const uint32_t converged = instanceOf(kModelY623);
  EXPECT_EQ(HBA_dispHBAInfoByInst(converged), 0u);
  EXPECT_NE(printed().find("Adapter Model            : "), std::string::npos);
  EXPECT_NE(printed().find("BIOS Version             : "), std::string::npos);
  EXPECT_EQ(HBA_dispHBAInfoByInst(31), 113u);
}

TEST_F(PortScreens, LinkScreenOfAJ315ShowsOnlyTheConnectionType) {
  EXPECT_EQ(HBA_dispPortInfoByInst(instanceOf(kModelJ315)), 0u);
  const std::string shown = printed();
  // Searching backwards from position 0 can match at the very start alone, so this tests that the
  // screen begins with the connection type.
  EXPECT_EQ(shown.rfind("Connection Type          : ", 0), 0u) << shown;
  EXPECT_EQ(shown.find("Portal"), std::string::npos);
  clearPrinted();
  EXPECT_EQ(HBA_dispPortInfoByInst(instanceOf(kModelJ327)), 0u);
  EXPECT_NE(printed().find("Portal Link Speed        : "), std::string::npos);
  // Room for three characters and the terminator; the length check below expects all three to be
  // filled.
  char media[4];
  char version[64];
  EXPECT_EQ(GetFWVersionAndType(HBA_getHBA(0), media, sizeof media, version, sizeof version), 0u);
  EXPECT_EQ(strlen(media), 3u);
}

TEST_F(PortScreens, TheGroupEditorChangesOneSettingOfTheCurrentPortAndRefusesABadOne) {
  HBA_setCurrentInstance(0);
  hbaEntry_t* hba = HBA_getHBA(0);
  const uint64_t group = HBAPARAM_GRP_ADVANCED;
  // The row has to belong to the group, otherwise its prompt would never come up and the search
  // below would fail for the wrong reason.
  ASSERT_EQ(HBAParam[PAR_KeepAliveTO].groupMask & group, group);
  // Learn the order of the prompts with an answer of Enter to each.
  typeInput(std::string(200, '\n'));
  HBA_readGrp(group, HBAParam, &hba->IFW->IFW_image);
  // Drops whatever the trial pass left pending, so the second pass starts from the port's own
  // values.
  HBAParam_clearAll();
  const std::string prompts = printed();
  const std::string keepAlive = std::string(HBAParam[PAR_KeepAliveTO].optionName) + " [";
  const size_t at = prompts.find(keepAlive);
  ASSERT_NE(at, std::string::npos) << prompts;
  size_t before = 0;
  // Each " :" before the row's prompt stands for one earlier prompt. If the row is asked third,
  // the count is 2 and two Enters go in front of its answer. The loop also ends when nothing more
  // is found, since npos is greater than any position.
  for (size_t p = prompts.find(" :"); p < at; p = prompts.find(" :", p + 1)) ++before;
  clearPrinted();
  // The refused "abc" makes the editor ask the same row again, so "30" answers the second asking.
  // The trailing Enters keep the values of the remaining rows.
  typeInput(std::string(before, '\n') + "abc\n30\n" + std::string(200, '\n'));
  // Unlike the trial pass, this call takes no image: it edits the current port and posts the
  // result, hence the port selection at the top.
  EXPECT_EQ(HBAParam_readGrp(group), 0u);
  EXPECT_NE(printed().find("HBA parameter value abc invalid for " +
                           std::string(HBAParam[PAR_KeepAliveTO].optionName) + ".\n"),
            std::string::npos);
  EXPECT_EQ(hba->IFW->IFW_image.DeviceInfo.keepAliveTimeout, 30);
  EXPECT_NE(hba->IFW->modified, IFW_MOD_NONE);
  // Nothing stays pending after the edit.
  EXPECT_EQ(HBAParam[PAR_KeepAliveTO].value, nullptr);
}

TEST_F(PortScreens, EnterKeepsALongIscsiNameOfTheLoadedPortWhole) {
  HBA_setCurrentInstance(0);
  hbaEntry_t* hba = HBA_getHBA(0);
  // The prefix has 25 characters, so the name is 215 long and takes 216 bytes with its terminator.
  // A shorter buffer anywhere between prompt and image would cut it and fail the final comparison.
  const std::string name = "iqn.2026-01.example.host:" + std::string(190, 'x');
  memcpy(hba->IFW->IFW_image.iSCSIName, name.c_str(), name.size() + 1);
  const uint64_t group = HBAPARAM_GRP_ADVANCED;
  ASSERT_EQ(HBAParam[PAR_iSCSI_Name].groupMask & group, group);
  typeInput(std::string(200, '\n'));
  EXPECT_EQ(HBAParam_readGrp(group), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(hba->IFW->IFW_image.iSCSIName)), name);
}

TEST_F(PortScreens, TheEditorOffersOnlyTheRowsThatApplyToThePort) {
  struct Case {
    int32_t model;
    uint64_t group;
    const char* row;
    bool offered;
  };
  const Case cases[] = {
      {kModelJ315, HBAPARAM_GRP_FIRMWARE, "AFW_Delayed_Ack", false},
      {kModelJ327, HBAPARAM_GRP_FIRMWARE, "AFW_Delayed_Ack", true},
      {kModelY512, HBAPARAM_GRP_FIRMWARE, "FW_ZIO_Enable_Mode", false},
      {kModelY623, HBAPARAM_GRP_ADVANCED, "ZIO", false},
      {kModelY734, HBAPARAM_GRP_DEVICE, "ExeThrottle", false},
  };
  for (const Case& c : cases) {
    const uint32_t instance = instanceOf(c.model);
    HBA_setCurrentInstance(instance);
    typeInput(std::string(200, '\n'));
    clearPrinted();
    HBA_readGrp(c.group, HBAParam, &HBA_getHBA(static_cast<int32_t>(instance))->IFW->IFW_image);
    // Pending values are dropped after each case because they can decide which rows are asked, as
    // the IPv6 part below shows.
    HBAParam_clearAll();
    // The " [" after the name marks a prompt, so a mere mention of the row elsewhere in the output
    // does not count.
    EXPECT_EQ(printed().find(std::string(c.row) + " [") != std::string::npos, c.offered)
        << c.row << " on model " << std::hex << c.model;
  }
  // With IPv6 pending on the address choices are asked; with it off none of the address rows.
  const uint32_t instance = instanceOf(kModelJ339);
  FW* image = &HBA_getHBA(static_cast<int32_t>(instance))->IFW->IFW_image;
  HBA_setCurrentInstance(instance);
  // This sets a pending value and leaves the image alone. The two passes use the same image, so
  // the difference in what they ask comes from the pending value.
  ASSERT_EQ(HBAParam[PAR_ENABLE_IPV6].set("on"), 0u);
  typeInput(std::string(200, '\n'));
  clearPrinted();
  HBA_readGrp(HBAPARAM_GRP_IPV6, HBAParam, image);
  EXPECT_NE(printed().find(std::string(HBAParam[PAR_LOC_LINK_AUTO].optionName) + " ["),
            std::string::npos)
      << printed();
  // Removes the pending "on" before "off" is entered, so the second pass depends on the new value
  // alone.
  HBAParam_clearAll();
  ASSERT_EQ(HBAParam[PAR_ENABLE_IPV6].set("off"), 0u);
  typeInput(std::string(200, '\n'));
  clearPrinted();
  HBA_readGrp(HBAPARAM_GRP_IPV6, HBAParam, image);
  for (uint32_t row :
       {PAR_LOC_LINK_AUTO, PAR_ROUTABLE_AUTO, PAR_LDROUTER_AUTO, PAR_IPv6_Addr_Local_link,
        PAR_IPv6_Addr_Routable0, PAR_IPv6_Addr_Routable1, PAR_IPv6_Routable_Addr_1,
        PAR_IPv6_Routable_Addr_2, PAR_Default_IPv6_Router}) {
    EXPECT_EQ(printed().find(std::string(HBAParam[row].optionName) + " ["), std::string::npos)
        << HBAParam[row].optionName;
  }
}

TEST_F(PortScreens, AFailedChipQueryIsReportedAndTheScreenGoesOn) {
  const uint32_t instance = instanceOf(kModelJ327);
  // Arms one failure for this port. The firmware display at the end of the test queries the same
  // port and succeeds again.
  ASSERT_TRUE(simctl::failNextRequest(instance, kDriverFailure));
  // The failure is still returned although the whole screen is printed. Rows that depend on the
  // failed query say Not Available, while the serial number row still appears.
  EXPECT_EQ(HBA_dispHBAInfoByInst(instance), 99u);
  const std::string shown = printed();
  EXPECT_NE(shown.find("inst " + std::to_string(instance) + " Call RVGetErrorStringiSCSI errMsg="),
            std::string::npos);
  EXPECT_NE(shown.find("Board Type               : Not Available\n"), std::string::npos);
  EXPECT_NE(shown.find("Chip Version             : Not Available\n"), std::string::npos);
  EXPECT_NE(shown.find("Serial Number            : "), std::string::npos);
  clearPrinted();
  EXPECT_EQ(HBA_DisplayFirmwareProperties(instance), 0u);
  EXPECT_NE(
      printed().find("FW Information for Instance: " + std::to_string(instance) + "\nFW Version: "),
      std::string::npos)
      << printed();
}

}  // namespace
