// The one builder of update images for simulated adapters: `tarvimg` writes its images to files,
// the tests build (and then damage) them in memory, and the factory fills a new adapter's flash
// with the same components. It shares only the ID constants with the device library and lays out
// every byte from offsets of its own, so a wrong offset on either side shows; it never calls the
// library's validators.
//
// How it meets the factory (model/factory.cpp): buildFlash fills a new converged adapter's regions
// that factoryRegionCodes() lists with fillFactoryRegion() (boot regions get valid chains, and the
// components with a version trailer fill their regions exactly), and buildVpd puts the fields of
// factoryVpdFields() (V1, V3, V4, V5) into the read-only area before RM and RV. A first-generation
// adapter's boot-code and option-ROM areas get buildBootImage() and buildRomImage() of the model's
// factory version. The running firmware version is that of the firmware region (bytes 4 to 6 of
// a converged one) as the adapter's last reset found it, so a written firmware runs after the
// next reset, not before.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/catalogue.h"

namespace sim::image {

using ByteBuffer = std::vector<uint8_t>;

/// A version as tarvimg takes it ("5.4.12"): major, minor, sub, each 0 to 255.
struct ImageVersion {
  uint8_t major;
  uint8_t minor;
  uint8_t sub;
};
/// Parses "MAJOR.MINOR.SUB"; none for anything else.
std::optional<ImageVersion> parseImageVersion(std::string_view text);
/// The version a new adapter's flash and NVRAM areas hold.
ImageVersion factoryVersion(const Model& model);

/// What tarvimg builds: build/bin/tarvimg MODEL firmware|bootcode|rom VERSION FILE.
enum class ImageKind : uint8_t { kFirmware, kBootCode, kRom };
std::optional<ImageKind> parseImageKind(std::string_view text);

// -- Whole images --------------------------------------------------------------------------------

/// A converged model's combined image (buildCombinedImage), or a first-generation firmware file: a
/// 128-byte download header ("OXBR", the model's number, the version text "%02u.%02u.%02u" from
/// byte 97) before the firmware body.
ByteBuffer buildFirmwareImage(const Model& model, ImageVersion version);
/// A boot-code file: one chain (BIOS and EFI images) for the model, every image summing to 0 with
/// byte S - 2 zero. A converged chain is as long as the model's iSCSI boot region at most.
ByteBuffer buildBootImage(const Model& model, ImageVersion version);
/// An option-ROM file that starts with the marker word 0x00020010.
ByteBuffer buildRomImage(const Model& model, ImageVersion version);
/// The image of `kind`.
ByteBuffer buildImage(const Model& model, ImageKind kind, ImageVersion version);

/// One component of a combined image.
struct ComponentPlan {
  uint8_t code;
  ImageVersion version;
  uint16_t cardTypeMask;  ///< 0: every card type
  uint16_t chipRevision;  ///< 0: every revision
  uint32_t size = 0;      ///< 0: the size the builder gives the component for its region
};

/// What a combined image holds; tests change a default plan to build the images that must be
/// refused (another family's device IDs, a region too large, a component left out).
struct CombinedImagePlan {
  Family family;
  ImageVersion version;                   ///< the layout table's image version
  std::vector<uint16_t> deviceIds;        ///< listed in the default card-type list
  uint16_t cardType;                      ///< the model's own list's card type
  uint16_t subsystemDeviceId;             ///< of the model's list entry; 0xFFFF for any
  std::vector<ComponentPlan> components;  ///< in table order
  uint16_t tableVersion;                  ///< 1 ("OXFM") or 2 ("OXLT")
};

/// The plan of a full update for `model`: every component its family's update writes that the
/// model's flash holds, each sized for its region, at `version`.
CombinedImagePlan defaultCombinedPlan(const Model& model, ImageVersion version);

/// The image layout table, its card-type lists and the components at their offsets, the table's
/// checksum set. Boot-code components of a K7K adapter end with a flash layout locator.
ByteBuffer buildCombinedImage(const Model& model, const CombinedImagePlan& plan);

/// Where the builder put things in a combined image, so that tests can damage one part.
struct ComponentPlace {
  uint8_t code;
  uint32_t offset;
  uint32_t size;
  uint32_t entryOffset;  ///< of its region entry in the table
};
std::vector<ComponentPlace> componentPlaces(std::span<const uint8_t> image);

// -- Components ----------------------------------------------------------------------------------

/// Boot loader, CRBinit or pegtune: exactly `length` bytes, the trailer's marker and version in the
/// last 32 bytes, the whole 32-bit words summing to zero.
enum class TrailerKind : uint8_t { kBootLoader, kCrbInit, kPegtune };
ByteBuffer buildTrailerComponent(TrailerKind kind, ImageVersion version, uint32_t length);

/// Converged firmware: the marker word, the version at bytes 4 to 6, the stated length at 12 and
/// a zero 32-bit sum over it; `length` bytes, a multiple of 4.
ByteBuffer buildConvergedFirmware(ImageVersion version, uint32_t length);

/// FC or FCoE firmware: the big-endian versions at 16, 20, 24 and the kind word at 32.
ByteBuffer buildRiscFirmware(uint32_t kind, ImageVersion version, uint32_t length);

/// A generic component (minidump template, reset sequence, board configuration): `length` bytes.
ByteBuffer buildGenericComponent(uint8_t code, uint32_t length);

/// One image of a boot-code chain.
struct BootImagePlan {
  uint8_t codeType;  ///< 0 BIOS, 1 FCode, 2 PXE, 3 EFI
  uint16_t vendorId;
  uint16_t deviceId;
  uint8_t major;
  uint8_t minor;
  uint32_t units;  ///< length in 512-byte units
  /// Where the PCI data structure lies: within 0x24 to 0x38 for first-generation images, 0x60 for
  /// converged ones (their personalisation writes header bytes up to 89).
  uint16_t dataOffset;
  bool oxcDefaults;  ///< a BIOS image carries "SVID" at 28 and the "MEOXC " defaults marker
};

inline constexpr uint16_t kFirstGenDataOffset = 0x24;
inline constexpr uint16_t kConvergedDataOffset = 0x60;

/// A chain of the images in order, the last marked last; each image sums to 0 and has byte S - 2
/// zero, so that both checksum rules hold.
ByteBuffer buildBootChain(std::span<const BootImagePlan> images);

/// The chain a region of a converged model holds (0x4F, 0x2E, 0x07, 0xA2): images for the PCI
/// function the region serves, followed by a flash layout locator on K7K.
ByteBuffer buildRegionBootChain(const Model& model, uint8_t code, ImageVersion version);

/// Appends a flash layout locator ("OXFT", the layout table's position, words summing to zero).
void appendLayoutLocator(ByteBuffer& chain);

// -- A new adapter's flash -----------------------------------------------------------------------

/// The converged region codes that fillFactoryRegion fills for the model.
std::vector<uint8_t> factoryRegionCodes(const Model& model);

/// Fills `region` (the whole flash region of `code`, erased) as a new adapter holds it; false for a
/// code the builder does not fill.
bool fillFactoryRegion(const Model& model, uint8_t code, std::span<uint8_t> region);

/// One VPD field.
struct VpdField {
  std::string keyword;
  std::string value;
};
/// The version fields of a new adapter's VPD (V1, V3, V4, V5), in the forms a flash update writes
/// ("%02d.%02d", "%02d.%02d.%02d"), so that an update finds them of the right length.
std::vector<VpdField> factoryVpdFields(const Model& model);

}  // namespace sim::image
