// The combination of an image's components into the working buffer that an update writes from:
// every component that applies to the adapter lands at its own offset, boot codes personalised on
// the way, and the image layout table lands at offset 0 with a fresh time stamp and checksum.
#pragma once

#include <cstdint>
#include <span>

#include "base/bytes.h"
#include "oxfu/image_layout.h"
#include "oxfu/oxfu_records.h"
#include "oxfu/oxfu_regions.h"

/// The copy operation (region_writers.h) a dispatcher row calls.
enum class ComponentCopy : uint8_t {
  kFirmware,            ///< oxfuUpdateK7KFirmware
  kGeneric,             ///< oxfuUpdateGeneric
  kCrbInit,             ///< oxfuUpdateK7KCRBInitRegion
  kPegtune,             ///< oxfuUpdateK7KPegTuneRegion
  kBoardConfig,         ///< oxfuUpdateK7KBoardConfigRegion
  kBootLoader,          ///< oxfuUpdateK7KBootLoaderRegion
  kK7KFcoeBootCode,     ///< oxfuUpdateK7KFCoEBootCode
  kBrisaFcoeBootCode,   ///< oxfuUpdateBrisaFCoEBootCode
  kK7KIscsiBootCode,    ///< oxfuUpdateK7KiSCSIBootCode
  kBrisaIscsiBootCode,  ///< oxfuUpdateBrisaiSCSIBootCode
  kK7KNicBootCode,      ///< oxfuUpdateK7KNICBootCode
  kBrisaNicBootCode,    ///< oxfuUpdateBrisaNICBootCode
  kK7KNicPartition,     ///< oxfuUpdateK7KNICPartition
};

/// The dispatchers' internal failure codes.
enum CombineFailure : uint32_t {
  kCombineIscsiBootCode = 235,  ///< also the Brisa FC boot code
  kCombineFirmware = 237,
  kCombineBootCode = 238,  ///< FCoE boot code, K7K per-function boot codes, Corra generic regions
  kCombineOther = 241,
};

/// No device ID is stamped into the component.
inline constexpr uint16_t kNoStampedId = 0;

/// One row of a family's dispatcher table.
struct CombineRow {
  uint8_t code;
  ComponentCopy copy;
  uint16_t stampedDeviceId;  ///< kNoStampedId for none
  CombineFailure failure;
  const char* label;  ///< what the start and end messages name ("K7K FCOE Bootcode")
};

/// The rows of a family; a code without a row is logged at level 2, not copied, and counts as
/// combined.
std::span<const CombineRow> combineRows(OxfuFamily family);
const CombineRow* findCombineRow(OxfuFamily family, uint8_t code);

/// The combining steps: the number of components combined, or a negative value at the first
/// failure (the table is then not copied). `ignored` is not used. `destination` is as large as the
/// image.
int32_t oxfuCombineK7KImageComponentsInBuffer(MutableBytes destination, Bytes image,
                                              uint16_t ignored, uint16_t cardType,
                                              const OXFU_ADAPTER_IDENTITY& identity);
int32_t oxfuCombineBrisaImageComponentsInBuffer(MutableBytes destination, Bytes image,
                                                uint16_t ignored, uint16_t cardType,
                                                const OXFU_ADAPTER_IDENTITY& identity);
int32_t oxfuCombineCorraImageComponentsInBuffer(MutableBytes destination, Bytes image,
                                                uint16_t ignored, uint16_t cardType,
                                                const OXFU_ADAPTER_IDENTITY& identity);
/// The one combining walk behind the three.
int32_t combineImageComponents(OxfuFamily family, MutableBytes destination, Bytes image,
                               uint16_t cardType, const OXFU_ADAPTER_IDENTITY& identity);

/// The dispatchers: 0 when the component was combined or left alone, else the row's failure.
uint32_t oxfuCombineK7KImage(MutableBytes destination, const ILT_Region_t& region, Bytes image,
                             OXFU_ADAPTER_IDENTITY identity);
uint32_t oxfuCombineBrisaImage(MutableBytes destination, const ILT_Region_t& region, Bytes image,
                               OXFU_ADAPTER_IDENTITY identity);
uint32_t oxfuCombineCorraImage(MutableBytes destination, const ILT_Region_t& region, Bytes image,
                               OXFU_ADAPTER_IDENTITY identity);
