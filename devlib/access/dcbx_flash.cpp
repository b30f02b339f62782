// The stored DCBX settings of a converged port: the fields of its DCBX flash region, one table
// row each, read into RVX_DCBX_CONFIG and written back from it.
#include <bit>
#include <cstring>
#include <memory>

#include "access/dcbx.h"
#include "access/device_table.h"
#include "access/flash_layout.h"
#include "base/bytes.h"
#include "base/ids.h"
#include "base/trace.h"
#include "base/utilities.h"

namespace {

using namespace DcbxRegion;

/// The models a field is stored on.
enum ModelBits : uint8_t {
  kOnY512 = 0x1,
  kOnY623 = 0x2,
  kOnY734 = 0x4,
  kOnBrisaCorra = kOnY623 | kOnY734,
  kOnAll = kOnY512 | kOnBrisaCorra,
};

uint8_t modelBits(int32_t model) {
  if (model == kModelY512) return kOnY512;
  if (model == kModelY623) return kOnY623;
  if (model == kModelY734) return kOnY734;
  return 0;
}

/// A field in the bits `mask` of one byte, held in a byte or a word of the record.
struct BitField {
  uint32_t offset;
  uint8_t mask;
  uint8_t models;
  uint8_t RVX_DCBX_CONFIG::*narrow;
  uint32_t RVX_DCBX_CONFIG::*wide;
};

using C = RVX_DCBX_CONFIG;
constexpr BitField kBitFields[] = {
    {kEnableAndPause, 0x10, kOnAll, &C::DCBxEnabled},
    {kEnableAndPause, 0x60, kOnAll, nullptr, &C::PortPauseType},
    {kY512Flags, 0x01, kOnY512, &C::Willing},
    {kY512Flags, 0x02, kOnY512, &C::LANUnusedBandwidthToSAN},
    {kY512Flags, 0x04, kOnY512, &C::SANUnusedBandwidthToLAN},
    {kY512SanBandwidth, 0xFF, kOnY512, nullptr, &C::SANBandwidthPercentage},
    {kFlags, 0x01, kOnBrisaCorra, &C::Willing},
    {kFlags, 0x02, kOnBrisaCorra, &C::LANUnusedBandwidthToSAN},
    {kFlags, 0x04, kOnBrisaCorra, &C::SANUnusedBandwidthToLAN},
    {kFlags, 0x08, kOnBrisaCorra, nullptr, &C::PriorityTxMode},
    {kFlags, 0x70, kOnBrisaCorra, nullptr, &C::FCoEPriorityCoS},
    {kCeeFcoeEnabled, 0xFF, kOnY734, nullptr, &C::CEEFCoEEnabledMask},
    {kCeePfcEnabled, 0xFF, kOnY734, nullptr, &C::CEEPFCEnabledMask},
    {kCeePfcClasses, 0xFF, kOnY734, nullptr, &C::CEENumTCPFCs},
    {kCeeIscsiEnabled, 0xFF, kOnY734, nullptr, &C::CEEiSCSIEnabledMask},
    {kIeeeFlags, 0x01, kOnY734, &C::ETSConfigWilling},
    {kIeeeFlags, 0x02, kOnY734, &C::PFCConfigWilling},
    {kIeeeFlags, 0x04, kOnY734, &C::MakeRecommendation},
    {kIeeeFlags, 0x08, kOnY734, &C::IEEEDCBxEnabled},
    {kIeeeFcoeEnabled, 0xFF, kOnY734, nullptr, &C::IEEEFCoEEnabledMask},
    {kIeeePfcEnabled, 0xFF, kOnY734, nullptr, &C::IEEEPFCEnabledMask},
    {kIeeePfcClasses, 0xFF, kOnY734, nullptr, &C::IEEENumTCPFCs},
    {kIeeeIscsiEnabled, 0xFF, kOnY734, nullptr, &C::IEEEiSCSIEnabledMask},
};

uint32_t recordValue(const RVX_DCBX_CONFIG& config, const BitField& field) {
  return field.narrow ? config.*field.narrow : config.*field.wide;
}

/// Eight elements of `bits` bits packed into little-endian words of `wordBits`, the first element
/// in the most significant bits of the first word.
struct PackedGroup {
  uint32_t offset;
  uint32_t wordBits;
  uint32_t bits;

  uint32_t wordOffset(uint32_t index) const {
    return offset + index / (wordBits / bits) * (wordBits / 8);
  }
  uint32_t shift(uint32_t index) const { return wordBits - bits * (index % (wordBits / bits) + 1); }
  uint32_t mask() const { return (1u << bits) - 1; }

  uint32_t word(ByteReader& region, uint32_t index) const {
    return wordBits == 16 ? region.le16(wordOffset(index)) : region.le32(wordOffset(index));
  }
  uint32_t read(ByteReader& region, uint32_t index) const {
    return word(region, index) >> shift(index) & mask();
  }
};

/// An array of eight of the record held as a packed group.
struct PackedField {
  PackedGroup group;
  uint8_t models;
  uint8_t (RVX_DCBX_CONFIG::*array)[8];
};

constexpr uint32_t kWordBits = 32;
constexpr uint32_t kByteBits = 8;
constexpr uint32_t kNibbleBits = 4;
constexpr PackedField kPackedFields[] = {
    {{kGroupBandwidth, kWordBits, kByteBits}, kOnBrisaCorra, &C::PGBandwidthPercentage},
    {{kIeeeTrafficClass, kWordBits, kNibbleBits}, kOnY734, &C::IEEETrafficClass},
    {{kIeeeBandwidth, kWordBits, kByteBits}, kOnY734, &C::IEEETCBandwidth},
    {{kIeeeSelection, kWordBits, kByteBits}, kOnY734, &C::IEEETCTSA},
};

/// The priority group of each priority: read only, in two 16-bit words six bytes apart.
constexpr uint32_t kPrioritiesPerWord = 4;
constexpr PackedGroup kPriorityGroupWords[] = {
    {kPriorityGroups0, 16, kNibbleBits},
    {kPriorityGroups4, 16, kNibbleBits},
};

constexpr uint32_t kPriorities = 8;
constexpr uint32_t kClasses = 8;
constexpr uint32_t kFullBandwidth = 100;
constexpr uint32_t kSanPriority = 3;

uint32_t priorityGroup(ByteReader& region, uint32_t priority) {
  return kPriorityGroupWords[priority / kPrioritiesPerWord].read(region,
                                                                 priority % kPrioritiesPerWord);
}

uint32_t remainderOf(uint32_t share) {
  return share <= kFullBandwidth ? kFullBandwidth - share : 0;
}

struct FreeDeviceMemory {
  void operator()(uint8_t* memory) const { ioxutil_Free(memory); }
};
using RegionBuffer = std::unique_ptr<uint8_t, FreeDeviceMemory>;

/// The port's DCBX region, read whole.
struct DcbxRegionCopy {
  uint32_t code = 0;
  uint32_t length = 0;
  RegionBuffer bytes;

  MutableBytes span() const { return {bytes.get(), length}; }
};

struct RegionTexts {
  const char* exit;
  const char* noBuffer;
  const char* readFailed;
  const char* tooSmall;
};
constexpr RegionTexts kGetTexts{
    "Exit: oxutil_GetDCBXFlashConfig, rc=0x%x\n",
    "Exit: oxutil_GetDCBXFlashConfig, Cannot Allocate Buffer rc=0x%x\n",
    "oxutil_GetDCBXFlashConfig() : oxutil_GetFlashRegion(0x%x) failed with error %u\n",
    "tvGetDCBXConfig() : tvGetFlashRegion(0x%x) failed - buf too small %u bytes\n",
};
constexpr RegionTexts kSetTexts{
    "Exit: oxutil_SetDCBXFlashConfig, rc=0x%x\n",
    "Exit: oxutil_SetDCBXFlashConfig, Cannot Allocate Buffer rc=0x%x\n",
    "oxutil_GetDCBXFlashConfig() : oxutil_GetFlashRegion(0x%x) failed with error %u",
    "tvSetDCBXConfig() : tvGetFlashRegion(0x%x) failed - buf too small %u bytes",
};

/// Finds the region's code and length. A region under kDcbxRegionMin bytes, absent ones included,
/// lacks fields that the layout places in it and fails.
RVXGT_STATUS findRegion(RVXGT_HANDLE device, const RegionTexts& texts, uint32_t* code,
                        uint32_t* length) {
  uint32_t start = 0;
  const RVXGT_STATUS status = oxutil_GetDCBXPortRegion(device, code, length, &start);
  if (status != RVXGT_NONE) {
    DEV_LOG_FOR(device, kDevWarning, texts.exit, status);
    return status;
  }
  if (*length < kDcbxRegionMin) {
    DEV_LOG_FOR(device, kDevWarning, texts.tooSmall, *code, *length);
    return RVXGT_FAILED;
  }
  return RVXGT_NONE;
}

/// Finds and reads the region whole.
RVXGT_STATUS readRegion(RVXGT_HANDLE device, const RegionTexts& texts, DcbxRegionCopy* region) {
  RVXGT_STATUS status = findRegion(device, texts, &region->code, &region->length);
  if (status != RVXGT_NONE) return status;
  region->bytes.reset(static_cast<uint8_t*>(ioxutil_ZMalloc(region->length)));
  if (!region->bytes) {
    DEV_LOG_FOR(device, kDevWarning, texts.noBuffer, RVXGT_OUT_OF_MEMORY);
    return RVXGT_OUT_OF_MEMORY;
  }
  status = oxutil_GetFlashRegion(device, region->code, region->length, region->bytes.get());
  if (status != RVXGT_NONE) {
    DEV_LOG_FOR(device, kDevWarning, texts.readFailed, region->code, status);
  }
  return status;
}

/// The refusals both directions share: the handle, the model and the record.
RVXGT_STATUS checkCall(RVXGT_HANDLE device, const void* config, const RegionTexts& texts,
                       const char* nullText) {
  if (!isDeviceHandle(device)) {
    DEV_LOG_FOR(device, kDevRefusal, texts.exit, RVXGT_INVALID_HANDLE);
    return RVXGT_INVALID_HANDLE;
  }
  if (!oxutil_IsiSCSIGen2ChipSupported(globalDevice[device].hbaModel)) {
    DEV_LOG_FOR(device, kDevRefusal, texts.exit, RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL);
    return RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL;
  }
  if (config == nullptr) {
    DEV_LOG_FOR(device, kDevRefusal, nullText, RVXGT_INVALID_PARAMETER);
    return RVXGT_INVALID_PARAMETER;
  }
  return RVXGT_NONE;
}

void traceIeeeSettings(RVXGT_HANDLE device, const RVX_DCBX_CONFIG& config) {
  DEV_LOG_FOR(device, kDevTrace,
              "CEE DCBx - FCoE Enabled Bit Mask=0x%.2x; PFC Enabled Bit Mask=0x%.2x; Num TC "
              "PFCs=%d; iSCSI Enabled Bit Mask=0x%.2x\n",
              config.CEEFCoEEnabledMask, config.CEEPFCEnabledMask, config.CEENumTCPFCs,
              config.CEEiSCSIEnabledMask);
  DEV_LOG_FOR(device, kDevTrace,
              "IEEE DCBx Enabled=%d; Make Recommend=%d; PFC ConfigWilling=%d; ETS Config "
              "Willing=%d\n",
              config.IEEEDCBxEnabled, config.MakeRecommendation, config.PFCConfigWilling,
              config.ETSConfigWilling);
  DEV_LOG_FOR(device, kDevTrace,
              "IEEE DCBx - FCoE Enabled Bit Mask=0x%.2x; PFC Enabled Bit Mask=0x%.2x; Num TC "
              "PFCs=%d; iSCSI Enabled Bit Mask=0x%.2x\n",
              config.IEEEFCoEEnabledMask, config.IEEEPFCEnabledMask, config.IEEENumTCPFCs,
              config.IEEEiSCSIEnabledMask);
  for (uint32_t priority = 0; priority < kPriorities; ++priority) {
    DEV_LOG_FOR(device, kDevTrace, "IEEE Traffic Class for Priority %d=%d\n", priority,
                config.IEEETrafficClass[priority]);
  }
  for (uint32_t tc = 0; tc < kClasses; ++tc) {
    DEV_LOG_FOR(device, kDevTrace, "IEEE Traffic Class %d: Bandwidth=%d; TSA Assignment=%d\n", tc,
                config.IEEETCBandwidth[tc], config.IEEETCTSA[tc]);
  }
}

void decodeRegion(RVXGT_HANDLE device, uint8_t models, Bytes bytes, RVX_DCBX_CONFIG& config) {
  ByteReader region(bytes);
  for (const BitField& field : kBitFields) {
    if (!(field.models & models)) continue;
    const uint32_t value = (region.u8(field.offset) & field.mask) >> std::countr_zero(field.mask);
    if (field.narrow) {
      config.*field.narrow = static_cast<uint8_t>(value);
    } else {
      config.*field.wide = value;
    }
  }
  for (const PackedField& field : kPackedFields) {
    if (!(field.models & models)) continue;
    for (uint32_t i = 0; i < std::size(config.*field.array); ++i) {
      (config.*field.array)[i] = static_cast<uint8_t>(field.group.read(region, i));
    }
  }
  config.SANPriorityCoS = kSanPriority;
  if (models == kOnY512) {
    config.PriorityTxMode = 0;
    config.LANBandwidthPercentage = remainderOf(config.SANBandwidthPercentage);
    return;
  }

  uint32_t fcoeGroup = kDcbxGroups;
  for (uint32_t priority = 0; priority < kPriorities; ++priority) {
    const uint32_t group = priorityGroup(region, priority);
    DEV_LOG_FOR(device, kDevTrace, "tvGetDCBXConfig() COSPriorityGroup[%u]=%u\n", priority, group);
    if (priority == config.FCoEPriorityCoS) fcoeGroup = group;
  }
  config.SANBandwidthPercentage = 0;
  config.LANBandwidthPercentage = 0;
  if (fcoeGroup < kDcbxGroups) {
    config.SANBandwidthPercentage = config.PGBandwidthPercentage[fcoeGroup];
    config.LANBandwidthPercentage = remainderOf(config.SANBandwidthPercentage);
  }
  if (models == kOnY734) traceIeeeSettings(device, config);
}

/// Whether every field the model stores fits its place in the region.
bool fitsLayout(uint8_t models, const RVX_DCBX_CONFIG& config) {
  for (const BitField& field : kBitFields) {
    if (field.mask == 0) continue;  // holds nothing, and a shift by the whole width is undefined
    const uint32_t widest = field.mask >> std::countr_zero(field.mask);
    if ((field.models & models) && recordValue(config, field) > widest) return false;
  }
  for (const PackedField& field : kPackedFields) {
    if (!(field.models & models)) continue;
    for (uint8_t value : config.*field.array) {
      if (value > field.group.mask()) return false;
    }
  }
  return true;
}

/// Stores the fields that differ; true when one did.
bool encodeRegion(uint8_t models, const RVX_DCBX_CONFIG& config, MutableBytes bytes) {
  ByteReader region(bytes);
  ByteWriter writer(bytes);
  bool changed = false;
  for (const BitField& field : kBitFields) {
    if (!(field.models & models)) continue;
    const uint8_t old = region.u8(field.offset);
    const uint32_t value = recordValue(config, field) << std::countr_zero(field.mask);
    const uint8_t updated = static_cast<uint8_t>((old & ~field.mask) | (value & field.mask));
    if (updated == old) continue;
    writer.u8(field.offset, updated);
    changed = true;
  }
  for (const PackedField& field : kPackedFields) {
    if (!(field.models & models)) continue;
    const PackedGroup& group = field.group;
    for (uint32_t i = 0; i < std::size(config.*field.array); ++i) {
      const uint32_t old = group.word(region, i);
      const uint32_t mask = group.mask() << group.shift(i);
      const uint32_t updated = (old & ~mask) | uint32_t{(config.*field.array)[i]} << group.shift(i);
      if (updated == old) continue;
      writer.le32(group.wordOffset(i), updated);
      changed = true;
    }
  }
  return changed;
}

}  // namespace

RVXGT_STATUS oxutil_GetDCBXFlashConfig(RVXGT_HANDLE device, RVX_DCBX_CONFIG* config) {
  RVXGT_STATUS status = checkCall(device, config, kGetTexts,
                                  "Exit: oxutil_GetDCBXFlashConfig, Null Input Buffer rc=0x%x\n");
  if (status != RVXGT_NONE) return status;
  DcbxRegionCopy region;
  status = readRegion(device, kGetTexts, &region);
  if (status != RVXGT_NONE) return status;
  decodeRegion(device, modelBits(globalDevice[device].hbaModel), region.span(), *config);
  DEV_LOG_FOR(device, kDevTrace, kGetTexts.exit, RVXGT_NONE);
  return RVXGT_NONE;
}

RVXGT_STATUS oxutil_SetDCBXFlashConfig(RVXGT_HANDLE device, const RVX_DCBX_CONFIG* config) {
  RVXGT_STATUS status = checkCall(device, config, kSetTexts,
                                  "Exit: oxutil_SetDCBXFlashConfig, Null Input Buffer rc=0x%x\n");
  if (status != RVXGT_NONE) return status;
  const int32_t model = globalDevice[device].hbaModel;
  const uint8_t models = modelBits(model);
  const uint64_t total = uint64_t{config->LANBandwidthPercentage} + config->SANBandwidthPercentage;
  if (model == kModelY512 && total != kFullBandwidth && total != 0) {
    DEV_LOG_FOR(device, kDevRefusal,
                "Exit: oxutil_SetDCBXFlashConfig, Invalid Input Data BW Total, rc=0x%x\n",
                RVXGT_INVALID_PARAMETER);
    return RVXGT_INVALID_PARAMETER;
  }
  // A value wider than its place would be stored cut, as another setting.
  if (!fitsLayout(models, *config)) {
    DEV_LOG_FOR(device, kDevRefusal, kSetTexts.exit, RVXGT_INVALID_PARAMETER);
    return RVXGT_INVALID_PARAMETER;
  }

  uint32_t code = 0;
  uint32_t length = 0;
  status = findRegion(device, kSetTexts, &code, &length);
  if (status != RVXGT_NONE) return status;
  // The whole region is rewritten, and only when a field changed. The edit runs once the region
  // has been read, which tells a failed read from a failed write.
  bool read = false;
  status =
      rewriteFlashRegion(device, code, 0, length, RegionChecksum::kNone, [&](MutableBytes bytes) {
        read = true;
        return encodeRegion(models, *config, bytes) ? RVXGT_NONE : kRegionUnchanged;
      });
  if (status != RVXGT_NONE && !read) {
    if (status == RVXGT_OUT_OF_MEMORY) {
      DEV_LOG_FOR(device, kDevWarning, kSetTexts.noBuffer, status);
    } else {
      DEV_LOG_FOR(device, kDevWarning, kSetTexts.readFailed, code, status);
    }
    return status;
  }
  if (status != RVXGT_NONE && model == kModelY512) {
    DEV_LOG_FOR(
        device, kDevWarning,
        "tvSetDCBXConfig: Error Writing DCBX Region( x%X, %ubytes  ) failed with error %u\n", code,
        length, status);
    status = RVXGT_FAILED;
  } else if (status != RVXGT_NONE) {
    DEV_LOG_FOR(
        device, kDevWarning,
        "tvSetDCBXConfig: ox_k7k_write_flash_region( x%X, %ubytes  ) failed with error %u\n", code,
        length, status);
  }
  DEV_LOG_FOR(device, kDevTrace, kSetTexts.exit, status);
  return status;
}

RVXGT_STATUS oxutil_GetBandwidthConfig(RVXGT_HANDLE device, uint8_t* summary) {
  if (summary == nullptr) return RVXGT_INVALID_PARAMETER;
  RVX_DCBX_CONFIG config{};
  const RVXGT_STATUS status = oxutil_GetDCBXFlashConfig(device, &config);
  if (status != RVXGT_NONE) return status;
  DcbxBandwidthSummary report{};
  report.strictPriority = config.PriorityTxMode;
  report.sanBandwidth = config.SANBandwidthPercentage;
  report.lanUnusedToSan = config.LANUnusedBandwidthToSAN;
  report.sanUnusedToLan = config.SANUnusedBandwidthToLAN;
  report.lanBandwidth = config.LANBandwidthPercentage;
  report.priority =
      globalDevice[device].hbaModel == kModelY512 ? config.SANPriorityCoS : config.FCoEPriorityCoS;
  memcpy(summary, &report, sizeof report);
  return RVXGT_NONE;
}
