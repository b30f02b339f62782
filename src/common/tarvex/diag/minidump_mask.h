// The firmware's mini-dump capture settings of the current port: whether it takes a mini dump and
// with which capture mask, shown and changed through the device API's MINIDUMPCONFIG.
#pragma once

#include <array>
#include <cstdint>

/// The capture mask of each dump level 0 to 7.
inline constexpr std::array<uint32_t, 8> kDumpLevelMasks{0xFFFF, 0x3,  0x7,  0xF,
                                                         0x1F,   0x3F, 0x7F, 0xFF};
/// `HBA_MiniDump_Level_to_MASK` directions: the mask of a level; any other value, the level of a
/// mask.
inline constexpr uint32_t kLevelToMask = 1;
inline constexpr uint32_t kMaskToLevel = 0;
/// Keeps the current state or level in `HBA_MiniDumpWithCaptureMask_Set`.
inline constexpr uint32_t kKeepSetting = 0xFFFFFFFF;
/// The room of an answer and of the level text.
inline constexpr uint32_t kMiniDumpAnswerSize = 256;
inline constexpr uint32_t kMiniDumpLevelTextSize = 64;

/// Writes the mask of `*level` (direction kLevelToMask) or the level of `*mask`. 100 for a null
/// pointer, a level above 7 or a mask not in the table, writing nothing; else 0.
int32_t HBA_MiniDump_Level_to_MASK(uint32_t* level, uint32_t* mask, uint32_t direction);
/// "Enabled" for a non-zero state, "Disabled" for 0.
const char* HBA_display_minidump_state(uint32_t state);
/// The level of `mask` as "%d", or "NA", in a static buffer the next call overwrites.
const char* HBA_display_minidump_mask_level(uint32_t mask);
/// Shows the current port's state and level. 103 without a port, 102 with the "NA" lines and the
/// not-supported or failed-get message when the settings cannot be read, else 0.
int64_t HBA_MiniDumpWithCaptureMask_Info();
/// Changes the current port's settings: in interactive mode asks both (an empty answer keeps the
/// value; any answer but those offered gives 100 and writes nothing), then a `state` or `level`
/// other than kKeepSetting replaces it (a level outside 0 to 7 gives 100 and writes nothing);
/// writes the record back and shows it. 103, 102 when the settings cannot be read or written, else
/// 0.
int64_t HBA_MiniDumpWithCaptureMask_Set(uint32_t state, uint32_t level);
/// Outside interactive mode: the heading "Mini Dump Capture Mask Info" and the settings; 0.
int32_t HBA_disp_MiniDump_Info();
