// The parameter handlers of the iSNS switches on port records of their own: which rows of the
// iSNS table a line fills, the refusals with their messages, and that nothing outlives the line.
#include "commands/isns_switches.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "adapter/isns_settings.h"
#include "base/ids.h"
#include "commands/command_frame.h"
#include "common/framework/console_fixture.h"
#include "params/isns_param_table.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

constexpr uint16_t kFamilyEnabled = 0x8000;

class IsnsSwitches : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    addPort(0, false);  // no IPv6, as a J327
    addPort(1, true);   // IPv6, IPv4 disabled
  }
  void TearDown() override {
    cl_clearCommandPendingValues();
    FW_clearParam(paramTable, kOptInstance);
    FW_clearParam(paramTable, kOptIsnsPort);
    for (auto& slot : HBA_hbaTable) slot.reset();
    currentHBAInstance = kNoCurrentPort;
    ConsoleTest::TearDown();
  }
  static void addPort(int32_t slot, bool ipv6) {
    auto hba = std::make_unique<hbaEntry_t>();
    hba->tableInst = slot;
    hba->hbaModel = static_cast<uint32_t>(kModelJ339);
    hba->IPv6Supported = ipv6 ? 1 : 0;
    hba->IFW = std::make_unique<hbaIFW_t>();
    hba->IFW->IFW_image.DeviceInfo.IPOptions = ipv6 ? 0 : kFamilyEnabled;
    hba->IFW->IFW_image.DeviceInfo.IPv6Options = kFamilyEnabled;
    hba->IFW->iSNSInfo.PortNumber = 3300;
    HBA_hbaTable[slot] = std::move(hba);
  }
  static uint32_t run(uint32_t (*handler)(uint32_t, char**),
                      std::initializer_list<const char*> words) {
    std::vector<std::string> texts(words.begin(), words.end());
    std::vector<char*> arguments;
    for (std::string& text : texts) arguments.push_back(text.data());
    return handler(static_cast<uint32_t>(arguments.size()), arguments.data());
  }
  static int32_t number(uint32_t row) {
    const auto* value = static_cast<const int32_t*>(ISNSParam[row].value);
    return value != nullptr ? *value : -1;
  }
  static std::string address(uint32_t row) {
    RVX_ISNS_CONFIG isns{};
    if (ISNSParam[row].toRecord(&isns, 0) != 0) return "";
    char text[kParamGetTextSize] = {};
    ISNSParam[ISNS_PAR_ADDRESS_IPV6].get(&isns, text);
    return text;
  }
  bool shows(const char* text) const { return printed().find(text) != std::string::npos; }
};

TEST_F(IsnsSwitches, IsnsRefusesOtherCountsPortsAndAddressesWithTheirMessages) {
  struct Case {
    std::initializer_list<const char*> words;
    uint32_t result;
    const char* message;
  };
  const Case cases[] = {
      {{}, 100, "Suspected umber of parameters (0)\n"},
      {{"0", "192.0.2.53", "x"}, 100, "Suspected umber of parameters (3)\n"},
      {{"5", "192.0.2.53"}, 103, ""},
      {{"1", "192.0.2.53"},
       131,
       "Function to be used for IPv4 legacy cards that do not support IPv6\n"},
      {{"0", "192.0.2.300"}, 100, "Error: Suspected IP address\n"},
      {{"0", "2001:db8::53"}, 100, "Error: Suspected IP address\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    clearPrinted();
    EXPECT_EQ(run(cl_isns_params, c.words), c.result);
    EXPECT_TRUE(shows(c.message)) << printed();
    EXPECT_EQ(ISNSParam[ISNS_PAR_ADDRESS_IPV4].value, nullptr);
  }
}

TEST_F(IsnsSwitches, IsnsFillsTheSwitchTheServerAndThePort) {
  ASSERT_EQ(run(cl_isns_params, {"0", "192.0.2.53"}), 0u);
  EXPECT_EQ(number(ISNS_PAR_ON), 1);
  EXPECT_EQ(number(ISNS_PAR_PORT), 3205);  // as written: no -ISNSPORT gives the default
  cl_clearCommandPendingValues();
  for (uint32_t row = 0; row < kISNSParamRows; ++row) EXPECT_EQ(ISNSParam[row].value, nullptr);

  ASSERT_EQ(paramTable[kOptIsnsPort].set("3260"), 0u);
  ASSERT_EQ(run(cl_isns_params, {"0"}), 0u);
  EXPECT_EQ(number(ISNS_PAR_ON), 2);
  EXPECT_EQ(number(ISNS_PAR_PORT), 3260);
  EXPECT_EQ(ISNSParam[ISNS_PAR_ADDRESS_IPV4].value, nullptr);
}

TEST_F(IsnsSwitches, Isns6RefusesOtherCountsPortsAndAddressesWithTheirMessages) {
  struct Case {
    std::initializer_list<const char*> words;
    uint32_t result;
    const char* message;
  };
  const Case cases[] = {
      {{"1", "192.0.2.53", "x"}, 100, "Suspected number (3) of online parameters\n"},
      {{"7", "192.0.2.53"}, 103, "Invalid instance number\n"},
      {{"0", "192.0.2.53"}, 131, ""},
      {{"1", "192.0.2"}, 100, "Invalid IP address\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    clearPrinted();
    EXPECT_EQ(run(cl_isns6_params, c.words), c.result);
    EXPECT_TRUE(shows(c.message)) << printed();
    EXPECT_EQ(number(ISNS_PAR_IPV6_ON), 2);
    EXPECT_EQ(ISNSParam[ISNS_PAR_ADDRESS_IPV4].value, nullptr);
  }
}

TEST_F(IsnsSwitches, Isns6FillsTheRowOfTheServersFamily) {
  ASSERT_EQ(run(cl_isns6_params, {"1", "2001:db8::53"}), 0u);
  EXPECT_EQ(number(ISNS_PAR_ON), 1);
  EXPECT_EQ(number(ISNS_PAR_IPV6_ON), 1);
  EXPECT_EQ(address(ISNS_PAR_ADDRESS_IPV6), "2001:db8::53");
  EXPECT_EQ(number(ISNS_PAR_PORT), 3205);
  cl_clearCommandPendingValues();

  // IPv4 is disabled on port 1: a warning, and the server is still taken.
  ASSERT_EQ(run(cl_isns6_params, {"1", "192.0.2.53"}), 0u);
  EXPECT_TRUE(shows("Warning: NOT IPv4 Enabled HBA\n")) << printed();
  EXPECT_EQ(number(ISNS_PAR_IPV6_ON), 2);
  EXPECT_NE(ISNSParam[ISNS_PAR_ADDRESS_IPV4].value, nullptr);
  EXPECT_EQ(ISNSParam[ISNS_PAR_ADDRESS_IPV6].value, nullptr);
  cl_clearCommandPendingValues();

  ASSERT_EQ(run(cl_isns6_params, {"1"}), 0u);
  EXPECT_EQ(number(ISNS_PAR_ON), 2);
  EXPECT_EQ(ISNSParam[ISNS_PAR_PORT].value, nullptr);
}

TEST_F(IsnsSwitches, RowsLeftBeforeTheLineAndTheDefaultPortStayOutOfThePortRecord) {
  // As a dialog leaves them behind.
  ASSERT_EQ(setISNSA("192.0.2.99"), 0u);
  ASSERT_EQ(setISNSA_IPv4("192.0.2.99"), 0u);
  ASSERT_EQ(setISNS_PORT("9999"), 0u);
  ASSERT_EQ(run(cl_isns_params, {"0"}), 0u);
  EXPECT_EQ(ISNSParam[ISNS_PAR_ADDRESS_IPV4].value, nullptr);
  EXPECT_EQ(number(ISNS_PAR_PORT), 3205);
  ASSERT_EQ(setISNSA_IPv6("2001:db8::99"), 0u);
  ASSERT_EQ(run(cl_isns6_params, {"1", "192.0.2.53"}), 0u);
  EXPECT_EQ(ISNSParam[ISNS_PAR_ADDRESS_IPV6].value, nullptr);
  cl_clearCommandPendingValues();

  // The default port waits in its row: a line refused after its parameters leaves the port's
  // record as it was.
  hbaEntry_t& hba = *HBA_hbaTable[0];
  strcpy(hba.PortalInfo.DriverVersion, "5.03.08-d4");
  ASSERT_EQ(run(cl_isns_params, {"0", "192.0.2.53"}), 0u);
  EXPECT_EQ(HBAFW_iSNSSeti_CL(0), 100u);  // DHCP off and no IPv4 address
  EXPECT_TRUE(shows("DHCP must be on or IP address must be set\n")) << printed();
  EXPECT_EQ(hba.IFW->iSNSInfo.PortNumber, 3300);
  EXPECT_EQ(hba.IFW->isnsModified, 0u);
}

}  // namespace
