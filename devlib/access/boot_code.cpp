// Boot-code headers, the suitability of an image for the adapter, the 8-bit checksums of images
// and files, the header walk of a file, the 16-bit checksum of parameter regions, and the package
// version that a vendor VPD field embeds.
#include "access/boot_code.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "access/device_table.h"
#include "access/image_file.h"
#include "access/vpd.h"
#include "base/ids.h"
#include "base/trace.h"

// Reads, judges and sums boot-code images held in memory or in a file. The header reader copies
// fields into a BootcodeHeaderVals and the suitability check judges those copies, so the reader
// has to run first. The file walk drives both along the chain, while the image checksum needs only
// the reader, to learn how many bytes to sum. The device's model code comes from the shared
// globalDevice table. The parameter-region checksum and the package-version text stand apart from
// that path.
const char kBoardModelSuffix[3] = "MC";
// Nine characters and a terminator; the version search in flash measures the marker by that
// terminator.
const char kBootVersionMarker[10] = "$$OXVER$$";
const char kBootTempPrefix[] = "tempBootcodeFile";

namespace {

constexpr uint8_t kRomSignature[2] = {0x55, 0xAA};
/// The -1 of the header readers: the bytes hold no boot-code image, or a walk met a bad one.
constexpr RVXGT_STATUS kNotBootCode = RVXGT_STATUS(-1);
constexpr uint32_t kFileChunk = 16384;
/// hbaModel holds the model code in its low 16 bits.
constexpr uint32_t kModelCodeMask = 0xFFFF;

/// The model code of the device, 0 for a handle outside the table.
uint32_t modelCodeOf(RVXGT_HANDLE device) {
  // The handle is checked before it indexes the table. The 0 given otherwise makes the suitability
  // check skip the device ID comparison, and the mask makes the code comparable with a header's
  // 16-bit deviceId.
  return isDeviceHandle(device) ? uint32_t(globalDevice[device].hbaModel) & kModelCodeMask : 0;
}

// Adds modulo 256, so 0xFF and 0x01 give 0. The sums of consecutive parts add up to the sum of the
// whole, which lets the file checksum work chunk by chunk.
uint8_t byteSum(Bytes bytes) {
  uint8_t sum = 0;
  for (const uint8_t byte : bytes) sum = uint8_t(sum + byte);
  return sum;
}

/// Whether an image with these values may serve the device in spite of another device ID.
RVXGT_STATUS checkForeignImage(const BootcodeHeaderVals& values, uint32_t model) {
  switch (values.codeType) {
    case kBootTypeBios:
      // One BIOS mismatch is tolerated, a J327 image on a J339, if its level is high enough: 0x68
      // passes, 0x67 is refused. So is 0, which the reader leaves when the level byte lay outside
      // its input.
      if (values.deviceId == uint32_t(kModelJ327) && model == uint32_t(kModelJ339)) {
        if (values.bootLevel >= kJ339BootLevel) return RVXGT_NONE;
        DEV_REFUSAL(
            "oxutil_checkBootcodeHeaderVals: Wrong boot image type J339 version required.\n");
        return RVXGT_WRONG_BOOT_IMAGE_TYPE;
      }
      break;
    case kBootTypeFCode:
    case kBootTypeEfi:
      if (values.deviceId == kDeviceIdJxxxFamily) return RVXGT_NONE;
      break;
    default:
      // Other code types pass the ID test but still fail the caller's code type test.
      return RVXGT_NONE;
  }
  DEV_REFUSAL("oxutil_checkBootcodeHeaderVals: Wrong boot image type, deviceID.\n");
  return RVXGT_WRONG_BOOT_IMAGE_TYPE;
}

}  // namespace

// Once the parameters pass, the output is cleared before anything is read, so a rejected image
// leaves romSignature false and length 0. The file walk relies on this: it ignores the status and
// judges the values.
RVXGT_STATUS oxutil_getBootcodeHeaderVals(RVXGT_HANDLE device, Bytes image,
                                          BootcodeHeaderVals* values) {
  if (image.empty() || values == nullptr) {
    DEV_LOG_FOR(device, kDevError, "oxutil_getBootcodeHeaderVals: pBootcodeHdr == NULL.\n");
    return RVXGT_INVALID_PARAMETER;
  }
  *values = {};
  ByteReader rom(image);
  const bool signature =
      rom.u8(BootRom::kSignature) == kRomSignature[0] && rom.u8(1) == kRomSignature[1];
  const uint32_t data = rom.le16(BootRom::kDataOffset);
  // The data structure's place is itself a field of the image, so it is bounded before use, up to
  // and including the indicator byte. In a 120-byte head the structure can start at 98 at the
  // latest, as 98 + 22 = 120.
  if (!signature || !rom.ok() || !fits(image, data, BootData::kIndicator + 1)) {
    DEV_LOG_FOR(device, kDevRefusal, "oxutil_getBootcodeHeaderVals: Header is not for bootcode.\n");
    return kNotBootCode;
  }
  values->romSignature = true;
  values->dataOffset = data;
  // A length field of 0x0080 gives 65536 bytes; even 0xFFFF units fit in 32 bits.
  values->length = uint32_t{rom.le16(data + BootData::kImageLength)} * kBootUnit;
  values->vendorId = rom.le16(data + BootData::kVendorId);
  values->deviceId = rom.le16(data + BootData::kDeviceId);
  values->codeType = rom.u8(data + BootData::kCodeType);
  values->major = rom.u8(data + BootData::kMajor);
  values->minor = rom.u8(data + BootData::kMinor);
  values->indicator = rom.u8(data + BootData::kIndicator);
  // The level byte lies beyond the part required above, so it is optional. A 120-byte head holds
  // it when the data structure starts at 59 or lower.
  if (fits(image, data + BootData::kBootLevel, 1)) {
    values->bootLevel = image[data + BootData::kBootLevel];
  }
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_checkBootcodeHeaderVals(RVXGT_HANDLE device, const BootcodeHeaderVals& values,
                                            bool checkDevice) {
  if (!values.romSignature) {
    DEV_REFUSAL("oxutil_checkBootcodeHeaderVals: Header is not for bootcode.\n");
    return kNotBootCode;
  }
  const uint32_t model = modelCodeOf(device);
  if (checkDevice && model != 0 && model != values.deviceId) {
    if (const RVXGT_STATUS status = checkForeignImage(values, model); status != RVXGT_NONE) {
      return status;
    }
  }
  // Applies whether or not the device ID was compared. An FCode image that passed the ID test is
  // refused here, and the file walk then moves on to the next image.
  if (values.codeType != kBootTypeBios && values.codeType != kBootTypeEfi) {
    DEV_REFUSAL("oxutil_checkBootcodeHeaderVals: Wrong boot image type, not BIOS.\n");
    return RVXGT_WRONG_BOOT_IMAGE_TYPE;
  }
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_bootCodeCheckSum(RVXGT_HANDLE device, Bytes image) {
  if (image.empty()) {
    DEV_ERROR("oxutil_bootCodeCheckSum: Null parameter.\n");
    return RVXGT_INVALID_PARAMETER;
  }
  BootcodeHeaderVals values{};
  // The header's own length decides how much is summed, so it must not exceed the bytes given. A
  // header failure is reported as a bad checksum too.
  if (oxutil_getBootcodeHeaderVals(device, image, &values) != RVXGT_NONE ||
      values.length > image.size()) {
    DEV_ERROR("oxutil_bootCodeCheckSum: Header shows wrong or bad image.\n");
    return RVXGT_BAD_BOOTCODE_CHECKSUM;
  }
  // Bytes after the declared length do not count.
  if (byteSum(image.first(values.length)) != 0) {
    DEV_ERROR("oxutil_bootCodeCheckSum: bad checksum\n");
    return RVXGT_BAD_BOOTCODE_CHECKSUM;
  }
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_bootCodeCheckSumFile(RVXGT_HANDLE device, const char* path, uint32_t length) {
  DEV_ENTER(device, "Enter: oxutil_bootCodeCheckSumFile\n");
  ImageFile file;
  if (openImageFile(path, &file) != 0) {
    DEV_ERROR("oxutil_bootCodeCheckSumFile: Could not open file %s.\n", path ? path : "");
    return RVXGT_BAD_FILENAME;
  }
  ByteBuffer chunk;
  if (!makeZeroedBuffer(chunk, kFileChunk)) return RVXGT_OUT_OF_MEMORY;
  // A length past the end of the file is cut to the file's size. For 40000 bytes of a larger file
  // the loop reads 16384, 16384 and 7232.
  const uint64_t end = std::min<uint64_t>(length, file.size);
  uint8_t sum = 0;
  for (uint64_t offset = 0; offset < end;) {
    const MutableBytes part(chunk.data(), size_t(std::min<uint64_t>(kFileChunk, end - offset)));
    if (!readImageBytes(file, offset, part)) {
      DEV_ERROR("Error reading %s !\n", path);
      break;
    }
    sum = uint8_t(sum + byteSum(part));
    offset += part.size();
  }
  if (sum != 0) {
    // The file is refused before anything is written: the boot code in flash is still good, and a
    // caller must not take this for a failed write.
    DEV_ERROR("oxutil_bootCodeCheckSumFile: bad checksum\n");
    return RVXGT_INVALID_PARAMETER;
  }
  return RVXGT_NONE;
}

// Returns at the first image that suits the device. An offset at or past the end of the file reads
// nothing and gives RVXGT_WRONG_BOOT_IMAGE_TYPE.
RVXGT_STATUS oxutil_ValidateBootcodeHeader(RVXGT_HANDLE device, const char* path, uint32_t offset) {
  DEV_ENTER(device, "Enter: oxutil_ValidateBootcodeHeader\n");
  ImageFile file;
  if (openImageFile(path, &file) != 0) {
    DEV_ERROR("oxutil_ValidateBootcodeHeader: Null parameter\n");
    return RVXGT_INVALID_PARAMETER;
  }
  std::array<uint8_t, kBootHeadSize> head{};
  for (uint64_t at = offset; at < file.size;) {
    // Near the end of the file the head is shorter, and just the bytes read are handed on, so
    // leftovers of the previous head are not parsed.
    const MutableBytes part(head.data(), size_t(std::min<uint64_t>(head.size(), file.size - at)));
    BootcodeHeaderVals values{};
    if (!readImageBytes(file, at, part)) {
      DEV_ERROR("Error reading %s !\n", path);
      return kNotBootCode;
    }
    oxutil_getBootcodeHeaderVals(device, part, &values);
    const RVXGT_STATUS status = oxutil_checkBootcodeHeaderVals(device, values, true);
    if (status == RVXGT_NONE) return RVXGT_NONE;
    // Only an image of the wrong type may be stepped over, and a length of 0 would hold the walk
    // at the same offset for ever.
    if (status != RVXGT_WRONG_BOOT_IMAGE_TYPE || values.length == 0) {
      DEV_ERROR("oxutil_ValidateBootcodeHeader: bootcode header vals failed.\n");
      return kNotBootCode;
    }
    if ((values.indicator & kBootLastImage) != 0) break;
    // The offset has 64 bits, so adding 32-bit lengths does not wrap; passing the file's end ends
    // the loop.
    at += values.length;
  }
  return RVXGT_WRONG_BOOT_IMAGE_TYPE;
}

// The result is the negated word sum: 0x1234 and 0x0001 add up to 0x1235 and give 0xEDCB, which
// brings the total to 0 modulo 0x10000. The output is zeroed before the checks, so a refused call
// leaves no old value in it.
RVXGT_STATUS oxutil_bufferCheckSum(const uint8_t* buffer, uint32_t size, uint16_t* checksum) {
  if (checksum != nullptr) *checksum = 0;
  if (buffer == nullptr || checksum == nullptr) {
    DEV_ERROR("oxutil_bufferCheckSum: Null parameter.\n");
    return RVXGT_INVALID_PARAMETER;
  }
  if (size == 0) {
    DEV_ERROR("oxutil_bufferCheckSum: Buffer Size<=0: value=0x%x\n", size);
    return RVXGT_INVALID_PARAMETER;
  }
  if (size % sizeof(uint16_t) != 0) {
    DEV_ERROR("oxutil_bufferCheckSum: Buffer Size is not Even # for 16bit checksum: value=0x%x\n",
              size);
    return RVXGT_INVALID_PARAMETER;
  }
  *checksum = uint16_t(0 - sumOfWords<uint16_t>(Bytes(buffer, size)));
  return RVXGT_NONE;
}

// Tries the vendor keywords in table order and stops at the first that holds the field. The
// characters 080725 give the text FFV08.07.25; `version` needs no terminator, as six characters
// are picked by index.
RVXGT_STATUS oxutil_UpdateVPDEmbeddedFlashPackageVersion(const uint8_t* vpd,
                                                         const char version[6]) {
  if (vpd == nullptr || version == nullptr) return RVXGT_INVALID_PARAMETER;
  for (uint32_t index = 0; index < kVpdVendorKeywordCount; ++index) {
    char value[kVpdValueMin] = {};
    char keyword[4] = {};
    uint32_t offset = 0;
    if (!oxutil_isEmbeddedFlashVersionField(vpd, value, keyword, &offset,
                                            kVpdVendorKeywords[index])) {
      continue;
    }
    // "FFV" and the version as three dotted pairs.
    const char text[] = {'F',        'F',        'V', version[0], version[1], '.',
                         version[2], version[3], '.', version[4], version[5], '\0'};
    DEV_TRACE("Embedded Flash Package Version field %s at 0x%x, new text %s\n", keyword, offset,
              text);
    return RVXGT_NONE;
  }
  DEV_TRACE("Did NOT Find Embedded Flash Package Version\n");
  return 1;
}
