// tarvimg and the image builder behind it: every model and kind gives an image that the device
// library's checks accept for a port of that model, and a wrong command line writes nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "access/boot_code.h"
#include "access/device_open.h"
#include "access/device_table.h"
#include "access/identity.h"
#include "api/firmware_update.h"
#include "image/image_builder.h"
#include "oxfu/flash_update.h"
#include "oxfu/pci_rom.h"
#include "sim_control.h"
#include "support/scratch.h"

namespace {

using sim::image::ImageKind;

// Must agree with the "6.1.2" given to tarvimg below, because the written files are compared with
// images built from this value.
constexpr sim::image::ImageVersion kVersion{6, 1, 2};
// Exit status for a wrong command line. A correct command line whose file can't be written ends
// with 1 instead.
constexpr int kUsage = 2;

std::string tarvimgPath() {
  return (std::filesystem::path(simctl::runnerPath()).parent_path() / "tarvimg").string();
}

// Returns the program's exit status, 127 when it could not be started, or -1 when it did not exit
// normally. The arguments are taken by value because execv wants writable strings and the
// program's path goes in front.
int runTarvimg(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), tarvimgPath());
  std::vector<char*> argv;
  // The pointers refer to the strings in arguments, so that vector must not change from here until
  // execv; the insertion above has to come first.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // Silences the usage text of the cases that are meant to fail. The child leaves through _exit,
    // which neither flushes the output buffers inherited from the test nor runs its exit handlers.
    if (!freopen("/dev/null", "w", stderr)) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // If waitpid fails the value stays -1, which does not count as a normal exit, so the function
  // returns -1.
  int status = -1;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> fileBytes(const std::string& path) {
  const std::string text = fileText(path);
  return {text.begin(), text.end()};
}

// The caller owns the handle and closes it. A failed open is reported with the model's name, but
// the function still returns, with whatever the handle then holds.
RVXGT_HANDLE openFirstPortOf(std::string_view model) {
  const IRVApiFeatures masks{0, kM2AcceptY734};
  EXPECT_EQ(RVISetAPIFeatures(&masks), RVXGT_NONE);
  uint32_t port = 0;
  while (port < simctl::portCount() && simctl::modelOf(port) != model) ++port;
  RVXGT_HANDLE device = 0;
  EXPECT_EQ(RVOpenDeviceiSCSI(port, &device), RVXGT_NONE) << model;
  return device;
}

// What the device library checks of each kind of file before it writes the first byte.
void expectAccepted(RVXGT_HANDLE device, const sim::Model& model, ImageKind kind,
                    const std::string& path, const std::vector<uint8_t>& image) {
  const GLOBAL_DEVICE& record = globalDevice[device];
  const uint32_t size = static_cast<uint32_t>(image.size());
  switch (kind) {
    case ImageKind::kFirmware:
      // A converged image is checked against the port's PCI identifiers and chip version, a
      // first-generation one by its download header.
      if (sim::isConverged(model)) {
        EXPECT_EQ(oxfuValidateFirmwareImage(record.DeviceID, record.SubSystemID, record.SubVendorID,
                                            static_cast<uint16_t>(record.chipVersion), size,
                                            image.data()),
                  0u);
      } else {
        EXPECT_EQ(oxutil_ValidateDownloadHeader(device, image.data(), size, kHeaderCheckAtStart,
                                                nullptr, nullptr),
                  0);
        // The second pass asks the same check to report what it found, which shows that the header
        // names this model and version, not just that it is well formed.
        int32_t named = 0;
        char version[kDownloadVersionTextSize] = {};
        EXPECT_EQ(oxutil_ValidateDownloadHeader(device, image.data(), size, kHeaderReport, &named,
                                                version),
                  0);
        EXPECT_EQ(named, model.code);
        // Each part is written with two digits, so 6.1.2 becomes 06.01.02.
        EXPECT_STREQ(version, "06.01.02");
      }
      break;
    case ImageKind::kBootCode:
      // The first two checks read the file by its path, the third walks the bytes in memory; all
      // three must agree that the boot code is complete.
      EXPECT_EQ(oxutil_bootCodeCheckSumFile(device, path.c_str(), size), RVXGT_NONE);
      EXPECT_EQ(oxutil_ValidateBootcodeHeader(device, path.c_str(), 0), RVXGT_NONE);
      EXPECT_TRUE(oxfuGetBootCodeEnd(image));
      break;
    case ImageKind::kRom:
      // Guards the four reads below. A failure leaves this helper only, and the calling test goes
      // on with its next file.
      ASSERT_GE(image.size(), 4u);
      // The marker is stored low byte first. The top byte is widened to unsigned before the shift,
      // since a value of 0x80 or more would not fit a signed int.
      EXPECT_EQ(image[0] | image[1] << 8 | image[2] << 16 | uint32_t(image[3]) << 24,
                kRomFileMarker);
      break;
  }
}

TEST(Tarvimg, EveryModelAndKindGivesAnImageThatTheLibraryAccepts) {
  ASSERT_TRUE(simctl::available());
  for (const sim::Model& model : sim::models()) {
    const RVXGT_HANDLE device = openFirstPortOf(model.name);
    for (const char* kindName : {"firmware", "bootcode", "rom"}) {
      const std::string name = std::string(model.name) + "." + kindName;
      SCOPED_TRACE(name);
      const std::string path = scratchPath(name);
      ASSERT_EQ(runTarvimg({std::string(model.name), kindName, "6.1.2", path}), 0);
      const ImageKind kind = *sim::image::parseImageKind(kindName);
      const std::vector<uint8_t> image = fileBytes(path);
      // Equal bytes mean that what the library accepts from the tool holds for the builder too.
      EXPECT_EQ(image, sim::image::buildImage(model, kind, kVersion));
      expectAccepted(device, model, kind, path, image);
    }
    RVCloseDeviceiSCSI(device);
  }
}

// Each file that tarvimg writes updates a port of its model end to end, and lands in its flash; a
// converged adapter's option-ROM file goes last, over the boot code that it replaces.
class TarvimgUpdate : public testing::TestWithParam<const char*> {};

TEST_P(TarvimgUpdate, EveryKindUpdatesAPortOfTheModel) {
  ASSERT_TRUE(simctl::available());
  const sim::Model& model = *sim::findModel(GetParam());
  const std::string temporary = scratchPath("tmp");  // the boot-code rewrite's owner-only files
  std::filesystem::create_directory(temporary);
  // Has to be set before the first update, so that the temporary files land in the folder that the
  // last check expects to be empty.
  setenv("TMPDIR", temporary.c_str(), 1);
  const RVXGT_HANDLE device = openFirstPortOf(model.name);
  // The flash is read by port number, which is not the handle that the open returned, so the port
  // is looked up again.
  uint32_t port = 0;
  while (simctl::modelOf(port) != model.name) ++port;
  for (const char* kindName : {"firmware", "bootcode", "rom"}) {
    const ImageKind kind = *sim::image::parseImageKind(kindName);
    SCOPED_TRACE(kindName);
    const std::string path = scratchPath(kindName);
    ASSERT_EQ(runTarvimg({std::string(model.name), kindName, "6.1.2", path}), 0);
    const uint32_t size = static_cast<uint32_t>(fileBytes(path).size());
    // Taken anew for each kind: with one snapshot for all three, the change made by the firmware
    // would hide a boot code or ROM update that wrote nothing.
    const std::vector<uint8_t> before = simctl::readFlash(port, 0, model.flashSize);
    // A ROM also gets the firmware type here, but that value goes unused because the ROM has an
    // update call of its own.
    const uint16_t type = kind == ImageKind::kBootCode ? kImageBootCode : kImagePrimaryFirmware;
    const RVXGT_STATUS status =
        kind == ImageKind::kRom ? oxutil_UpdateiSCSIROM(device, path.c_str())
                                : oxutil_flashOxbrelFW(device, path.c_str(), type, size, nullptr);
    EXPECT_EQ(status, RVXGT_NONE);
    EXPECT_FALSE(simctl::readFlash(port, 0, model.flashSize) == before);
    if (kind == ImageKind::kBootCode) {
      uint8_t bootKind = 0;
      uint8_t major = 0;
      uint8_t minor = 0;
      // This call gives the major and minor version, so the sub version of 2 is not compared.
      EXPECT_EQ(oxutil_GetBootcodeVersion(device, &bootKind, &major, &minor, nullptr), RVXGT_NONE);
      EXPECT_EQ(major, kVersion.major);
      EXPECT_EQ(minor, kVersion.minor);
    }
  }
  RVCloseDeviceiSCSI(device);
  EXPECT_TRUE(std::filesystem::is_empty(temporary));
}

// Names each instance after its model, so a failure shows as .../Y512 and not as .../0.
INSTANTIATE_TEST_SUITE_P(EveryModel, TarvimgUpdate,
                         testing::Values("Y512", "Y623", "Y734", "J315", "J327", "J339"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

TEST(Tarvimg, AWrongCommandLineWritesNoFile) {
  const std::string path = scratchPath("image");
  // In order: an unknown model, an unknown kind, a version of two parts, a part of 256 which no
  // byte holds, a part that is not a number, and no output path.
  const std::vector<std::vector<std::string>> wrong = {
      {"Y999", "firmware", "1.2.3", path}, {"Y512", "flash", "1.2.3", path},
      {"Y512", "rom", "1.2", path},        {"Y512", "rom", "1.2.256", path},
      {"Y512", "rom", "1.2.x", path},      {"Y512", "rom", "1.2.3"},
  };
  for (const auto& arguments : wrong) {
    SCOPED_TRACE(arguments[1] + " " + arguments[2]);
    EXPECT_EQ(runTarvimg(arguments), kUsage);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  // The command line is right but the folder does not exist, so this is a failed write and not a
  // usage error.
  EXPECT_EQ(runTarvimg({"Y512", "rom", "1.2.3", scratchPath("missing/image")}), 1);
}

// Components with a version trailer are exactly as long as their region, so that the card's
// version listing finds the trailer at the region's end.
TEST(ImageBuilder, TrailerComponentsFillTheirRegionsAndSumToZero) {
  for (const sim::Model& model : sim::models()) {
    if (!sim::isConverged(model)) continue;
    SCOPED_TRACE(std::string(model.name));
    const auto image = sim::image::buildFirmwareImage(model, kVersion);
    for (const sim::image::ComponentPlace& place : sim::image::componentPlaces(image)) {
      if (place.code != 0x70 && place.code != 0x72 && place.code != 0x73) continue;
      EXPECT_EQ(place.size, sim::findRegion(model.family, place.code)->length) << int(place.code);
      // The words are added modulo 2^32, so the sum comes to zero only if one of them balances the
      // rest: when the others add up to 0x10, it is 0xFFFFFFF0.
      uint32_t sum = 0;
      for (uint32_t at = 0; at + 4 <= place.size; at += 4) {
        uint32_t word;
        // Copied instead of read through a cast, since a component's offset in the byte vector
        // need not suit a 32-bit access.
        memcpy(&word, &image[place.offset + at], 4);
        sum += word;
      }
      EXPECT_EQ(sum, 0u);
      // The trailer is the last 32 bytes and the major version its byte 4, the same place that the
      // card's version listing reads.
      EXPECT_EQ(image[place.offset + place.size - 32 + 4], kVersion.major);
    }
  }
}

}  // namespace
