/*
 * Holds the table that ties each counter label to its word in the four record layouts, and answers
 * two questions about the families: which one a device code belongs to, and whether a word belongs
 * to the group being shown. A display first picks its family by device code, then walks the table
 * and filters each row's word through the group test. Everything here is constant data or a pure
 * lookup, so calls may come in any order.
 */
#include "diag/stats_family.h"

#include "base/ids.h"
#include "core/core_errors.h"

namespace {

// Stands in for the sentinel so that the columns below stay narrow and aligned. A row may leave
// out several families: "IPv6RxPacketsCount" exists only for J327, at word 38, while J339 and Y512
// keep the similar "IPv6RxPacketCount" at word 47.
constexpr int8_t x = kNoStatsWord;

// Columns: J315, J327, J339, Y512.
constexpr StatsCounter kCounters[] = {
    {"MACTxFramesCount", {0, 0, 0, 0}},
    {"MACTxBytesCount", {1, 1, 1, 1}},
    {"MACTxMulticast", {x, 2, 2, 2}},
    {"MACTxBroadcast", {x, 3, 3, 3}},
    {"MACTxPauseFrames", {x, 4, 4, 4}},
    {"MACTxControlFrames", {x, 5, 5, 5}},
    {"MACTxDeferrals", {x, 6, 6, 6}},
    {"MACTxExcessDeferrals", {x, 7, 7, 7}},
    {"MACTxLateCollisions", {x, 8, 8, 8}},
    {"MACTxAborts", {x, 9, 9, 9}},
    {"MACTxSingleCollisions", {x, 10, 10, 10}},
    {"MACTxMultipleCollisions", {x, 11, 11, 11}},
    {"MACTxCollisions", {x, 12, 12, 12}},
    {"MACTxFramesDropped", {x, 13, 13, 13}},
    {"MACTxJumboFrames", {x, 14, 14, 14}},
    {"MACRxFramesCount", {2, 15, 15, 15}},
    {"MACRxBytesCount", {3, 16, 16, 16}},
    {"MACRxUnknownControlFrames", {x, 17, 17, 17}},
    {"MACRxPauseFrames", {x, 18, 18, 18}},
    {"MACRxControlFrames", {x, 19, 19, 19}},
    {"MACRxDribble", {x, 20, 20, 20}},
    {"MACRxFrameLengthError", {x, 21, 21, 21}},
    {"MACRxJabber", {x, 22, 22, 22}},
    {"MACRxCarrierSenseError", {x, 23, 23, 23}},
    {"MACRxFramesDiscarded", {x, x, 24, 24}},
    {"MACRxFramesDropped", {x, 24, 25, 25}},
    {"MACCRCErrorCount", {4, 25, 26, 26}},
    {"MACEncodingErrorCount", {5, 26, 27, 27}},
    {"MACRxLengthErrorCountLarge", {x, 27, 28, 28}},
    {"MACRxLengthErrorCountSmall", {x, 28, 29, 29}},
    {"MACRxMulticast", {x, 29, 30, 30}},
    {"MACRxBroadcast", {x, 30, 31, 31}},
    {"IPTxPacketsCount", {6, 31, 32, 32}},
    {"IPTxBytesCount", {7, 32, 33, 33}},
    {"IPTxFragmentsCount", {8, 33, 34, 34}},
    {"IPRxPacketsCount", {9, 34, 35, 35}},
    {"IPRxBytesCount", {10, 35, 36, 36}},
    {"IPRxFragmentsCount", {11, 36, 37, 37}},
    {"IPDatagramReassemblyCount", {12, 37, 38, 38}},
    {"IPv6RxPacketsCount", {x, 38, x, x}},
    {"IPInvalidAddrErrorCount", {x, x, 39, 39}},
    {"IPRxPacketErrorCount", {14, 39, 40, 40}},
    {"IPReassemblyErrorCount", {15, x, x, x}},
    {"IPRxFragmentOverlapCount", {x, 40, 41, 41}},
    {"IPRxFragmentOutOfOrderCount", {x, 41, 42, 42}},
    {"IPFragmentReassemblyTimeout", {x, 42, 43, 43}},
    {"IPv6TxPacketCount", {x, x, 44, 44}},
    {"IPv6TxByteCount", {x, x, 45, 45}},
    {"IPv6TxFragmentCount", {x, x, 46, 46}},
    {"IPv6RxPacketCount", {x, x, 47, 47}},
    {"IPv6RxByteCount", {x, x, 48, 48}},
    {"IPv6RxFragmentCount", {x, x, 49, 49}},
    {"IPv6DatagramReassembly", {x, x, 50, 50}},
    {"IPv6InvalidAddressError", {x, x, 51, 51}},
    {"IPv6ErrorPacketCount", {x, x, 52, 52}},
    {"IPv6FragRxOverlapCount", {x, x, 53, 53}},
    {"IPv6FragRxOutOfOrderCount", {x, x, 54, 54}},
    {"IPv6DatagramReassemblyTO", {x, x, 55, 55}},
    {"TCPTxSegmentsCount", {16, 43, 56, 56}},
    {"TCPTxBytesCount", {17, 44, 57, 57}},
    {"TCPRxSegmentsCount", {18, 45, 58, 58}},
    {"TCPRxBytesCount", {19, 46, 59, 59}},
    {"TCPTimerExpiredCount", {20, x, x, x}},
    {"TCPRxACKCount", {21, x, x, x}},
    {"TCPTxACKCount", {22, x, x, x}},
    {"TCPRxErrorSegmentCount", {23, x, x, x}},
    {"TCPWindowProbeUpdateCount", {24, x, x, x}},
    {"TCPPersistTimerExpiredCount", {x, 47, x, x}},
    {"TCPDuplicateACKRetrans", {x, x, 60, 60}},
    {"TCPRetransTimerExpiredCount", {x, 48, 61, 61}},
    {"TCPRxDuplicateACKCount", {x, 49, 62, 62}},
    {"TCPRxPureACKCount", {x, 50, 63, 63}},
    {"TCPTxDelayedACKCount", {x, 51, 64, 64}},
    {"TCPTxPureACKCount", {x, 52, 65, 65}},
    {"TCPRxSegmentErrorCount", {x, 53, 66, 66}},
    {"TCPRxSegmentOutOfOrderCount", {x, 54, 67, 67}},
    {"TCPRxWindowProbeCount", {x, 55, 68, 68}},
    {"TCPRxWindowUpdateCount", {x, 56, 69, 69}},
    {"TCPTxWindProbePersistCount", {x, x, 70, 70}},
    {"ECCErrorCorrectionCount", {x, 57, 71, 71}},
    {"iSCSITxPDUCount", {25, 58, 72, 72}},
    {"iSCSITxBytesCount", {26, 59, 73, 73}},
    {"iSCSIRxPDUCount", {27, 60, 74, 74}},
    {"iSCSIRxBytesCount", {28, 61, 75, 75}},
    {"iSCSICompleteIOsCount", {29, 62, 76, 76}},
    {"iSCSIUnexpectedIORxCount", {30, 63, 77, 77}},
    {"iSCSIFormatErrorCount", {31, 64, 78, 78}},
    {"iSCSIHeaderDigestCount", {32, 65, 79, 79}},
    {"iSCSIDataDigestErrorCount", {33, 66, 80, 80}},
    {"iSCSISeqErrorCount", {34, 67, 81, 81}},
};

}  // namespace

// The row order is part of the output: the labelled report and the J315 field line both follow it,
// and the reordering for Y512 assumes that words ascend within each column. Words are stored as
// int8_t, so none can exceed 127; the highest in use is 81. A new row also has to agree with the
// family's shown runs, or its counter would be printed without having been brought into host
// order.
const std::span<const StatsCounter> kStatsCounters{kCounters};

// Three families are matched by one exact device code each; Y512 covers whatever codes the chip
// predicate accepts. The exact codes are tested first and so take precedence over the predicate.
// Callers must check for null before using the result. The pointer refers to the constant table,
// so it stays valid and is never freed.
const StatsFamily* stats_familyOfModel(uint32_t hbaModel) {
  const auto model = static_cast<int32_t>(hbaModel);
  if (model == kModelJ315) return &kStatsFamilyTable[kStatsJ315];
  if (model == kModelJ327) return &kStatsFamilyTable[kStatsJ327];
  if (model == kModelJ339) return &kStatsFamilyTable[kStatsJ339];
  if (CORE_IsiSCSIGen2ChipSupported(model)) return &kStatsFamilyTable[kStatsY512];
  return nullptr;
}

// Any nonzero `portLevel` selects the port group. For J327, word 30 is in the HBA group and word
// 31 in the port group. The word must be a real one: kNoStatsWord has to be filtered out
// beforehand, since an `except` group accepts every number outside its range.
bool stats_wordInGroup(const StatsFamily& family, uint32_t word, uint32_t portLevel) {
  const StatsGroup& group = portLevel != 0 ? family.portLevel : family.hbaLevel;
  const bool inRange = word >= group.first && word <= group.last;
  // For Y512 both groups name word 71. At the HBA level it is the only word accepted; at the port
  // level the test is inverted, so 70 and 72 pass and 71 does not.
  return group.except ? !inRange : inRange;
}
