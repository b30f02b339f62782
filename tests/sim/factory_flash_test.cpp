// A new simulated adapter's flash as the device library reads it: boot regions with valid chains,
// components that report their factory versions, VPD with its version fields, and a firmware that
// runs from the next reset on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "access/device_open.h"
#include "access/identity.h"
#include "access/vpd.h"
#include "base/api_records.h"
#include "image/image_builder.h"
#include "oxfu/component_validators.h"
#include "oxfu/pci_rom.h"
#include "sim_control.h"

namespace {

using sim::image::ImageVersion;

constexpr uint32_t kTrailerSize = 32;
constexpr uint8_t kFirmwareRegion = 0x97;

// Gives portCount() when no port has the model. That is one past the last port, so callers name a
// model that the simulated host has.
uint32_t firstPortOf(std::string_view model) {
  uint32_t port = 0;
  while (port < simctl::portCount() && simctl::modelOf(port) != model) ++port;
  return port;
}

// The same code can lie elsewhere, or not exist, in another family, so the place comes from the
// port's own layout. A family without the region gives an empty vector, which callers check before
// they index it.
std::vector<uint8_t> region(uint32_t port, uint8_t code) {
  const sim::Model& model = *sim::findModel(simctl::modelOf(port));
  const sim::FlashRegion* layout = sim::findRegion(model.family, code);
  if (!layout) return {};
  return simctl::readFlash(port, static_cast<uint32_t>(layout->start), layout->length);
}

// Asks the opened device for its version and does not look at the flash, so a test can tell the
// running firmware from the stored one.
std::string runningFirmware(uint32_t port) {
  // Set before the open, because a Y734 is admitted by this feature bit.
  const IRVApiFeatures masks{0, kM2AcceptY734};
  EXPECT_EQ(RVISetAPIFeatures(&masks), RVXGT_NONE);
  RVXGT_HANDLE device = 0;
  EXPECT_EQ(RVOpenDeviceiSCSI(port, &device), RVXGT_NONE);
  HBAISCSIPORTAL portal{};
  EXPECT_EQ(RVGetHbaDevicePortalPropertyiSCSI(device, 0, &portal), RVXGT_NONE);
  RVCloseDeviceiSCSI(device);
  return portal.FWVersion;
}

struct BootRegion {
  uint8_t code;
  uint16_t kind;  // BootVersionKind
};

// Reads the flash with the library's own parsers where it has one, and compares the other version
// bytes with factoryVersion().
TEST(FactoryFlash, EveryConvergedRegionHoldsWhatTheLibraryReadsAsTheFactoryVersion) {
  ASSERT_TRUE(simctl::available());
  for (std::string_view name : {"Y512", "Y623", "Y734"}) {
    SCOPED_TRACE(std::string(name));
    const uint32_t port = firstPortOf(name);
    const sim::Model& model = *sim::findModel(name);
    const ImageVersion version = sim::image::factoryVersion(model);
    const bool brisa = model.family == sim::Family::kBrisa;
    // Region 0x07 is checked as FC on the Brisa family and as FCoE on the others, so a wrong kind
    // here would look for the wrong image in a valid region.
    const BootRegion boots[] = {{0x4F, kBootKindIscsi},
                                {0x2E, kBootKindNic},
                                {0x07, brisa ? kBootKindFc : kBootKindFcoe},
                                {0xA2, kBootKindFcoe}};
    for (const BootRegion& boot : boots) {
      const std::vector<uint8_t> bytes = region(port, boot.code);
      if (bytes.empty()) continue;  // the family has no such region
      SCOPED_TRACE(boot.code);
      OXFU_COMPONENT_VERSIONS versions{};
      EXPECT_EQ(oxfuGetImageBootVersions(bytes, &versions, boot.kind), 0u);
      const bool k7k = model.family == sim::Family::kK7K;
      const auto locator = chainLocator(bytes);
      // Both directions are checked: a K7K region must have a locator that validates, and a region
      // of another family must have none.
      EXPECT_EQ(locator.has_value(), k7k);
      if (locator) {
        EXPECT_EQ(oxfuValidateFLTLocator(*locator), 1);
      }
    }
    for (uint8_t code : {0x72, 0x70, 0x73}) {
      SCOPED_TRACE(code);
      const std::vector<uint8_t> bytes = region(port, code);
      ASSERT_GE(bytes.size(), kTrailerSize);
      // The trailer is found from the end of the region. With a length of 0x1000 it starts at
      // 0xFE0, and the major version is the byte at 0xFE4.
      const uint8_t* trailer = &bytes[bytes.size() - kTrailerSize];
      EXPECT_EQ(trailer[4], version.major);
      EXPECT_EQ(trailer[5], version.minor);
      EXPECT_EQ(trailer[6], version.sub);
    }
    const std::vector<uint8_t> firmware = region(port, kFirmwareRegion);
    ASSERT_GE(firmware.size(), 8u);
    EXPECT_EQ(firmware[4], version.major);
    EXPECT_EQ(firmware[5], version.minor);
    // The sub version takes two bytes here, low byte first, while the trailers above are compared
    // in a single byte: 0x0C 0x00 reads as 12.
    EXPECT_EQ(firmware[6] | firmware[7] << 8, version.sub);

    std::vector<uint8_t> raw = region(port, 0x81);
    // The parser takes a span of exactly kVpdSize bytes, so a shorter region is padded with zeros
    // and a longer one is cut.
    raw.resize(kVpdSize);
    VPDINFOV2 vpd{};
    ASSERT_EQ(parseVpdInfo(std::span<const uint8_t, kVpdSize>(raw.data(), kVpdSize), &vpd),
              RVXGT_NONE);
    std::vector<std::string> keywords;
    // Entries count from 1, so NumEntries is itself a valid index; the second bound keeps the loop
    // inside the array.
    for (uint32_t i = 1; i <= vpd.NumEntries && i < kVpdEntries; ++i) {
      keywords.push_back(vpd.Entries[i].Tag);
    }
    for (const char* wanted : {"V1", "V3", "V4", "V5", "RM", "RV"}) {
      EXPECT_NE(std::find(keywords.begin(), keywords.end(), wanted), keywords.end()) << wanted;
    }
  }
}

TEST(FactoryFlash, AFirstGenerationBootAreaHoldsAChainForItsModel) {
  ASSERT_TRUE(simctl::available());
  const uint32_t port = firstPortOf("J339");
  const sim::Model& model = *sim::findModel("J339");
  const ImageVersion version = sim::image::factoryVersion(model);
  // The expected bytes come from the builder for the same model and version, and their size sets
  // how much flash is read back.
  const std::vector<uint8_t> expected = sim::image::buildBootImage(model, version);
  EXPECT_EQ(simctl::readFlash(port, sim::firstGenMap(model).bootCode, expected.size()), expected);
  const std::vector<uint8_t> rom = simctl::readFlash(
      port, sim::firstGenMap(model).rom, sim::image::buildRomImage(model, version).size());
  EXPECT_EQ(rom, sim::image::buildRomImage(model, version));
}

// The running version is what the firmware area held at the last reset, for both generations.
TEST(FactoryFlash, AWrittenFirmwareRunsFromTheNextResetOn) {
  ASSERT_TRUE(simctl::available());
  const ImageVersion next{6, 1, 2};
  const uint32_t converged = firstPortOf("Y623");
  const uint32_t firstGen = firstPortOf("J327");
  // The two generations word their version differently: three parts for a converged adapter, four
  // for a first-generation one.
  EXPECT_EQ(runningFirmware(converged), "5.4.12");
  EXPECT_EQ(runningFirmware(firstGen), "3.0.1.49");

  ASSERT_TRUE(simctl::writeRegion(converged, kFirmwareRegion, 0,
                                  sim::image::buildConvergedFirmware(next, 0x1000)));
  const sim::Model& j327 = *sim::findModel("J327");
  ASSERT_TRUE(simctl::writeFlash(firstGen, sim::firstGenMap(j327).firmware1,
                                 sim::image::buildFirmwareImage(j327, next)));
  // The flash already holds 6.1.2 here, yet the old version must still be reported until the power
  // cycle.
  EXPECT_EQ(runningFirmware(converged), "5.4.12");
  EXPECT_EQ(runningFirmware(firstGen), "3.0.1.49");

  ASSERT_TRUE(simctl::powerCycle());
  EXPECT_EQ(runningFirmware(converged), "6.1.2");
  // The write named the first port alone; the port after it must report the new version as well.
  EXPECT_EQ(runningFirmware(converged + 1), "6.1.2");
  EXPECT_EQ(runningFirmware(firstGen), "6.1.2.0");
}

}  // namespace
