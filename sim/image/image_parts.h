// What the builder's files share among themselves: the filler of bytes that no reader looks at,
// the word that balances a sum, and the PCI functions of a converged chip family.
#pragma once

#include <cstdint>

#include "image/image_builder.h"
#include "model/field.h"

namespace sim::image {

/// Fills bytes that no reader interprets. Neighbouring bytes always differ by 7, so the filler
/// never forms a signature or marker of two or more characters.
void fillPattern(MutableBytes bytes, uint8_t seed);

/// Stores at `at` the little-endian word that makes the whole 32-bit words of `bytes` sum to zero.
void balanceWords32(MutableBytes bytes, size_t at);
/// The same for 16-bit words.
void balanceWords16(MutableBytes bytes, size_t at);

/// The PCI function a converged device ID names by its low digit.
enum class Function : uint8_t { kNic = 0, kFcoe = 1, kIscsi = 2 };
/// The device ID of a function of the model's chip family.
uint16_t functionDeviceId(const Model& model, Function function);

/// The flash region's length for `code`, or `fallback` when the model's flash lacks it.
uint32_t regionLength(const Model& model, uint8_t code, uint32_t fallback);

/// Converged region codes with a fixed content kind.
inline constexpr uint8_t kCodeFcFirmware = 0x01;
inline constexpr uint8_t kCodeFcoeBootK7K = 0x07;  ///< FC boot code on Brisa
inline constexpr uint8_t kCodeNicBoot = 0x2E;
inline constexpr uint8_t kCodeIscsiBoot = 0x4F;
inline constexpr uint8_t kCodeCrbInit = 0x70;
inline constexpr uint8_t kCodeBootLoader = 0x72;
inline constexpr uint8_t kCodePegtune = 0x73;
inline constexpr uint8_t kCodeFirmwareRevision84 = 0x74;
inline constexpr uint8_t kCodeFirmware = 0x97;
inline constexpr uint8_t kCodeFcoeBoot = 0xA2;
inline constexpr uint8_t kCodeMinidumpTemplate = 0xA3;
inline constexpr uint8_t kCodeFcoeFirmware = 0xA4;
inline constexpr uint8_t kCodeResetSequence = 0xB1;

/// A K7K chip of this revision keeps its firmware in region 0x74.
inline constexpr uint8_t kK7KRevisionOf74 = 84;

/// The RISC firmware kinds of Brisa's FC and FCoE firmware.
inline constexpr uint32_t kRiscKindFc = 32;
inline constexpr uint32_t kRiscKindFcoe = 16;

/// Component sizes where the region does not set one.
inline constexpr uint32_t kFirmwareComponentSize = 0x40000;
inline constexpr uint32_t kRiscComponentSize = 0x10000;
inline constexpr uint32_t kGenericComponentSize = 0x1000;
inline constexpr uint32_t kTrailerComponentSize = 0x10000;

/// What a component of `code` is and holds, at `version`, `length` bytes (0: its usual size).
ByteBuffer buildComponent(const Model& model, uint8_t code, ImageVersion version, uint32_t length);

/// The default content of the OXC defaults of a BIOS image, and a new adapter's own.
enum class OxcDefaults : uint8_t { kBlank, kFactory };
/// The chain of a region, with the given defaults in its BIOS images.
ByteBuffer regionBootChain(const Model& model, uint8_t code, ImageVersion version,
                           OxcDefaults defaults);

}  // namespace sim::image
