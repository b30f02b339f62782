// The DCBX TLVs that a Brisa or Corra port's firmware holds, fetched fresh for each display and
// shown decoded or as raw bytes, set by set in the order Current, Local, Remote.
#include "screens/dcbx_tlv_display.h"

#include <array>
#include <memory>
#include <string>

#include "adapter/dcbx_settings.h"
#include "api/dcbx_api.h"
#include "core/trace.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"

namespace {

constexpr const char* kDetailRule =
    "---------------------------------------------------------------------\n";
constexpr const char* kRawRule =
    "-----------------------------------------------------------------\n";
constexpr uint32_t kBytesPerLine = 8;
/// The longest list of a group's priorities that is still extended.
constexpr size_t kPriorityListChars = 60;

const char* yesNo(uint32_t value) { return value != 0 ? "Yes" : "No"; }

// With no port loaded the callers pass -1 cast to unsigned, which equals kCurrentPortInstance. The
// capability tests therefore take it as a request for the current port, not as a slot number.
bool tlvSupported(uint32_t instance) {
  return hba_isBrisaAdapter(instance) != 0 || hba_isCorraAdapter(instance) != 0;
}

/// The three sets in display order.
struct LabelledSet {
  const char* label;
  // Borrowed from the record given to orderedSets, which must outlive the array.
  const RVX_DCBX_TLV_SET* set;
};
std::array<LabelledSet, 3> orderedSets(const RVX_DCBX_TLV_DATA& tlvs) {
  // Labels are matched to sets by position, so kDcbxSetLabels must keep the order Current, Local,
  // Remote; a changed order there would mislabel the data without any error.
  return {{{kDcbxSetLabels[0], &tlvs.Current},
           {kDcbxSetLabels[1], &tlvs.Local},
           {kDcbxSetLabels[2], &tlvs.Remote}}};
}

/// The four lines every per-set routine begins with; false (after the trace) for a null argument.
bool setHeader(const char* routine, const char* label, const RVX_DCBX_TLV_SET* set,
               const char* valid) {
  // Tested before the first line is printed, so a null argument leaves no half-finished block on
  // the screen. The callers return at once on false and may use `set` freely after true.
  if (label == nullptr || set == nullptr) {
    LOG_TRACE("%s: ID is NULL or tlv is NULL\n", routine);
    return false;
  }
  PRINT("\nDCBX Parameter Information\n");
  PRINT("   Parameter Type: %s\n", label);
  PRINT("   Pad Byte Present: %s\n", "N/A");
  // A null `valid` shows the set's own Valid flag; a text replaces it, as
  // displayDCBXDetailTLVOtherParams does with "N/A".
  PRINT("   DCBX Parameter Valid: %s\n", valid != nullptr ? valid : yesNo(set->Valid));
  return true;
}

/// Eight bytes a line, with `indent` before them.
void printBytes(const char* indent, const uint8_t* bytes, size_t count) {
  // Only whole lines are printed. The condition keeps all eight reads inside `count` and drops a
  // remainder: 20 bytes give two lines, and the last four are not shown.
  for (size_t at = 0; at + kBytesPerLine <= count; at += kBytesPerLine) {
    const uint8_t* b = bytes + at;
    PRINT("%s%.2x %.2x %.2x %.2x %.2x %.2x %.2x %.2x \n", indent, b[0], b[1], b[2], b[3], b[4],
          b[5], b[6], b[7]);
  }
}

/// The fetch of both records for the current port; the caller has ruled out a missing port.
RVXGT_STATUS fetchTlvs(const hbaEntry_t& hba, RVX_DCBX_CONTROL* control, RVX_DCBX_TLV_DATA* tlvs) {
  *control = RVX_DCBX_CONTROL{};
  *tlvs = RVX_DCBX_TLV_DATA{};
  // The callers leave `control` uninitialised; after the clearing above, a field that the call
  // does not fill prints as 0.
  return RVGetiDCBXData(hba.device, control, tlvs);
}

void printTypeAndLength(uint32_t length, uint32_t type) {
  PRINT("DCBX Parameter Length: %u\n", length);
  PRINT("DCBX Parameter Type: %u\n", type);
}

}  // namespace

void displayDCBXDetailTLV_PriorityGroupsParams(const char* label, const RVX_DCBX_TLV_SET* set) {
  if (!setHeader(__func__, label, set, nullptr)) return;
  const DcbxPriorityEntry* p = set->PriorityTable;
  PRINT("\nDCBX Parameter Data\n");
  // Priorities are printed in pairs with the odd one first: 1, 0, then 3, 2 and so on. The last
  // priority is reached only while kDcbxPriorities is even.
  for (uint32_t odd = 1; odd < kDcbxPriorities; odd += 2) {
    PRINT("   Priority Group ID of Priority %u:%d\n", odd, p[odd].group);
    PRINT("   Priority Group ID of Priority %u:%d\n", odd - 1, p[odd - 1].group);
    // A blank line separates the pairs; the test for a following odd priority keeps it from
    // appearing after the last one.
    if (odd + 2 < kDcbxPriorities) PRINT("\n");
  }
  // Group 0 carries the blank line that sets the percentages apart from the priorities, so the
  // loop below starts at 1.
  PRINT("\n   Priority Group 0 Percentage:%d\n", set->GroupTable[0].bandwidth);
  for (uint32_t group = 1; group < kDcbxGroups; ++group) {
    PRINT("   Priority Group %u Percentage:%d\n", group, set->GroupTable[group].bandwidth);
  }
  PRINT("\n   Number of Traffic Classes Supported: %u\n", set->PGNumTCs);
}

void displayDCBXDetailTLV_PFCEnabledParams(const char* label, const RVX_DCBX_TLV_SET* set) {
  if (!setHeader(__func__, label, set, nullptr)) return;
  PRINT("\nDCBX Parameter Data\n");
  for (uint32_t priority = 0; priority < kDcbxPriorities; ++priority) {
    PRINT("   PFC Enabled on Priority %u:%s\n", priority,
          yesNo(set->PriorityTable[priority].pfcEnabled));
  }
  PRINT("\n   Number of Traffic Classes Supported: %u\n", set->PFCNumTCs);
}

void displayDCBXDetailApplicationTLVParams(const char* label, const RVX_DCBX_TLV_SET* set) {
  if (!setHeader(__func__, label, set, nullptr)) return;
  // AppCount comes from the adapter, so it is capped before it bounds the walk through AppTable. A
  // count of 0 leaves just the header lines.
  const uint32_t count = set->AppCount < kDcbxAppEntries ? set->AppCount : kDcbxAppEntries;
  for (uint32_t i = 0; i < count; ++i) {
    const RVX_DCBX_APP_ENTRY& app = set->AppTable[i];
    PRINT("\n   Application Protocol ID : 0x%x\n", app.protocolId);
    PRINT("\nDCBX Parameter Data\n");
    // Bit n of the map stands for priority n: a map of 0x08 prints "Yes" for priority 3 and "No"
    // for the others.
    for (uint32_t bit = 0; bit < kDcbxPriorities; ++bit) {
      PRINT("   Bit %u Protocol traffic enabled on Priority %u: %s\n", bit, bit,
            yesNo(app.userPriorityMap & (1u << bit)));
    }
  }
}

void displayDCBXDetailTLVOtherParams(const char* label, const RVX_DCBX_TLV_SET* set) {
  if (!setHeader(__func__, label, set, "N/A")) return;
  for (uint32_t g = 0; g < kDcbxGroups; ++g) {
    const DcbxGroupEntry& group = set->GroupTable[g];
    std::string priorities;
    for (uint32_t p = 0; p < kDcbxPriorities; ++p) {
      // The length is tested before a number is added, so the list may end slightly above the
      // limit but never in the middle of a number. Priority bits 0x0A give "1, 3"; eight
      // single-digit priorities need 22 characters, well below it.
      if ((group.priorities & (1u << p)) == 0 || priorities.size() >= kPriorityListChars) continue;
      if (!priorities.empty()) priorities += ", ";
      priorities += std::to_string(p);
    }
    // The group ID comes from the adapter and serves as an index here. The range test must stay on
    // the left of the &&, so that an ID beyond the table shows "false" instead of reading past its
    // end.
    const bool strict =
        group.group < kDcbxPriorities && set->PriorityTable[group.group].strict != 0;
    PRINT(
        "   Group ID: %u, Group SelectionAlg: %u, Group PriorityBits: %u, Priority Strict: %s, "
        "Group Priorities: %s\n",
        group.group, group.selection, group.priorities, strict ? "true" : "false",
        priorities.c_str());
  }
}

// Valid is only reported in the header and suppresses nothing: the three raw buffers are dumped at
// their full fixed size even for a set marked as not valid.
void displayDCBXRawTLVParams(const char* label, const RVX_DCBX_TLV_SET* set) {
  if (!setHeader(__func__, label, set, nullptr)) return;
  const DcbxTlvParms& raw = set->TLVParmsAndData;
  PRINT("\n%s - App Raw TLVs:\n", label);
  printBytes("  ", raw.rawApplication, kDcbxRawTlvSize);
  PRINT("\n%s- Pri Flow Control Raw TLVs:\n", label);
  printBytes("   ", raw.rawPfc, kDcbxRawTlvSize);
  PRINT("\n%s - Priority Group Raw TLVs:\n", label);
  printBytes("   ", raw.rawPriorityGroups, kDcbxRawTlvSize);
}

// Takes no argument and works on the current port, which lets dcbxDisplayForAllPorts use it as a
// callback. An unsupported or missing port counts as success and shows nothing on the screen; only
// a failed fetch returns an error, and it does so before the first line is printed.
RVXGT_STATUS hbaDisplayDetailedTLVPortSettings() {
  const int32_t inst = HBA_getCurrentInstance();
  if (!tlvSupported(static_cast<uint32_t>(inst))) {
    LOG_TRACE("-tlvdetails command not supported for this adapter.\n");
    return RVXGT_NONE;
  }
  LOG_TRACE("hbaDisplayDetailedTLVPortSettings command supported for this adapter.\n");
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return RVXGT_NONE;
  RVX_DCBX_CONTROL control;
  // The record holds three complete sets and the combined raw buffer, so the heap keeps it off the
  // stack, and the unique_ptr frees it on the error return as well.
  auto tlvs = std::make_unique<RVX_DCBX_TLV_DATA>();
  const RVXGT_STATUS status = fetchTlvs(*hba, &control, tlvs.get());
  if (status != RVXGT_NONE) {
    LOG_TRACE(" RVGetiDCBXData call failed with rc = %d\n", status);
    return status;
  }
  PRINT("%s", kDetailRule);
  PRINT("DCBX Parameters Details for CNA instance %d - %s\n", inst, hba->BoardType);
  PRINT("%s", kDetailRule);
  PRINT("\nDCBX TLV (Type-Length-Value) Data\n");
  PRINT("===================================\n");
  const auto sets = orderedSets(*tlvs);
  PRINT("DCBX Parameter Type and Length\n");
  // Length and type are printed once per feature, taken from the Current set, and head the blocks
  // of all three sets. The Local and Remote lengths are not shown.
  printTypeAndLength(tlvs->Current.PGLength, tlvs->Current.PGType);
  for (const LabelledSet& s : sets) displayDCBXDetailTLV_PriorityGroupsParams(s.label, s.set);
  PRINT("\nDCBX Parameter Type and Length\n");
  printTypeAndLength(tlvs->Current.PFCLength, tlvs->Current.PFCType);
  for (const LabelledSet& s : sets) displayDCBXDetailTLV_PFCEnabledParams(s.label, s.set);
  PRINT("\nDCBX Parameter Type and Length\n");
  printTypeAndLength(tlvs->Current.AppLength, tlvs->Current.AppType);
  for (const LabelledSet& s : sets) displayDCBXDetailApplicationTLVParams(s.label, s.set);
  PRINT("\nDCBX Control Parameters\n");
  PRINT("=========================\n");
  PRINT("DCBX Operation Mode: %u\n", control.OperationMode);
  PRINT("FCoE FIP MisMatch: %u\n", control.FIPMisMatch);
  PRINT("FCoE Has Bandwidth: %u\n", control.FCoEHasBandwidth);
  PRINT("DCBX Peer RLV Data Valid: %u\n", control.PeerRLVDataValid);
  PRINT("DCBX EnabledInFW: %u\n", control.EnabledInFW);
  PRINT("DCBX OperModeOfFIPApp: %u\n", control.OperModeOfFIPApp);
  PRINT("DCBX OperModeOfFCoEApp: %u\n", control.OperModeOfFCoEApp);
  PRINT("DCBX OperModeOfPFCFeature: %u\n", control.OperModeOfPFCFeature);
  PRINT("DCBX OperModeOfPGFeature: %u\n", control.OperModeOfPGFeature);
  LOG_TRACE(" RVGetiDCBXData call succeeded with rc = %d\n", status);
  return RVXGT_NONE;
}

// Follows the same rules as the detailed display: success without output for an unsupported or
// missing port, and the fetch's status on failure.
RVXGT_STATUS hbaDisplayRAWTLVPortSettings() {
  const int32_t inst = HBA_getCurrentInstance();
  if (!tlvSupported(static_cast<uint32_t>(inst))) {
    LOG_TRACE("-tlvraw command not supported for this adapter.\n");
    return RVXGT_NONE;
  }
  LOG_TRACE("hbaDisplayRAWTLVPortSettings command supported for this adapter.\n");
  const hbaEntry_t* hba = HBA_getCurrentHBA();
  if (hba == nullptr) return RVXGT_NONE;
  RVX_DCBX_CONTROL control;
  auto tlvs = std::make_unique<RVX_DCBX_TLV_DATA>();
  const RVXGT_STATUS status = fetchTlvs(*hba, &control, tlvs.get());
  if (status != RVXGT_NONE) {
    LOG_TRACE(" RVGetiDCBXData call failed with rc =%d\n", status);
    return status;
  }
  PRINT("%s", kRawRule);
  PRINT("DCBX Parameters Raw for CNA instance %d - %s\n", inst, hba->BoardType);
  PRINT("%s", kRawRule);
  PRINT("\nDCBX TLV (Type-Length-Value) Data\n");
  PRINT("===================================\n");
  const uint32_t local = tlvs->Local.TLVParmsAndData.SizeTLVData;
  const uint32_t remote = tlvs->Remote.TLVParmsAndData.SizeTLVData;
  const uint32_t current = tlvs->Current.TLVParmsAndData.SizeTLVData;
  LOG_TRACE("\npRequestedAllRawTLVData (local#=%d, remote#=%d, current#=%d) :\n", local, remote,
            current);
  // The sizes come from the adapter: never show more than the combined buffer holds.
  const uint64_t shown = (static_cast<uint64_t>(local) + remote + current) / kBytesPerLine + 1;
  // Sizes of 20, 20 and 10 give 50 / 8 + 1 = 7 lines, so the last partial line is included; an
  // exact 48 also gives 7, one line more than needed. The sum is formed in 64 bits because three
  // 32-bit sizes could wrap and slip under this cap.
  const uint64_t lines =
      shown < kDcbxAllRawSize / kBytesPerLine ? shown : kDcbxAllRawSize / kBytesPerLine;
  printBytes("   ", tlvs->AllRawTLVData, lines * kBytesPerLine);
  // The loop keeps the returned array alive until it ends, and the pointers in it refer to
  // `*tlvs`, which lives until the function returns.
  for (const LabelledSet& s : orderedSets(*tlvs)) displayDCBXRawTLVParams(s.label, s.set);
  LOG_TRACE(" RVGetiDCBXData call succeeded with rc =%d\n", status);
  return RVXGT_NONE;
}

RVXGT_STATUS hbaDisplayDetailedTLVSettingsForAllPorts() {
  LOG_TRACE("hbaDisplayDetailedTLVSettingsForAllPorts\n");
  // The callback reads the current instance itself, so each call shows whichever port is current
  // at that moment.
  return dcbxDisplayForAllPorts("inst %d *** Detailed TLV***\n", hbaDisplayDetailedTLVPortSettings);
}

RVXGT_STATUS hbaDisplayRAWTLVSettingsForAllPorts() {
  LOG_TRACE(" hbaDisplayRAWTLVSettingsForAllPorts\n");
  return dcbxDisplayForAllPorts("inst %d *** RAW TLVs ***\n", hbaDisplayRAWTLVPortSettings);
}
