// The word sums of the image layout table and the components, and the check of the flash layout
// locator that ends a boot-code region.
#include <strings.h>

#include <cstring>

#include "oxfu/image_layout.h"
#include "oxfu/oxfu_utils.h"

namespace {

// The first `words` whole words of `bytes`, as many as it holds.
template <typename Word>
Bytes wordsOf(Bytes bytes, uint32_t words) {
  return clip(bytes, 0, uint64_t{words} * sizeof(Word));
}

// Both locator checks but the signature's: its eight words sum to zero.
bool locatorSumsToZero(const FLTDS& locator) { return sumOfWords<uint16_t>(bytesOf(locator)) == 0; }

}  // namespace

uint16_t oxfuCalculateChksum(Bytes bytes, uint32_t words) {
  return sumOfWords<uint16_t>(wordsOf<uint16_t>(bytes, words));
}

uint16_t oxfuHLPR_Sum16(Bytes bytes, uint32_t words) {
  oxfuLogMessage(kOxfuDetail, "HLPR_Sum16: size=%u (short) words", words);
  const uint16_t sum = oxfuCalculateChksum(bytes, words);
  const uint16_t result = uint16_t(-sum);
  oxfuLogMessage(kOxfuDetail, "HLPR_Sum16: raw sum=%x", sum);
  oxfuLogMessage(kOxfuDetail, "HLPR_Sum16: result = two's complement of sum=%x", result);
  return result;
}

uint32_t oxfuHLPR_Sum32(Bytes bytes, uint32_t words) {
  oxfuLogMessage(kOxfuDetail, "oxfuHLPR_Sum32: size=%u (long) words", words);
  const uint32_t sum = sumOfWords<uint32_t>(wordsOf<uint32_t>(bytes, words));
  const uint32_t result = -sum;
  oxfuLogMessage(kOxfuDetail, "oxfuHLPR_Sum32: raw sum=%x", sum);
  oxfuLogMessage(kOxfuDetail, "oxfuHLPR_Sum32: result = two's complement of sum=%x", result);
  return result;
}

int oxfuValidateFLTLocator(const FLTDS& locator) {
  if (memcmp(locator.signature, kFltLocatorSignature, sizeof locator.signature) != 0) {
    oxfuLogMessage(kOxfuDetail, "ValidateFLTLocator: Signature Match Failed!");
    return 0;
  }
  if (!locatorSumsToZero(locator)) {
    oxfuLogMessage(kOxfuDetail, "ValidateFLTLocator: Checksum Failed!");
    return 0;
  }
  oxfuLogMessage(kOxfuDetail, "ValidateFLTLocator: FLTDS OK!");
  return 1;
}

int oxfuValidateK7KFLTLocator(const FLTDS& locator) {
  if (strncasecmp(locator.signature, kFltLocatorSignature, sizeof locator.signature) != 0) {
    oxfuLogMessage(kOxfuDetail, "ValidateK7KFLTLocator: Signature Match Failed!");
    return 0;
  }
  if (!locatorSumsToZero(locator)) {
    oxfuLogMessage(kOxfuDetail, "ValidateK7KFLTLocator: Checksum Failed!");
    return 0;
  }
  if (oxfuHLPR_GetDoubleWord(locator.tableOffsetLow, locator.tableOffsetHigh) ==
      kK7KRefusedFltOffset) {
    oxfuLogMessage(kOxfuDetail, "ValidateK7KFLTLocator: Invalid FLT offset!");
    return 0;
  }
  oxfuLogMessage(kOxfuDetail, "ValidateK7KFLTLocator: FLTDS OK!");
  return 1;
}
