// Pending changes: the move of pending rows into the image with its mark, the test whether a port
// has anything pending, the question on leaving a menu, and the reloads that drop what is pending.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "adapter/refresh.h"
#include "port_fixture.h"
#include "support/driver_port.h"
#include "support/scratch.h"

namespace {

// A table of four rows whose checks pass while the row holds a value, whose to-record callbacks
// count their calls and whose third row fails to apply.
uint32_t applied = 0;
bool failThird = false;
paramEntry_t rows[5];
template <uint32_t kRow>
uint32_t checkRow() {
  return rows[kRow].value != nullptr ? 0 : 100;
}
template <uint32_t kRow>
uint32_t applyRow(void* record, uint32_t) {
  if (kRow == 2 && failThird) return 100;
  ++applied;
  static_cast<FW*>(record)->DeviceInfo.IPv4TTL = static_cast<uint8_t>(kRow + 1);
  return 0;
}
int marker = 1;

void makeRows(const uint32_t acb[4], const uint64_t groups[4]) {
  const ParamCheckFn checks[] = {checkRow<0>, checkRow<1>, checkRow<2>, checkRow<3>};
  const ParamToRecordFn applies[] = {applyRow<0>, applyRow<1>, applyRow<2>, applyRow<3>};
  for (uint32_t i = 0; i < 4; ++i) {
    rows[i] = {};
    rows[i].id = i;
    rows[i].acbFlag = acb[i];
    rows[i].check = checks[i];
    rows[i].toRecord = applies[i];
    rows[i].groupMask = groups[i];
    rows[i].value = &marker;
  }
  rows[4] = {};
  rows[4].id = kParamEndId;
  applied = 0;
  failThird = false;
}

class PendingRows : public ::testing::Test {
 protected:
  void SetUp() override {
    HBA_hbaTable[0] = std::make_unique<hbaEntry_t>();
    HBA_hbaTable[0]->IFW = std::make_unique<hbaIFW_t>();
  }
  void TearDown() override { HBA_hbaTable[0].reset(); }
  static uint32_t mark() { return HBA_hbaTable[0]->IFW->modified; }
};

TEST_F(PendingRows, AcbRowsMarkAcbAndAnyOtherRowTheWholeBlock) {
  constexpr uint32_t kAllAcb[4] = {1, 1, 1, 1};
  constexpr uint32_t kOneNot[4] = {1, 0, 1, 1};
  constexpr uint64_t kNoGroup[4] = {};
  makeRows(kAllAcb, kNoGroup);
  EXPECT_EQ(ParamsToIFW(rows, 0), 0);
  EXPECT_EQ(mark(), IFW_MOD_ACB);
  EXPECT_EQ(applied, 4u);
  makeRows(kOneNot, kNoGroup);
  EXPECT_EQ(ParamsToIFW(rows, 0), 0);
  EXPECT_EQ(mark(), IFW_MOD_INITFW);
  // A later application of address-control-block rows alone does not lower it.
  makeRows(kAllAcb, kNoGroup);
  EXPECT_EQ(ParamsToIFW(rows, 0), 0);
  EXPECT_EQ(mark(), IFW_MOD_INITFW);
  EXPECT_EQ(ParamsToIFW(rows, 1), CORE_ERR_NO_HBA);
}

TEST_F(PendingRows, FailureStopsAfterTheRowsBeforeItAndLinkRowsAreLeftAlone) {
  constexpr uint32_t kAcb[4] = {1, 1, 0, 0};
  constexpr uint64_t kGroups[4] = {0, HBAPARAM_GRP_LINK, 0, 0};
  makeRows(kAcb, kGroups);
  rows[3].value = nullptr;  // not pending
  failThird = true;
  EXPECT_EQ(ParamsToIFW(rows, 0), 100);
  EXPECT_EQ(applied, 1u);  // the first row; the link row is passed over
  EXPECT_EQ(mark(), IFW_MOD_ACB);
  EXPECT_EQ(HBA_hbaTable[0]->IFW->IFW_image.DeviceInfo.IPv4TTL, 1);
}

TEST_F(PendingRows, LinkWordAndAdapterParametersCountAsPending) {
  hbaEntry_t* hba = HBA_hbaTable[0].get();
  EXPECT_EQ(HBA_checkForChanges(0), 0);
  hba->portConfigParams.linkConfigModified = 1;
  EXPECT_EQ(HBA_checkForChanges(0), 1);
  hba->portConfigParams.linkConfigModified = 0;
  hba->hbaParms = std::make_unique<HBA_PARAMS>();
  hba->hbaParms->modified = 1;
  EXPECT_EQ(hbaParams_checkChanges(0), 1);
  EXPECT_EQ(HBA_checkForChanges(0), 1);
  hba->hbaParms->modified = 0;
  hba->IFW->modified = IFW_MOD_ACB;
  EXPECT_EQ(HBA_checkForChanges(0), 1);
  EXPECT_EQ(HBA_checkForChanges(5), 0);
}

// The exit question on the simulated host: what each answer does with a pending change.
TEST_F(SimulatedPorts, ExitQuestionKeepsOrDropsPendingChanges) {
  struct Case {
    const char* input;
    bool dropped;
  };
  // End of input comes last: once input has ended no prompt reads again.
  const Case cases[] = {
      {"n\n", false}, {"RR\n", false}, {" r \n", true}, {"R\n", true}, {"", false}};
  loadAll();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    HBA_getHBA(2)->hbaParms->modified = 1;
    typeInput(c.input);
    CapturedOutput output;
    HBA_askToSaveChanges(2);
    EXPECT_NE(output.text().find("(YES, NO, R) [YES]:"), std::string::npos);
    EXPECT_EQ(hbaParams_checkChanges(2), c.dropped ? 0 : 1);
  }
}

TEST_F(SimulatedPorts, RefreshKeepsTheCurrentPort) {
  loadAll();
  HBA_setCurrentInstance(4);
  HBA_getHBA(4)->IFW->modified = IFW_MOD_INITFW;
  EXPECT_EQ(HBA_Refresh(), 0);
  EXPECT_EQ(HBA_getCurrentInstance(), 4);
  EXPECT_EQ(HBA_getHBA(4)->IFW->modified, IFW_MOD_NONE);
  // A current port that no longer loads leaves the first port current.
  currentHBAInstance = 20;
  CapturedOutput output;
  EXPECT_EQ(HBA_Refresh(), CORE_ERR_NO_HBAS);
  EXPECT_EQ(HBA_getCurrentInstance(), 0);
}

TEST_F(SimulatedPorts, RereadOfEveryModelSucceedsAndDropsItsMarks) {
  loadAll();
  for (int32_t instance = 0; instance < 11; ++instance) {
    SCOPED_TRACE(instance);
    hbaEntry_t* hba = HBA_getHBA(instance);
    hba->IFW->modified = IFW_MOD_ACB;
    hba->portConfigParams.linkConfigModified = 1;
    hba->hbaParms->modified = 1;
    CapturedOutput output;
    EXPECT_EQ(HBA_RefreshByInst(static_cast<uint32_t>(instance)), 0);
    EXPECT_EQ(output.text().find("Error"), std::string::npos);
    EXPECT_EQ(HBA_checkForChanges(static_cast<uint32_t>(instance)), 0);
  }
  EXPECT_EQ(HBA_RefreshByInst(11), CORE_ERR_NO_HBA);
}

// Each driver request of a re-read failed in turn: the port keeps its node, its portal (whose MAC
// names its lines in the discovery files) and its link word (which a link edit changes bit by
// bit), and never takes the cleared record of a failed read for the adapter's.
TEST_F(SimulatedPorts, FailedRereadKeepsThePortsIdentityAndLinkWord) {
  startSimLog();
  const uint32_t simPort = firstPortOf("J327") + 1;
  constexpr uint32_t kLinkWordPort1 = 80;
  // A link word that is not the default the load puts in place of a failed read.
  constexpr uint16_t kLinkWord = 0xA100;
  constexpr uint8_t kLink[] = {kLinkWord & 0xFF, kLinkWord >> 8};
  ASSERT_TRUE(simctl::writeNvram(simPort, kLinkWordPort1, kLink));
  loadAll();
  int32_t instance = 0;
  while (HBA_getHBA(instance)->driverInst != static_cast<int32_t>(simPort)) ++instance;
  hbaEntry_t* hba = HBA_getHBA(instance);
  const HBAISCSINODE node = hba->NodeInfo;
  const HBAISCSIPORTAL portal = hba->PortalInfo;
  ASSERT_EQ(node.PhysicalPortNumber, 1);
  ASSERT_EQ(hba->portConfigParams.linkConfig, kLinkWord);

  const auto requests = [] { return simLogLines("request ").size(); };
  const size_t before = requests();
  {
    CapturedOutput output;
    ASSERT_EQ(HBA_RefreshByInst(static_cast<uint32_t>(instance)), 0);
  }
  const size_t rereadRequests = requests() - before;
  ASSERT_GT(rereadRequests, 0u);
  for (size_t failed = 1; failed <= rereadRequests; ++failed) {
    SCOPED_TRACE(failed);
    setenv("TARVSIM_FAIL", std::to_string(requests() + failed).c_str(), 1);
    {
      CapturedOutput output;
      HBA_RefreshByInst(static_cast<uint32_t>(instance));
    }
    unsetenv("TARVSIM_FAIL");
    EXPECT_EQ(hba->NodeInfo.PortNumber, node.PortNumber);
    EXPECT_EQ(hba->NodeInfo.PhysicalPortNumber, node.PhysicalPortNumber);
    EXPECT_EQ(hba->NodeInfo.PciFunctionNumber, node.PciFunctionNumber);
    EXPECT_EQ(memcmp(hba->NodeInfo.NodeInfoISCSI.iSCSIName, node.NodeInfoISCSI.iSCSIName,
                     sizeof node.NodeInfoISCSI.iSCSIName),
              0);
    EXPECT_EQ(memcmp(hba->PortalInfo.MacAddr, portal.MacAddr, sizeof portal.MacAddr), 0);
    EXPECT_STREQ(hba->PortalInfo.SerialNum, portal.SerialNum);
    EXPECT_STREQ(hba->PortalInfo.DriverVersion, portal.DriverVersion);
    EXPECT_EQ(hba->portConfigParams.linkConfig, kLinkWord);
  }
  unsetenv("TARVSIM_LOG");
}

}  // namespace
