// The update of a converged adapter's flash from a combined image, one region at a time, and the
// read-back comparison of a card's flash with an image. The three family drivers and the
// comparison are one skeleton: each family is a FamilyUpdate, whose region table says for every
// region code what is written, how, with which progress code and which failure status.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/bytes.h"
#include "oxfu/image_layout.h"
#include "oxfu/oxfu_binding.h"
#include "oxfu/oxfu_records.h"
#include "oxfu/oxfu_regions.h"
#include "oxfu/update_progress.h"

/// The longest update sequence.
inline constexpr uint32_t kMaxSequence = 13;

/// Builds a family's region codes in write order; `count` gets their number.
void oxfuInitK7KFlashUpdateSequence(uint32_t* sequence, uint32_t* count, uint16_t chipRevision,
                                    uint32_t skipVpd);
void oxfuInitBrisaFlashUpdateSequence(uint32_t* sequence, uint32_t* count, uint32_t skipVpd);
void oxfuInitCorraFlashUpdateSequence(uint32_t* sequence, uint32_t* count);

/// The write through which a row's region reaches the card.
enum class RegionWriter : uint8_t {
  kEntryWrite,            ///< the entry's WriteFlashRegion callback
  kK7KFcOptionRom,        ///< oxfuFCUpdateK7KOptionRom
  kK7KEthernetOptionRom,  ///< oxfuEthernetUpdateK7KOptionRom
};

/// What a CRBinit row does besides the write.
enum class CrbInitRule : uint8_t {
  kNone,
  /// A failed write is logged at level 2 and ignored on the K7K iSCSI-function entry.
  kIgnoreFailureOnK7KIscsi,
  /// Brisa: skipped while the running firmware is one of kCrbInitSkipFirmware (iSCSI-function
  /// entry only); a failed write is ignored on the Brisa or K7K iSCSI-function entry.
  kBrisa,
};

/// One row of a family's region table.
struct RegionRow {
  uint8_t code;
  uint32_t progress;       ///< an OXFU_UPDATE_STEP, or kNoProgress
  bool tableAppended;      ///< the refreshed image layout table follows the component
  bool keepsOxcDefaults;   ///< the card's OXC defaults are carried into the new boot code
  uint32_t failureStatus;  ///< the status of a failed write
  RegionWriter writer;
  CrbInitRule crbInit;
  bool compared;              ///< the read-back comparison compares this region
  bool compareTable;          ///< ... with the table length appended
  bool compareKeepsDefaults;  ///< ... and the card's OXC defaults carried in
};

/// Where a family's driver carries the OXC defaults, and what a failure to do so means.
enum class OxcDefaultsRule : uint8_t {
  /// Into the region buffer after the component is placed. A failed read of the card's region or a
  /// failed preservation gives the row's status and nothing is written.
  kInRegionBuffer,
  /// Into the component inside the combined buffer before the region buffer is assembled; a failed
  /// read or preservation is only logged and the region is written anyway (Corra).
  kInComponentLogged,
};

/// How the VPD regions are updated after the sequence.
enum class VpdRule : uint8_t {
  kFirstVpdEntry,  ///< K7K: the first 0x81 entry, VPD status 18 without one
  kVpdAndFcPorts,  ///< Brisa: 0x81, 0x14, 0x16 entries in list order
  kEveryVpdEntry,  ///< Corra: each 0x81 entry; a failure makes the result 39
};

/// The slot of the K7K update sequence that the firmware code of the chip revision fills (0x74 for
/// revision 84, 0x97 for 88 and 92 on); 0 names no region, so the slot is left out for any other
/// revision and no firmware region is expected or written.
inline constexpr uint8_t kFirmwareOfRevision = 0;

/// One family's skeleton settings.
struct FamilyUpdate {
  OxfuFamily family;
  const char* name;  ///< the driver's name, the first word of its messages
  std::span<const RegionRow> rows;
  std::span<const uint8_t> sequence;  ///< region codes in write order, VPD codes last
  uint32_t skippableVpdCodes;         ///< the VPD codes at its end that a skip leaves out
  OxcDefaultsRule oxcDefaults;
  VpdRule vpd;
  bool failureByRegionCode;  ///< the result of a failed region is oxfuGetUpdateErrorCode (Corra)
  bool emptyListFails;       ///< an empty layout list gives 1 at once, without progress 10 (Corra)
  bool stopsOnValidation;  ///< a validation or combining failure returns at once after progress 10
  bool pauseAfterVpd;      ///< one more second after the VPD step (Corra)
};

extern const FamilyUpdate kK7KUpdate;
extern const FamilyUpdate kBrisaUpdate;
extern const FamilyUpdate kCorraUpdate;
/// The skeleton of a device ID's family, or null for none of the three.
const FamilyUpdate* familyUpdateFor(uint32_t deviceId);
/// The row of `code`, or null: a code of the sequence without a row (the VPD codes) is left to the
/// VPD step.
const RegionRow* findRegionRow(const FamilyUpdate& family, uint32_t code);

/// The Brisa running firmware levels that skip the CRBinit region: 5.2.14 to 5.2.18, and 5.6.2.
struct FirmwareRange {
  uint32_t major;
  uint32_t minor;
  uint32_t subFirst;
  uint32_t subLast;
};
extern const FirmwareRange kCrbInitSkipFirmware[2];

/// The code that ends the regions of a card's flash layout list.
inline constexpr uint32_t kFltListEndCode = 0xFF;

/// The least work buffer for a region's previous contents; it grows to the largest flash region
/// whose row keeps the OXC defaults, so a read never passes it.
inline constexpr uint32_t kBootWorkBufferMin = 0x40000;
uint32_t workBufferSize(const FamilyUpdate& family, const OXFU_FLT_LIST& list);

/// Pauses of an update, in seconds.
inline constexpr uint32_t kRegionPauseSeconds = 2;
inline constexpr uint32_t kSequencePauseSeconds = 1;

/// The K7K firmware region of a chip revision: 0x74 for 84, 0x97 for 88 and for 92 and above, else
/// 0 (none).
uint8_t k7kFirmwareRegion(uint16_t chipRevision);
inline constexpr uint16_t kK7KRevisionFirmware97 = 88;
inline constexpr uint16_t kK7KRevisionsFrom = 92;

/// The family's sequence, as its oxfuInit...FlashUpdateSequence builds it (Corra takes no skip).
std::vector<uint32_t> updateSequence(const FamilyUpdate& family, uint16_t chipRevision,
                                     bool skipVpd);

/// One region that the walk below hands on: the sequence's code, the table entry of the combined
/// image that applies to the adapter, and one flash region of the same code.
struct RegionVisit {
  const RegionRow* row;  ///< null for a code without a row (VPD)
  ILT_Region_t region;
  OxfuFltRegion flash;
};
using RegionVisitor = std::function<uint32_t(const RegionVisit& visit)>;

/// The walk that the drivers and the comparison share: for each code of `sequence` in order, every
/// table entry of `combined` with that code that applies to the adapter (logging the skips as the
/// family's driver, under `name`), and for each every flash region of that code in `list`. Stops at
/// the first non-zero result of `visit` and returns it.
uint32_t walkUpdateRegions(const FamilyUpdate& family, const char* name,
                           std::span<const uint32_t> sequence, Bytes combined,
                           uint16_t chipRevision, uint16_t cardType, const OXFU_FLT_LIST& list,
                           const RegionVisitor& visit);

/// Assembles what a region receives: 0xFF, the component at the start, and the combined image's
/// layout table (its tableLength bytes) right after it when `appendTable`. 5 when that does not
/// fit `region`, which is then left as it was.
uint32_t assembleRegionBuffer(Bytes combined, const ILT_Region_t& region, bool appendTable,
                              MutableBytes buffer);

/// The family drivers. Before the first write every applying component is checked against every
/// flash region of its code, its appended table included (status 5). A region left unwritten for
/// lack of memory gives 4; a boot-code region whose previous contents cannot be read gives the
/// row's status. Progress goes to `progress` when there is one.
uint32_t oxfuFlashUpdateK7K(void* context, int32_t entry, uint32_t deviceId,
                            uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                            uint16_t chipRevision, const char* modelText, uint32_t imageSize,
                            const uint8_t* image, OXFU_PROGRESS_CALLBACK progress);
uint32_t oxfuFlashUpdateBrisa(void* context, int32_t entry, uint32_t deviceId,
                              uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                              uint16_t chipRevision, const char* modelText, uint32_t imageSize,
                              const uint8_t* image, OXFU_PROGRESS_CALLBACK progress);
uint32_t oxfuFlashUpdateCorra(void* context, int32_t entry, uint32_t deviceId,
                              uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                              uint16_t chipRevision, const char* modelText, uint32_t imageSize,
                              const uint8_t* image, OXFU_PROGRESS_CALLBACK progress);

/// The one skeleton behind the three drivers.
uint32_t runFamilyUpdate(const FamilyUpdate& family, void* context, int32_t entry,
                         uint32_t deviceId, uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                         uint16_t chipRevision, const char* modelText, Bytes image,
                         OXFU_PROGRESS_CALLBACK progress);

/// Validates an image against the adapter and, when given, its flash layout: table, card type,
/// every applying component, the sequence and the region sizes. The card type and versions go to
/// the outputs that are given. 5, 6, 9, 25, 28 or 2.
uint32_t oxfuValidateFlash(uint32_t deviceId, uint32_t subsystemDeviceId,
                           uint32_t subsystemVendorId, uint16_t chipRevision, Bytes image,
                           OXFU_COMPONENT_VERSIONS* versions, uint16_t* cardType,
                           const OXFU_FLT_LIST* list);

/// The sequence check: 2 for no converged family, 25 for an empty table, 28 when no code of the
/// sequence is in the table, 5 when a region is larger than its flash region.
uint32_t oxfuValidateFlashUpdateSequence(uint32_t deviceId, uint16_t chipRevision, Bytes image,
                                         const OXFU_FLT_LIST* list);

/// Every component that applies to the adapter, with the image layout table where its row appends
/// one, must fit every flash region of its code in the list: 0, else 5 (each misfit logged).
uint32_t oxfuCheckRegionFit(const FamilyUpdate& family, Bytes image, uint16_t cardType,
                            uint16_t chipRevision, const OXFU_FLT_LIST& list);

/// Compares the card's flash with what an update from `image` would have written: 0, 36 for a
/// difference, 37 for an unreadable region, and the validation statuses.
uint32_t oxfuPostValidateFlash(void* context, int32_t entry, uint32_t deviceId,
                               uint32_t subsystemDeviceId, uint32_t subsystemVendorId,
                               uint16_t chipRevision, const char* modelText, uint32_t imageSize,
                               const uint8_t* image);

/// The running firmware's version: the entry's callback, else the firmware region's bytes 4, 5 and
/// the u16 at 6. 28 when the family has no firmware region for the revision, 27 for a null output.
inline constexpr uint32_t kFirmwareMajorByte = 4;
inline constexpr uint32_t kFirmwareMinorByte = 5;
inline constexpr uint32_t kFirmwareSubMinorWord = 6;
inline constexpr uint32_t kFirmwareVersionBytes = 8;
uint32_t oxfuGetAdapterFWVersion(void* context, int32_t entry, uint32_t deviceId,
                                 uint16_t chipRevision, uint32_t* major, uint32_t* minor,
                                 uint32_t* subMinor);

/// The status of a failed region by its code (1 for a code without a row).
uint32_t oxfuGetUpdateErrorCode(uint32_t code, uint32_t deviceId);
struct UpdateErrorRow {
  uint8_t code;
  uint32_t status;
  uint32_t brisaStatus;  ///< the status on a Brisa device ID, where it differs; else 0
};
std::span<const UpdateErrorRow> updateErrorCodes();

/// Returns 0 and does nothing; no caller.
uint32_t oxfuCompareILTWithFLT(void* context, int32_t entry, uint32_t deviceId, Bytes image,
                               const OXFU_FLT_LIST* list);
