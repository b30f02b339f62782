// The device API records of dumps and crash records: the mini-dump capture settings, the core-dump
// header and block that the driver or the closed library returns, and the model of an image file.
#pragma once

#include <cstddef>
#include <cstdint>

/// The firmware's mini-dump capture settings.
struct MINIDUMPCONFIG {
  uint32_t MiniDumpSupportState;  ///< 0 capture off, else on
  uint32_t CaptureMaskLevel;      ///< 0 to kCaptureMaskMax
  uint32_t Reserved[2];           ///< 0 in what is sent; not returned
};
static_assert(sizeof(MINIDUMPCONFIG) == 16);

inline constexpr uint32_t kCaptureMaskMax = 7;

/// The core-dump header (256 bytes).
struct CoreDumpHeader {
  char ValidCookie[4];  ///< kCoreDumpCookie on first-generation adapters; not terminated
  char DumpIDString[12];
  uint64_t Timestamp;
  uint32_t TotalImageSize;  ///< bytes of dump data on converged adapters
  uint32_t Core_Dump_Offset;
  uint32_t Probe_Dump_Offset;
  uint32_t Queue_Dump_Offset;
  uint8_t Reserved[24];
  char Driver[48];
  char ioctlmod[144];
};
static_assert(sizeof(CoreDumpHeader) == 256);
static_assert(offsetof(CoreDumpHeader, Timestamp) == 16);
static_assert(offsetof(CoreDumpHeader, TotalImageSize) == 24);
static_assert(offsetof(CoreDumpHeader, Driver) == 64);
static_assert(offsetof(CoreDumpHeader, ioctlmod) == 112);

inline constexpr char kCoreDumpCookie[4] = {'O', 'X', 'B', 'R'};

/// The head of a core-dump block record; the block's data follow at kCoreDumpBlockData, so a
/// record is its block size plus kCoreDumpBlockExtra bytes, zeroed when it is made. Read and
/// written at these offsets, not laid over.
namespace CoreDumpBlock {
enum Offset : uint32_t {
  kDataLen = 0,
  kOffset = 4,
  kLastBlockFlag = 8,
  kTotalMdLength = 12,
  kData = 19,
};
inline constexpr uint32_t kExtra = 20;
}  // namespace CoreDumpBlock

/// Sizes and bounds of a core-dump read.
inline constexpr uint32_t kCoreDumpBlockMin = 16384;
inline constexpr uint32_t kCoreDumpMaxConverged = 0x0FA00000;
inline constexpr uint32_t kCoreDumpMaxJxxx = 0x28000;
inline constexpr uint32_t kCoreDumpBlocksMax = 16000;
/// Empty blocks from the start after which a dump counts as holding nothing.
inline constexpr uint32_t kCoreDumpEmptyBlocksMax = 9;

/// The crash record of a J315.
inline constexpr uint32_t kCrashRecordSize = 4096;
/// The raw flash a dump covers on a converged adapter.
inline constexpr uint32_t kDumpFlashFirst = 0;
inline constexpr uint32_t kDumpFlashLast = 0x7FFFFF;
/// What `RVGetImageModel` reads of an image file.
inline constexpr uint32_t kImageModelProbe = 16384;

/// The model and version of a first-generation firmware image file (`RVGetImageModel`).
struct ImageModel {
  uint32_t model;    ///< the model code, as `hbaModel` holds it
  char version[32];  ///< at most 31 characters
};
static_assert(sizeof(ImageModel) == 36);
