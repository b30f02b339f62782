// The VPD bytes an adapter's flash holds, as the library parses and searches them: the parsed
// record, the field searches, the checks of its tags and sum, and the rewrite of a field.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "access/vpd.h"
#include "base/bytes.h"
#include "core/trace.h"
#include "oxfu/vpd_update.h"

namespace {

constexpr const char* kSearched[] = {"SN", "PN", "EC", "MN", "V1", "V2", "V9", "RV"};
constexpr char kSerial[] = "FUZZ000001";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  trace_set_silent(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bytes as given, exactly, for the routines that take a length.
  std::vector<uint8_t> exact(data, data + size);
  const auto length = static_cast<uint32_t>(size);
  // The region as the device gives it: kVpdSize bytes, the rest erased.
  std::vector<uint8_t> region(kVpdSize, 0xFF);
  memcpy(region.data(), data, std::min<size_t>(size, kVpdSize));
  const std::span<const uint8_t, kVpdSize> raw(region.data(), kVpdSize);

  auto info = std::make_unique<VPDINFOV2>();
  parseVpdInfo(raw, info.get());
  for (const char* keyword : kSearched) {
    oxutil_ManualVpdSearchIfNeeded(info.get(), region.data(), keyword);
    oxutil_IsVPDTagAlreadyDiscovered(info.get(), keyword);
    char value[kVpdValueMin] = {};
    uint32_t offset = 0;
    GetVpdFieldFromBuf(exact.data(), length, keyword, value, &offset);
  }
  char version[kPackageVersionChars] = {};
  oxutil_GetVPDEmbeddedFlashPackageVersion(region.data(), version);

  VerifyVpdStartTag(exact.data(), length);
  uint32_t position = 0;
  VerifyVpdEndTag(length, &position, exact.data());
  VerifyVpdChecksum(exact.data(), length);
  isBlankVpd(exact.data(), length);

  const Bytes bytes(exact.data(), exact.size());
  auto parsed = std::make_unique<VPDINFOV2>();
  oxfuGetVPDInfoFromBuf(bytes, parsed.get());
  char keyword[3] = {};
  oxfuFindEmbeddedFFVTag(bytes, keyword);
  oxfuVerifyVpdStartTag(bytes);
  oxfuVerifyVpdEndTag(bytes, &position);
  oxfuIsBlankVpd(bytes);
  oxfuUpdateVpdField(MutableBytes(exact.data(), exact.size()), "SN", kSerial, sizeof kSerial - 1);
  return 0;
}
