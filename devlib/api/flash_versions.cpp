// The component versions of an image in memory, of an image file and of a converged card's flash,
// as the flash-update library reports them.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "access/device_call.h"
#include "access/image_file.h"
#include "api/flash_api.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/file.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_status.h"

namespace {

/// The report's slots are 24 bytes; a version keeps at most 23 characters of one.
constexpr uint32_t kReportSlotChars = kImageVersionChars - 1;
constexpr off_t kLargestImageFile = off_t{1} << 30;
static_assert(sizeof(OXFU_IMAGE_VERSIONS) == kComponentVersionCount * kImageVersionChars);

RVXGT_STATUS finishWithText(const char* name, RVXGT_STATUS status) {
  DEV_TRACE("Exit: %s: ret = %x (%s)\n", name, status, RVGetErrorStringiSCSI(status));
  return status;
}

}  // namespace

RVXGT_STATUS xferOxfuVerToIrvxVer(const OXFU_IMAGE_VERSIONS* report,
                                  SUBCOMPONENT_VERSIONS* versions) {
  *versions = SUBCOMPONENT_VERSIONS{};
  const auto* slots = reinterpret_cast<const char*>(report);
  auto* fields = reinterpret_cast<char*>(versions);
  DEV_LOG(kDevEntry, "\niRVXAPI Output Subcomponent Versions:\n");
  for (uint32_t i = 0; i < kComponentVersionCount; ++i) {
    char* field = fields + i * kComponentVersionChars;
    const char* slot = slots + i * kImageVersionChars;
    memcpy(field, slot, strnlen(slot, kReportSlotChars));
    char label[kComponentVersionChars] = {};
    snprintf(label, sizeof label, "%s=", kComponentVersionNames[i]);
    DEV_LOG(kDevEntry, "    %-21s%s\n", label, field);
  }
  return RVXGT_NONE;
}

RVXGT_STATUS RVGetBufferFlashVersions(uint32_t size, const uint8_t* image,
                                      SUBCOMPONENT_VERSIONS* versions) {
  constexpr const char* kName = "RVGetBufferFlashVersions";
  DEV_TRACE("Enter: %s\n", kName);
  if (size == 0 || image == nullptr || versions == nullptr) {
    return finishWithText(kName, RVXGT_INVALID_PARAMETER);
  }
  *versions = SUBCOMPONENT_VERSIONS{};
  OXFU_IMAGE_VERSIONS report{};
  const uint32_t status = oxfuGetFirmwareImageVersion(&report, size, image);
  xferOxfuVerToIrvxVer(&report, versions);
  return finishWithText(kName, cnaOXFUStatusToIrvxStatus(status));
}

RVXGT_STATUS RVGetFileFlashVersions(SUBCOMPONENT_VERSIONS* versions, const char* path) {
  constexpr const char* kName = "RVGetFileFlashVersions";
  DEV_TRACE("Enter: %s\n", kName);
  if (versions == nullptr || path == nullptr || path[0] == 0) {
    return finishWithText(kName, RVXGT_INVALID_PARAMETER);
  }
  UniqueFd file(open(path, O_RDONLY | O_CLOEXEC));
  if (!file) {
    DEV_REFUSAL("RVGetFileFlashVersions: Could not open image %s !\n", path);
    return RVXGT_PERSISTENT_STORAGE_ERROR;
  }
  const off_t end = lseek(file.get(), 0, SEEK_END);
  if (end < 0 || lseek(file.get(), 0, SEEK_SET) != 0) {
    return finishWithText(kName, RVXGT_PERSISTENT_STORAGE_ERROR);
  }
  // An image is far smaller than the largest file read whole; a bigger one is not held.
  ByteBuffer image;
  if (end > kLargestImageFile || !makeZeroedBuffer(image, static_cast<size_t>(end))) {
    DEV_TRACE("Exit: RVGetFileFlashVersions, Out Of Memory ret = 0x%x, ErrorStr=%s\n",
              RVXGT_OUT_OF_MEMORY, RVGetErrorStringiSCSI(RVXGT_OUT_OF_MEMORY));
    return RVXGT_OUT_OF_MEMORY;
  }
  size_t done = 0;
  while (done < image.size()) {
    const size_t chunk = std::min<size_t>(kVersionFileChunk, image.size() - done);
    const ssize_t got = read(file.get(), image.data() + done, chunk);
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  file.close();
  *versions = SUBCOMPONENT_VERSIONS{};
  const RVXGT_STATUS status =
      RVGetBufferFlashVersions(static_cast<uint32_t>(image.size()), image.data(), versions);
  return finishWithText(kName, status);
}

RVXGT_STATUS RVGetCNACardVersions(RVXGT_HANDLE device, SUBCOMPONENT_VERSIONS* versions) {
  constexpr const char* kName = "RVGetCNACardVersions";
  if (!isOpenPort(device)) return finishWithText(kName, RVXGT_INVALID_HANDLE);
  DEV_ENTER(device, "Enter: %s\n", kName);
  if (oxutil_IsiSCSIGen2ChipSupported(globalDevice[device].hbaModel) == 0) {
    return finishWithText(kName, RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
  }
  if (versions == nullptr) return finishWithText(kName, RVXGT_INVALID_PARAMETER);
  DeviceCall call(device, kName, kOwnLines);
  if (call.failed()) return call.status();
  *versions = SUBCOMPONENT_VERSIONS{};
  oxfuISCSIInit();
  OXFU_IMAGE_VERSIONS report{};
  RVXGT_HANDLE context = device;
  const uint32_t status = oxfuGetFlashVersions(&context, call.port().DeviceID,
                                               uint16_t(call.port().chipVersion), &report);
  xferOxfuVerToIrvxVer(&report, versions);
  const RVXGT_STATUS result = cnaOXFUStatusToIrvxStatus(status);
  DEV_TRACE("Exit: %s: ret = %x (%s)\n", kName, result, RVGetErrorStringiSCSI(result));
  return result;
}

RVXGT_STATUS RVGetFlashFileSupportedAdapterInfo(const char* path, OXFU_SUPPORTED_ADAPTER* entries,
                                                uint32_t maximum, uint32_t* count, char* text,
                                                uint32_t textSize) {
  DEV_TRACE("Enter: RVGetFlashFileSupportedAdapterInfo()\n");
  if (path == nullptr || entries == nullptr || count == nullptr || text == nullptr ||
      maximum == 0 || textSize == 0) {
    DEV_REFUSAL(
        "Exit - RVGetFlashFileSupportedAdapterInfo(): One or more NULL Input Parameters.\n");
    return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  }
  *count = 0;
  ByteBuffer image;
  if (readFile(path, image) != 0) {
    DEV_ERROR("unable to open file [%s]", path);
    return RVXGT_BAD_FILENAME;
  }
  oxfuISCSIInit();
  std::vector<OXFU_SUPPORTED_ADAPTER> list;
  uint32_t found = 0;
  std::string revisions;
  const RVXGT_STATUS status = cnaOXFUStatusToIrvxStatus(oxfuGetFirmwareImageSupportedAdaptersV3(
      &list, &found, &revisions, image.data(), static_cast<uint32_t>(image.size())));
  const size_t copied = std::min<size_t>({found, maximum, list.size()});
  std::copy_n(list.begin(), copied, entries);
  *count = static_cast<uint32_t>(copied);
  const size_t room = std::min<size_t>(textSize - 1, kSupportedAdapterTextMax);
  const size_t length = std::min(room, revisions.size());
  memcpy(text, revisions.data(), length);
  text[length] = 0;
  DEV_LOG(kDevEntry, "Exit: RVGetFlashFileSupportedAdapterInfo(), rc=0x%x\n", status);
  return status;
}
