// The flash-update library's interface: the chip revision check, the multi-boot marker, the
// versions of an image file and of a card's flash, the adapters and revisions an image supports,
// and a port's boot settings, on crafted images and on cards of the test's own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/ids.h"
#include "card_binding.h"
#include "crafted_image.h"
#include "oxfu/flash_update.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/oxfu_status.h"
#include "oxfu/oxfu_utils.h"
#include "oxfu/pci_rom.h"

namespace {

using cardbinding::Buffer;
using cardbinding::Card;

// Status 0 accepts the pair. Status 3 refuses a revision of a family the check knows, and status 2
// refuses a first argument that is no device id it knows, here a model number.
TEST(ChipRevision, EachFamilyAcceptsItsRevisions) {
  struct Case {
    uint32_t deviceId;
    uint16_t revision;
    uint32_t status;
  };
  // K7K takes 80, 84, 88, 92 and 200 but refuses their neighbours 81 and 91, so the check is a
  // list of values and not a range. Dorvan accepts 0 as well as 999.
  const Case kCases[] = {
      {kK7KIscsiDeviceId, 80, 0},    {kK7KIscsiDeviceId, 84, 0},   {kK7KIscsiDeviceId, 88, 0},
      {kK7KIscsiDeviceId, 92, 0},    {kK7KIscsiDeviceId, 200, 0},  {kK7KIscsiDeviceId, 0, 3},
      {kK7KIscsiDeviceId, 81, 3},    {kK7KIscsiDeviceId, 91, 3},   {kBrisaIscsiDeviceId, 1, 0},
      {kBrisaIscsiDeviceId, 2, 0},   {kBrisaIscsiDeviceId, 3, 3},  {kDeviceIdBrisaFc, 0, 3},
      {kCorraIscsiDeviceId, 1, 0},   {kCorraIscsiDeviceId, 0, 3},  {kDorvanFcoeDeviceId, 0, 0},
      {kDorvanFcoeDeviceId, 999, 0}, {uint32_t(kModelJ315), 1, 2},
  };
  crafted::Messages messages;
  for (const Case& c : kCases) {
    EXPECT_EQ(oxfuValidateChipRevision(c.deviceId, c.revision), c.status)
        << std::hex << c.deviceId << std::dec << " revision " << c.revision;
  }
  // The revision is logged in decimal, so the row with revision 81 must show up as 81 and not as
  // 51.
  EXPECT_TRUE(messages.has(kOxfuError, "oxfuValidateChipRevision( 6102, 81 ) fails with error 3"));
  EXPECT_TRUE(messages.has(kOxfuError, "oxfuValidateChipRevision( 3315, 1 ) fails with error 2"));
}

// Writes the signature and then major, minor and sub-minor as three single bytes. The indexing is
// unchecked, so size has to reach past kMultiBootMarkerOffset + 6.
Buffer markerImage(size_t size) {
  Buffer image(size, 0);
  memcpy(&image[kMultiBootMarkerOffset], "OXMB", 4);
  image[kMultiBootMarkerOffset + 4] = 5;
  image[kMultiBootMarkerOffset + 5] = 4;
  image[kMultiBootMarkerOffset + 6] = 12;
  return image;
}

TEST(MultiBootMarker, AnImageOfMoreThan0xC0001BytesCarriesItsVersion) {
  crafted::Messages messages;
  // The limit is exclusive: an image of exactly kMultiBootMinSize bytes is too small even though
  // its marker is complete, and one byte more makes the same marker count.
  const Buffer small = markerImage(kMultiBootMinSize);
  EXPECT_EQ(oxfuValidateMBV(small.data(), uint32_t(small.size())), 0u);
  EXPECT_TRUE(messages.has(kOxfuWarning, "oxfuValidateMBV: Image too small"));
  Buffer image = markerImage(kMultiBootMinSize + 1);
  EXPECT_EQ(oxfuValidateMBV(image.data(), uint32_t(image.size())), 1u);

  OXFU_IMAGE_VERSIONS versions;
  // The record starts full of 'z', so a field the call leaves alone cannot pass for an empty
  // string.
  memset(&versions, 'z', sizeof versions);
  ASSERT_EQ(oxfuGetFirmwareImageVersion(&versions, uint32_t(image.size()), image.data()), 0u);
  // The two texts come from the same bytes 5, 4, 12. The first pads the minor number to two
  // digits, the second prints it plain.
  EXPECT_STREQ(versions.MultiBootVersion, "5.04.12");
  EXPECT_STREQ(versions.MultiBootVersionF2, "5.4.12");
  EXPECT_STREQ(versions.NICFirmwareVersion, "") << "the report is cleared first";

  // Without the marker, the version call falls back to the layout table. The rest of this image is
  // zeros and holds no table, hence the corrupt-table status and not a status about the marker.
  image[kMultiBootMarkerOffset] = 'X';
  EXPECT_EQ(oxfuValidateMBV(image.data(), uint32_t(image.size())), 0u);
  EXPECT_TRUE(messages.has(kOxfuWarning, "oxfuValidateMBV: Invalid signature"));
  EXPECT_EQ(oxfuGetFirmwareImageVersion(&versions, uint32_t(image.size()), image.data()),
            OXFU_STATUS_CORRUPT_ILT);
  EXPECT_TRUE(messages.has(kOxfuError, "oxfuGetFirmwareImageVersion: Invalid ILTHeader"));
  EXPECT_EQ(oxfuGetFirmwareImageVersion(nullptr, uint32_t(image.size()), image.data()), 1u);
  EXPECT_EQ(oxfuGetFirmwareImageVersion(&versions, 0, nullptr), 1u);
}

// A K7K image: converged firmware and the three components with a version trailer.
crafted::Image k7kImage() {
  // The order of the parts matters to the tests below: one patches parts[0] as the firmware, and
  // another computes a byte position from 256 bytes of firmware followed by 128 bytes of boot
  // loader.
  crafted::Image image;
  image.version = {6, 1, 3};
  image.parts = {
      {kRegionFirmware, crafted::convergedFirmware({5, 4, 12}, 256, 256), {5, 4, 12}},
      {kRegionBootLoader, crafted::trailerComponent(crafted::kBootLoaderMark, {1, 2, 3}, 128)},
      {kRegionCrbInit, crafted::trailerComponent(crafted::kCrbInitMark, {2, 3, 4}, 128)},
      {kRegionPegtune, crafted::trailerComponent(crafted::kPegtuneMark, {3, 4, 5}, 128)},
  };
  image.lists = {{0, {{kK7KNicDeviceId}, {kK7KIscsiDeviceId}}}};
  return image;
}

// No multi-boot marker is written here, so the image's own version 6, 1, 3 comes from the table
// and the other texts from the components.
TEST(ImageVersions, ATableImageReportsItsOwnVersionAndEveryComponents) {
  Buffer image = crafted::build(k7kImage());
  OXFU_IMAGE_VERSIONS versions{};
  ASSERT_EQ(oxfuGetFirmwareImageVersion(&versions, uint32_t(image.size()), image.data()), 0u);
  EXPECT_STREQ(versions.MultiBootVersion, "6.01.03");
  EXPECT_STREQ(versions.MultiBootVersionF2, "6.1.3");
  EXPECT_STREQ(versions.NICFirmwareVersion, "5.04.12");
  EXPECT_STREQ(versions.BootLoader, "1.2.3");
  EXPECT_STREQ(versions.CRBInit, "2.3.4");
  EXPECT_STREQ(versions.PegTune, "3.4.5");
  EXPECT_STREQ(versions.FCFirmwareVersion, "");
  EXPECT_STREQ(versions.NicBiosBoot, "");

  // A component that fails its check leaves the image's own version alone in the report.
  image[crafted::tableSize(k7kImage()) + 256 + 128 - 32] ^= 0xFF;
  // The flipped byte lies 32 bytes before the end of the boot loader, where its trailer begins.
  // The versions record still holds the first report, so the empty texts below prove that one bad
  // component drops the versions of the sound ones too, and that old texts do not survive the
  // second call.
  ASSERT_EQ(oxfuGetFirmwareImageVersion(&versions, uint32_t(image.size()), image.data()), 0u);
  EXPECT_STREQ(versions.MultiBootVersion, "6.01.03");
  EXPECT_STREQ(versions.NICFirmwareVersion, "");
  EXPECT_STREQ(versions.PegTune, "");
}

// A refusal has to come before the card is touched. The card's regions are erased flash, and its
// write counter must still be zero after all the rows have run.
TEST(UpdateEntry, TheChecksBeforeTheFamilyDriverRefuseAndWriteNothing) {
  Card card;
  card.regions = {{kRegionFirmware, Buffer(4096, 0xFF)}, {kRegionVpd, Buffer(256, 0xFF)}};
  // K7K and Dorvan get an entry for this card while Brisa gets none here, which the last row of
  // the table depends on.
  cardbinding::bind(kK7KIscsiDeviceId, &card);
  cardbinding::bind(kDorvanFcoeDeviceId, &card);
  const Buffer image = crafted::build(k7kImage());
  struct Case {
    const char* what;
    uint32_t deviceId;
    uint16_t revision;
    const uint8_t* image;
    uint32_t status;
  };
  // The rows stop at different checks. Revision 81 belongs to no K7K list. Revision 84 is a K7K
  // revision, but it needs region 0x74 and the image carries its firmware as 0x97. Dorvan has an
  // entry and an accepted revision and is still refused.
  const Case kCases[] = {
      {"a revision of no family", kK7KIscsiDeviceId, 81, image.data(), OXFU_STATUS_UNKNOWN_CHIP},
      {"no firmware for revision 84", kK7KIscsiDeviceId, 84, image.data(),
       OXFU_STATUS_INCORRECT_CHIP_VERSION},
      {"a family without a driver", kDorvanFcoeDeviceId, 1, image.data(),
       OXFU_STATUS_UNKNOWN_DEVICE},
      {"no image", kK7KIscsiDeviceId, 88, nullptr, OXFU_STATUS_FAIL},
      // logged through the callback the last lookup installed
      {"a device without an entry", kBrisaIscsiDeviceId, 1, image.data(),
       OXFU_STATUS_UNKNOWN_DEVICE},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(oxfuUpdateFirmwareImage(&card, c.deviceId, c.revision, 0x1234, 0x4F58, "OXEY512",
                                      uint32_t(image.size()), c.image),
              c.status)
        << c.what;
  }
  EXPECT_EQ(card.writes, 0u);
  // This message belongs to the Brisa row. It can be read from this card because the earlier rows
  // had looked up a bound device.
  EXPECT_TRUE(card.logged(kOxfuError, "oxfuUpdateFirmwareImage2: deviceID 6202 not found in OXFU"));

  const uint32_t size = uint32_t(image.size());
  // A null image is refused with 1 even though the size passed is not zero, so the pointer itself
  // is checked.
  EXPECT_EQ(oxfuValidateFirmwareImage(kK7KIscsiDeviceId, 0x1234, 0x4F58, 88, size, nullptr), 1u);
  EXPECT_EQ(oxfuValidateFirmwareImage(kModelJ315, 0x1234, 0x4F58, 88, size, image.data()),
            OXFU_STATUS_UNKNOWN_DEVICE);
  EXPECT_EQ(oxfuPostValidateFirmwareImage(&card, kK7KIscsiDeviceId, 0x1234, 0x4F58, 88, "", size,
                                          nullptr),
            1u);
  // Dorvan is bound above and Corra is not, yet both give the same status: for post-validation,
  // having an entry is not enough.
  for (const uint32_t deviceId : {kDorvanFcoeDeviceId, kCorraIscsiDeviceId}) {
    EXPECT_EQ(
        oxfuPostValidateFirmwareImage(&card, deviceId, 0x1234, 0x4F58, 1, "", size, image.data()),
        OXFU_STATUS_UNKNOWN_DEVICE);
  }
}

// Gathers the status and the three out-parameters of one call, so that a test can check them side
// by side.
struct AdapterReport {
  uint32_t status;
  std::vector<OXFU_SUPPORTED_ADAPTER> list;
  uint32_t count;
  std::string revisions;
};

// The count and the text start with values that no image yields. A test that then finds 0 or
// another text knows the call wrote them, also when it failed.
AdapterReport supported(const Buffer& image) {
  AdapterReport report{};
  report.count = 99;
  report.revisions = "stale";
  report.status = oxfuGetFirmwareImageSupportedAdaptersV3(
      &report.list, &report.count, &report.revisions, image.data(), uint32_t(image.size()));
  return report;
}

TEST(SupportedAdapters, EachAdapterOfTheCardTypeListsIsReportedOnce) {
  const crafted::Entry x{kK7KIscsiDeviceId, 0x4F58, 0x1234};
  const crafted::Entry y{kK7KFcoeDeviceId};
  crafted::Image image = k7kImage();
  // Card type 0 marks the default list. Its NIC entry must not show up, and x stands in two lists
  // but is reported once, so the three entries of types 2 and 4 give a count of 2.
  image.lists = {{0, {{kK7KNicDeviceId}}}, {2, {x}}, {4, {x, y}}};
  // Recoding the firmware from 0x97 to 0x74 turns the image into one for revision 84, whose name
  // is B0.
  image.parts[0].code = kRegionFirmwareK7K84;
  const AdapterReport report = supported(crafted::build(image));
  ASSERT_EQ(report.status, 0u);
  ASSERT_EQ(report.count, 2u) << "the default list is passed over beside others";
  ASSERT_EQ(report.list.size(), 2u);
  EXPECT_EQ(report.list[0].deviceId, kK7KIscsiDeviceId);
  EXPECT_EQ(report.list[0].vendorId, kVendorId);
  EXPECT_EQ(report.list[0].subsystemVendorId, 0x4F58u);
  EXPECT_EQ(report.list[0].subsystemDeviceId, 0x1234u);
  EXPECT_EQ(report.list[1].deviceId, kK7KFcoeDeviceId);
  // Entry y was given a device id alone, so its subsystem ids stay at the wildcard, and the report
  // passes the wildcard on.
  EXPECT_EQ(report.list[1].subsystemDeviceId, kAnyId);
  // Regions 0x74 and 0x97 of revision 0 on an image for K7K adapters name revisions 84 and 88.
  EXPECT_EQ(report.revisions, "B0");
}

TEST(SupportedAdapters, TheRevisionTextNamesTheRevisionsOfTheLayoutEntries) {
  using crafted::Part;
  const Buffer firmware = crafted::convergedFirmware({5, 4, 12}, 64, 64);
  struct Case {
    const char* what;
    std::vector<uint16_t> deviceIds;
    std::vector<Part> parts;
    const char* text;
  };
  // An entry's own revision is used when it has one: 85 becomes B1, 0x33 has no name and is
  // printed in hex, and the second 85 adds nothing. With revision 0 the text depends on family and
  // region code: K7K and Dorvan FC firmware have fixed names, Brisa firmware gives an empty text.
  // UNKNOWN is kept for a table without region entries.
  const Case kCases[] = {
      {"K7K firmware of both kinds",
       {kK7KIscsiDeviceId},
       {{kRegionFirmwareK7K84, firmware}, {kRegionFirmware, firmware}},
       "B0, C0"},
      {"revision 0 only", {kBrisaIscsiDeviceId}, {{kRegionFirmware, firmware}}, ""},
      {"Dorvan FC firmware", {kDorvanFcoeDeviceId}, {{kRegionFcFirmware, firmware}}, "A0, A1, B0"},
      {"named and unnamed revisions",
       {kBrisaIscsiDeviceId},
       {{kRegionFirmware, firmware, {}, 0, 85},
        {kRegionFirmware, firmware, {}, 0, 0x33},
        {kRegionFirmware, firmware, {}, 0, 85}},
       "B1, 0x33"},
      {"no layout entries", {kBrisaIscsiDeviceId}, {}, "UNKNOWN"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    crafted::Image image;
    image.parts = c.parts;
    // Card type 0 makes this the default list. Here it stands alone, so unlike in the test above
    // its entries are reported.
    crafted::List list{0, {}};
    for (uint16_t id : c.deviceIds) list.entries.push_back({id});
    image.lists = {list};
    const AdapterReport report = supported(crafted::build(image));
    EXPECT_EQ(report.status, 0u);
    EXPECT_EQ(report.count, c.deviceIds.size()) << "a lone default list is walked";
    EXPECT_EQ(report.revisions, c.text);
  }
}

// These images have no layout table. The adapters follow from a marker text in the image, and the
// revision text is NA.
TEST(SupportedAdapters, FcFirmwareImagesListTheirGenerationsAdapters) {
  Buffer older(200, 0x20);
  // The marker sits 100 bytes into the image, so it has to be searched for. It has 16 characters
  // and is copied without a terminator.
  memcpy(&older[100], "OXC40xx-Firmware", 16);
  AdapterReport report = supported(older);
  ASSERT_EQ(report.status, 0u);
  ASSERT_EQ(report.count, 2u);
  EXPECT_EQ(report.list[0].deviceId, 0x4010u);
  EXPECT_EQ(report.list[1].deviceId, 0x4020u);
  EXPECT_EQ(report.list[1].vendorId, kVendorId);
  EXPECT_EQ(report.list[1].subsystemVendorId, kAnyId);
  EXPECT_EQ(report.revisions, "NA");

  Buffer newer(16, 0);
  // The marker fills the buffer to its last byte, so this also covers a match that ends exactly at
  // the end of the image.
  memcpy(newer.data(), "OXC41xx Firmware", 16);
  report = supported(newer);
  ASSERT_EQ(report.count, 1u);
  EXPECT_EQ(report.list[0].deviceId, 0x4110u);

  // A marker that the image cuts is none; the image is then no combined image either.
  crafted::Messages messages;
  newer.pop_back();
  report = supported(newer);
  EXPECT_EQ(report.status, OXFU_STATUS_CORRUPT_ILT);
  EXPECT_EQ(report.count, 0u);
  EXPECT_TRUE(report.list.empty());
  EXPECT_TRUE(messages.has(kOxfuError,
                           "oxfuGetFirmwareImageSupportedAdaptersV2: Failure retrieving cardList"));
  uint32_t count = 0;
  std::string text;
  EXPECT_EQ(oxfuGetFirmwareImageSupportedAdaptersV3(nullptr, &count, &text, newer.data(), 16), 1u);
  // The length argument must be 2 for the chip type. A 3, as one gets by counting the terminator,
  // is refused with a warning.
  EXPECT_EQ(oxfuValidateFCFirmwareImage(older.data(), 200, "40", 3), 1u);
  EXPECT_TRUE(messages.has(kOxfuWarning, "oxfuValidateFCFirmwareImage chipHWTypeLen=3 but s/b 2"));
}

// Traced through: 3 and 1 are added, the second 3 is a duplicate, and 4 to 9 fill the list up to
// eight. 10 and 11 are then dropped without an error.
TEST(ChipRevisionList, ARevisionIsAddedOnceAndAtMostEightAreHeld) {
  // The array has one element more than the list may hold. It stays 0 unless an entry is written
  // past the limit, which the last check looks at.
  uint16_t list[kMaxChipRevisions + 1] = {};
  uint32_t count = 0;
  for (uint16_t revision : {3, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
    oxfuAddChipIDToList(revision, list, &count);
  }
  ASSERT_EQ(count, kMaxChipRevisions);
  EXPECT_EQ(list[0], 3);
  EXPECT_EQ(list[1], 1);
  EXPECT_EQ(list[7], 9);
  EXPECT_EQ(list[8], 0);
}

/// A card of the test's own whose iSCSI parameters hold the flags of its four ports.
class PortBootInfo : public testing::Test {
 protected:
  // The tests share this layout, and it is built anew for each of them, so a test may shrink or
  // replace regions freely.
  void SetUp() override {
    Buffer parameters(4096, 0);
    const uint16_t flags[] = {0x0201, 0x0600, 0x0004, 0x0300};
    for (uint32_t port = 0; port < 4; ++port) {
      // The flag word of a port lies at 944 + 1024 * port. For port 3 that is 4016, still inside
      // the region of 4096 bytes.
      crafted::put16(parameters, 944 + 1024 * port, flags[port]);
    }
    Buffer fcoe0(300, 0);
    // Bit 0x0008 of the word at 256 turns FCoE boot on for port 0. The region of the other ports
    // is filled with 0xF7, which has every bit set but that one, so a wrong mask would report
    // their boot as on.
    crafted::put16(fcoe0, 256, 0x0008);
    card_.regions = {{kRegionIscsiParameters, parameters},
                     {kRegionFcoeNvramPort0, fcoe0},
                     {kRegionFcoeNvramOther, Buffer(300, 0xF7)}};
  }

  // The record starts as 0xEE bytes, so fields that should be cleared are seen to be cleared. It
  // is returned on failure as well, because the tests check what a failed call leaves behind.
  OXFU_PORT_BOOT_INFO read(uint32_t deviceId, uint32_t port, uint32_t expectedStatus) {
    OXFU_PORT_BOOT_INFO info;
    memset(&info, 0xEE, sizeof info);
    EXPECT_EQ(oxfuGetPortBootInfo(&card_, deviceId, port, &info), expectedStatus) << port;
    return info;
  }

  Card card_;
};

// The mode is the high byte of the flags, limited to 4: 0x0201 gives 2, and 0x0600 gives 4 with a
// logged error.
TEST_F(PortBootInfo, EachPortHasItsFlagsAndAModeOfAtMostFour) {
  cardbinding::bind(kK7KIscsiDeviceId, &card_);
  struct Case {
    uint32_t port;
    uint32_t flags;
    uint8_t mode;
    uint8_t fcoeBoot;
  };
  // Port 5 does not exist. The call still succeeds, reports the flags as 0xFF00, and therefore
  // ends with mode 4 like any other value above the limit.
  const Case kCases[] = {
      {0, 0x0201, 2, 1}, {1, 0x0600, 4, 0}, {2, 0x0004, 0, 0}, {3, 0x0300, 3, 0}, {5, 0xFF00, 4, 0},
  };
  for (const Case& c : kCases) {
    const OXFU_PORT_BOOT_INFO info = read(kK7KIscsiDeviceId, c.port, 0);
    EXPECT_EQ(info.ISCSIFlags, c.flags) << c.port;
    EXPECT_EQ(info.bootMode, c.mode) << c.port;
    EXPECT_EQ(info.fcoeBoot, c.fcoeBoot) << c.port;
    EXPECT_EQ(Buffer(info.Reserved, info.Reserved + sizeof info.Reserved),
              Buffer(sizeof info.Reserved, 0));
  }
  EXPECT_TRUE(card_.logged(
      kOxfuError, "oxfuGetPortBootInfo() - invalid mode - pBootInfo->ISCSIFlags = 0x0600"));
  EXPECT_TRUE(
      card_.logged(kOxfuError, "oxfuGetPortBootInfo() -  physicalPort value out of range 0..3"));
  EXPECT_TRUE(card_.logged(
      kOxfuError, "oxfuGetPortBootInfo() - invalid mode - pBootInfo->ISCSIFlags = 0xff00"));

  // K7K reads the FCoE NVRAM whatever the flags gave, and its status is the result.
  card_.failReadOf = kRegionFcoeNvramPort0;
  // The flags were read before the FCoE read failed, so the status is 1 while the flags are still
  // filled in.
  EXPECT_EQ(read(kK7KIscsiDeviceId, 0, 1).ISCSIFlags, 0x0201u);
  card_.failReadOf = kRegionIscsiParameters;
  // Now the flags cannot be read, yet the status is 0, since the FCoE read that follows succeeds.
  // A caller cannot tell this from flags that are really zero.
  const OXFU_PORT_BOOT_INFO cleared = read(kK7KIscsiDeviceId, 0, 0);
  EXPECT_EQ(cleared.ISCSIFlags, 0u);
  EXPECT_EQ(cleared.fcoeBoot, 1u);
}

TEST_F(PortBootInfo, OtherFamiliesReadTheFlagsAloneAndUnknownDevicesNothing) {
  // Keeps the iSCSI parameters alone. Brisa must succeed without the FCoE regions, which shows
  // that it does not read them.
  card_.regions.resize(1);
  cardbinding::bind(kBrisaIscsiDeviceId, &card_);
  cardbinding::bind(kDorvanFcoeDeviceId, &card_);
  EXPECT_EQ(read(kBrisaIscsiDeviceId, 1, 0).bootMode, 4);
  // The new size is 4016, exactly where the word of port 3 would begin, so the region ends right
  // before it.
  card_.region(kRegionIscsiParameters).resize(944 + 1024 * 3);
  const OXFU_PORT_BOOT_INFO info = read(kBrisaIscsiDeviceId, 3, 1);
  EXPECT_EQ(info.ISCSIFlags, 0u) << "a region without the port's word leaves the record clear";
  EXPECT_EQ(info.bootMode, 0);
  // Dorvan has an entry and Corra has none, but both are unknown to this call.
  EXPECT_EQ(read(kDorvanFcoeDeviceId, 0, OXFU_STATUS_UNKNOWN_DEVICE).ISCSIFlags, 0u);
  EXPECT_EQ(read(kCorraIscsiDeviceId, 0, OXFU_STATUS_UNKNOWN_DEVICE).ISCSIFlags, 0u);
  EXPECT_EQ(oxfuGetPortBootInfo(&card_, kBrisaIscsiDeviceId, 0, nullptr),
            OXFU_STATUS_INVALID_INPUT_PARAMETER);
}

// -- A card's flash ------------------------------------------------------------------------------

constexpr size_t kRomImageSize = 512;

/// One expansion-ROM image of 512 bytes.
Buffer romImage(uint8_t codeType, uint8_t major, uint8_t minor, bool last) {
  // Builds the header fields a walker of the ROM chain needs: the 55 AA signature, the pointer at
  // 0x18, and the PCIR structure it points to at 0x40.
  Buffer image(kRomImageSize, 0);
  image[0] = 0x55;
  image[1] = 0xAA;
  // Lengths count blocks of 512 bytes, here and at 0x50. Both must agree with kRomImageSize, or
  // the next image of a chain would be looked for in the wrong place.
  image[2] = 1;
  crafted::put16(image, 0x18, 0x40);
  memcpy(&image[0x40], "PCIR", 4);
  crafted::put16(image, 0x44, kVendorId);
  crafted::put16(image, 0x46, kK7KIscsiDeviceId);
  crafted::put16(image, 0x4A, 24);
  crafted::put16(image, 0x50, 1);
  image[0x52] = minor;
  image[0x53] = major;
  image[0x54] = codeType;
  // The top bit marks the end of the chain. Without it the walker goes on to the block behind this
  // image, which one of the failure cases below makes use of.
  image[0x55] = last ? 0x80 : 0;
  return image;
}

struct RomPart {
  uint8_t codeType;
  uint8_t major;
  uint8_t minor;
};

/// A boot-code region holding a chain of the images in order, then 0xFF.
Buffer bootRegion(std::initializer_list<RomPart> images, size_t size = 4096) {
  // The last image alone gets the end mark. An empty list gives a blank region, and a size below
  // 512 bytes per image would cut the chain.
  Buffer region;
  size_t n = 0;
  for (const RomPart& part : images) {
    const Buffer image = romImage(part.codeType, part.major, part.minor, ++n == images.size());
    region.insert(region.end(), image.begin(), image.end());
  }
  region.resize(size, 0xFF);
  return region;
}

/// A VPD region: identifier string, read-only fields, end tag.
Buffer vpdRegion(const std::vector<std::pair<std::string, std::string>>& fields) {
  // Tag 0x82 has a two-byte length, low byte first, and then its text of 4 characters.
  Buffer vpd = {0x82, 4, 0, 'C', 'a', 'r', 'd'};
  Buffer area;
  for (const auto& [keyword, data] : fields) {
    // A field is its two-letter keyword, one length byte and the data, so V9 with six digits takes
    // 9 bytes.
    area.insert(area.end(), keyword.begin(), keyword.end());
    area.push_back(uint8_t(data.size()));
    area.insert(area.end(), data.begin(), data.end());
  }
  vpd.push_back(0x90);
  // The high length byte is fixed at 0, so the fields together must stay below 256 bytes. The
  // whole VPD must also fit the 256 bytes of the region, or its end tag is cut off.
  vpd.push_back(uint8_t(area.size()));
  vpd.push_back(0);
  vpd.insert(vpd.end(), area.begin(), area.end());
  vpd.push_back(0x78);
  vpd.resize(256, 0xFF);
  return vpd;
}

// The trailer is the last 32 bytes of the region and holds the version in its bytes 4 to 6, hence
// size - 28 and the two bytes after it. The size must be at least 28.
Buffer trailerRegion(uint8_t major, uint8_t minor, uint8_t sub, size_t size = 1024) {
  Buffer region(size, 0);
  region[size - 28] = major;
  region[size - 27] = minor;
  region[size - 26] = sub;
  return region;
}

// Major and minor are single bytes, but the sub-minor number is a 16-bit word, so it can exceed
// 255.
Buffer firmwareRegion(uint8_t major, uint8_t minor, uint16_t sub) {
  Buffer region(4096, 0);
  region[4] = major;
  region[5] = minor;
  crafted::put16(region, 6, sub);
  return region;
}

// The rest of the region is zeros. The text must end within 512 bytes, as the copy is not checked.
Buffer textRegion(size_t at, const std::string& text) {
  Buffer region(512, 0);
  memcpy(&region[at], text.data(), text.size());
  return region;
}

/// A K7K card without region 0x74.
Card k7kCard() {
  Card card;
  // RM and V9 hold different versions on purpose. K7K has to report RM, 050412, and not V9.
  card.regions = {
      {kRegionVpd, vpdRegion({{"PN", "OXE-Y512"}, {"RM", "050412"}, {"V9", "070000"}})},
      {kRegionFirmware, firmwareRegion(5, 4, 0x112)},
      {kRegionNicBoot,
       bootRegion({{kCodeBios, 0x3A, 0x1F}, {kCodeFCode, 0x02, 0x03}, {kCodeEfi, 0x3A, 0x20}})},
      {kRegionFcoeBootK7K, bootRegion({{kCodeBios, 2, 5}, {kCodeEfi, 3, 6}})},
      {kRegionIscsiBoot, bootRegion({{kCodePxe, 4, 7}, {kCodeFCode, 5, 8}, {kCodeEfi, 0x21, 0xB}})},
      {kRegionPegtune, trailerRegion(1, 2, 3)},
      {kRegionCrbInit, trailerRegion(2, 3, 4)},
      {kRegionBootLoader, trailerRegion(3, 4, 5)},
  };
  return card;
}

TEST(FlashVersions, AK7KCardReportsEveryRegionsVersion) {
  Card card = k7kCard();
  cardbinding::bind(kK7KIscsiDeviceId, &card);
  OXFU_IMAGE_VERSIONS versions;
  memset(&versions, 'z', sizeof versions);
  // Revision 84 looks for its own firmware region 0x74 first, which this card lacks.
  ASSERT_EQ(oxfuGetFlashVersions(&card, kK7KIscsiDeviceId, 84, &versions), 0u);
  EXPECT_STREQ(versions.MultiBootVersion, "5.04.12");
  EXPECT_STREQ(versions.MultiBootVersionF2, "5.4.12");
  // The sub-minor 0x112 is printed in decimal, as 274.
  EXPECT_STREQ(versions.NICFirmwareVersion, "5.4.274") << "region 0x97 stands in for 0x74";
  // NIC boot versions have four parts. The major byte 0x3A is split into 3 and a with a 0 between
  // them, and the minor byte 0x1F follows in hex.
  EXPECT_STREQ(versions.NicBiosBoot, "3.0.a.1f");
  EXPECT_STREQ(versions.NicFCodeBoot, "0.0.2.3");
  EXPECT_STREQ(versions.NicEFIBoot, "3.0.a.20");
  EXPECT_STREQ(versions.FCoEBiosBoot, "2.5");
  EXPECT_STREQ(versions.FCoEFCodeBoot, "");
  EXPECT_STREQ(versions.FCoEEFIBoot, "3.6");
  // In the iSCSI region it is the image of type PXE that supplies the BIOS version.
  EXPECT_STREQ(versions.iSCSIBiosBoot, "4.7");
  EXPECT_STREQ(versions.iSCSIFCodeBoot, "5.8");
  // The other boot versions drop a leading zero digit: 0x21 and 0x0B give 2.1.b, while 4 and 7
  // give 4.7.
  EXPECT_STREQ(versions.iSCSIEFIBoot, "2.1.b");
  EXPECT_STREQ(versions.PegTune, "1.2.3");
  EXPECT_STREQ(versions.CRBInit, "2.3.4");
  EXPECT_STREQ(versions.BootLoader, "3.4.5");
  EXPECT_STREQ(versions.FCBiosBoot, "");
  EXPECT_STREQ(versions.FCFirmwareVersion, "");

  // With its own region 0x74 the card reports that one.
  card.regions.insert(card.regions.begin() + 1, {kRegionFirmwareK7K84, firmwareRegion(6, 0, 1)});
  // Region 0x97 is still on the card with 5.4.274, so 6.0.1 shows that 0x74 goes first when both
  // are there.
  ASSERT_EQ(oxfuGetFlashVersions(&card, kK7KIscsiDeviceId, 84, &versions), 0u);
  EXPECT_STREQ(versions.NICFirmwareVersion, "6.0.1");
}

TEST(FlashVersions, AFailedStepEndsTheReportWithItsStatus) {
  struct Case {
    const char* what;
    uint32_t code;
    Buffer contents;
    uint32_t status;
    const char* message;
  };
  // Status 3 comes from a broken ROM chain and 13 from the VPD. The second row is a single image
  // without the end mark in a region of just 512 bytes, so the next image would start where the
  // region ends.
  const Case kCases[] = {
      {"a blank NIC boot region", kRegionNicBoot, Buffer(4096, 0xFF), 3,
       "oxfuGetFlashVersions: NIC boot code region 0x2e failed with status 3"},
      {"a chain that runs out of its region", kRegionIscsiBoot, romImage(kCodeBios, 1, 1, false), 3,
       "oxfuGetFlashVersions: iSCSI boot code region 0x4f failed with status 3"},
      {"a VPD without tags", kRegionVpd, Buffer(256, 0xFF), OXFU_STATUS_CORRUPTED_VPD,
       "oxfuGetFlashVersions: VPD region 0x81 failed with status 13"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Card card = k7kCard();
    card.region(c.code) = c.contents;
    // Setting the count to 0 empties the table of entries, so that the bind below makes this
    // pass's card the one K7K entry.
    gDeviceUpdateFunctionCount = 0;
    cardbinding::bind(kK7KIscsiDeviceId, &card);
    OXFU_IMAGE_VERSIONS versions{};
    EXPECT_EQ(oxfuGetFlashVersions(&card, kK7KIscsiDeviceId, 0, &versions), c.status);
    EXPECT_TRUE(card.logged(kOxfuError, c.message));
    EXPECT_STREQ(versions.BootLoader, "") << "nothing after the failed step";
  }

  // A read that fails gives status 1, unlike contents that are read but wrong. PegTune comes
  // before CRBInit in the report, so it is already filled in.
  Card card = k7kCard();
  card.failReadOf = kRegionCrbInit;
  gDeviceUpdateFunctionCount = 0;
  cardbinding::bind(kK7KIscsiDeviceId, &card);
  OXFU_IMAGE_VERSIONS versions{};
  EXPECT_EQ(oxfuGetFlashVersions(&card, kK7KIscsiDeviceId, 0, &versions), 1u);
  EXPECT_STREQ(versions.PegTune, "1.2.3") << "what was read before the failure stays";
  EXPECT_STREQ(versions.CRBInit, "");
  EXPECT_EQ(oxfuGetFlashVersions(&card, kK7KIscsiDeviceId, 0, nullptr),
            OXFU_STATUS_INVALID_INPUT_PARAMETER);
  // The table was emptied before the last bind, so Brisa has no entry left.
  EXPECT_EQ(oxfuGetFlashVersions(&card, kBrisaIscsiDeviceId, 0, &versions),
            OXFU_STATUS_UNKNOWN_DEVICE);
}

TEST(FlashVersions, ABrisaCardReportsItsFcAndFcoeFirmwareTexts) {
  Card card;
  // The FC text starts at 223, the last position that counts, and its capital V is missing, as the
  // search does not need it. The CRB region has 31 bytes, one less than a trailer, while the 32 of
  // PegTune just suffice.
  card.regions = {
      {kRegionVpd, vpdRegion({{"V9", "101203"}})},
      {kRegionFirmware, firmwareRegion(7, 1, 2)},
      {kRegionFcoeFirmware, textRegion(100, "FCoE firmware Version \t 7.2.15$ more")},
      {kRegionFcFirmware, textRegion(223, "ersion 8.01.02 (x)")},
      {kRegionNicBoot, bootRegion({{kCodeBios, 0x10, 0x01}})},
      {kRegionFcoeBoot, bootRegion({{kCodeBios, 9, 1}})},
      {kRegionFcoeBootK7K, bootRegion({{kCodeBios, 8, 2}, {kCodeFCode, 8, 3}})},
      {kRegionIscsiBoot, bootRegion({{kCodeBios, 6, 4}})},
      {kRegionPegtune, trailerRegion(1, 1, 1, 32)},
      {kRegionCrbInit, trailerRegion(1, 1, 2, 31)},
      {kRegionBootLoader, trailerRegion(1, 1, 3)},
  };
  cardbinding::bind(kBrisaIscsiDeviceId, &card);
  OXFU_IMAGE_VERSIONS versions{};
  ASSERT_EQ(oxfuGetFlashVersions(&card, kBrisaIscsiDeviceId, 2, &versions), 0u);
  // V9 supplies the version on Brisa: 101203 is read as the pairs 10, 12 and 03.
  EXPECT_STREQ(versions.MultiBootVersion, "10.12.03");
  EXPECT_STREQ(versions.MultiBootVersionF2, "10.12.3");
  EXPECT_STREQ(versions.NICFirmwareVersion, "7.1.2");
  // Blanks and a tab after the word are skipped, and the dollar sign ends the version.
  EXPECT_STREQ(versions.FCoEFirmwareVersion, "7.2.15");
  EXPECT_STREQ(versions.FCFirmwareVersion, "8.01.02");
  EXPECT_STREQ(versions.NicBiosBoot, "1.0.0.1");
  EXPECT_STREQ(versions.FCoEBiosBoot, "9.1");
  // On Brisa this region holds the FC boot code, whereas K7K keeps its FCoE boot code there.
  EXPECT_STREQ(versions.FCBiosBoot, "8.2");
  EXPECT_STREQ(versions.FCFCodeBoot, "8.3");
  EXPECT_STREQ(versions.iSCSIBiosBoot, "6.4");
  EXPECT_STREQ(versions.PegTune, "1.1.1");
  EXPECT_STREQ(versions.CRBInit, "") << "a region shorter than the trailer has no version";
  EXPECT_STREQ(versions.BootLoader, "1.1.3");

  // Erased flash after the text ends it as white space would.
  Buffer erased(512, 0xFF);
  memcpy(&erased[40], "Version 8.02.01", 15);
  card.region(kRegionFcFirmware) = erased;
  ASSERT_EQ(oxfuGetFlashVersions(&card, kBrisaIscsiDeviceId, 2, &versions), 0u);
  EXPECT_STREQ(versions.FCFirmwareVersion, "8.02.01");

  // One byte further than in the first report, which is enough for the text to be missed.
  card.region(kRegionFcFirmware) = textRegion(224, "ersion 8.01.02 (x)");
  // A readable VPD without the version field leaves the version empty and the status 0. A VPD
  // without tags, by contrast, ends the report with an error.
  card.region(kRegionVpd) = vpdRegion({{"PN", "OXE-Y623"}});
  ASSERT_EQ(oxfuGetFlashVersions(&card, kBrisaIscsiDeviceId, 2, &versions), 0u);
  EXPECT_STREQ(versions.FCFirmwareVersion, "") << "the word must start within 224 bytes";
  EXPECT_STREQ(versions.MultiBootVersion, "");
}

}  // namespace
