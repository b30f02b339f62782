// Opening the ports of the simulated host on both paths, the identity each model reports, the
// refusals that close what they opened, and the close.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "access/vpd.h"
#include "base/api_records.h"
#include "base/ids.h"
#include "base/status.h"
#include "base/trace.h"
#include "sim_control.h"
#include "support/device_fixtures.h"
#include "support/scratch.h"

namespace {

/// What a model reports, as the simulated host builds it.
struct Identity {
  std::string_view model;
  int32_t code;
  const char* portalModel;
  const char* boardType;
  const char* boardName;
  const char* chipModel;
  uint32_t maxFlashDDBs;
  uint32_t maxRamDDBs;
  uint32_t maxCHAPEntries;
};

constexpr Identity kIdentities[] = {
    {"Y512", kModelY512, "OXEY512", "OXEY512", "OXEY512D", "Y516", 512, 512, 512},
    {"Y623", kModelY623, "OXEY623", "OXEY623", "OXEY623D", "Y627", 512, 512, 512},
    {"Y734", kModelY734, "OXEY734", "OXEY734", "OXEY734D", "Y738", 512, 512, 512},
    {"J315", kModelJ315, "J315", "OXAJ315", "OXAJ315", "J315", 64, 512, 128},
    {"J327", kModelJ327, "J327", "OXAJ327", "OXAJ327", "J327", 64, 256, 128},
    {"J339", kModelJ339, "J339", "OXAJ339", "OXAJ339", "J339", 64, 256, 128},
};

const Identity& identityOf(std::string_view model) {
  for (const Identity& identity : kIdentities) {
    if (identity.model == model) return identity;
  }
  ADD_FAILURE() << "no identity for " << model;
  return kIdentities[0];
}

/// The serial number the simulated host gives the adapter of `port`.
std::string serialOf(uint32_t port) {
  char serial[16];
  snprintf(serial, sizeof serial, "SIM%.4s%03d", std::string(simctl::modelOf(port)).c_str(),
           simctl::adapterOf(port));
  return serial;
}

int openDescriptorCount() {
  const std::filesystem::directory_iterator entries("/proc/self/fd");
  return int(std::distance(begin(entries), end(entries)));
}

void setMasks(uint32_t bitmask1, uint32_t bitmask2) {
  const IRVApiFeatures masks{bitmask1, bitmask2};
  ASSERT_EQ(RVISetAPIFeatures(&masks), RVXGT_NONE);
}

/// Points the closed library's loader at the program's directory, where the host keeps it.
void useClosedLibrary(uint32_t bitmask1) {
  char program[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", program, sizeof program - 1), 0);
  std::string directory(program);
  directory.resize(directory.rfind('/') + 1);
  uint8_t init[272] = {};
  directory.copy(reinterpret_cast<char*>(init) + 8, 255);
  ASSERT_EQ(RVIRVXAPIInit(init), RVXGT_NONE);
  setMasks(kM1UseClosedLibrary | bitmask1, kM2AcceptY734);
}

class DeviceOpen : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(simctl::available()); }

  /// Opens every port of the host and checks what each reports, with every trace line written.
  void expectEveryPortIdentified(bool viaLibrary) {
    const std::string trace = scratchPath("device.trace");
    ASSERT_EQ(RVEnableDebugTraceiSCSI(trace.c_str(), "", 0, kDevBulk), 0u);
    for (uint32_t instance = 0; instance < simctl::portCount(); ++instance) {
      SCOPED_TRACE(testing::Message() << "instance " << instance);
      const Identity& expected = identityOf(simctl::modelOf(instance));
      RVXGT_HANDLE device = 99;
      ASSERT_EQ(RVOpenDeviceiSCSI(instance, &device), RVXGT_NONE);
      const GLOBAL_DEVICE& port = globalDevice[device];
      EXPECT_EQ(port.isOPXAPIMode, viaLibrary ? 1u : 0u);
      EXPECT_EQ(port.hbaModel, expected.code);
      EXPECT_EQ(port.maxFlashDDBs, expected.maxFlashDDBs);
      EXPECT_EQ(port.maxRamDDBs, expected.maxRamDDBs);
      EXPECT_EQ(port.maxCHAPEntries, expected.maxCHAPEntries);
      EXPECT_EQ(std::string(port.SerialNumV2), serialOf(instance));
      EXPECT_STREQ(port.OEMModelStr, expected.boardName);

      HBAISCSIPORTAL portal{};
      ASSERT_EQ(RVGetHbaDevicePortalPropertyiSCSI(device, 0, &portal), RVXGT_NONE);
      EXPECT_STREQ(portal.Model, expected.portalModel);
      EXPECT_EQ(std::string(portal.SerialNum), serialOf(instance));
      const uint8_t mac[6] = {0x02, 0x7A,
                              0x52, uint8_t(simctl::adapterOf(instance) + 1),
                              0,    uint8_t(simctl::physicalPortOf(instance))};
      EXPECT_EQ(std::vector<uint8_t>(portal.MacAddr, portal.MacAddr + 6),
                std::vector<uint8_t>(mac, mac + 6));
      EXPECT_EQ(portal.linkStatus, kLinkUp);
      EXPECT_EQ(std::string(portal.iscsiVersion, 4), "1.00");
      EXPECT_STRNE(portal.FWVersion, "");
      EXPECT_STRNE(portal.OptRomVersion, "");

      CHIPINFO chip{};
      ASSERT_EQ(RVGetHbaDeviceChipPropertyiSCSI(device, &chip), RVXGT_NONE);
      EXPECT_EQ(chip.DeviceID, uint16_t(expected.code));
      EXPECT_EQ(chip.VendorID, kVendorId);
      EXPECT_STREQ(chip.BoardType, expected.boardType);
      EXPECT_STREQ(chip.BoardName, expected.boardName);
      EXPECT_EQ(std::string(chip.ChipModel), expected.chipModel);
      EXPECT_EQ(port.chipVersion, chip.ChipVersion);

      uint32_t model = 0;
      EXPECT_EQ(RVGetHBAModel(device, &model), RVXGT_NONE);
      EXPECT_EQ(model, uint32_t(expected.code));
      EXPECT_EQ(RVCloseDeviceiSCSI(device), RVXGT_NONE);
      EXPECT_EQ(globalDevice[device].handle, 0);
    }
    const std::string lines = fileText(trace);
    for (const char* line : {"RVOpenDeviceiSCSI - Entered\n",
                             "   *** physPath=", " Exit RVOpenDeviceiSCSI(),  dwInstance=10\n",
                             "Exit: RVCloseDeviceiSCSI\n"}) {
      EXPECT_NE(lines.find(line), std::string::npos) << line;
    }
  }
};

TEST_F(DeviceOpen, EveryModelOpensOnTheDriverPathAndReportsItsIdentity) {
  setMasks(0, kM2AcceptY734);
  expectEveryPortIdentified(false);
  // The closed library stays off for the process once the first open found it off.
  EXPECT_EQ(g_RC_IFOPXInit, RVXGT_FEATURE_DISABLED);
  setMasks(kM1UseClosedLibrary | kM1JxxxViaLibrary, kM2AcceptY734);
  RVXGT_HANDLE device = 0;
  ASSERT_EQ(RVOpenDeviceiSCSI(0, &device), RVXGT_NONE);
  EXPECT_EQ(globalDevice[device].isOPXAPIMode, 0u);
}

TEST_F(DeviceOpen, EveryModelOpensThroughTheClosedLibraryAndReportsItsIdentity) {
  useClosedLibrary(kM1JxxxViaLibrary);
  expectEveryPortIdentified(true);
  EXPECT_EQ(g_RC_IFOPXInit, RVXGT_NONE);
}

TEST_F(DeviceOpen, RefusedModelsLeaveNothingOpen) {
  // The closed library is tried first: the first open decides whether it is used at all.
  const struct {
    const char* model;
    bool viaLibrary;
    uint32_t bitmask2;
    RVXGT_STATUS refusal;
  } kCases[] = {
      // First generation through the library needs bitmask1 bit 0x20.
      {"J327", true, kM2AcceptY734, RVXGT_UNSUPPORTED_VERSION},
      // Y734 needs bitmask2 bit 0x1; the driver's open finds no model for it.
      {"Y734", false, 0, RVXGT_INVALID_HANDLE},
      {"Y734", true, 0, RVXGT_UNSUPPORTED_VERSION},
  };
  useClosedLibrary(0);
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.model);
    setMasks(row.viaLibrary ? kM1UseClosedLibrary : 0, row.bitmask2);
    uint32_t instance = 0;
    while (simctl::modelOf(instance) != row.model) ++instance;
    const int descriptors = openDescriptorCount();
    for (int attempt = 0; attempt < 3; ++attempt) {
      RVXGT_HANDLE device = 77;
      EXPECT_EQ(RVOpenDeviceiSCSI(instance, &device), row.refusal);
      EXPECT_EQ(device, 0u);
    }
    EXPECT_EQ(openDescriptorCount(), descriptors);
    for (const GLOBAL_DEVICE& port : globalDevice) EXPECT_EQ(port.handle, 0);
  }
}

TEST_F(DeviceOpen, AFirstGenerationPortRefusedByTheLibraryOpensThroughTheDriver) {
  setMasks(0, 0);
  uint32_t instance = 0;
  while (simctl::modelOf(instance) != "J327") ++instance;
  RVXGT_HANDLE device = 0;
  ASSERT_EQ(RVOpenDeviceiSCSI(instance, &device), RVXGT_NONE);
  EXPECT_EQ(globalDevice[device].hbaModel, kModelJ327);
}

TEST_F(DeviceOpen, ReopeningAPortKeepsOneDescriptor) {
  setMasks(0, kM2AcceptY734);
  RVXGT_HANDLE device = 0;
  ASSERT_EQ(RVOpenDeviceiSCSI(1, &device), RVXGT_NONE);
  const int descriptors = openDescriptorCount();
  for (int reopen = 0; reopen < 5; ++reopen) ASSERT_EQ(RVOpenDeviceiSCSI(1, &device), RVXGT_NONE);
  EXPECT_EQ(openDescriptorCount(), descriptors);
  EXPECT_EQ(RVCloseDeviceiSCSI(device), RVXGT_NONE);
  EXPECT_EQ(openDescriptorCount(), descriptors - 1);
}

TEST_F(DeviceOpen, FailedOpensAndClosesTouchNoOtherDescriptor) {
  setMasks(0, kM2AcceptY734);
  traceDeviceLibrary(kDevTrace);
  EXPECT_EQ(RVOpenDeviceiSCSI(0, nullptr), RVXGT_INVALID_PARAMETER);
  RVXGT_HANDLE device = 5;
  EXPECT_EQ(RVOpenDeviceiSCSI(simctl::portCount(), &device), RVXGT_DEV_NOT_FOUND);
  EXPECT_EQ(device, 0u);
  // A node that does not open still ends the open's trace.
  EXPECT_NE(deviceTraceText().find(" Exit RVOpenDeviceiSCSI(),  dwInstance=" +
                                   std::to_string(simctl::portCount()) + "\n"),
            std::string::npos);
  device = 5;
  EXPECT_EQ(RVOpenDeviceiSCSI(kDeviceTableSize + 1, &device), RVXGT_DEV_NOT_FOUND);
  EXPECT_EQ(device, 0u);

  // Closing a port that was never opened, twice, or one outside the table leaves standard input.
  EXPECT_EQ(RVCloseDeviceiSCSI(3), RVXGT_NONE);
  EXPECT_EQ(RVCloseDeviceiSCSI(3), RVXGT_NONE);
  EXPECT_EQ(RVCloseDeviceiSCSI(kDeviceSlots), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(RVCloseDeviceiSCSI(0xFFFFFFFF), RVXGT_INVALID_HANDLE);
  EXPECT_NE(fcntl(STDIN_FILENO, F_GETFD), -1);

  uint32_t model = 0;
  EXPECT_EQ(RVGetHBAModel(3, &model), RVXGT_INVALID_HANDLE);
  EXPECT_EQ(RVGetHBAModel(kDeviceTableSize, &model), RVXGT_INVALID_HANDLE);
  HBAISCSIPORTAL portal{};
  EXPECT_EQ(RVGetHbaDevicePortalPropertyiSCSI(kDeviceSlots + 5, 0, &portal), RVXGT_INVALID_HANDLE);
}

}  // namespace
