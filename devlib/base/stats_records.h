// The statistics records of each adapter family. Their consumer stores raw records as baselines
// in files, so their sizes are fixed. Word n of a family record lies at byte 8 × n, and each word
// the device API writes holds the reply's word with its bytes in the opposite order (a u32 field
// of the converged record is reversed as a 4-byte unit); the consumer reverses a word back before
// it uses it. The general counters are copied as they come.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// The names of the counter words of each family, as word numbers. The converged record's first
/// words are those of the J339.
namespace StatsJ315 {
enum Word : uint32_t {
  kMACTxFramesCount = 0,
  kMACTxBytesCount = 1,
  kMACRxFramesCount = 2,
  kMACRxBytesCount = 3,
  kMACCRCErrorCount = 4,
  kMACEncodingErrorCount = 5,
  kIPTxPacketsCount = 6,
  kIPTxBytesCount = 7,
  kIPTxFragmentsCount = 8,
  kIPRxPacketsCount = 9,
  kIPRxBytesCount = 10,
  kIPRxFragmentsCount = 11,
  kIPDatagramReassemblyCount = 12,
  kIPRxPacketErrorCount = 14,
  kIPReassemblyErrorCount = 15,
  kTCPTxSegmentsCount = 16,
  kTCPTxBytesCount = 17,
  kTCPRxSegmentsCount = 18,
  kTCPRxBytesCount = 19,
  kTCPTimerExpiredCount = 20,
  kTCPRxACKCount = 21,
  kTCPTxACKCount = 22,
  kTCPRxErrorSegmentCount = 23,
  kTCPWindowProbeUpdateCount = 24,
  kiSCSITxPDUCount = 25,
  kiSCSITxBytesCount = 26,
  kiSCSIRxPDUCount = 27,
  kiSCSIRxBytesCount = 28,
  kiSCSICompleteIOsCount = 29,
  kiSCSIUnexpectedIORxCount = 30,
  kiSCSIFormatErrorCount = 31,
  kiSCSIHeaderDigestCount = 32,
  kiSCSIDataDigestErrorCount = 33,
  kiSCSISeqErrorCount = 34,
};
}  // namespace StatsJ315

namespace StatsJ327Ext {
enum Word : uint32_t {
  kMACTxFramesCount = 0,
  kMACTxBytesCount = 1,
  kMACTxMulticast = 2,
  kMACTxBroadcast = 3,
  kMACTxPauseFrames = 4,
  kMACTxControlFrames = 5,
  kMACTxDeferrals = 6,
  kMACTxExcessDeferrals = 7,
  kMACTxLateCollisions = 8,
  kMACTxAborts = 9,
  kMACTxSingleCollisions = 10,
  kMACTxMultipleCollisions = 11,
  kMACTxCollisions = 12,
  kMACTxFramesDropped = 13,
  kMACTxJumboFrames = 14,
  kMACRxFramesCount = 15,
  kMACRxBytesCount = 16,
  kMACRxUnknownControlFrames = 17,
  kMACRxPauseFrames = 18,
  kMACRxControlFrames = 19,
  kMACRxDribble = 20,
  kMACRxFrameLengthError = 21,
  kMACRxJabber = 22,
  kMACRxCarrierSenseError = 23,
  kMACRxFramesDropped = 24,
  kMACCRCErrorCount = 25,
  kMACEncodingErrorCount = 26,
  kMACRxLengthErrorCountLarge = 27,
  kMACRxLengthErrorCountSmall = 28,
  kMACRxMulticast = 29,
  kMACRxBroadcast = 30,
  kIPTxPacketsCount = 31,
  kIPTxBytesCount = 32,
  kIPTxFragmentsCount = 33,
  kIPRxPacketsCount = 34,
  kIPRxBytesCount = 35,
  kIPRxFragmentsCount = 36,
  kIPDatagramReassemblyCount = 37,
  kIPv6RxPacketsCount = 38,
  kIPRxPacketErrorCount = 39,
  kIPRxFragmentOverlapCount = 40,
  kIPRxFragmentOutOfOrderCount = 41,
  kIPFragmentReassemblyTimeout = 42,
  kTCPTxSegmentsCount = 43,
  kTCPTxBytesCount = 44,
  kTCPRxSegmentsCount = 45,
  kTCPRxBytesCount = 46,
  kTCPPersistTimerExpiredCount = 47,
  kTCPRetransTimerExpiredCount = 48,
  kTCPRxDuplicateACKCount = 49,
  kTCPRxPureACKCount = 50,
  kTCPTxDelayedACKCount = 51,
  kTCPTxPureACKCount = 52,
  kTCPRxSegmentErrorCount = 53,
  kTCPRxSegmentOutOfOrderCount = 54,
  kTCPRxWindowProbeCount = 55,
  kTCPRxWindowUpdateCount = 56,
  kECCErrorCorrectionCount = 57,
  kiSCSITxPDUCount = 58,
  kiSCSITxBytesCount = 59,
  kiSCSIRxPDUCount = 60,
  kiSCSIRxBytesCount = 61,
  kiSCSICompleteIOsCount = 62,
  kiSCSIUnexpectedIORxCount = 63,
  kiSCSIFormatErrorCount = 64,
  kiSCSIHeaderDigestCount = 65,
  kiSCSIDataDigestErrorCount = 66,
  kiSCSISeqErrorCount = 67,
};
}  // namespace StatsJ327Ext

namespace StatsJ339 {
enum Word : uint32_t {
  kMACTxFramesCount = 0,
  kMACTxBytesCount = 1,
  kMACTxMulticast = 2,
  kMACTxBroadcast = 3,
  kMACTxPauseFrames = 4,
  kMACTxControlFrames = 5,
  kMACTxDeferrals = 6,
  kMACTxExcessDeferrals = 7,
  kMACTxLateCollisions = 8,
  kMACTxAborts = 9,
  kMACTxSingleCollisions = 10,
  kMACTxMultipleCollisions = 11,
  kMACTxCollisions = 12,
  kMACTxFramesDropped = 13,
  kMACTxJumboFrames = 14,
  kMACRxFramesCount = 15,
  kMACRxBytesCount = 16,
  kMACRxUnknownControlFrames = 17,
  kMACRxPauseFrames = 18,
  kMACRxControlFrames = 19,
  kMACRxDribble = 20,
  kMACRxFrameLengthError = 21,
  kMACRxJabber = 22,
  kMACRxCarrierSenseError = 23,
  kMACRxFramesDiscarded = 24,
  kMACRxFramesDropped = 25,
  kMACCRCErrorCount = 26,
  kMACEncodingErrorCount = 27,
  kMACRxLengthErrorCountLarge = 28,
  kMACRxLengthErrorCountSmall = 29,
  kMACRxMulticast = 30,
  kMACRxBroadcast = 31,
  kIPTxPacketsCount = 32,
  kIPTxBytesCount = 33,
  kIPTxFragmentsCount = 34,
  kIPRxPacketsCount = 35,
  kIPRxBytesCount = 36,
  kIPRxFragmentsCount = 37,
  kIPDatagramReassemblyCount = 38,
  kIPInvalidAddrErrorCount = 39,
  kIPRxPacketErrorCount = 40,
  kIPRxFragmentOverlapCount = 41,
  kIPRxFragmentOutOfOrderCount = 42,
  kIPFragmentReassemblyTimeout = 43,
  kIPv6TxPacketCount = 44,
  kIPv6TxByteCount = 45,
  kIPv6TxFragmentCount = 46,
  kIPv6RxPacketCount = 47,
  kIPv6RxByteCount = 48,
  kIPv6RxFragmentCount = 49,
  kIPv6DatagramReassembly = 50,
  kIPv6InvalidAddressError = 51,
  kIPv6ErrorPacketCount = 52,
  kIPv6FragRxOverlapCount = 53,
  kIPv6FragRxOutOfOrderCount = 54,
  kIPv6DatagramReassemblyTO = 55,
  kTCPTxSegmentsCount = 56,
  kTCPTxBytesCount = 57,
  kTCPRxSegmentsCount = 58,
  kTCPRxBytesCount = 59,
  kTCPDuplicateACKRetrans = 60,
  kTCPRetransTimerExpiredCount = 61,
  kTCPRxDuplicateACKCount = 62,
  kTCPRxPureACKCount = 63,
  kTCPTxDelayedACKCount = 64,
  kTCPTxPureACKCount = 65,
  kTCPRxSegmentErrorCount = 66,
  kTCPRxSegmentOutOfOrderCount = 67,
  kTCPRxWindowProbeCount = 68,
  kTCPRxWindowUpdateCount = 69,
  kTCPTxWindProbePersistCount = 70,
  kECCErrorCorrectionCount = 71,
  kiSCSITxPDUCount = 72,
  kiSCSITxBytesCount = 73,
  kiSCSIRxPDUCount = 74,
  kiSCSIRxBytesCount = 75,
  kiSCSICompleteIOsCount = 76,
  kiSCSIUnexpectedIORxCount = 77,
  kiSCSIFormatErrorCount = 78,
  kiSCSIHeaderDigestCount = 79,
  kiSCSIDataDigestErrorCount = 80,
  kiSCSISeqErrorCount = 81,
};
}  // namespace StatsJ339

/// The basic record of the J315; a J327 can be read into it too.
struct HBASTATS_J315 {
  uint64_t words[45];  ///< StatsJ315 names words 0 to 34; 13 and 35 to 44 are never written
};
static_assert(sizeof(HBASTATS_J315) == 360);

/// The extended record of the J327.
struct HBASTATS_J327EXT {
  uint64_t words[117];  ///< StatsJ327Ext names words 0 to 67; 38 and 68 to 116 are never written
};
static_assert(sizeof(HBASTATS_J327EXT) == 936);

/// The record of the J339.
struct HBASTATS_J339 {
  uint64_t words[131];  ///< StatsJ339 names words 0 to 81; 82 to 130 are never written
};
static_assert(sizeof(HBASTATS_J339) == 1048);

/// The record of the converged adapters: the J339's counters, then firmware counters without
/// names in this system.
struct HBASTATS_Y512 {
  uint64_t words[82];  ///< StatsJ339
  uint32_t extra32a[4];
  uint64_t extra64[2];
  uint32_t extra32b[88];
};
static_assert(sizeof(HBASTATS_Y512) == 1040);
static_assert(offsetof(HBASTATS_Y512, extra32a) == 656);
static_assert(offsetof(HBASTATS_Y512, extra64) == 672);
static_assert(offsetof(HBASTATS_Y512, extra32b) == 688);

/// The general counters of a port: the first seven words of the driver's 64-byte reply.
struct HBAGENSTATS {
  uint64_t words[7];
};
static_assert(sizeof(HBAGENSTATS) == 56);

// Replies of the statistics requests.
inline constexpr uint32_t kStatsReplyJ315 = 288;
inline constexpr uint32_t kStatsReplyJ327 = 936;
inline constexpr uint32_t kStatsReplyLater = 4096;  ///< subcode 14; J339 and converged
inline constexpr uint32_t kGenStatsReply = 64;
inline constexpr uint32_t kStatsResetGenSize = 64;
inline constexpr uint32_t kStatsResetIscsiSize = 288;

/// A run of words that a family call copies, each reversed, from the reply word at the same offset.
struct StatsWordRun {
  uint32_t offset;  ///< bytes, in reply and record alike
  uint32_t count;
  uint32_t width;  ///< 8 or 4 bytes
};

inline constexpr std::array<StatsWordRun, 2> kStatsRunsJ315{{{0, 13, 8}, {14 * 8, 21, 8}}};
inline constexpr std::array<StatsWordRun, 2> kStatsRunsJ327Ext{{{0, 38, 8}, {39 * 8, 29, 8}}};
inline constexpr std::array<StatsWordRun, 1> kStatsRunsJ339{{{0, 82, 8}}};
inline constexpr std::array<StatsWordRun, 4> kStatsRunsY512{
    {{0, 82, 8}, {656, 4, 4}, {672, 2, 8}, {688, 88, 4}}};

/// The words of the basic record that a J327 port fills from its extended reply: each basic word
/// from one extended word, reversed.
struct StatsWordCopy {
  uint8_t basic;
  uint8_t extended;
};
inline constexpr std::array<StatsWordCopy, 28> kJ327IntoJ315{{
    {0, 0},   {1, 1},   {2, 15},  {3, 16},  {4, 25},  {5, 26},  {6, 31},
    {7, 32},  {8, 33},  {9, 34},  {10, 35}, {11, 36}, {12, 37}, {14, 39},
    {16, 43}, {17, 44}, {18, 45}, {19, 46}, {25, 58}, {26, 59}, {27, 60},
    {28, 61}, {29, 62}, {30, 63}, {31, 64}, {32, 65}, {33, 66}, {34, 67},
}};
/// The basic words derived from several extended counters: their sum.
struct StatsWordSum {
  uint8_t basic;
  uint8_t first;  ///< the extended words first to last are added
  uint8_t last;
};
inline constexpr std::array<StatsWordSum, 6> kJ327SumsIntoJ315{
    {{15, 40, 42}, {20, 47, 48}, {21, 49, 50}, {22, 51, 52}, {23, 53, 54}, {24, 55, 56}}};
