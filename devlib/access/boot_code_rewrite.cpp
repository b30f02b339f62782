// The rewriting of a boot-code file before it is written: one walk over the file's chain, the
// three rules applied by it (vendor ID, board model, conversion for a J339), and the temporary
// files that hold the stages' results.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "access/boot_code.h"
#include "access/device_table.h"
#include "access/image_file.h"
#include "base/ids.h"
#include "base/trace.h"

namespace {

constexpr mode_t kTempFileMode = 0600;
constexpr char kTempUniquePart[] = "XXXXXX";
/// The J327-to-J339 conversion writes these into the ROM header.
constexpr uint8_t kConvertedDigit = '3';
constexpr uint8_t kConvertedDash = '-';
constexpr uint16_t kLowByte = 0x00FF;

/// Makes the image's bytes sum to 0 through its last byte.
void fixImageSum(MutableBytes image) {
  if (image.empty()) return;
  uint8_t sum = 0;
  for (const uint8_t byte : image.first(image.size() - 1)) sum = uint8_t(sum + byte);
  image.back() = uint8_t(0 - sum);
}

/// The device ID with its low byte replaced by that of `lowFrom`.
uint16_t withLowByte(uint16_t deviceId, uint32_t lowFrom) {
  return uint16_t((deviceId & ~kLowByte) | (lowFrom & kLowByte));
}

/// Writes `text` and its NUL at `offset`, as far as the image holds them.
void putText(MutableBytes image, uint64_t offset, std::string_view text) {
  const MutableBytes field = clip(image, offset, text.size() + 1);
  std::fill(field.begin(), field.end(), 0);
  copyBytes(field, bytesOfText(text));
}

}  // namespace

int rewriteBootFile(RVXGT_HANDLE device, const char* operation, const std::string& input,
                    const std::string& output, const BootImageRule& rule) {
  ImageFile in;
  // The output is the stage's own new file; a link put in its place is never followed.
  const UniqueFd out(
      open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kTempFileMode));
  if (openImageFile(input.c_str(), &in) != 0 || !out) {
    DEV_ERROR("%s: temp or real bootcode could not be opened.\n", operation);
    return kRewriteFailed;
  }
  ByteBuffer image;
  int result = kRewriteUnchanged;
  for (uint64_t offset = 0; offset < in.size;) {
    const uint64_t left = in.size - offset;
    if (!makeZeroedBuffer(image, size_t(std::min<uint64_t>(kBootWalkChunk, left)))) {
      DEV_ERROR("%s: Memory allocation failure.\n", operation);
      return kRewriteFailed;
    }
    BootcodeHeaderVals values{};
    if (!readImageBytes(in, offset, image) ||
        oxutil_getBootcodeHeaderVals(device, image, &values) != RVXGT_NONE || values.length == 0 ||
        values.length > left) {
      // An image that passes the end of the file is no image of this file.
      DEV_ERROR("%s: Header shows wrong or bad image\n", operation);
      return kRewriteFailed;
    }
    if (values.length > image.size() && !makeZeroedBuffer(image, values.length)) {
      DEV_ERROR("%s: Memory allocation failure.\n", operation);
      return kRewriteFailed;
    }
    image.resize(values.length);
    if (!readImageBytes(in, offset, image)) {
      DEV_ERROR("Error reading %s !\n", input.c_str());
      return kRewriteFailed;
    }
    const int applied = rule(image, values);
    if (applied == kRewriteFailed) return kRewriteFailed;
    if (applied == kRewriteChanged) {
      fixImageSum(image);
      result = kRewriteChanged;
    }
    if (writeAll(out.get(), image) != 0) {
      DEV_ERROR("%s: temp or real bootcode could not be written.\n", operation);
      return kRewriteFailed;
    }
    offset += values.length;
    if ((values.indicator & kBootLastImage) != 0) break;
  }
  return result;
}

int oxutil_modifyVendorID(RVXGT_HANDLE device, const std::string& input, const std::string& output,
                          uint16_t vendorId) {
  DEV_ENTER(device, "Enter: oxutil_modifyVendorID\n");
  bool suited = false;
  const auto rule = [&](MutableBytes image, const BootcodeHeaderVals& values) {
    if (oxutil_checkBootcodeHeaderVals(device, values, true) != RVXGT_NONE) {
      return kRewriteUnchanged;
    }
    suited = true;
    if (values.codeType != kBootTypeBios) return kRewriteUnchanged;
    ByteReader reader(image);
    if (reader.le16(BootRom::kVendorId) == vendorId || !reader.ok()) return kRewriteUnchanged;
    ByteWriter(image).le16(BootRom::kVendorId, vendorId);
    return kRewriteChanged;
  };
  const int result = rewriteBootFile(device, "oxutil_modifyVendorID", input, output, rule);
  if (result != kRewriteFailed && !suited) {
    DEV_ERROR("oxutil_modifyVendorID: correct image not found.\n");
    return int(RVXGT_WRONG_IMAGE_TYPE);
  }
  return result;
}

int oxutil_modifyBoardModel(RVXGT_HANDLE device, const std::string& input,
                            const std::string& output, const char* modelText) {
  DEV_ENTER(device, "Enter: oxutil_modifyBoardModel\n");
  if (modelText == nullptr) return kRewriteFailed;
  const std::string_view model(modelText, strnlen(modelText, kBoardModelChars));
  const auto rule = [&](MutableBytes image, const BootcodeHeaderVals& values) {
    if (values.codeType != kBootTypeBios) return kRewriteUnchanged;
    copyBytes(clip(image, uint64_t{values.dataOffset} + BootData::kBoardModel, model.size()),
              bytesOfText(model));
    return kRewriteChanged;
  };
  return rewriteBootFile(device, "oxutil_modifyBoardModel", input, output, rule);
}

int oxutil_modifyForNewBootcode(RVXGT_HANDLE device, const std::string& input,
                                const std::string& output, const char* boardType) {
  DEV_ENTER(device, "Enter: oxutil_modifyForNewBootcode\n");
  if (boardType == nullptr) return kRewriteFailed;
  const std::string_view board(boardType);
  const uint32_t model = isDeviceHandle(device) ? uint32_t(globalDevice[device].hbaModel) : 0;
  const auto rule = [&](MutableBytes image, const BootcodeHeaderVals& values) {
    const uint64_t data = values.dataOffset;
    ByteWriter writer(image);
    if (model == uint32_t(kModelJ339) && values.codeType == kBootTypeBios &&
        values.bootLevel >= kJ339BootLevel) {
      writer.u8(BootRom::kConvertDigit, kConvertedDigit);
      writer.u8(BootRom::kConvertDash, kConvertedDash);
      writer.le16(data + BootData::kDeviceId, withLowByte(values.deviceId, kModelJ339));
      putText(image, data + BootData::kBoardModel, board);
      DEV_TRACE("oxutil_modifyForNewBootcode: bios image modified.\n");
      return kRewriteChanged;
    }
    if (values.deviceId == kDeviceIdJxxxFamily) {
      writer.le16(data + BootData::kDeviceId, withLowByte(values.deviceId, model));
      DEV_TRACE("oxutil_modifyForNewBootcode: fcode image modified.\n");
      return kRewriteChanged;
    }
    return kRewriteUnchanged;
  };
  return rewriteBootFile(device, "oxutil_modifyForNewBootcode", input, output, rule);
}

BootTempFiles::~BootTempFiles() {
  for (const std::string& path : paths_) unlink(path.c_str());
}

int BootTempFiles::create(std::string* path) {
  if (path == nullptr) return EINVAL;
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::temp_directory_path(error);
  if (error) return error.value();
  std::string name = (directory / kBootTempPrefix).string() + kTempUniquePart;
  // mkostemp creates the file new (O_EXCL) with mode 0600 under a name no one else holds.
  const UniqueFd fd(mkostemp(name.data(), O_CLOEXEC));
  if (!fd) return errno;
  paths_.push_back(name);
  *path = std::move(name);
  return 0;
}

void BootTempFiles::remove(const std::string& path) {
  const auto found = std::find(paths_.begin(), paths_.end(), path);
  if (found == paths_.end()) return;
  unlink(found->c_str());
  paths_.erase(found);
}
