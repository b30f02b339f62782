// The checks of the components of a combined flash image: the component formats, one validator per
// format, a table of validators per chip family, and the two walks over a whole image (the
// components that apply to one adapter; the versions of every component). Every validator reads
// only its component, through a bounded reader, and writes only the versions record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/bytes.h"
#include "oxfu/image_layout.h"
#include "oxfu/oxfu_records.h"
#include "oxfu/oxfu_regions.h"

/// The first 120 bytes of FC and FCoE firmware; the numbers are big-endian.
struct RiscFirmwareHeader {
  uint8_t Reserved0[16];
  uint32_t majorBe;
  uint32_t minorBe;
  uint32_t subBe;
  uint8_t Reserved1[4];
  uint32_t kindBe;
  uint8_t Reserved2[84];
};
static_assert(sizeof(RiscFirmwareHeader) == 120);
static_assert(offsetof(RiscFirmwareHeader, majorBe) == 16);
static_assert(offsetof(RiscFirmwareHeader, kindBe) == 32);

enum RiscFirmwareKind : uint32_t {
  kRiscKindDorvanFcoe = 8,
  kRiscKindBrisaFcoe = 16,
  kRiscKindBrisaFc = 32,
};

/// The first 36 bytes of EDC PHY and MPI firmware.
struct EdcMpiFirmwareHeader {
  uint32_t cookie;  ///< kEdcCookie for EDC PHY firmware; not checked for MPI firmware
  uint8_t Reserved0[13];
  uint8_t major;
  uint8_t minor;
  uint8_t sub;
  uint8_t Reserved1[12];
  uint32_t kindBe;  ///< kEdcKindWord or kMpiKindWord
};
static_assert(sizeof(EdcMpiFirmwareHeader) == 36);
static_assert(offsetof(EdcMpiFirmwareHeader, major) == 17);
static_assert(offsetof(EdcMpiFirmwareHeader, kindBe) == 32);
inline constexpr uint32_t kEdcCookie = 0x5555BBBB;
inline constexpr uint32_t kEdcKindWord = 0x20000008;
inline constexpr uint32_t kMpiKindWord = 0x10000008;

/// The last 32 bytes of boot loader, CRBinit and pegtune; the component's whole 32-bit words sum to
/// zero.
struct ComponentTrailer {
  uint32_t marker;
  uint8_t major;
  uint8_t minor;
  uint8_t sub;
  uint8_t Reserved[25];
};
static_assert(sizeof(ComponentTrailer) == 32);
static_assert(offsetof(ComponentTrailer, major) == 4);
// The markers as little-endian words (bytes 02 00 40 40 and so on).
inline constexpr uint32_t kBootLoaderMarker = 0x40400002;
inline constexpr uint32_t kCrbInitMarker = 0x40400000;
inline constexpr uint32_t kPegtuneMarker = 0x40400001;

/// The head of converged firmware (regions 0x74 and 0x97): the whole 32-bit words of the first
/// `checkedLength` bytes sum to zero.
struct ConvergedFirmwareHeader {
  uint32_t marker;  ///< kConvergedFirmwareMarker
  uint8_t major;
  uint8_t minor;
  uint8_t sub;
  uint8_t Reserved[5];
  uint32_t checkedLength;  ///< at most the component's size
};
static_assert(sizeof(ConvergedFirmwareHeader) == 16);
static_assert(offsetof(ConvergedFirmwareHeader, checkedLength) == 12);
inline constexpr uint32_t kConvergedFirmwareMarker = 0x40400003;
/// A bare converged firmware image must state at least its header's length (and at most its
/// size), so that a file of zeros is no image.
inline constexpr uint32_t kBareFirmwareMinLength = sizeof(ConvergedFirmwareHeader);

/// The first 32 bytes of the MPI configuration parameters.
struct MpiConfigParamsHeader {
  uint32_t signature;  ///< kMpiConfigSignature
  uint32_t checksum;   ///< see kMpiConfigChecksummedBytes
  uint32_t headerSize;
  uint32_t dataSize;
  uint32_t port0Offset;
  uint32_t port1Offset;
  uint16_t subsystemVendorId;
  uint16_t subsystemDeviceId;
  uint8_t sub;
  uint8_t minor;
  uint8_t major;
  uint8_t Reserved;
};
static_assert(sizeof(MpiConfigParamsHeader) == 32);
static_assert(offsetof(MpiConfigParamsHeader, subsystemVendorId) == 24);
static_assert(offsetof(MpiConfigParamsHeader, sub) == 28);
inline constexpr uint32_t kMpiConfigSignature = 0x5555AAAA;
/// The checksum is the two's complement of the 32-bit sum of these first bytes, taken with the
/// checksum field as zero and bytes beyond the component as zero.
inline constexpr uint32_t kMpiConfigChecksummedBytes = 1280;
inline constexpr uint32_t kMpiConfigMaxSize = 0x10000;

/// The family validators' failure codes; callers treat every non-zero code alike.
enum ValidatorFailure : uint8_t {
  kValidatorPassed = 0,
  kFailFirmware = 0xF3,
  kFailCrbInit = 0xF4,
  kFailPegtune = 0xF5,
  kFailBootLoader = 0xF6,
  kFailDorvanFcoeFirmware = 0xF7,
  kFailBootCode = 0xF8,  ///< FCoE, iSCSI or FC boot code
  kFailEdcFirmware = 0xF9,
  kFailMpi = 0xFA,  ///< MPI firmware or configuration parameters
  kFailNicBootCode = 0xFB,
  kFailUnknownDorvanRegion = 0xFE,
};

// Component validators: 1 for a valid component, 0 otherwise. Each requires the component to lie
// within the image and to hold what it reads.
int oxfuValidateRiscFirmwareImage(Bytes image, const ILT_Region_t& region,
                                  OXFU_COMPONENT_VERSIONS* versions, uint32_t expectedKind);
int oxfuValidateEdcFirmwareImage(Bytes image, const ILT_Region_t& region,
                                 OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateMpiFirmwareImage(Bytes image, const ILT_Region_t& region,
                                 OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateBootloaderImage(Bytes image, const ILT_Region_t& region,
                                OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateCRBinitImage(Bytes image, const ILT_Region_t& region,
                             OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidatePegtuneImage(Bytes image, const ILT_Region_t& region,
                             OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateK7KFirmwareImage(Bytes image, const ILT_Region_t& region,
                                 OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateMpiConfigParamImage(Bytes image, const ILT_Region_t& region,
                                    OXFU_COMPONENT_VERSIONS* versions);

// The inner checks, on the component itself.
int oxfuValidateFirmware(Bytes component, const ILT_Region_t& region,
                         OXFU_COMPONENT_VERSIONS* versions, uint32_t expectedKind);
int oxfuValidateEdcFirmware(Bytes component, const ILT_Region_t& region,
                            OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateMpiFirmware(Bytes component, const ILT_Region_t& region,
                            OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateBootloader(Bytes component, const ILT_Region_t& region,
                           OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateCRBinit(Bytes component, const ILT_Region_t& region,
                        OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidatePegtune(Bytes component, const ILT_Region_t& region,
                        OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateK7KFirmware(Bytes component, OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateMpiCfgParamsSignature(const MpiConfigParamsHeader& header);
int oxfuVerifyMpiCfgParamsHeaderChkSum(Bytes component, const MpiConfigParamsHeader& header);
/// The converged-firmware check on a whole buffer (a bare firmware file) with a scratch record:
/// the marker, a stated length from kBareFirmwareMinLength to the buffer's size, and a zero sum.
int oxfuValidateK7KFirmwareBuffer(Bytes buffer);

// Header copies, version readers and dumps (level 0).
bool oxfuGetFirmwareHeader(Bytes component, RiscFirmwareHeader* header);
void oxfuGetRiscVersion(const RiscFirmwareHeader& header, uint32_t* major, uint32_t* minor,
                        uint32_t* sub);
bool oxfuGetEdcFirmwareHeader(Bytes component, EdcMpiFirmwareHeader* header);
void oxfuGetEdcFirmwareVersion(const EdcMpiFirmwareHeader& header, OxfuComponentVersion* version);
bool oxfuGetMpiFirmwareHeader(Bytes component, EdcMpiFirmwareHeader* header);
void oxfuGetMpiFirmwareVersion(const EdcMpiFirmwareHeader& header, OxfuComponentVersion* version);
bool oxfuGetMpiCfgParamsHeader(Bytes component, MpiConfigParamsHeader* header);
void oxfuGetMpiCfgParamsVersion(const MpiConfigParamsHeader& header, OxfuComponentVersion* version);
void oxfuPrintFirmwareHeader(const RiscFirmwareHeader& header);
void oxfuPrintEdcFirmwareHeader(const EdcMpiFirmwareHeader& header);
void oxfuPrintMpiFirmwareHeader(const EdcMpiFirmwareHeader& header);
void oxfuPrintMpiCfgParamsHeaderInfo(const MpiConfigParamsHeader& header);
constexpr uint8_t oxfuHLPR_GetByte0(uint32_t value) { return static_cast<uint8_t>(value); }
constexpr uint8_t oxfuHLPR_GetByte1(uint32_t value) { return static_cast<uint8_t>(value >> 8); }
constexpr uint8_t oxfuHLPR_GetByte2(uint32_t value) { return static_cast<uint8_t>(value >> 16); }
constexpr uint8_t oxfuHLPR_GetByte3(uint32_t value) { return static_cast<uint8_t>(value >> 24); }
/// The big-endian u32 at `offset`; 0 past the end.
uint32_t oxfuHLPR_BEndian4(Bytes bytes, uint64_t offset);

/// Which boot-code versions a walk fills.
enum BootVersionKind : uint16_t {
  kBootKindNic = 0,
  kBootKindFcoe = 1,
  kBootKindIscsi = 2,
  kBootKindFc = 4,
};

// Boot-code validators: the PCI header check against the device ID, the versions, and where the
// row says so the locator after the last image. The locator is checked only where "OXFT" follows
// the last image inside the component.
int oxfuValidateNICBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                            OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateFCoEBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                             OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateK7KNICBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                               OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateK7KiSCSIBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                                 OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateK7KFCoEBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                                OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateBrisaNICBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                                 OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateBrisaiSCSIBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                                   OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateBrisaFCoEBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                                  OXFU_COMPONENT_VERSIONS* versions);
int oxfuValidateBrisaFCBootCode(Bytes image, const ILT_Region_t& region, uint16_t deviceId,
                                OXFU_COMPONENT_VERSIONS* versions);

/// The versions of a boot-code component's chain: 0, 2 an image of unknown type, 3 an unreadable
/// header or a chain that leaves the component, 4 another kind.
uint32_t oxfuGetImageBootVersions(Bytes component, OXFU_COMPONENT_VERSIONS* versions,
                                  uint16_t kind);

/// The check a family table row applies.
enum class ComponentCheck : uint8_t {
  kNone,  ///< passes unchecked
  kRiscFirmware,
  kEdcFirmware,
  kMpiFirmware,
  kMpiConfig,
  kBootLoader,
  kCrbInit,
  kPegtune,
  kConvergedFirmware,
  kNicBootCode,   ///< oxfuValidateNICBootCode
  kFcoeBootCode,  ///< oxfuValidateFCoEBootCode
  kK7KNicBootCode,
  kK7KIscsiBootCode,
  kK7KFcoeBootCode,
  kBrisaNicBootCode,
  kBrisaIscsiBootCode,
  kBrisaFcoeBootCode,
  kBrisaFcBootCode,
};

/// One row of a family's validator table.
struct ComponentRule {
  uint8_t code;
  const char* name;  ///< as the logs give it; null where the table names none
  ComponentCheck check;
  uint32_t argument;  ///< the RISC firmware kind, or the device ID a boot-code check is for
  ValidatorFailure failure;
};

/// The rows of each family. A code without a row passes with a level-2 log on K7K, Brisa and
/// Corra, and fails with kFailUnknownDorvanRegion on Dorvan.
std::span<const ComponentRule> componentRules(OxfuFamily family);
/// The row of `code`, or null.
const ComponentRule* findComponentRule(OxfuFamily family, uint8_t code);

// Family validators: 0 or a failure code.
uint32_t oxfuValidateImages(const ILT_Region_t& region, Bytes image,
                            OXFU_COMPONENT_VERSIONS* versions);  ///< Dorvan
uint32_t oxfuValidateK7KImages(const ILT_Region_t& region, Bytes image,
                               OXFU_COMPONENT_VERSIONS* versions);
uint32_t oxfuValidateBrisaImages(const ILT_Region_t& region, Bytes image,
                                 OXFU_COMPONENT_VERSIONS* versions);
uint32_t oxfuValidateCorraImages(const ILT_Region_t& region, Bytes image,
                                 OXFU_COMPONENT_VERSIONS* versions);

/// The number of components that apply to the card type (below zero counts as 0) and revision.
int32_t oxfuHowManyImagesForCardType(Bytes image, int32_t cardType, uint16_t chipRevision);

/// Runs the family validator over every component that applies and counts those that pass; -1 at
/// the first failure. A component that applies but does not lie wholly inside the image fails,
/// whether or not its family checks its format.
int32_t oxfuValidateImageComponents(uint32_t deviceId, uint16_t chipRevision, Bytes image,
                                    int32_t expected, int32_t cardType,
                                    OXFU_COMPONENT_VERSIONS* versions);

/// The versions of every component, whatever its card type and revision; 9 when one fails (the
/// walk goes on), 2 for an image of no known family.
uint32_t oxfuGetImageFWVersions(Bytes image, OXFU_COMPONENT_VERSIONS* versions);
