// The checks of the component formats of a combined image: RISC, EDC PHY and MPI firmware, the
// components that end with a version trailer, converged firmware and the MPI configuration
// parameters. Each reads only its component and writes only the versions record.
#include <array>
#include <memory>

#include "base/utilities.h"
#include "oxfu/component_validators.h"
#include "oxfu/oxfu_utils.h"

namespace {

using VersionEntry = OxfuComponentVersion OXFU_COMPONENT_VERSIONS::*;

void setVersion(OXFU_COMPONENT_VERSIONS* versions, VersionEntry entry, uint8_t major, uint8_t minor,
                uint8_t sub) {
  if (versions == nullptr) return;
  OxfuComponentVersion& version = versions->*entry;
  version.major = major;
  version.minor = minor;
  version.sub = sub;
}

bool sameVersion(const ILT_Region_t& region, uint32_t major, uint32_t minor, uint32_t sub) {
  return major == region.regionVerMajor && minor == region.regionVerMinor &&
         sub == region.regionVerSubMinor;
}

// A copy of the record at the start of `component`, when the component holds it.
template <typename Record>
bool headerOf(Bytes component, Record* header) {
  ByteReader reader(component);
  *header = reader.record<Record>(0);
  return reader.ok();
}

// The components with a version trailer in their last 32 bytes.
struct TrailerFormat {
  uint32_t marker;
  VersionEntry entry;
  const char* check;      // the inner check's name in its logs
  const char* validator;  // the validator's name in its logs
  const char* label;      // what the logs call the component
  bool logsMarker;
};

constexpr TrailerFormat kBootLoaderTrailer{
    kBootLoaderMarker,    &OXFU_COMPONENT_VERSIONS::BootLoader,
    "ValidateBootloader", "ValidateBootloaderImage",
    "Bootloader",         false};
constexpr TrailerFormat kCrbInitTrailer{kCrbInitMarker,    &OXFU_COMPONENT_VERSIONS::CRBInit,
                                        "ValidateCRBinit", "ValidateCRBinitImage",
                                        "CRBinit",         true};
constexpr TrailerFormat kPegtuneTrailer{kPegtuneMarker,    &OXFU_COMPONENT_VERSIONS::PegTune,
                                        "ValidatePegtune", "ValidatePegtuneImage",
                                        "Pegtune",         false};

int validateTrailer(const TrailerFormat& format, Bytes component,
                    OXFU_COMPONENT_VERSIONS* versions) {
  if (component.size() < sizeof(ComponentTrailer)) return 0;
  ByteReader reader(component);
  const auto trailer = reader.record<ComponentTrailer>(component.size() - sizeof(ComponentTrailer));
  if (format.logsMarker) {
    oxfuLogMessage(kOxfuDetail, "%s: Signature=0x%x", format.check, trailer.marker);
  }
  if (trailer.marker != format.marker) return 0;
  if (sumOfWords<uint32_t>(component) != 0) return 0;
  setVersion(versions, format.entry, trailer.major, trailer.minor, trailer.sub);
  oxfuLogMessage(kOxfuDetail, "%s: [Debug] %s Image version %d.%d.%d\n", format.check, format.label,
                 trailer.major, trailer.minor, trailer.sub);
  return 1;
}

int validateTrailerImage(const TrailerFormat& format, Bytes image, const ILT_Region_t& region,
                         OXFU_COMPONENT_VERSIONS* versions) {
  const std::optional<Bytes> component = iltComponent(image, region);
  if (component && validateTrailer(format, *component, versions)) return 1;
  oxfuLogMessage(kOxfuDetail, "%s: [ERROR] Unable to validate %s image.\n", format.validator,
                 format.label);
  return 0;
}

struct MemoryRelease {
  void operator()(uint8_t* memory) const { ioxutil_Free(memory); }
};

}  // namespace

// -- Header copies, version readers and dumps ----------------------------------------------------

bool oxfuGetFirmwareHeader(Bytes component, RiscFirmwareHeader* header) {
  return headerOf(component, header);
}

void oxfuGetRiscVersion(const RiscFirmwareHeader& header, uint32_t* major, uint32_t* minor,
                        uint32_t* sub) {
  *major = byteSwapped(header.majorBe);
  *minor = byteSwapped(header.minorBe);
  *sub = byteSwapped(header.subBe);
}

bool oxfuGetEdcFirmwareHeader(Bytes component, EdcMpiFirmwareHeader* header) {
  return headerOf(component, header);
}

void oxfuGetEdcFirmwareVersion(const EdcMpiFirmwareHeader& header, OxfuComponentVersion* version) {
  version->major = header.major;
  version->minor = header.minor;
  version->sub = header.sub;
}

bool oxfuGetMpiFirmwareHeader(Bytes component, EdcMpiFirmwareHeader* header) {
  return headerOf(component, header);
}

void oxfuGetMpiFirmwareVersion(const EdcMpiFirmwareHeader& header, OxfuComponentVersion* version) {
  oxfuGetEdcFirmwareVersion(header, version);
}

bool oxfuGetMpiCfgParamsHeader(Bytes component, MpiConfigParamsHeader* header) {
  return headerOf(component, header);
}

void oxfuGetMpiCfgParamsVersion(const MpiConfigParamsHeader& header,
                                OxfuComponentVersion* version) {
  version->major = header.major;
  version->minor = header.minor;
  version->sub = header.sub;
}

void oxfuPrintFirmwareHeader(const RiscFirmwareHeader& header) {
  uint32_t major, minor, sub;
  oxfuGetRiscVersion(header, &major, &minor, &sub);
  oxfuLogMessage(kOxfuDetail, "PrintFirmwareHeader: version %u.%u.%u kind %u", major, minor, sub,
                 byteSwapped(header.kindBe));
}

void oxfuPrintEdcFirmwareHeader(const EdcMpiFirmwareHeader& header) {
  oxfuLogMessage(kOxfuDetail, "PrintEdcFirmwareHeader: cookie 0x%x version %u.%u.%u word 0x%x",
                 header.cookie, header.major, header.minor, header.sub, byteSwapped(header.kindBe));
}

void oxfuPrintMpiFirmwareHeader(const EdcMpiFirmwareHeader& header) {
  oxfuLogMessage(kOxfuDetail, "PrintMpiFirmwareHeader: version %u.%u.%u word 0x%x", header.major,
                 header.minor, header.sub, byteSwapped(header.kindBe));
}

void oxfuPrintMpiCfgParamsHeaderInfo(const MpiConfigParamsHeader& header) {
  oxfuLogMessage(kOxfuDetail,
                 "PrintMpiCfgParamsHeaderInfo: signature 0x%x checksum 0x%x header size %u data "
                 "size %u port 0 offset 0x%x port 1 offset 0x%x ssvid 0x%x ssdid 0x%x version "
                 "%u.%u.%u",
                 header.signature, header.checksum, header.headerSize, header.dataSize,
                 header.port0Offset, header.port1Offset, header.subsystemVendorId,
                 header.subsystemDeviceId, header.major, header.minor, header.sub);
}

uint32_t oxfuHLPR_BEndian4(Bytes bytes, uint64_t offset) { return ByteReader(bytes).be32(offset); }

// -- Inner checks
// ----------------------------------------------------------------------------------

int oxfuValidateFirmware(Bytes component, const ILT_Region_t& region,
                         OXFU_COMPONENT_VERSIONS* versions, uint32_t expectedKind) {
  RiscFirmwareHeader header;
  if (!oxfuGetFirmwareHeader(component, &header)) return 0;
  oxfuPrintFirmwareHeader(header);
  uint32_t major, minor, sub;
  oxfuGetRiscVersion(header, &major, &minor, &sub);
  if (!sameVersion(region, major, minor, sub)) return 0;
  if (byteSwapped(header.kindBe) != expectedKind) return 0;
  // Brisa keeps its FCoE firmware in a region of its own, and the report shows it apart from the
  // FC firmware; Dorvan's FCoE firmware is the one in the FC firmware region.
  const VersionEntry entry = expectedKind == kRiscKindBrisaFcoe
                                 ? &OXFU_COMPONENT_VERSIONS::FCoEFirmware
                                 : &OXFU_COMPONENT_VERSIONS::FCFirmware;
  setVersion(versions, entry, uint8_t(major), uint8_t(minor), uint8_t(sub));
  return 1;
}

int oxfuValidateEdcFirmware(Bytes component, const ILT_Region_t& region,
                            OXFU_COMPONENT_VERSIONS* versions) {
  EdcMpiFirmwareHeader header;
  if (!oxfuGetEdcFirmwareHeader(component, &header)) return 0;
  oxfuPrintEdcFirmwareHeader(header);
  if (header.cookie != kEdcCookie) return 0;
  if (!sameVersion(region, header.major, header.minor, header.sub)) return 0;
  if (byteSwapped(header.kindBe) != kEdcKindWord) return 0;
  if (versions != nullptr) oxfuGetEdcFirmwareVersion(header, &versions->EDCPhyFirmware);
  return 1;
}

int oxfuValidateMpiFirmware(Bytes component, const ILT_Region_t& region,
                            OXFU_COMPONENT_VERSIONS* versions) {
  EdcMpiFirmwareHeader header;
  if (!oxfuGetMpiFirmwareHeader(component, &header)) return 0;
  oxfuPrintMpiFirmwareHeader(header);
  if (!sameVersion(region, header.major, header.minor, header.sub)) return 0;
  if (byteSwapped(header.kindBe) != kMpiKindWord) return 0;
  if (versions != nullptr) oxfuGetMpiFirmwareVersion(header, &versions->MPIFirmware);
  return 1;
}

int oxfuValidateBootloader(Bytes component, const ILT_Region_t&,
                           OXFU_COMPONENT_VERSIONS* versions) {
  return validateTrailer(kBootLoaderTrailer, component, versions);
}

int oxfuValidateCRBinit(Bytes component, const ILT_Region_t&, OXFU_COMPONENT_VERSIONS* versions) {
  return validateTrailer(kCrbInitTrailer, component, versions);
}

int oxfuValidatePegtune(Bytes component, const ILT_Region_t&, OXFU_COMPONENT_VERSIONS* versions) {
  return validateTrailer(kPegtuneTrailer, component, versions);
}

int oxfuValidateK7KFirmware(Bytes component, OXFU_COMPONENT_VERSIONS* versions) {
  ConvergedFirmwareHeader header;
  if (!headerOf(component, &header)) return 0;
  if (header.marker != kConvergedFirmwareMarker) return 0;
  if (header.checkedLength > component.size()) return 0;
  if (sumOfWords<uint32_t>(component.first(header.checkedLength)) != 0) return 0;
  setVersion(versions, &OXFU_COMPONENT_VERSIONS::ConvergedFirmware, header.major, header.minor,
             header.sub);
  oxfuLogMessage(kOxfuDetail, "ValidateK7KFirmware : [Debug] Firmware Image version %d.%d.%d\n",
                 header.major, header.minor, header.sub);
  return 1;
}

int oxfuValidateK7KFirmwareBuffer(Bytes buffer) {
  ConvergedFirmwareHeader header;
  if (!headerOf(buffer, &header) || header.checkedLength < kBareFirmwareMinLength) return 0;
  OXFU_COMPONENT_VERSIONS scratch{};
  return oxfuValidateK7KFirmware(buffer, &scratch);
}

int oxfuValidateMpiCfgParamsSignature(const MpiConfigParamsHeader& header) {
  return header.signature == kMpiConfigSignature;
}

int oxfuVerifyMpiCfgParamsHeaderChkSum(Bytes component, const MpiConfigParamsHeader& header) {
  // Bytes past the component's end count as zero.
  std::array<uint8_t, kMpiConfigChecksummedBytes> covered{};
  copyBytes(covered, clip(component, 0, covered.size()));
  ByteWriter(covered).le32(offsetof(MpiConfigParamsHeader, checksum), 0);
  return oxfuHLPR_Sum32(covered, covered.size() / sizeof(uint32_t)) == header.checksum;
}

// -- Component validators
// --------------------------------------------------------------------------

int oxfuValidateRiscFirmwareImage(Bytes image, const ILT_Region_t& region,
                                  OXFU_COMPONENT_VERSIONS* versions, uint32_t expectedKind) {
  const std::optional<Bytes> component = iltComponent(image, region);
  if (!component || !oxfuValidateFirmware(*component, region, versions, expectedKind)) {
    oxfuLogMessage(kOxfuDetail, "ValidateImages:  Unable to validate FC Firmware.");
    return 0;
  }
  oxfuLogMessage(kOxfuDetail, "ValidateImages:  validate FC Firmware OXFU_STATUS_SUCCESSfully.");
  return 1;
}

int oxfuValidateEdcFirmwareImage(Bytes image, const ILT_Region_t& region,
                                 OXFU_COMPONENT_VERSIONS* versions) {
  const std::optional<Bytes> component = iltComponent(image, region);
  if (component && oxfuValidateEdcFirmware(*component, region, versions)) return 1;
  oxfuLogMessage(kOxfuDetail, "ValidateEdcFirmwareImage: Unable to validate EDC Firmware.");
  return 0;
}

int oxfuValidateMpiFirmwareImage(Bytes image, const ILT_Region_t& region,
                                 OXFU_COMPONENT_VERSIONS* versions) {
  const std::optional<Bytes> component = iltComponent(image, region);
  if (component && oxfuValidateMpiFirmware(*component, region, versions)) return 1;
  oxfuLogMessage(kOxfuDetail, "ValidateMpiFirmwareImage: Unable to validate Mpi Firmware image.");
  return 0;
}

int oxfuValidateBootloaderImage(Bytes image, const ILT_Region_t& region,
                                OXFU_COMPONENT_VERSIONS* versions) {
  return validateTrailerImage(kBootLoaderTrailer, image, region, versions);
}

int oxfuValidateCRBinitImage(Bytes image, const ILT_Region_t& region,
                             OXFU_COMPONENT_VERSIONS* versions) {
  return validateTrailerImage(kCrbInitTrailer, image, region, versions);
}

int oxfuValidatePegtuneImage(Bytes image, const ILT_Region_t& region,
                             OXFU_COMPONENT_VERSIONS* versions) {
  return validateTrailerImage(kPegtuneTrailer, image, region, versions);
}

int oxfuValidateK7KFirmwareImage(Bytes image, const ILT_Region_t& region,
                                 OXFU_COMPONENT_VERSIONS* versions) {
  const std::optional<Bytes> component = iltComponent(image, region);
  if (component && oxfuValidateK7KFirmware(*component, versions)) return 1;
  oxfuLogMessage(kOxfuDetail,
                 "ValidateK7KFirmwareImage: [ERROR] Unable to validate Firmware image.\n");
  return 0;
}

int oxfuValidateMpiConfigParamImage(Bytes image, const ILT_Region_t& region,
                                    OXFU_COMPONENT_VERSIONS* versions) {
  const std::unique_ptr<uint8_t, MemoryRelease> work(
      static_cast<uint8_t*>(oxfuZMalloc(kMpiConfigMaxSize)));
  if (!work) {
    oxfuLogMessage(kOxfuDetail, "oxfuValidateMpiConfigParamImage: ERROR_MEMORY_ALLOC_FAILURE");
    return 0;
  }
  const MutableBytes copy(work.get(), kMpiConfigMaxSize);

  const std::optional<Bytes> component = iltComponent(image, region);
  MpiConfigParamsHeader header;
  if (!component || !oxfuGetMpiCfgParamsHeader(*component, &header)) {
    oxfuLogMessage(kOxfuDetail, "ValidateMpiConfigParamImage: Unable to get MPI Cfg data");
    return 0;
  }
  if (versions != nullptr) oxfuGetMpiCfgParamsVersion(header, &versions->MPIConfigParams);
  oxfuPrintMpiCfgParamsHeaderInfo(header);
  oxfuLogMessage(kOxfuDetail, "ValidateMpiConfigParamImage: region version %u.%u.%u",
                 region.regionVerMajor, region.regionVerMinor, region.regionVerSubMinor);
  if (!oxfuValidateMpiCfgParamsSignature(header)) {
    oxfuLogMessage(kOxfuDetail,
                   "ValidateMpiConfigParamImage: Unable to validate Mpi config param image "
                   "(Signature mismatched)");
    return 0;
  }
  if (oxfuGetSpecificImageComponentInBuffer(copy, image, region) != 0) {
    oxfuLogMessage(kOxfuDetail, "ValidateMpiConfigParamImage: Unable to get MPI Cfg data");
    return 0;
  }
  if (!oxfuVerifyMpiCfgParamsHeaderChkSum(copy, header)) {
    oxfuLogMessage(kOxfuDetail,
                   "ValidateMpiConfigParamImage: Unable to validate Mpi config param image "
                   "(Invalid checksum)");
    return 0;
  }
  oxfuLogMessage(kOxfuDetail, "ValidateMpiConfigParamImage: Mpi config param image OK");
  return 1;
}
