// The load of the port table on the simulated host: every model through the driver and through
// the closed library, the grouping into adapters, the family switch, a reload, and the small
// operations of the table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "access/device_table.h"
#include "access/identity.h"
#include "adapter/refresh.h"
#include "base/ids.h"
#include "dumps/adapter_record_dumps.h"
#include "port_fixture.h"
#include "support/driver_port.h"
#include "support/scratch.h"

namespace {

struct ModelCode {
  const char* name;
  int32_t code;
};
constexpr ModelCode kModels[] = {{"Y512", kModelY512}, {"Y623", kModelY623}, {"Y734", kModelY734},
                                 {"J315", kModelJ315}, {"J327", kModelJ327}, {"J339", kModelJ339}};

int32_t codeOf(std::string_view name) {
  for (const ModelCode& model : kModels) {
    if (name == model.name) return model.code;
  }
  return 0;
}

class PortLoad : public SimulatedPorts, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    SimulatedPorts::SetUp();
    if (GetParam()) {
      // Every driver feature, and the masks that send every model through the closed library.
      constexpr uint32_t kEveryFeature[5] = {1, 0, 0, 0xFFFFFFFF, 0};
      ASSERT_TRUE(simctl::setClosedLibraryFeatures(kEveryFeature));
      CfgSwitch& mask = cfg_get_trace_cfg_values()->iscsi_cli_trace_irvx_1_code;
      mask.active = 1;
      strcpy(mask.text, "0x00000034");
    }
  }
};

TEST_P(PortLoad, LoadsEveryPortIntoItsAdapter) {
  CapturedOutput output;
  loadAll();
  EXPECT_EQ(HBA_getCurrentInstance(), 0);
  for (int32_t instance = 0; instance < 11; ++instance) {
    SCOPED_TRACE(instance);
    const hbaEntry_t* hba = HBA_getHBA(instance);
    ASSERT_NE(hba, nullptr);
    const auto port = static_cast<uint32_t>(instance);
    EXPECT_EQ(static_cast<int32_t>(hba->hbaModel), codeOf(simctl::modelOf(port)));
    EXPECT_EQ(hba->tableInst, instance);
    EXPECT_EQ(hba->driverInst, instance);
    EXPECT_EQ(static_cast<int>(hba->hbaNumber), simctl::adapterOf(port));
    EXPECT_EQ(static_cast<int>(hba->hbaPort), simctl::physicalPortOf(port));
    EXPECT_EQ(globalDevice[hba->device].isOPXAPIMode, GetParam() ? 1u : 0u);
    ASSERT_NE(hba->parent_hba, nullptr);
    EXPECT_EQ(hba->hbaPort == 0 ? hba->parent_hba->port0 : hba->parent_hba->port1, hba);
    EXPECT_STREQ(hba->parent_hba->key, hba->PortalInfo.SerialNum);
    EXPECT_NE(hba->PortalInfo.SerialNum[0], '\0');
  }
  // The J315 is an adapter of one port; the J327 after it is the next adapter.
  const hbaEntry_t* j315 = HBA_getHBA(6);
  ASSERT_EQ(static_cast<int32_t>(j315->hbaModel), kModelJ315);
  EXPECT_EQ(j315->parent_hba->port1, nullptr);
  EXPECT_EQ(HBA_getHBA(7)->hbaNumber, j315->hbaNumber + 1);
  EXPECT_EQ(HBA_getHBA(11), nullptr);
  EXPECT_NE(output.text().find("Loading iSCSI Data ...\n"), std::string::npos);
  EXPECT_NE(output.text().find("Loading iSCSI Instance: 11 HBA: 6 Physical Port: 2 ("),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Paths, PortLoad, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ClosedLibrary" : "Driver"; });

TEST_F(SimulatedPorts, FamilySwitchLeavesTheFirstGenerationOutWithDenseInstances) {
  CfgNumber& families = cfg_get_trace_cfg_values()->iscsi_cli_trace_config_1_code;
  families = {1, 1};
  ASSERT_EQ(HBA_initHBATable(), 0);
  EXPECT_EQ(loadedCount(), 6);
  for (int32_t instance = 0; instance < 6; ++instance) {
    const hbaEntry_t* hba = HBA_getHBA(instance);
    ASSERT_NE(hba, nullptr);
    EXPECT_EQ(hba->tableInst, instance);
    EXPECT_TRUE(CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba->hbaModel)));
  }
}

// The comparison key names a port instance, as the commit that keeps the image reads it: with the
// first adapter (a Y512) left out, instance 0 is a port of a later device index and is compared.
TEST_F(SimulatedPorts, ImageComparisonFollowsTheInstanceNotTheDeviceIndex) {
  trace_config_values* settings = cfg_get_trace_cfg_values();
  constexpr int32_t kLeaveY5xxOut = 0x4;
  settings->iscsi_cli_trace_config_1_code = {kLeaveY5xxOut, 1};
  settings->iscsi_cli_trace_output_console.value = 1;
  settings->iscsi_cli_trace_level.value = kAdapterDumpLevel;
  for (const int32_t named : {0, 1}) {
    SCOPED_TRACE(named);
    settings->iscsi_cli_trace_output_dump_mem_fw_cmp_inst = {named, 1};
    hba_debug_saved_values.valid = 1;
    CapturedOutput output;
    ASSERT_EQ(HBA_initHBATable(), 0);
    ASSERT_NE(HBA_getHBA(named)->driverInst, named);
    const std::string text = output.text();
    EXPECT_NE(text.find("inst " + std::to_string(named) + " Value FWcmp "), std::string::npos);
    EXPECT_EQ(text.find("inst " + std::to_string(1 - named) + " Value FWcmp "), std::string::npos);
  }
  HBA_init_debug_values();
}

/// The driver requests logged so far, one line each.
std::vector<std::string> loggedRequests(const std::string& path) {
  std::ifstream log(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) {
    if (line.rfind("request ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// The node read of the second Y512 port fails: the port is dropped and linked to no adapter,
// unless config switch 11 keeps it. A reload logged beforehand tells which request of the next
// reload that read is.
TEST_F(SimulatedPorts, PortWhoseNodeReadFailsIsDroppedUnlessSwitch11KeepsIt) {
  constexpr int kFailureAttempts = 5;
  const std::string log = scratchPath("requests.log");
  setenv("TARVSIM_LOG", log.c_str(), 1);
  loadAll();
  for (const char* keep : {"", "l"}) {
    SCOPED_TRACE(keep);
    CfgSwitch& ignore = cfg_get_trace_cfg_values()->iscsi_cli_trace_config_11_code;
    ignore.active = 1;
    strcpy(ignore.text, keep);
    // The next reload sends the same requests, so its node read of port 1 has this one's number;
    // on a busy machine a wait for a port may poll once more and move it, so the count is
    // taken again until the failure lands on the node read.
    bool landed = false;
    for (int attempt = 0; attempt < kFailureAttempts && !landed; ++attempt) {
      const size_t before = loggedRequests(log).size();
      loadAll();
      const std::vector<std::string> lines = loggedRequests(log);
      const size_t reload = lines.size() - before;
      size_t node = 0;
      while (node < reload && lines[before + node].rfind("request EXT_CC_QUERY 1 1 ", 0) != 0) {
        ++node;
      }
      ASSERT_LT(node, reload);
      setenv("TARVSIM_FAIL", std::to_string(lines.size() + node + 1).c_str(), 1);
      const int32_t loaded = HBA_initHBATable();
      unsetenv("TARVSIM_FAIL");
      const std::vector<std::string> after = loggedRequests(log);
      landed = after.size() > lines.size() + node &&
               after[lines.size() + node].find("request EXT_CC_QUERY 1 1 ") != std::string::npos;
      if (landed) {
        ASSERT_EQ(loaded, 0);
      }
    }
    ASSERT_TRUE(landed);
    const bool kept = keep[0] != '\0';
    EXPECT_EQ(loadedCount(), kept ? 11 : 10);
    const hbaEntry_t* first = HBA_getHBA(0);
    const hbaEntry_t* next = HBA_getHBA(1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->tableInst, 1);
    EXPECT_EQ(next->hbaPort, kept ? 1u : 0u);
    EXPECT_EQ(first->parent_hba->port1, kept ? next : nullptr);
    EXPECT_EQ(next->hbaNumber, kept ? 0u : 1u);
  }
  unsetenv("TARVSIM_LOG");
}

TEST_F(SimulatedPorts, ReloadReleasesTheTableItReplaces) {
  loadAll();
  const int descriptors = openDescriptorCount();
  hbaEntry_t* first = HBA_getHBA(0);
  first->IFW->modified = IFW_MOD_INITFW;
  loadAll();
  EXPECT_EQ(openDescriptorCount(), descriptors);
  EXPECT_EQ(HBA_getHBA(0)->IFW->modified, IFW_MOD_NONE);
  HBA_cleanup();
  for (const auto& slot : HBA_hbaTable) {
    if (slot != nullptr) {
      EXPECT_EQ(slot->device, kClosedDevice);
    }
  }
  EXPECT_EQ(HBA_getHbaIFW(0), CORE_ERR_NO_HBA);
}

TEST_F(SimulatedPorts, LinkWordOfModelsWithoutOneIsTheDefault) {
  loadAll();
  for (int32_t instance = 0; instance < 11; ++instance) {
    SCOPED_TRACE(instance);
    hbaEntry_t* hba = HBA_getHBA(instance);
    const auto model = static_cast<int32_t>(hba->hbaModel);
    if (model == kModelJ315 || CORE_IsiSCSIGen2ChipSupported(model)) {
      EXPECT_EQ(hba->portConfigParams.linkConfig, kLinkConfigDefault);
    }
    CapturedOutput output;
    EXPECT_EQ(HBA_readLinkConfig(hba), RVXGT_NONE);
    EXPECT_EQ(output.text().find("Error"), std::string::npos);
  }
}

TEST_F(SimulatedPorts, ImageRereadKeepsTheMarksAndFetchesMissingParameters) {
  loadAll();
  hbaEntry_t* hba = HBA_getHBA(8);
  const FW loaded = hba->IFW->IFW_image;
  memset(hba->IFW->IFW_image.iSCSIName, 'x', 16);
  hba->IFW->modified = IFW_MOD_INITFW;
  hba->hbaParms.reset();
  EXPECT_EQ(HBA_getHbaIFW(8), 0);
  EXPECT_EQ(memcmp(&hba->IFW->IFW_image, &loaded, sizeof loaded), 0);
  EXPECT_EQ(hba->IFW->modified, IFW_MOD_INITFW);
  ASSERT_NE(hba->hbaParms, nullptr);
  EXPECT_EQ(HBA_getHbaIFW(20), CORE_ERR_NO_HBA);
}

TEST_F(SimulatedPorts, AFailedImageReadKeepsWhatThePortHeld) {
  loadAll();
  hbaEntry_t* hba = HBA_getHBA(8);
  const FW loaded = hba->IFW->IFW_image;
  ASSERT_TRUE(simctl::failNextRequest(8, 1));
  EXPECT_EQ(HBA_getHbaIFW(8), CORE_ERR_RVX_FAIL);
  EXPECT_EQ(memcmp(&hba->IFW->IFW_image, &loaded, sizeof loaded), 0);

  // A port without a block gets none from a failed read, so the next use reads it again.
  hba->IFW.reset();
  ASSERT_TRUE(simctl::failNextRequest(8, 1));
  EXPECT_EQ(HBA_getHbaIFW(8), CORE_ERR_RVX_FAIL);
  EXPECT_EQ(hba->IFW, nullptr);
  EXPECT_EQ(HBA_getHbaIFW(8), 0);
  ASSERT_NE(hba->IFW, nullptr);
  EXPECT_EQ(memcmp(&hba->IFW->IFW_image, &loaded, sizeof loaded), 0);

  // The re-read of the whole port keeps the image and the adapter-level block of a failed read.
  const HBA_PARAMS params = *hba->hbaParms;
  for (uint32_t failing = 1; failing <= 12; ++failing) {
    SCOPED_TRACE(failing);
    CapturedOutput output;
    // The first `failing` requests of the re-read fail, in time the image and parameter reads.
    ASSERT_TRUE(simctl::setBusyReplies(8, failing, 1));
    EXPECT_EQ(HBA_RefreshByInst(8), CORE_ERR_EXT);
    ASSERT_TRUE(simctl::setBusyReplies(8, 0, 1));
    EXPECT_EQ(memcmp(&hba->IFW->IFW_image, &loaded, sizeof loaded), 0);
    EXPECT_EQ(memcmp(hba->hbaParms.get(), &params, sizeof params), 0);
  }
}

// Ports met in the order A0, B0, A1, then two without a serial number.
TEST(LinkToParent, GroupsPortsBySerialNumberInLoadOrder) {
  const char* serials[] = {"A", "B", "A", "", ""};
  hbaEntry_t ports[5] = {};
  int32_t counter = -1;
  for (size_t i = 0; i < 5; ++i) {
    strcpy(ports[i].PortalInfo.SerialNum, serials[i]);
    ports[i].device = kClosedDevice;
    linkToParentHBA(&ports[i], &counter);
  }
  const uint32_t numbers[] = {0, 1, 0, 2, 3};
  const uint32_t onAdapter[] = {0, 0, 1, 0, 0};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(ports[i].hbaNumber, numbers[i]) << i;
    EXPECT_EQ(ports[i].hbaPort, onAdapter[i]) << i;
    EXPECT_EQ(ports[i].portConfigParams.linkConfig, kLinkConfigDefault);
  }
  EXPECT_EQ(parentHBAs[0].port0, &ports[0]);
  EXPECT_EQ(parentHBAs[0].port1, &ports[2]);
  EXPECT_EQ(parentHBAs[1].port1, nullptr);
  EXPECT_EQ(ports[3].parent_hba, &parentHBAs[2]);
  EXPECT_EQ(ports[4].parent_hba, &parentHBAs[3]);
  EXPECT_EQ(counter, 3);
}

TEST(ChipRevision, NamesConvergedRevisionsOnly) {
  struct Case {
    int32_t model;
    uint16_t revision;
    const char* text;
  };
  const Case cases[] = {{kModelY512, 84, "B0"},
                        {kModelY623, 1, "A0"},
                        {kModelY734, 92, "D0"},
                        {kModelY512, 7, "0x7"},
                        {kModelJ327, 2, "0x2"}};
  for (const Case& c : cases) {
    HBA_hbaTable[0] = std::make_unique<hbaEntry_t>();
    HBA_hbaTable[0]->hbaModel = static_cast<uint32_t>(c.model);
    HBA_hbaTable[0]->chipInfo.ChipVersion = c.revision;
    EXPECT_STREQ(HBA_getChipRevisionString(0), c.text) << c.revision;
  }
  EXPECT_STREQ(HBA_getChipRevisionString(1), "NA");
  HBA_hbaTable[0].reset();
}

TEST(CompareMacs, OrdersAddressesAsNumbers) {
  const uint8_t low[6] = {0, 0x0e, 0x1e, 1, 2, 3};
  const uint8_t high[6] = {0, 0x0e, 0x1e, 1, 2, 4};
  EXPECT_EQ(compareMacs(low, high), -1);
  EXPECT_EQ(compareMacs(high, low), 1);
  EXPECT_EQ(compareMacs(low, low), 0);
  EXPECT_EQ(compareMacs(nullptr, low), -1000);
}

}  // namespace
