// The download header of a first-generation firmware file: which adapter it is for and its
// version, checked against the port or only reported.
#include <cstring>
#include <span>
#include <string_view>

#include "access/device_table.h"
#include "api/firmware_update.h"
#include "base/bytes.h"
#include "base/ids.h"
#include "base/text.h"
#include "base/trace.h"
#include "base/utilities.h"

const char kDownloadCookie[5] = "OXBR";

namespace {

constexpr int kRefused = -1;
constexpr int kAccepted = 0;
constexpr uint8_t kErasedByte = 0xFF;
constexpr uint32_t kMajorDigits = 2;
constexpr uint32_t kDecimalBase = 10;

/// The model codes the header's model numbers stand for.
struct DownloadModel {
  uint32_t number;
  int32_t model;
};
constexpr DownloadModel kDownloadModels[] = {
    {kDownloadModelJ327, kModelJ327},
    {kDownloadModelJ339, kModelJ339},
    {kDownloadModelJ315, kModelJ315},
};

/// The images an adapter model takes. A J339 takes a J327 image too, in mode 0 only from
/// kJ327OnJ339MinMajor on.
struct AcceptedImage {
  int32_t adapter;
  int32_t image;
  uint32_t minMajorAtStart;  ///< 0: any version
};
constexpr AcceptedImage kAcceptedImages[] = {
    {kModelJ327, kModelJ327, 0},
    {kModelJ315, kModelJ315, 0},
    {kModelJ339, kModelJ339, 0},
    {kModelJ339, kModelJ327, kJ327OnJ339MinMajor},
};

struct RefusalText {
  int32_t adapter;
  const char* text;
};
constexpr RefusalText kRefusals[] = {
    {kModelJ327, "oxutil_ValidateDownloadHeader: not J327 image\n"},
    {kModelJ315, "oxutil_ValidateDownloadHeader: not J315 image\n"},
    {kModelJ339, "oxutil_ValidateDownloadHeader: not J339 image\n"},
};

const DownloadModel* modelOfNumber(uint32_t number) {
  for (const DownloadModel& row : kDownloadModels) {
    if (row.number == number) return &row;
  }
  return nullptr;
}

/// The version text: from the field's second byte to its NUL or the field's end.
std::string_view versionText(const DownloadHeader& header) {
  return textOf(std::span<const uint8_t>(header.version).subspan(kVersionTextStart));
}

/// The decimal number of the text's first two characters, as far as they are digits.
uint32_t majorOf(std::string_view text) {
  uint32_t major = 0;
  for (const char digit : text.substr(0, kMajorDigits)) {
    if (digit < '0' || digit > '9') break;
    major = major * kDecimalBase + uint32_t(digit - '0');
  }
  return major;
}

int checkAgainstAdapter(int32_t adapter, const DownloadHeader& header, uint32_t mode) {
  const DownloadModel* image = modelOfNumber(header.model);
  bool known = false;
  for (const AcceptedImage& row : kAcceptedImages) {
    if (row.adapter != adapter) continue;
    known = true;
    if (image == nullptr || row.image != image->model) continue;
    if (mode == kHeaderCheckAtStart && majorOf(versionText(header)) < row.minMajorAtStart) {
      continue;
    }
    DEV_TRACE("Exit: oxutil_ValidateDownloadHeader\n");
    return kAccepted;
  }
  if (!known) {
    DEV_REFUSAL("oxutil_ValidateDownloadHeader: unknown model\n");
    return kRefused;
  }
  for (const RefusalText& row : kRefusals) {
    if (row.adapter == adapter) DEV_REFUSAL("%s", row.text);
  }
  return kRefused;
}

}  // namespace

int oxutil_ValidateDownloadHeader(RVXGT_HANDLE device, const uint8_t* buffer, uint32_t size,
                                  uint32_t mode, int32_t* model, char* version) {
  if (mode != kHeaderCheckAtStart && mode != kHeaderCheckAtRomOffset && mode != kHeaderReport) {
    return kRefused;
  }
  // The report looks at the image alone; it serves any port, or none.
  const int32_t adapter =
      mode != kHeaderReport && isDeviceHandle(device) ? globalDevice[device].hbaModel : 0;
  if (mode != kHeaderReport && oxutil_IsiSCSIGen2ChipSupported(adapter)) return kAccepted;

  const uint32_t at = mode == kHeaderCheckAtRomOffset ? kRomHeaderOffset : 0;
  const Bytes bytes(buffer, buffer != nullptr ? size : 0);
  if (!fits(bytes, at, sizeof(DownloadHeader))) {
    DEV_REFUSAL("oxutil_ValidateDownloadHeader: header shorter than 0x%zx bytes\n",
                sizeof(DownloadHeader));
    return kRefused;
  }
  const DownloadHeader header = ByteReader(bytes).record<DownloadHeader>(at);
  if (allBytesAre(header.version, kErasedByte)) {
    DEV_REFUSAL("oxutil_ValidateDownloadHeader: invalid version\n");
    return kRefused;
  }
  if (memcmp(header.cookie, kDownloadCookie, sizeof header.cookie) != 0) {
    DEV_REFUSAL("oxutil_ValidateDownloadHeader: bad cookie\n");
    return kRefused;
  }
  if (mode == kHeaderReport) {
    if (const DownloadModel* image = modelOfNumber(header.model)) {
      if (model != nullptr) *model = image->model;
      if (version != nullptr)
        copyText(std::span<char>(version, kDownloadVersionTextSize), versionText(header));
      DEV_TRACE("oxutil_ValidateDownloadHeader: return model type = %d\n", image->model);
    }
    return kAccepted;
  }
  return checkAgainstAdapter(adapter, header, mode);
}
