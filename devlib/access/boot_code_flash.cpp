// The boot code in flash: finding an image of the chain, reading it back, its kind and version,
// and the checksum check after a write. A first-generation adapter keeps the chain in its
// boot-code area; a converged one at the start of its iSCSI boot region, where only the first
// image is looked at.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "access/boot_code.h"
#include "access/device_call.h"
#include "access/device_table.h"
#include "access/flash_layout.h"
#include "access/identity.h"
#include "access/image_file.h"
#include "access/passthru.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/driver_nodes.h"

namespace {

// Reads the boot-code chain back from the adapter's flash through passthru requests. The header
// search walks from head to head; the image reader uses it to learn an image's offset and length,
// then copies the image chunk by chunk. The version query and the checksum run sit on top of
// these: both open a DeviceCall first and leave through its finish, while the two lower functions
// take no lock of their own. Offsets count from the start of the chain, and each lower function
// works out for itself whether that is the boot-code area or the iSCSI boot region.
constexpr uint32_t kReadChunk = kPassthruDataSize;
constexpr uint32_t kChunkPauseMs = 100;
constexpr RVXGT_STATUS kBootReadFailed = RVXGT_STATUS(-1);
constexpr RVXGT_STATUS kImageNotFound = 1;

bool isConvergedPort(RVXGT_HANDLE device) {
  // The handle test comes first because the model lookup indexes the table with it.
  return isDeviceHandle(device) && oxutil_IsiSCSIGen2ChipSupported(globalDevice[device].hbaModel);
}

/// Where the chain lies on a converged adapter: its iSCSI boot region.
RVXGT_STATUS bootRegion(RVXGT_HANDLE device, Gen2FlashLayoutEntry* region) {
  const RVXGT_STATUS status = GetGen2FlashLayoutEntryByIndex(device, kFltIscsiBoot, region, 0);
  if (status != RVXGT_NONE) return status;
  // An empty region is refused here because the header search sizes its first read by the region's
  // length.
  if (region->length == 0) {
    DEV_ERROR("Error Reading K7K iSCSI Bootcode region in Flash, no data?, status=0x%x\n",
              RVXGT_NO_BOOTCODE_IMAGE);
    return RVXGT_NO_BOOTCODE_IMAGE;
  }
  return RVXGT_NONE;
}

/// Reads `into` at `offset` of the chain: the boot-code area, or raw flash from the region start.
RVXGT_STATUS readChain(RVXGT_HANDLE device, const Gen2FlashLayoutEntry* region, uint32_t offset,
                       MutableBytes into) {
  // A null region selects the boot-code area, where the offset is used as it is. Raw flash needs
  // the region's start added: start 0x200000 and offset 0x4000 read at 0x204000.
  if (region != nullptr) {
    return RVGetDataPassthru(device, passthruType(kPassthruRawFlash), uint32_t(into.size()), 0,
                             region->start + offset, into.data());
  }
  return RVGetDataPassthru(device, passthruType(kPassthruBootCode), uint32_t(into.size()), 0,
                           offset, into.data());
}

// The header's code type is an unsigned byte, so kAnyBootImage (-1) matches no image here; as the
// second type it means that there is no alternative.
bool matches(const BootcodeHeaderVals& values, int32_t codeType, int32_t secondCodeType) {
  return values.codeType == codeType || values.codeType == secondCodeType;
}

uint8_t kindOf(uint8_t codeType) {
  switch (codeType) {
    case kBootTypeBios:
      return kBootcodeBios;
    case kBootTypeFCode:
      return kBootcodeFCode;
    case kBootTypeEfi:
      return kBootcodeEfi;
    default:
      return kBootcodeNone;
  }
}

/// The full version text after the marker, inside the image only.
void fullVersionText(Bytes image, char* text) {
  // The search runs over a view with an explicit length, so zero bytes inside the image do not
  // stop it.
  const std::string_view marker(kBootVersionMarker);
  const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
  const size_t found = bytes.find(marker);
  if (found == std::string_view::npos) return;
  // The text starts one byte after the marker.
  const size_t start = found + marker.size() + 1;
  // A marker found at 0x100 puts the text at 0x10A: nine marker characters and one more byte. A
  // marker at the very end of the image has no text after it.
  if (start >= bytes.size()) return;
  const std::string_view rest = bytes.substr(start, kBootVersionChars);
  // Without a terminator in range, find gives npos and the minimum falls back to the size of
  // `rest`, at most 79. With the closing zero, `text` must hold 80 bytes.
  const size_t length = std::min(rest.find('\0'), rest.size());
  memcpy(text, rest.data(), length);
  text[length] = '\0';
  DEV_TRACE("oxutil_GetBootcodeVersion-Full Version String=%s\n", text);
}

}  // namespace

// Selects by position when codeType is kAnyBootImage, and otherwise by either code type with
// position ignored. `values` and `offset` are written only on a hit.
RVXGT_STATUS oxutil_GetBootcodeHeaderByTypeOrPosition(RVXGT_HANDLE device,
                                                      BootcodeHeaderVals* values, int32_t codeType,
                                                      int32_t secondCodeType, int32_t position,
                                                      uint32_t* offset) {
  DEV_ENTER(device, "Enter: oxutil_GetBootcodeHeaderByTypeOrPosition\n");
  if (values == nullptr || offset == nullptr || !isDeviceHandle(device)) {
    return RVXGT_INVALID_PARAMETER;
  }
  const bool converged = isConvergedPort(device);
  Gen2FlashLayoutEntry region{};
  if (converged) {
    if (const RVXGT_STATUS status = bootRegion(device, &region); status != RVXGT_NONE) {
      return status;
    }
  }
  std::array<uint8_t, kBootHeadSize> head{};
  uint32_t at = 0;
  for (int32_t count = 0;; ++count) {
    // On a converged port the head must not reach past a region shorter than 120 bytes.
    const MutableBytes part(head.data(),
                            converged ? std::min(region.length, kBootHeadSize) : kBootHeadSize);
    const RVXGT_STATUS read = readChain(device, converged ? &region : nullptr, at, part);
    if (read != RVXGT_NONE) {
      // A converged port passes the read status on; for the boot-code area a failure becomes
      // RVXGT_UNKNOWN.
      if (converged) return read;
      DEV_ERROR("oxutil_GetBootcodeHeaderByTypeOrPosition: get passthru failed, rc = %x\n", read);
      return RVXGT_UNKNOWN;
    }
    BootcodeHeaderVals found{};
    // An image that leaves its region is no image of the chain.
    if (oxutil_getBootcodeHeaderVals(device, part, &found) != RVXGT_NONE || found.length == 0 ||
        (converged && found.length > region.length - at)) {
      // An unreadable header ends the chain and counts as not found. So does a length of 0, which
      // would keep the walk on the same head.
      break;
    }
    const bool hit =
        codeType == kAnyBootImage ? count == position : matches(found, codeType, secondCodeType);
    if (hit) {
      *values = found;
      *offset = at;
      return RVXGT_NONE;
    }
    // A converged port stops after its first image, so `at` stays 0 there and the subtraction from
    // the region's length cannot wrap.
    if (converged || (found.indicator & kBootLastImage) != 0) break;
    // Compared by subtraction, so that the sum itself cannot overflow and the next offset stays
    // within kOffsetMask.
    if (found.length > kOffsetMask - at) break;
    at += found.length;
  }
  DEV_TRACE("Exit - ERROR Image not found?: oxutil_GetBootcodeHeaderByTypeOrPosition\n");
  return kImageNotFound;
}

RVXGT_STATUS oxutil_GetBootCodeImage(RVXGT_HANDLE device, ByteBuffer* image, int32_t codeType,
                                     int32_t secondCodeType, int32_t position) {
  DEV_ENTER(device, "Enter: oxutil_GetBootCodeImage\n");
  if (image == nullptr) return RVXGT_INVALID_PARAMETER;
  // Cleared before the other checks and filled only after the last chunk, so a failed call leaves
  // no partial image.
  image->clear();
  // With neither a type nor a position the search could match nothing and would read through the
  // chain in vain.
  if (codeType < 0 && position < 0) {
    DEV_ERROR("oxutil_GetBootCodeImage: invalide imageType or position\n");
    return kBootReadFailed;
  }
  BootcodeHeaderVals values{};
  uint32_t offset = 0;
  const RVXGT_STATUS found = oxutil_GetBootcodeHeaderByTypeOrPosition(
      device, &values, codeType, secondCodeType, position, &offset);
  if (found != RVXGT_NONE) {
    DEV_ERROR("oxutil_GetBootCodeImage: get bootcode header failed\n");
    // A result that is no device status, such as the search's 1 for not found, must not reach
    // callers as it is, so it becomes -1.
    return isDeviceStatus(found) ? found : kBootReadFailed;
  }
  const bool converged = isConvergedPort(device);
  Gen2FlashLayoutEntry region{};
  // The search does not hand back the region it used, so it is looked up again for the reads.
  if (converged) {
    if (const RVXGT_STATUS status = bootRegion(device, &region); status != RVXGT_NONE) {
      return status;
    }
  }
  ByteBuffer buffer;
  if (!makeZeroedBuffer(buffer, values.length)) return RVXGT_OUT_OF_MEMORY;
  for (uint32_t done = 0; done < values.length;) {
    const MutableBytes chunk(buffer.data() + done, std::min(kReadChunk, values.length - done));
    const RVXGT_STATUS status =
        readChain(device, converged ? &region : nullptr, offset + done, chunk);
    if (status != RVXGT_NONE) {
      if (converged) {
        DEV_ERROR("Error Reading iSCSI Bootcode region in Flash, status=0x%x\n", status);
        return status;
      }
      DEV_ERROR("Error in getting full bios...%d\n", status);
      return RVXGT_UNKNOWN;
    }
    done += uint32_t(chunk.size());
    // Pauses after each chunk, the last included, unless the feature bit turns this off; the time
    // for a read therefore grows with the image's length.
    if ((g_IRVApiFeatures.bitmask2 & kM2NoChunkPause) == 0) OSD_SleepMillis(kChunkPauseMs);
  }
  *image = std::move(buffer);
  return (values.indicator & kBootLastImage) != 0 ? kLastBootImage : RVXGT_NONE;
}

RVXGT_STATUS oxutil_GetBootcodeVersion(RVXGT_HANDLE device, uint8_t* kind, uint8_t* major,
                                       uint8_t* minor, char* text) {
  DeviceCall call(device, "oxutil_GetBootcodeVersion");
  if (call.failed()) return call.status();
  if (kind == nullptr || major == nullptr || minor == nullptr) {
    DEV_ERROR("oxutil_GetBootcodeVersion: Null parameter\n");
    return call.finish(RVXGT_INVALID_PARAMETER);
  }
  *kind = kBootcodeNone;
  // Emptied up front, so the text stays a valid empty string when no BIOS image or no marker is
  // found.
  if (text != nullptr) text[0] = '\0';
  BootcodeHeaderVals values{};
  uint32_t offset = 0;
  // Takes the first image in the chain that is BIOS or EFI, whichever comes earlier; FCode images
  // are passed over.
  const RVXGT_STATUS status = oxutil_GetBootcodeHeaderByTypeOrPosition(
      device, &values, kBootTypeBios, kBootTypeEfi, kAnyBootImage, &offset);
  if (status == RVXGT_NONE) {
    *kind = kindOf(values.codeType);
    *major = values.major;
    *minor = values.minor;
    ByteBuffer image;
    // The whole image is read only when text is wanted and the image is BIOS; kBootReadFailed
    // otherwise stands for "not read". The same two types lead to the same image. A failed read
    // leaves the text empty but does not change the status returned.
    const RVXGT_STATUS read =
        text != nullptr && *kind == kBootcodeBios
            ? oxutil_GetBootCodeImage(device, &image, kBootTypeBios, kBootTypeEfi, kAnyBootImage)
            : kBootReadFailed;
    if (read == RVXGT_NONE || read == kLastBootImage) fullVersionText(image, text);
  }
  return call.finish(status);
}

// Asks for positions 0, 1, 2 and so on, and each request walks the chain again from its start. The
// run stops at the first bad checksum or after the image marked as last.
RVXGT_STATUS RVChecksumBootCode(RVXGT_HANDLE device) {
  static constexpr CallLines kLines{.exit = "Exit: %s, statusRet = %#x\n"};
  DeviceCall call(device, "RVChecksumBootCode", kLines);
  if (call.failed()) return call.status();
  RVXGT_STATUS status = RVXGT_NONE;
  for (int32_t position = 0;; ++position) {
    ByteBuffer image;
    const RVXGT_STATUS read =
        oxutil_GetBootCodeImage(device, &image, kAnyBootImage, kAnyBootImage, position);
    if (read != RVXGT_NONE && read != kLastBootImage) {
      // No first image means no boot code to trust, never a good one.
      if (position == 0) status = read;
      // On a converged port position 1 is not found, so the checksum status of the first image
      // stands as the result.
      break;
    }
    status = oxutil_bootCodeCheckSum(device, image);
    if (status != RVXGT_NONE || read == kLastBootImage) break;
  }
  return call.finish(status);
}
