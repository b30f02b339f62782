// Ports of the simulated host opened through its closed library: the areas read through the
// binding, the library's own statuses passed through, and the driver's feature mask as the
// binding reads it once at initialisation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "access/passthru.h"
#include "sim_control.h"
#include "support/driver_port.h"

namespace {

constexpr uint32_t kConvergedPort = 0;
constexpr uint8_t kChapRegion = 0x63;
constexpr uint32_t kChapIndex = 5;
constexpr uint32_t kChapEntrySize = 364;

class LibraryPort : public testing::Test {
 protected:
  /// Opens the converged port through the library, the driver reporting `features` (five words).
  void open(const uint32_t (&features)[5]) {
    ASSERT_TRUE(simctl::available());
    ASSERT_EQ(simctl::modelOf(kConvergedPort), "Y512");
    ASSERT_TRUE(simctl::setClosedLibraryFeatures(features));
    g_IRVApiFeatures = {kM1UseClosedLibrary, kM2AcceptY734};
    uint8_t init[kOpxInitSize] = {};
    const std::string folder = std::string(getenv("TARVSIM_DIR")) + "/";
    memcpy(init + kOpxInitInstallDirOffset, folder.data(), folder.size());
    ASSERT_EQ(RVIRVXAPIInit(init), RVXGT_NONE);
    ASSERT_EQ(RVOpenDeviceiSCSI(kConvergedPort, &device_), RVXGT_NONE);
    ASSERT_EQ(globalDevice[device_].isOPXAPIMode, 1u);
    startSimLog();
  }

  /// A CHAP entry of distinct bytes planted in the port's flash.
  std::vector<uint8_t> plantChapEntry() const {
    const int64_t chap = simctl::regionStart(kConvergedPort, kChapRegion);
    EXPECT_GT(chap, 0);
    std::vector<uint8_t> entry(kChapEntrySize);
    for (size_t at = 0; at < entry.size(); ++at) entry[at] = uint8_t(7 + at * 5);
    EXPECT_TRUE(
        simctl::writeFlash(kConvergedPort, uint32_t(chap + kChapIndex * kChapEntrySize), entry));
    return entry;
  }

  RVXGT_HANDLE device_ = 0;
};

constexpr uint32_t kEveryFeature[5] = {1, 0, 0, 0xFFFFFFFF, 0};

TEST_F(LibraryPort, ACHAPEntryIsReadThroughTheLibrary) {
  open(kEveryFeature);
  const std::vector<uint8_t> planted = plantChapEntry();
  std::vector<uint8_t> read(kChapEntrySize, 0xEE);
  ASSERT_EQ(RVGetDataPassthru(device_, passthruType(kPassthruChap), kChapEntrySize, 0, kChapIndex,
                              read.data()),
            RVXGT_NONE);
  EXPECT_EQ(read, planted);
  ASSERT_FALSE(simLogLines("request").empty());
  EXPECT_EQ(simLogLines("request").back().rfind("request OPXGetRawFlashData - 0 0", 0), 0u);
}

TEST_F(LibraryPort, AFeatureTheDriverLacksIsNotAskedOfTheLibrary) {
  constexpr uint32_t kBasicOnly[5] = {1, 0, 0, kOpxFeatureBasic, 0};
  open(kBasicOnly);
  plantChapEntry();
  std::vector<uint8_t> read(kChapEntrySize, 0xEE);
  EXPECT_EQ(RVGetDataPassthru(device_, passthruType(kPassthruChap), kChapEntrySize, 0, kChapIndex,
                              read.data()),
            OPXMGT_COMMAND_NOT_SUPPORTED);
  EXPECT_EQ(read, std::vector<uint8_t>(kChapEntrySize, 0xEE));
  EXPECT_TRUE(simLogLines("request").empty());

  // The record the binding read at initialisation is not read again.
  ASSERT_TRUE(simctl::setClosedLibraryFeatures(kEveryFeature));
  EXPECT_EQ(RVGetDataPassthru(device_, passthruType(kPassthruChap), kChapEntrySize, 0, kChapIndex,
                              read.data()),
            OPXMGT_COMMAND_NOT_SUPPORTED);
}

TEST_F(LibraryPort, TheLibrarysOwnStatusPassesThroughUnchanged) {
  open(kEveryFeature);
  uint8_t chip[kOpxChipInfoSize] = {};
  const uint32_t unknownHandle = simctl::portCount() + 3;
  EXPECT_EQ(IFOPXGetChipInfo(unknownHandle, chip), kOpxStatusInvalidParameter);
  EXPECT_EQ(IFOPXGetChipInfo(uint32_t(globalDevice[device_].OPXHandle), nullptr),
            kOpxStatusInvalidParameter);
  EXPECT_EQ(IFOPXGetChipInfo(uint32_t(globalDevice[device_].OPXHandle), chip), RVXGT_NONE);
}

}  // namespace
