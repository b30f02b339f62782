// The LUNs of a target, found on demand: REPORT LUNS for the list, then per LUN an INQUIRY, a READ
// CAPACITY and the Device Identification page for its world-wide unique LUN name (WWULN). The
// result is the slot's LUN table, which lives as long as one display needs it. Also the LUN
// display and prompt and the comma-separated LUN list text that the boot-LUN prompt uses.
#pragma once

#include <cstdint>

#include "access/scsi.h"
#include "ports/port_record.h"

// Buffers of the scan.
inline constexpr uint32_t kReportLunsData = 16 * 1024 + 16;
inline constexpr uint32_t kReportLunsSense = 1280;
inline constexpr uint32_t kLunInquiryData = 1280;
inline constexpr uint32_t kLunInquirySense = 1280;
inline constexpr uint32_t kDeviceIdData = 64;
inline constexpr uint32_t kDeviceIdSense = 320;
/// The page and offsets of the Device Identification INQUIRY.
inline constexpr uint8_t kDeviceIdPage = 0x83;
inline constexpr uint32_t kDeviceIdOffset = 8;
/// INQUIRY byte ranges of the three texts.
inline constexpr uint32_t kInquiryVendorAt = 8;
inline constexpr uint32_t kInquiryProductAt = 16;
inline constexpr uint32_t kInquiryRevisionAt = 32;
// The texts' fields hold their INQUIRY bytes and a terminator.
static_assert(sizeof(LUNENTRY::Vendor) == kInquiryProductAt - kInquiryVendorAt + 1);
static_assert(sizeof(LUNENTRY::ProdID) == kInquiryRevisionAt - kInquiryProductAt + 1);
static_assert(sizeof(LUNENTRY::ProdRv) == 5);
static_assert(sizeof(LUNENTRY::WWULN) == 32);
/// The WWULN text: two hex digits per byte, joined by "-".
inline constexpr uint32_t kWwulnTextSize = 128;
/// The LUN argument that shows every LUN.
inline constexpr int32_t kAllLuns = -1;
/// Room added to the measured LUN list text for ",(ALL)".
inline constexpr uint32_t kLunListSlack = 1024;
/// The scratch each "%d," is measured in.
inline constexpr uint32_t kLunNumberScratch = 127;

/// The WWULN exchanged with HBATGT_RetrieveWWULunNumberForLun; zeroed by the caller.
struct WwulnRecord {
  uint16_t LunNum;  ///< set by the caller
  uint8_t WWULN[sizeof(LUNENTRY::WWULN)];
  uint16_t WWULNSize;  ///< as the page gives it
};

/// The query context of the WWULN read.
struct WwulnQuery {
  uint32_t flags;       ///< kWwulnQueryAsk
  uint32_t offset;      ///< of the identifier in the page
  ScsiAddress address;  ///< the node's, with the LUN word of the record
  /// The LUN's INQUIRY texts, empty when it has none yet.
  char Vendor[sizeof(LUNENTRY::Vendor)];
  char ProdID[sizeof(LUNENTRY::ProdID)];
};
inline constexpr uint32_t kWwulnQueryAsk = 0x40000000;
/// The storage array whose LUNs are never asked for their WWULN, by the start of its INQUIRY
/// vendor and product texts.
inline constexpr const char* kWwulnExemptVendor = "JORL";
inline constexpr const char* kWwulnExemptProduct = "KT218";

/// Scans the slot's LUNs into a new LUN table (at most kMaxLunsPerTarget). 0 when a capacity was
/// read and the last command succeeded; 103 without port; 101 without memory; else 99 with the
/// device message stored (a target without LUNs gives 99 and no table). `quiet` traces a REPORT
/// LUNS failure at level 900 instead of 50.
int32_t HBATGT_LoadTgtLunInfo(uint32_t instance, uint32_t slot, uint32_t quiet);
/// Shows the slot's LUNs, or the one numbered `lun` (kAllLuns: all); 0, 100 without port.
int32_t HBATGT_DispTgtLunInfo(uint32_t instance, uint32_t slot, int32_t lun);
/// Scans when needed, prompts for a LUN in interactive mode, shows it and frees the table. 0, 113
/// (no port), 100, 101 or the scan's result.
int32_t HBATGT_DisplayLUN(hbaEntry_t* hba, uint32_t slot);
/// Menu item "List LUN information": a session-active target of the current port; 103 without.
uint32_t HBATGT_ListLun();
int32_t HBATGT_ListLun_Implementation(hbaEntry_t* hba);

/// The length of the LUN list text of `count` entries; 0, 100 for a null argument.
int32_t estimate_buff_len_before_buildLunList(uint32_t count, const LUNENTRY* luns,
                                              uint32_t* length);
/// The text "0,1,5" into `buffer` of `size` bytes, cut to fit; 0, 100 for a null argument or a
/// negative count.
int32_t buildLunList_v2(char* buffer, uint32_t size, int32_t count, const LUNENTRY* luns);
/// The same text without a bound; the end of the text. Nothing calls it.
char* buildLunList(char* buffer, uint32_t count, const LUNENTRY* luns);

/// Reads the WWULN of the record's LUN on the slot; 0 (zeros when none was read), 100 for a null
/// record or when the node record cannot be read. The LUN's INQUIRY texts are taken from the
/// slot's LUN table when it holds the LUN.
int32_t HBATGT_RetrieveWWULunNumberForLun(uint32_t instance, uint32_t slot, WwulnRecord* record);
/// The page query itself; 0 in every answered case, -1 for a null argument.
int32_t HBATGT_RetrieveWWULunNumberForLun_impl(RVXGT_HANDLE device, WwulnQuery* query,
                                               WwulnRecord* record);
/// Sets the query flag and the identifier offset, the flag clear for a LUN of the exempt storage
/// array; 100 for a null context, else 0.
int32_t HBATGT_UpdateTargetWithOEMParameters(WwulnQuery* query);
/// The bytes as upper-case hex pairs joined by "-" in a static text the next call overwrites; a
/// length outside 0..31 counts as 32; "" for null bytes.
const char* HBATGT_GetWWULNStr(const uint8_t* bytes, int32_t length);
/// The text of a record's identifier; "" for null. Nothing calls it.
const char* HBATGT_WWULN2Str(const WwulnRecord* record);
