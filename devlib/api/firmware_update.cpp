// The update of one image of a port: the choice of the write path by image type and adapter
// generation, the boot-code update with its rewriting stages and its check in flash, the
// converged firmware handed to the flash-update library, and the recovery of a first-generation
// adapter through its second firmware image.
#include "api/firmware_update.h"

#include <climits>
#include <string>

#include "access/boot_code.h"
#include "access/device_table.h"
#include "access/flash_layout.h"
#include "access/identity.h"
#include "access/image_file.h"
#include "base/api_records.h"
#include "base/text.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "oxfu/component_validators.h"
#include "oxfu/flash_update.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_status.h"

namespace {

constexpr RVXGT_STATUS kUpdateFailed = RVXGT_STATUS(-1);
/// The boot-code checksum of a caller that gives no size covers the whole file.
constexpr uint32_t kWholeFile = UINT32_MAX;
/// Revisions below this one keep their firmware at layout index 6.
constexpr uint16_t kFirstRevisionAtIndex44 = kRevisionByFirmware2Index;
constexpr int kValidBareFirmware = 1;

bool isConvergedPort(RVXGT_HANDLE device) {
  return oxutil_IsiSCSIGen2ChipSupported(globalDevice[device].hbaModel) != 0;
}

/// Writes a converged adapter's boot code at the start of its iSCSI boot region, where the
/// version and checksum reads find it; a file longer than the region is refused.
RVXGT_STATUS writeConvergedBootCode(RVXGT_HANDLE device, const char* path, uint32_t length) {
  Gen2FlashLayoutEntry region{};
  const RVXGT_STATUS status = GetGen2FlashLayoutEntryByIndex(device, kFltIscsiBoot, &region, 0);
  if (status != RVXGT_NONE) return status;
  if (region.length == 0) return RVXGT_NO_BOOTCODE_IMAGE;
  ImageFile file;
  if (openImageFile(path, &file) != 0) {
    DEV_ERROR("unable to open file [%s]", path ? path : "");
    return RVXGT_BAD_FILENAME;
  }
  const uint64_t size = length != 0 ? length : file.size;
  // The padding of the last chunk lands in flash too, and must stay inside the region.
  if (rawWriteLength(size) > region.length) {
    DEV_ERROR("oxutil_FlashiSCSIFW: boot code of 0x%llx bytes, iSCSI boot region of 0x%x\n",
              static_cast<unsigned long long>(size), region.length);
    return RVXGT_INVALID_PARAMETER;
  }
  return oxutil_UpdateFlash(device, path, kImageBootCode, region.start, 0, uint32_t(size), nullptr);
}

/// Hands a converged firmware file to the flash-update library; a bare firmware image that the
/// library refuses is written raw into the firmware region when it is valid and fits.
RVXGT_STATUS writeConvergedFirmware(RVXGT_HANDLE device, const char* path,
                                    OXFU_PROGRESS_CALLBACK progress) {
  ImageFile file;
  if (openImageFile(path, &file) != 0) {
    DEV_ERROR("unable to open file [%s]", path ? path : "");
    return RVXGT_BAD_FILENAME;
  }
  // The library takes the size as a u32; the buffer, not the caller's word, is what it reads.
  if (file.size > UINT32_MAX) {
    DEV_ERROR("fseek failed on image [%s]", path);
    return RVXGT_BAD_FILENAME;
  }
  ByteBuffer image;
  if (!makeZeroedBuffer(image, size_t(file.size))) return RVXGT_OUT_OF_MEMORY;
  if (!readImageBytes(file, 0, image)) {
    DEV_ERROR("Error reading %s !\n", path);
    return kImageReadFailed;
  }
  const uint32_t size = uint32_t(image.size());
  uint16_t revision = 0;
  if (const RVXGT_STATUS status = convergedChipRevision(device, &revision); status != RVXGT_NONE) {
    return status;
  }
  const GLOBAL_DEVICE& port = globalDevice[device];
  oxfuISCSIInit();
  const uint32_t validation = oxfuValidateFirmwareImage(
      port.DeviceID, port.SubSystemID, port.SubVendorID, revision, size, image.data());
  if (validation == OXFU_STATUS_SUCCESS) {
    uint32_t number = device;
    const std::string model = stringOf(port.OEMModelStr);
    const uint32_t status =
        oxfuUpdateFirmwareImage2(&number, port.DeviceID, revision, port.SubSystemID,
                                 port.SubVendorID, model.c_str(), size, image.data(), progress);
    return cnaOXFUStatusToIrvxStatus(status);
  }
  // kRevisionByFirmwareIndex lies below kFirstRevisionAtIndex44.
  const uint32_t index = revision < kFirstRevisionAtIndex44 ? kFltFirmware : kFltFirmware2;
  Gen2FlashLayoutEntry region{};
  if (GetGen2FlashLayoutEntryByIndex(device, index, &region, 0) == RVXGT_NONE &&
      size < region.length && rawWriteLength(size) <= region.length &&
      oxfuValidateK7KFirmwareBuffer(image) == kValidBareFirmware) {
    return oxutil_UpdateFlash(device, path, kImagePrimaryFirmware, region.start, 0, size,
                              oxutil_ValidateDownloadHeader);
  }
  return cnaOXFUStatusToIrvxStatus(validation);
}

/// Runs one rewriting stage of the boot-code update on the current file. A stage that changed
/// something makes its output the current file; one that changed nothing leaves no output.
class BootStages {
 public:
  explicit BootStages(const char* path) : original_(path), current_(path) {}

  template <typename Stage>
  int run(const Stage& stage) {
    std::string output;
    if (temporary_.create(&output) != 0) {
      DEV_ERROR("oxutil_flashOxbrelFW: no temporary boot code file\n");
      return kRewriteFailed;
    }
    const int result = stage(current_, output);
    if (result == kRewriteChanged) {
      if (current_ != original_) temporary_.remove(current_);
      current_ = output;
    } else {
      temporary_.remove(output);
    }
    return result;
  }

  const std::string& current() const { return current_; }

 private:
  BootTempFiles temporary_;  ///< every file made is gone with the stages
  std::string original_;
  std::string current_;
};

RVXGT_STATUS updateBootCode(RVXGT_HANDLE device, const char* path, uint32_t fileSize,
                            OXFU_PROGRESS_CALLBACK progress) {
  CHIPINFO chip{};
  if (RVGetHbaDeviceChipPropertyiSCSI(device, &chip) != RVXGT_NONE) return kUpdateFailed;
  const RVXGT_STATUS sum =
      oxutil_bootCodeCheckSumFile(device, path, fileSize != 0 ? fileSize : kWholeFile);
  if (sum != RVXGT_NONE) {
    DEV_ERROR("oxutil_flashOxbrelFW: checksum failed, rc = %x\n", sum);
    return sum;
  }

  BootStages stages(path);
  const int vendor = stages.run([&](const std::string& in, const std::string& out) {
    return oxutil_modifyVendorID(device, in, out, chip.SubVendorID);
  });
  if (vendor == int(RVXGT_WRONG_IMAGE_TYPE)) {
    DEV_ERROR("oxutil_flashOxbrelFW: modifyVendorID failed, wrong image type.\n");
    return RVXGT_WRONG_IMAGE_TYPE;
  }
  if (vendor < 0) {
    DEV_ERROR("oxutil_flashOxbrelFW: modifyVendorID failed, rc = %x\n", vendor);
    return kUpdateFailed;
  }
  const std::string boardType = stringOf(chip.BoardType);
  if (chip.boardId == kBoardIdNeedsModel) {
    const std::string model = boardType.substr(0, kBoardModelChars) + kBoardModelSuffix;
    const int board = stages.run([&](const std::string& in, const std::string& out) {
      return oxutil_modifyBoardModel(device, in, out, model.c_str());
    });
    if (board < 0) {
      DEV_ERROR("oxutil_flashOxbrelFW: modifyBoardModel failed, wrong image type\n");
      return kUpdateFailed;
    }
  }
  const int converted = stages.run([&](const std::string& in, const std::string& out) {
    return oxutil_modifyForNewBootcode(device, in, out, boardType.c_str());
  });
  if (converted < 0) {
    DEV_ERROR("oxutil_flashOxbrelFW: modifyForNewBootcode failed, wrong image type\n");
    return kUpdateFailed;
  }

  RVXGT_STATUS status =
      oxutil_FlashiSCSIFW(device, stages.current().c_str(), kImageBootCode, 0, progress);
  if (status == RVXGT_NONE) status = RVChecksumBootCode(device);
  DEV_TRACE("Exit: oxutil_flashOxbrelFW Done flash bootcode: ret = %x\n", status);
  return status;
}

/// A first-generation firmware write that failed: the second image is written from the same file
/// and copied over the first.
RVXGT_STATUS recoverFirstGeneration(RVXGT_HANDLE device, const char* path, uint32_t fileSize,
                                    OXFU_PROGRESS_CALLBACK progress) {
  const RVXGT_STATUS secondary =
      oxutil_FlashiSCSIFW(device, path, kImageSecondaryFirmware, fileSize, progress);
  if (secondary != RVXGT_NONE) {
    DEV_ERROR("oxutil_flashOxbrelFW: secondary image failed, rc = %x\n", secondary);
    return RVXGT_PERSISTENT_STORAGE_ERROR;
  }
  DEV_TRACE("Secondary Image FLASH passed\n");
  const uint32_t direction = kCopySecondaryToPrimary;
  const RVXGT_STATUS copy = oxutil_CopyFLASHFWImage(device, &direction);
  if (copy != RVXGT_NONE && copy != kCopyStatusPassedOn) {
    DEV_ERROR("oxutil_flashOxbrelFW: Copy Flash failed, rc = %x\n", copy);
    return oxutil_FlashiSCSIFW(device, path, kImagePrimaryFirmware, fileSize, progress);
  }
  return copy;
}

}  // namespace

RVXGT_STATUS convergedChipRevision(RVXGT_HANDLE device, uint16_t* revision) {
  if (!isDeviceHandle(device) || revision == nullptr) return RVXGT_INVALID_PARAMETER;
  // The record's word is signed: a revision never read (all bits set) is no revision.
  const int32_t recorded = static_cast<int32_t>(globalDevice[device].chipVersion);
  if (recorded >= 1) {
    *revision = uint16_t(recorded);
    return RVXGT_NONE;
  }
  // Unknown until the layout tells, also when the layout cannot be read.
  *revision = 0;
  ByteBuffer table;
  if (!makeZeroedBuffer(table, kFltEntries * sizeof(Gen2FlashLayoutEntry))) {
    return RVXGT_OUT_OF_MEMORY;
  }
  uint32_t count = 0;
  if (GetGen2FlashLayoutTable(device, uint32_t(table.size()), table.data(), &count, 0) !=
      RVXGT_NONE) {
    return RVXGT_NONE;
  }
  uint8_t firmware = 0;
  uint8_t firmware2 = 0;
  getGen2FLTRegionNumberFromIndex(kFltFirmware, &firmware);
  getGen2FLTRegionNumberFromIndex(kFltFirmware2, &firmware2);
  ByteReader entries(table);
  for (uint32_t entry = 0; entry < count; ++entry) {
    const uint8_t code = entries.u8(entry * sizeof(Gen2FlashLayoutEntry));
    if (code == firmware) *revision = kRevisionByFirmwareIndex;
    if (code == firmware2) *revision = kRevisionByFirmware2Index;
    if (*revision != 0) break;
  }
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_FlashiSCSIFW(RVXGT_HANDLE device, const char* path, uint16_t type,
                                 uint32_t fileSize, OXFU_PROGRESS_CALLBACK progress) {
  DEV_ENTER(device, "Enter: oxutil_FlashiSCSIFW\n");
  if (!isDeviceHandle(device)) return RVXGT_INVALID_HANDLE;
  const bool converged = isConvergedPort(device);
  switch (type) {
    case kImageSecondaryFirmware:
      return oxutil_UpdateFlash(device, path, type, kSecondaryFirmwareBase, 0, fileSize,
                                oxutil_ValidateDownloadHeader);
    case kImageBootCode:
      if (converged) return writeConvergedBootCode(device, path, fileSize);
      return oxutil_UpdateFlash(device, path, type, kBootCodeBase, 0, fileSize, nullptr);
    case kImagePrimaryFirmware:
      if (converged) return writeConvergedFirmware(device, path, progress);
      return oxutil_UpdateFlash(device, path, type, kPrimaryFirmwareBase, 0, fileSize,
                                oxutil_ValidateDownloadHeader);
    default:
      return RVXGT_INVALID_REQUEST;
  }
}

RVXGT_STATUS oxutil_flashOxbrelFW(RVXGT_HANDLE device, const char* path, uint16_t type,
                                  uint32_t fileSize, OXFU_PROGRESS_CALLBACK progress) {
  DEV_ENTER(device, "Enter: oxutil_flashOxbrelFW\n");
  if (!isDeviceHandle(device)) return RVXGT_INVALID_HANDLE;
  if (type == kImageBootCode) return updateBootCode(device, path, fileSize, progress);

  const bool converged = isConvergedPort(device);
  const RVXGT_STATUS primary =
      oxutil_FlashiSCSIFW(device, path, kImagePrimaryFirmware, fileSize, progress);
  if (primary == RVXGT_NONE) {
    DEV_TRACE("Primary Image FLASH passed\n");
    if (converged) return RVXGT_NONE;
    const uint32_t direction = kCopyPrimaryToSecondary;
    const RVXGT_STATUS copy = oxutil_CopyFLASHFWImage(device, &direction);
    if (copy == RVXGT_NONE) {
      DEV_TRACE("Copy FLASH passed!\n");
      return RVXGT_NONE;
    }
    DEV_ERROR("oxutil_flashOxbrelFW: Copy Flash failed, rc = %x\n", copy);
    if (copy == kCopyStatusPassedOn) return copy;
    return oxutil_FlashiSCSIFW(device, path, kImageSecondaryFirmware, fileSize, progress);
  }
  if (converged) {
    DEV_ERROR("oxutil_flashOxbrelFW Flash Update Error: %s, rc = %x\n",
              RVGetErrorStringiSCSI(primary), primary);
    return primary;
  }
  if (primary == RVXGT_INVALID_PARAMETER) {
    DEV_ERROR("oxutil_flashOxbrelFW: invalid param for copy flash, rc = %x\n", primary);
    return primary;
  }
  DEV_ERROR("Primary Image FLASH failed 0x%x\n", primary);
  if (primary == RVXGT_BAD_FILENAME) {
    DEV_ERROR("oxutil_flashOxbrelFW: bad filename, rc = %x\n", primary);
    return primary;
  }
  return recoverFirstGeneration(device, path, fileSize, progress);
}
