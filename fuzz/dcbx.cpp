// The DCBX data a converged port's firmware reports by mailbox: the eight status words and the
// application, PFC and priority-group TLVs of one view, decoded as the device API decodes them,
// in both byte orders.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "access/dcbx.h"
#include "base/bytes.h"
#include "core/trace.h"

namespace {

constexpr size_t kStatusWords = 8;
constexpr size_t kStatusBytes = kStatusWords * sizeof(uint32_t);
/// Each TLV is preceded by one byte that gives its length.
constexpr size_t kLengthByte = 1;

/// The next TLV of the input into `raw`; its size (at most kDcbxRawTlvSize).
uint32_t takeTlv(ByteReader& input, size_t& at, uint8_t (&raw)[kDcbxRawTlvSize]) {
  if (at >= input.size()) return 0;
  const uint32_t stated = input.u8(at);
  at += kLengthByte;
  const size_t left = at < input.size() ? input.size() - at : 0;
  const auto size = static_cast<uint32_t>(std::min<size_t>({stated, left, kDcbxRawTlvSize}));
  const Bytes bytes = input.bytes(at, size);
  if (!bytes.empty()) memcpy(raw, bytes.data(), bytes.size());
  at += size;
  return size;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  trace_set_silent(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t status[kStatusWords] = {};
  memcpy(status, data, std::min(size, kStatusBytes));
  ByteReader input(Bytes(data, size));
  size_t at = kStatusBytes;

  RVX_DCBX_CONTROL control{};
  oxutil_TranslateDCBXCtrl(status, &control);

  auto set = std::make_unique<RVX_DCBX_TLV_SET>();
  DcbxTlvParms& parms = set->TLVParmsAndData;
  parms.sizeApplication = takeTlv(input, at, parms.rawApplication);
  parms.sizePfc = takeTlv(input, at, parms.rawPfc);
  parms.sizePriorityGroups = takeTlv(input, at, parms.rawPriorityGroups);
  oxutil_TranslateDCBXTlvParams(status, set.get());

  // The firmware's other byte order, as the raw reads meet it.
  oxutil_TLVBuffer32bitSwap(parms.sizeApplication, parms.rawApplication);
  oxutil_TLVBuffer32bitSwap(parms.sizePfc, parms.rawPfc);
  oxutil_TLVBuffer32bitSwap(parms.sizePriorityGroups, parms.rawPriorityGroups);
  oxutil_TranslateDCBXTlvParams(status, set.get());

  RVX_DCBX_TLV_HEADER header{};
  oxutil_ExtractTLVFeaturHeader(static_cast<uint32_t>(size), data, &header);
  return 0;
}
