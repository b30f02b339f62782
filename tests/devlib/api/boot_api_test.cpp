// A port's boot settings and the versions of its boot images on the simulated host: the block
// placed for its own physical port with the block's checksum, unchanged settings never written,
// erased storage, the first generation's mailbox path, and the walk of the boot region's images.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "access/device_open.h"
#include "access/device_table.h"
#include "access/flash_layout.h"
#include "access/identity.h"
#include "access/opx_library.h"
#include "api/boot_api.h"
#include "base/ids.h"
#include "base/status.h"
#include "sim_control.h"
#include "support/driver_port.h"
#include "support/scratch.h"

namespace {

// Drives the boot-setting calls against simulated adapters and checks most results twice: through
// the matching read call, and in the raw storage or request counts the simulator exposes. The
// fixture resets the feature switches before each test, so one that opens a port through the
// closed library does not pass that mode on. Ports are looked up by model name, because the place
// and the path of the settings differ by model. Tests that compare storage take their copy before
// the call they judge.
constexpr uint32_t kBlockSize = 2048;
constexpr uint32_t kBootBlockSize = 20;
// Byte offsets inside the 2048-byte parameter block. The second port's settings start 1024 bytes
// after the first's and end at 1968 + 20 = 1988, clear of the block's last word at 2046.
constexpr uint32_t kPort0Block = 944;
constexpr uint32_t kPort1Block = 1968;
constexpr uint32_t kJ315Block = 128;

class BootApi : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    g_IRVApiFeatures = {0, kM2AcceptY734};
  }

  static RVXGT_HANDLE open(uint32_t instance) { return openPort(instance); }

  // A failed lookup marks the test as failed but still returns an entry, so tests that depend on
  // the region's size assert its length themselves.
  static Gen2FlashLayoutEntry region(RVXGT_HANDLE device, uint32_t index) {
    Gen2FlashLayoutEntry entry{};
    EXPECT_EQ(GetGen2FlashLayoutEntryByIndex(device, index, &entry, 0), RVXGT_NONE);
    return entry;
  }

  // The secondary target is derived from the primary so that a swap of the two shows up: primary
  // 0x81 with LUN 5 gives secondary 0x82 with LUN 6.
  static BootcodeData settings(uint16_t flags, uint8_t primary, uint64_t lun) {
    BootcodeData data{};
    data.Flags = flags;
    data.PriID = primary;
    data.PriLUN = lun;
    data.SecID = uint8_t(primary + 1);
    data.SecLUN = lun + 1;
    return data;
  }

  // Compares field by field, so a mismatch names the field; the reserved bytes are not part of the
  // comparison.
  static void expectSameBlock(const BootcodeData& got, const BootcodeData& want) {
    EXPECT_EQ(got.Flags, want.Flags);
    EXPECT_EQ(got.PriID, want.PriID);
    EXPECT_EQ(got.PriLUN, want.PriLUN);
    EXPECT_EQ(got.SecID, want.SecID);
    EXPECT_EQ(got.SecLUN, want.SecLUN);
  }
};

// Adds the bytes as little-endian 16-bit words, modulo 65536, so the bytes 03 02 count as 0x0203.
// A block whose checksum word is right sums to 0. An odd last byte would be left out.
uint16_t sumOfWords(const std::vector<uint8_t>& bytes) {
  uint16_t sum = 0;
  for (size_t at = 0; at + 1 < bytes.size(); at += 2)
    sum = uint16_t(sum + bytes[at] + (bytes[at + 1] << 8));
  return sum;
}

TEST_F(BootApi, APortsSettingsGoToItsOwnBlockWithTheBlocksChecksum) {
  // The second port is used because its block is not at the first port's offset; a write that
  // ignored the physical port would land at 944 instead of 1968.
  const uint32_t instance = firstPortOf("Y512") + 1;
  ASSERT_EQ(simctl::physicalPortOf(instance), 1);
  const RVXGT_HANDLE device = open(instance);
  const Gen2FlashLayoutEntry params = region(device, kFltPortParameters);
  ASSERT_GE(params.length, kBlockSize);
  const std::vector<uint8_t> before = simctl::readFlash(instance, params.start, kBlockSize);

  BootcodeData wanted = settings(0x0203, 0x81, 0x0102030405060708ull);
  ASSERT_EQ(RVSetBootcodeInfo(device, &wanted), RVXGT_NONE);
  const std::vector<uint8_t> after = simctl::readFlash(instance, params.start, kBlockSize);
  EXPECT_EQ(sumOfWords(after), 0);
  // Compares what must not change. The loop stops two bytes short because the last word holds the
  // checksum, which has to change with the settings.
  for (uint32_t at = 0; at < kBlockSize - 2; ++at) {
    if (at >= kPort1Block && at < kPort1Block + kBootBlockSize) continue;
    ASSERT_EQ(after[at], before[at]) << at;
  }
  // The stored record is little-endian and unpadded: flags 0x0203 appear as 03 02, the primary
  // target follows at offset 2, and the LUN starts right after it at offset 3 with its lowest
  // byte, 08.
  EXPECT_EQ(after[kPort1Block], 0x03);
  EXPECT_EQ(after[kPort1Block + 1], 0x02);
  EXPECT_EQ(after[kPort1Block + 2], 0x81);
  EXPECT_EQ(after[kPort1Block + 3], 0x08);

  BootcodeData read{};
  ASSERT_EQ(RVGetBootcodeInfo(device, &read), RVXGT_NONE);
  expectSameBlock(read, wanted);
  // The other port still reads its own block.
  const RVXGT_HANDLE other = open(instance - 1);
  BootcodeData port0{};
  ASSERT_EQ(RVGetBootcodeInfo(other, &port0), RVXGT_NONE);
  EXPECT_EQ(memcmp(after.data() + kPort0Block, before.data() + kPort0Block, kBootBlockSize), 0);
}

TEST_F(BootApi, WithoutAParameterRegionNothingIsReadOrWritten) {
  const uint32_t instance = firstPortOf("Y512");
  const RVXGT_HANDLE device = open(instance);
  const Gen2FlashLayoutEntry params = region(device, kFltPortParameters);
  const std::vector<uint8_t> before = simctl::readFlash(instance, params.start, kBlockSize);
  // The start of flash is saved as well, so a write that fell back to address 0 would be noticed,
  // not just one into the parameter region.
  const std::vector<uint8_t> start = simctl::readFlash(instance, 0, kBlockSize);
  // The adapter lacks the region: its entry has no length.
  g_Gen2FlashLayoutTable[device][kFltPortParameters].length = 0;
  BootcodeData data{};
  EXPECT_NE(RVGetBootcodeInfo(device, &data), RVXGT_NONE);
  BootcodeData wanted = settings(0x0203, 0x81, 5);
  EXPECT_NE(RVSetBootcodeInfo(device, &wanted), RVXGT_NONE);
  EXPECT_EQ(simctl::readFlash(instance, params.start, kBlockSize), before);
  EXPECT_EQ(simctl::readFlash(instance, 0, kBlockSize), start);
}

TEST_F(BootApi, UnchangedSettingsAreNotWritten) {
  const uint32_t instance = firstPortOf("Y623");
  const RVXGT_HANDLE device = open(instance);
  BootcodeData current{};
  // This first read is made before counting starts, so that requests needed just once after
  // opening are not taken for the cost of a plain read.
  ASSERT_EQ(RVGetBootcodeInfo(device, &current), RVXGT_NONE);
  const int64_t start = simctl::requestCount(instance);
  BootcodeData again{};
  ASSERT_EQ(RVGetBootcodeInfo(device, &again), RVXGT_NONE);
  const int64_t readOnly = simctl::requestCount(instance) - start;
  ASSERT_EQ(RVSetBootcodeInfo(device, &current), RVXGT_NONE);
  // If one read costs n requests, the total after the set must be 2n: the set reads the stored
  // block to compare it, finds it equal and sends nothing more. A write would push the count
  // higher.
  EXPECT_EQ(simctl::requestCount(instance) - start, 2 * readOnly);
}

TEST_F(BootApi, ErasedStorageReadsAsNoSettings) {
  const uint32_t instance = firstPortOf("Y734");
  // Flags of 0xFFFF mark erased storage. The target numbers 3 and 4 are stored beside them to show
  // that they are dropped, not handed back.
  ASSERT_TRUE(simctl::setBootSettings(instance, 0xFFFF, 3, 4));
  const RVXGT_HANDLE device = open(instance);
  BootcodeData data;
  // The caller's record starts full of 0xA5, so the zeros checked below, the reserved byte
  // included, must have been written by the call.
  memset(&data, 0xA5, sizeof data);
  ASSERT_EQ(RVGetBootcodeInfo(device, &data), RVXGT_NONE);
  EXPECT_EQ(data.Flags, 0);
  EXPECT_EQ(data.PriID, 0);
  EXPECT_EQ(data.SecID, 0);
  EXPECT_EQ(data.Reserved[0], 0);
  EXPECT_EQ(RVGetBootcodeInfo(device, nullptr), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVSetBootcodeInfo(RVXGT_HANDLE(9999), &data), RVXGT_INVALID_HANDLE);
}

TEST_F(BootApi, FirstGenerationSettingsGoThroughTheMailboxAndReadBack) {
  for (const char* model : {"J315", "J339"}) {
    SCOPED_TRACE(model);
    const RVXGT_HANDLE device = open(firstPortOf(model));
    BootcodeData wanted = settings(BIOS_BOOT_ENABLED, 0x82, 7);
    ASSERT_EQ(RVSetBootcodeInfo(device, &wanted), RVXGT_NONE);
    BootcodeData read{};
    ASSERT_EQ(RVGetBootcodeInfo(device, &read), RVXGT_NONE);
    expectSameBlock(read, wanted);
    uint8_t buffer[kBiosInfoSize] = {};
    ASSERT_EQ(RVGetBIOSInfo(device, buffer), RVXGT_NONE);
    // The opaque buffer begins with the same record the typed call returns, which is why the two
    // forms can be mixed on one port.
    EXPECT_EQ(memcmp(buffer, &read, sizeof read), 0);
    // The opaque-buffer form writes what the buffer holds and reads back the same.
    const BootcodeData other = settings(BIOS_BOOT_ENABLED, 0x84, 3);
    memcpy(buffer, &other, sizeof other);
    ASSERT_EQ(RVSetBIOSInfo(device, buffer), RVXGT_NONE);
    ASSERT_EQ(RVGetBootcodeInfo(device, &read), RVXGT_NONE);
    expectSameBlock(read, other);
    EXPECT_EQ(RVSetBIOSInfo(device, nullptr), RVXGT_INVALID_PARAMETER);
  }
}

// Through the closed library a J315 keeps its settings at offset 128 of the NVRAM image, not at
// the 944 or 1968 used for converged ports. The test checks that place, the two others that must
// stay as they were, and the checksum of the whole block.
TEST_F(BootApi, AJ315ThroughTheClosedLibraryKeepsItsSettingsAtItsOwnPlace) {
  const uint32_t instance = firstPortOf("J315");
  const RVXGT_HANDLE device =
      openThroughClosedLibrary(instance, {kM1UseClosedLibrary | kM1JxxxViaLibrary, kM2AcceptY734});
  const auto image = [&] {
    std::vector<uint8_t> bytes(kBlockSize);
    uint32_t returned = 0;
    // Reads the raw image by the library's own handle, which needs a port opened in library mode;
    // the device handle itself is used just as an index into the table.
    EXPECT_EQ(IFOPXGetJxxxNVRamData(uint32_t(globalDevice[device].OPXHandle), 0, 0, kBlockSize,
                                    &returned, bytes.data()),
              RVXGT_NONE);
    return bytes;
  };
  const std::vector<uint8_t> before = image();
  BootcodeData wanted = settings(BIOS_BOOT_ENABLED, 0x82, 7);
  ASSERT_EQ(RVSetBootcodeInfo(device, &wanted), RVXGT_NONE);
  BootcodeData read{};
  ASSERT_EQ(RVGetBootcodeInfo(device, &read), RVXGT_NONE);
  expectSameBlock(read, wanted);

  const std::vector<uint8_t> after = image();
  EXPECT_EQ(after[kJ315Block] | after[kJ315Block + 1] << 8, BIOS_BOOT_ENABLED);
  EXPECT_EQ(after[kJ315Block + 2], 0x82);
  for (const uint32_t other : {kPort0Block, kPort1Block}) {
    EXPECT_TRUE(std::equal(after.begin() + other, after.begin() + other + kBootBlockSize,
                           before.begin() + other))
        << other;
  }
  // The block must still sum to 0 after the change at offset 128, so the checksum was renewed
  // along with the settings.
  EXPECT_EQ(sumOfWords(after), 0);
  // What the adapter keeps at its place is what the library reads.
  ASSERT_TRUE(simctl::setBootSettings(instance, 0, 0x83, 0x84));
  ASSERT_EQ(RVGetBootcodeInfo(device, &read), RVXGT_NONE);
  EXPECT_EQ(read.PriID, 0x83);
  EXPECT_EQ(read.SecID, 0x84);
}

TEST_F(BootApi, AFailedMailboxWriteIsAFailure) {
  const uint32_t instance = firstPortOf("J327");
  const RVXGT_HANDLE device = open(instance);
  BootcodeData wanted = settings(BIOS_BOOT_ENABLED, 0x81, 9);
  // The comparison's read passes; the write's command fails.
  ASSERT_TRUE(simctl::failMailbox(instance, 1, 1));
  // The set call reads before it writes, so the failure is set to skip one command. Failing the
  // first command would test the read, as the next test does.
  EXPECT_EQ(RVSetBootcodeInfo(device, &wanted), RVXGT_FW_MAILBOX);
}

// A set call skips the write when stored and wanted settings are equal, so a failed read must not
// count as a stored record of zeros. Otherwise clearing the settings would report success while
// the old ones stayed in place.
TEST_F(BootApi, AFailedReadOfTheStoredSettingsIsAFailureAndWritesNothing) {
  const uint32_t instance = firstPortOf("J327");
  const RVXGT_HANDLE device = open(instance);
  BootcodeData stored = settings(BIOS_BOOT_ENABLED, 0x81, 9);
  ASSERT_EQ(RVSetBootcodeInfo(device, &stored), RVXGT_NONE);
  // Cleared settings would equal the cleared record a failed read leaves.
  BootcodeData cleared{};
  ASSERT_TRUE(simctl::failMailbox(instance, 1));
  EXPECT_NE(RVSetBootcodeInfo(device, &cleared), RVXGT_NONE);
  BootcodeData read{};
  // The failure was armed for one command, so this read gets through and shows that the earlier
  // settings survived.
  ASSERT_EQ(RVGetBootcodeInfo(device, &read), RVXGT_NONE);
  expectSameBlock(read, stored);
}

/// An expansion-ROM image of `units` 512-byte units with its PCI data structure at 0x1C.
std::vector<uint8_t> romImage(uint8_t type, uint8_t major, uint8_t minor, bool last,
                              uint16_t units = 1) {
  // A length of 0 units still gets 512 bytes, since the header and data structure need real
  // storage even when the image claims to have no length.
  std::vector<uint8_t> image(size_t(units == 0 ? 1 : units) * 512);
  image[0] = 0x55;
  image[1] = 0xAA;
  image[0x18] = 0x1C;
  memcpy(image.data() + 0x1C, "PCIR", 4);
  // The length is stored low byte first and counted in 512-byte units; a walk over several images
  // steps by it.
  image[0x1C + 0x10] = uint8_t(units);
  image[0x1C + 0x11] = uint8_t(units >> 8);
  image[0x1C + 0x12] = minor;
  image[0x1C + 0x13] = major;
  image[0x1C + 0x14] = type;
  image[0x1C + 0x15] = last ? 0x80 : 0;
  return image;
}

// Each row lays images end to end at the start of the boot region and reads the versions back.
// Type 0 gives the BIOS version, 1 the FCode and 3 the EFI, as two-digit decimals: major 3 and
// minor 12 read as 03.12. Kinds that are not found stay NA.
TEST_F(BootApi, TheBootRegionsImagesGiveTheirVersionsByKind) {
  const struct {
    const char* name;
    std::vector<std::vector<uint8_t>> images;
    RVXGT_STATUS status;
    const char* bios;
    const char* fcode;
    const char* efi;
  } kCases[] = {
      {"bios then last efi",
       {romImage(0, 3, 12, false), romImage(3, 2, 5, true)},
       RVXGT_NONE,
       "03.12",
       "NA",
       "02.05"},
      {"no image", {std::vector<uint8_t>(64, 0xFF)}, RVXGT_UNKNOWN, "NA", "NA", "NA"},
      {"image of no length", {romImage(1, 1, 1, false, 0)}, RVXGT_UNKNOWN, "NA", "01.01", "NA"},
  };
  const uint32_t instance = firstPortOf("Y512");
  const RVXGT_HANDLE device = open(instance);
  const Gen2FlashLayoutEntry boot = region(device, kFltIscsiBoot);
  ASSERT_GT(boot.length, 1024u);
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.name);
    std::vector<uint8_t> bytes;
    for (const auto& image : row.images) bytes.insert(bytes.end(), image.begin(), image.end());
    // Padding to 1024 bytes with 0xFF overwrites both 512-byte places, so no image from the row
    // before can be found by the walk.
    bytes.resize(1024, 0xFF);
    ASSERT_TRUE(simctl::writeFlash(instance, boot.start, bytes));
    BootVersions versions{};
    EXPECT_EQ(RVGetiSCSIBootVersions(device, &versions), row.status);
    EXPECT_STREQ(versions.Bios, row.bios);
    EXPECT_STREQ(versions.FCode, row.fcode);
    EXPECT_STREQ(versions.Efi, row.efi);
  }
  BootVersions versions{};
  EXPECT_EQ(RVGetiSCSIBootVersions(open(firstPortOf("J339")), &versions), RVXGT_UNKNOWN);
  EXPECT_EQ(RVGetiSCSIBootVersions(device, nullptr), RVXGT_INVALID_PARAMETER);
}

TEST_F(BootApi, DhcpBootSettingsReadBackAndTheJ315IsRefused) {
  for (const char* model : {"Y512", "J327"}) {
    SCOPED_TRACE(model);
    const uint32_t instance = firstPortOf(model) + 1;
    const RVXGT_HANDLE device = open(instance);
    BootcodeDhcpData wanted{};
    // Eight bytes are copied to take the terminator along, while the length field counts just the
    // seven characters.
    memcpy(wanted.VendorID, "vendor1", 8);
    wanted.VendorIDLength = 7;
    memcpy(wanted.AltClientID, "client", 7);
    wanted.AltClientIDLength = 6;
    ASSERT_EQ(RVSetBootcodeDhcp(device, &wanted), RVXGT_NONE);
    BootcodeDhcpData read;
    memset(&read, 0xA5, sizeof read);
    ASSERT_EQ(RVGetBootcodeDhcp(device, &read), RVXGT_NONE);
    EXPECT_STREQ(read.VendorID, "vendor1");
    EXPECT_EQ(read.VendorIDLength, 7);
    EXPECT_STREQ(read.AltClientID, "client");
    EXPECT_EQ(read.AltClientIDLength, 6);
    // The other port's settings stay as they were.
    BootcodeDhcpData other{};
    ASSERT_EQ(RVGetBootcodeDhcp(open(instance - 1), &other), RVXGT_NONE);
    EXPECT_NE(std::string_view(other.VendorID), "vendor1");
  }
  const uint32_t j315 = firstPortOf("J315");
  const RVXGT_HANDLE device = open(j315);
  const int64_t before = simctl::requestCount(j315);
  BootcodeDhcpData wanted{};
  EXPECT_EQ(RVSetBootcodeDhcp(device, &wanted), RVXGT_COMMAND_NOT_SUPPORTED);
  // The J315 is refused before anything is sent to it, so the request count must not move.
  EXPECT_EQ(simctl::requestCount(j315), before);
  EXPECT_EQ(RVGetBootcodeDhcp(device, nullptr), RVXGT_INVALID_PARAMETER);
}

// Settings written in library mode are read back twice, in that mode and again after the port is
// closed and reopened through the driver. This shows that both paths use one place and one layout
// for the same port.
TEST_F(BootApi, DhcpBootSettingsStoredThroughTheClosedLibraryReadBackThroughBothPaths) {
  for (const char* model : {"J327", "Y623"}) {
    SCOPED_TRACE(model);
    const uint32_t instance = firstPortOf(model);
    RVXGT_HANDLE device = openThroughClosedLibrary(
        instance, {kM1UseClosedLibrary | kM1JxxxViaLibrary, kM2AcceptY734});
    BootcodeDhcpData wanted{};
    memcpy(wanted.VendorID, model, 5);
    wanted.VendorIDLength = 4;
    ASSERT_EQ(RVSetBootcodeDhcp(device, &wanted), RVXGT_NONE);
    BootcodeDhcpData read{};
    ASSERT_EQ(RVGetBootcodeDhcp(device, &read), RVXGT_NONE);
    EXPECT_STREQ(read.VendorID, model);
    ASSERT_EQ(RVCloseDeviceiSCSI(device), RVXGT_NONE);

    // The switches are read at open time, so the port has to be closed and opened again for the
    // change of path to take effect; the assertion on the mode confirms that it did.
    g_IRVApiFeatures = {0, kM2AcceptY734};
    device = open(instance);
    ASSERT_EQ(globalDevice[device].isOPXAPIMode, 0u);
    read = BootcodeDhcpData{};
    ASSERT_EQ(RVGetBootcodeDhcp(device, &read), RVXGT_NONE);
    EXPECT_STREQ(read.VendorID, model);
    EXPECT_EQ(read.VendorIDLength, 4);
    ASSERT_EQ(RVCloseDeviceiSCSI(device), RVXGT_NONE);
  }
}

TEST_F(BootApi, AnErasedBootCodeAreaDumpsAsZerosThenTheRest) {
  const uint32_t instance = firstPortOf("J339");
  const RVXGT_HANDLE device = open(instance);
  // No folder for the dump file: 1, not a device status.
  EXPECT_EQ(RVdumpBootcode(device), 1u);
  ASSERT_EQ(mkdir("c:", 0700), 0);
  ASSERT_EQ(mkdir("c:/temp", 0700), 0);
  // A link in the dump's place is refused and its target left alone.
  ASSERT_EQ(symlink("elsewhere", "c:/temp/bootcode.dl0.dl"), 0);
  EXPECT_EQ(RVdumpBootcode(device), 1u);
  // The link's target does not exist beforehand. If the dump followed the link it would create
  // that file, so its absence shows the refusal.
  EXPECT_FALSE(std::filesystem::exists(scratchPath("c:/temp/elsewhere")));
  ASSERT_EQ(unlink("c:/temp/bootcode.dl0.dl"), 0);

  ASSERT_EQ(RVEraseBootCode(device), RVXGT_NONE);
  ASSERT_EQ(RVdumpBootcode(device), RVXGT_NONE);
  const std::string dump = fileText(scratchPath("c:/temp/bootcode.dl0.dl"));
  // The dump is 8 parts of 16384 bytes, 131072 in all; the erased area checked next is the first
  // 65536 of them.
  ASSERT_EQ(dump.size(), 8u * 16384);
  EXPECT_EQ(dump.substr(0, 0x10000), std::string(0x10000, '\0'));

  EXPECT_EQ(RVEraseBootCode(open(firstPortOf("Y623"))), RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  EXPECT_EQ(RVEraseBootCode(RVXGT_HANDLE(9999)), RVXGT_INVALID_HANDLE);
}

// Both signatures must be present and the data structure must fit in the bytes given; the call
// returns 1 and the two pointers, or 0.
TEST(PciHeader, TheDataStructureMustLieInsideWhatRemains) {
  const std::vector<uint8_t> image = romImage(0, 1, 0, true);
  const uint8_t* header = nullptr;
  const uint8_t* data = nullptr;
  EXPECT_EQ(GetPCIHeaderAndData(image.data(), uint32_t(image.size()), &header, &data), 1);
  EXPECT_EQ(header, image.data());
  EXPECT_EQ(data, image.data() + 0x1C);
  // The length covers the header's pointer and 31 bytes of the structure that starts at 0x1C, 59
  // bytes in all, which is still too short. The next call offers 31 bytes in total.
  EXPECT_EQ(GetPCIHeaderAndData(image.data(), 0x1C + 31, &header, &data), 0);
  EXPECT_EQ(GetPCIHeaderAndData(image.data(), 31, &header, &data), 0);
  std::vector<uint8_t> unsigned_ = image;
  unsigned_[1] = 0xAB;
  EXPECT_EQ(GetPCIHeaderAndData(unsigned_.data(), uint32_t(image.size()), &header, &data), 0);
  std::vector<uint8_t> noPcir = image;
  noPcir[0x1C] = 'X';
  EXPECT_EQ(GetPCIHeaderAndData(noPcir.data(), uint32_t(image.size()), &header, &data), 0);
}

}  // namespace
