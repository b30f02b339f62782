// A boot-code or option-ROM file as an update reads it: the header of its first image, its
// checksum, the walk of its chain as the rewriting stages make it (through a file in a
// temporary folder), and the boot-code checks of a combined image with the file as the component.
#include <cstddef>
#include <cstdint>
#include <string>

#include "access/boot_code.h"
#include "base/ids.h"
#include "core/trace.h"
#include "oxfu/component_validators.h"
#include "oxfu/pci_rom.h"
#include "scratch_folder.h"

namespace {

constexpr const char* kInput = "input.bin";
constexpr const char* kOutput = "output.bin";

/// The device a boot-code check is for: a first-generation one, and one of each converged family.
constexpr uint16_t kCheckedDevices[] = {kDeviceIdJxxxFamily, kDeviceIdsK7K.first,
                                        kDeviceIdsBrisa.first, kDeviceIdBrisaFc};
using BootCheck = int (*)(Bytes, const ILT_Region_t&, uint16_t, OXFU_COMPONENT_VERSIONS*);
constexpr BootCheck kBootChecks[] = {
    oxfuValidateNICBootCode,        oxfuValidateFCoEBootCode,      oxfuValidateK7KNICBootCode,
    oxfuValidateK7KiSCSIBootCode,   oxfuValidateK7KFCoEBootCode,   oxfuValidateBrisaNICBootCode,
    oxfuValidateBrisaiSCSIBootCode, oxfuValidateBrisaFCoEBootCode, oxfuValidateBrisaFCBootCode,
};
constexpr uint16_t kBootKinds[] = {kBootKindNic, kBootKindFcoe, kBootKindIscsi, kBootKindFc};
constexpr uint32_t kHalfWord = 16;
constexpr uint32_t kHalfMask = 0xFFFF;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  trace_set_silent(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes image(data, size);
  BootcodeHeaderVals values{};
  if (oxutil_getBootcodeHeaderVals(0, image, &values) == RVXGT_NONE) {
    oxutil_checkBootcodeHeaderVals(0, values, true);
  }
  oxutil_bootCodeCheckSum(0, image);
  uint16_t sum = 0;
  oxutil_bufferCheckSum(data, static_cast<uint32_t>(size), &sum);
  oxfuIsThisPciImage(image);
  ImageSectorLength(image);

  ILT_Region_t region{};
  region.sizeLow = static_cast<uint16_t>(size & kHalfMask);
  region.sizeHigh = static_cast<uint16_t>(size >> kHalfWord & kHalfMask);
  for (const BootCheck check : kBootChecks) {
    for (const uint16_t device : kCheckedDevices) {
      OXFU_COMPONENT_VERSIONS versions{};
      check(image, region, device, &versions);
    }
  }
  for (const uint16_t kind : kBootKinds) {
    OXFU_COMPONENT_VERSIONS versions{};
    oxfuGetImageBootVersions(image, &versions, kind);
  }

  static ScratchFolder folder;
  if (!folder.write(kInput, data, size)) return 0;
  const std::string input = folder.file(kInput);
  const std::string output = folder.file(kOutput);
  folder.expect(kOutput);
  folder.remove(kOutput);
  oxutil_ValidateBootcodeHeader(0, input.c_str(), 0);
  oxutil_bootCodeCheckSumFile(0, input.c_str(), static_cast<uint32_t>(size));
  // A rule that changes every image, so that each gets its checksum mended on the way out.
  rewriteBootFile(0, "fuzz", input, output, [](MutableBytes bytes, const BootcodeHeaderVals&) {
    if (bytes.empty()) return kRewriteUnchanged;
    bytes[bytes.size() / 2] ^= 1;
    return kRewriteChanged;
  });
  return 0;
}
