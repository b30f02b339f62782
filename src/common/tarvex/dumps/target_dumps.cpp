// The dumps of a port's target table, slot by slot, of one target entry between a line that names
// its target id and one that closes it, of the port's CHAP table (a secret only by its length) and
// of the whole port record, which walks the dumps of the records it holds.
#include "dumps/target_dumps.h"

#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/config.h"
#include "core/trace.h"
#include "dumps/adapter_record_dumps.h"
#include "dumps/dump_fields.h"
#include "dumps/dump_lines.h"

namespace {

// Puts "DeviceInfo." before the member's own spelling to make the printed name, so renaming a
// member changes the trace text too. The rows count from the start of struct DeviceInfo, so
// whoever walks them has to pass the address of that block, not of the entry around it.
#define DEVICE_INFO_FIELD(member, form) \
  RECORD_FIELD_AS(struct DeviceInfo, member, "DeviceInfo." #member, form)

/// The device settings of an entry, as the entry and the initialise-firmware block hold them.
constexpr DumpField kDeviceInfoFields[] = {
    DEVICE_INFO_FIELD(deviceType, kUnsigned),
    DEVICE_INFO_FIELD(exeThrottle, kUnsigned),
    DEVICE_INFO_FIELD(TCPTxWindowScaleFactor, kUnsigned),
    DEVICE_INFO_FIELD(TCPRxWindowScaleFactor, kUnsigned),
    DEVICE_INFO_FIELD(IPv6TCPTxWindowScale, kUnsigned),
    DEVICE_INFO_FIELD(IPv6TCPRxWindowScale, kUnsigned),
    DEVICE_INFO_FIELD(Reserved2, kUnsigned),
    DEVICE_INFO_FIELD(retryCount, kUnsigned),
    DEVICE_INFO_FIELD(retryDelay, kUnsigned),
    DEVICE_INFO_FIELD(iSCSIOptions, kUnsigned),
    DEVICE_INFO_FIELD(IPv6TCPOptions, kUnsigned),
    DEVICE_INFO_FIELD(IPOptions, kUnsigned),
    DEVICE_INFO_FIELD(IPv6Options, kUnsigned),
    DEVICE_INFO_FIELD(MaxRxDataSegmentLen, kUnsigned),
    DEVICE_INFO_FIELD(firstBurstSize, kUnsigned),
    DEVICE_INFO_FIELD(DefaultTime2Wait, kUnsigned),
    DEVICE_INFO_FIELD(DefaultTime2Retain, kUnsigned),
    DEVICE_INFO_FIELD(maxOutstandingR2T, kUnsigned),
    DEVICE_INFO_FIELD(keepAliveTimeout, kUnsigned),
    DEVICE_INFO_FIELD(portNumber, kUnsigned),
    DEVICE_INFO_FIELD(IPv6PortNumber, kUnsigned),
    DEVICE_INFO_FIELD(maxBurstSize, kUnsigned),
    DEVICE_INFO_FIELD(taskMngmntTimeout, kUnsigned),
    DEVICE_INFO_FIELD(targetAddr, kHexGroups),
    DEVICE_INFO_FIELD(IPv4TOS, kUnsigned),
    DEVICE_INFO_FIELD(IPv4TTL, kUnsigned),
    DEVICE_INFO_FIELD(IPv6TrafficClass, kUnsigned),
    DEVICE_INFO_FIELD(Reserved, kBytes),
    DEVICE_INFO_FIELD(IPv6FlowLabel, kBytes),
};
// The row count is pinned, so a row added or dropped by accident stops the build; change the
// number together with the table.
static_assert(std::size(kDeviceInfoFields) == 29);

#define ENTRY_FIELD(member, form) RECORD_FIELD(DEVICEENTRYISCSI, member, form)
// Takes the printed name apart from the member, because the two dumps show the same EntryInfo
// bytes under different names: Alias is "ddb->EntryInfo.Alias" in the entry dump and
// "DeviceInfo.Alias" in the table dump.
#define ENTRY_FIELD_AS(member, name, form) RECORD_FIELD_AS(DEVICEENTRYISCSI, member, name, form)

/// The entry's fields before its device settings; the table dump announces each of them.
constexpr DumpField kEntryHeadFields[] = {
    ENTRY_FIELD(Options, kUnsigned),      ENTRY_FIELD(exeCount, kUnsigned),
    ENTRY_FIELD(TargetSessID, kUnsigned), ENTRY_FIELD(InitiatorSessID, kBytes),
    ENTRY_FIELD(Reserved0, kBytes),       ENTRY_FIELD(SetDDBRAMOnlyFlag, kUnsigned),
};

/// The entry's target address, name, alias, portal count and reserved bytes, as the entry dump
/// names them.
constexpr DumpField kEntryInfoFields[] = {
    ENTRY_FIELD_AS(EntryInfo.IPAddr, "ddb->EntryInfo.IPAddr", kAddress),
    ENTRY_FIELD_AS(EntryInfo.iSCSIName, "ddb->EntryInfo.iSCSIName", kBytes),
    ENTRY_FIELD_AS(EntryInfo.Alias, "ddb->EntryInfo.Alias", kBytes),
    ENTRY_FIELD_AS(EntryInfo.PortalCount, "ddb->EntryInfo.PortalCount", kUnsigned),
    ENTRY_FIELD_AS(EntryInfo.Reserved, "ddb->ddbiceInfo.Reserved", kBytes),
};

/// The same fields and the rest of the entry, as the table dump names them.
constexpr DumpField kEntryTailFields[] = {
    ENTRY_FIELD_AS(EntryInfo.IPAddr, "DeviceInfo.IPAddr", kAddress),
    ENTRY_FIELD_AS(EntryInfo.iSCSIName, "DeviceInfo.iSCSIName", kBytes),
    ENTRY_FIELD_AS(EntryInfo.Alias, "DeviceInfo.Alias", kBytes),
    ENTRY_FIELD_AS(EntryInfo.PortalCount, "DeviceInfo.PortalCount", kUnsigned),
    ENTRY_FIELD_AS(EntryInfo.Reserved, "DeviceInfo.Reserved", kBytes),
    ENTRY_FIELD(TargetID, kUnsigned),
    ENTRY_FIELD(DeviceState, kUnsigned),
    ENTRY_FIELD(ReservedFlags, kUnsigned),
    ENTRY_FIELD(NextValid, kUnsigned),
    ENTRY_FIELD(DDBLink, kUnsigned),
    ENTRY_FIELD(CHAPTableIndex, kUnsigned),
    ENTRY_FIELD(MaxTxDataSegmentLen, kUnsigned),
    ENTRY_FIELD(TargetPortalGroupID, kUnsigned),
    ENTRY_FIELD(MaxSegmentSize, kUnsigned),
    ENTRY_FIELD(LocalTCPPort, kUnsigned),
    ENTRY_FIELD(IPv6AddrLocal, kAddress),
};

// These rows count from a DDB_CURRENT_IP, which a slot owns separately from its target entry, so
// they are walked with that block as the base.
constexpr DumpField kCurrentIpFields[] = {
    RECORD_FIELD(DDB_CURRENT_IP, Addr, kAddress),
    RECORD_FIELD(DDB_CURRENT_IP, Flags, kUnsigned),
    RECORD_FIELD(DDB_CURRENT_IP, DeviceState, kUnsigned),
    RECORD_FIELD(DDB_CURRENT_IP, Reserved, kBytes),
};

/// A LUN's texts within their fields.
constexpr DumpField kLunFields[] = {
    RECORD_FIELD(LUNENTRY, LunNum, kUnsigned), RECORD_FIELD(LUNENTRY, Vendor, kBytes),
    RECORD_FIELD(LUNENTRY, ProdID, kBytes),    RECORD_FIELD(LUNENTRY, ProdRv, kBytes),
    RECORD_FIELD(LUNENTRY, LunSize, kFloat),
};

/// A cached CHAP entry: its marks and everything but the secret's bytes.
constexpr DumpField kChapEntryFields[] = {
    RECORD_FIELD(ChapTblEntry, modified, kSigned),
    RECORD_FIELD(ChapTblEntry, deleted, kSigned),
    RECORD_FIELD(ChapTblEntry, ce.Link, kUnsigned),
    RECORD_FIELD(ChapTblEntry, ce.Flags, kUnsigned),
    RECORD_FIELD(ChapTblEntry, ce.ChapSecretLength, kUnsigned),
    RECORD_FIELD(ChapTblEntry, ce.ChapName, kBytes),
};

// The labels go with each value line. The slot label also covers the target entry when it is
// dumped as part of a slot; this one is for the entry dumped by itself.
constexpr const char* kEntryLabel = "Value ddb";
constexpr const char* kChapLabel = "Value ChapTbl";
constexpr const char* kPortLabel = "Value HBAEntry";
constexpr const char* kSlotLabel = "Value TGTENTRY";

// Fetched anew for each test, so a dump goes by the switches as they stand at that moment.
const trace_config_values& settings() { return *cfg_get_trace_cfg_values(); }

/// The level-400 line that tells which part of a slot is being dumped.
void announce(const char* part, uint32_t slot) {
  // Goes out at the trace's own level, not the level the caller chose for the dump, so a value
  // line can appear without its announcement.
  LOG_TRACE("dealing with %s for idx: %d\n", part, slot);
}

/// The "%s = NULL" line of an absent part.
void absent(int32_t level, const std::string& name) { LOG_AT(level, "%s = NULL\n", name.c_str()); }

/// One of the words every slot shows, its LUN count and its marks.
void slotWord(uint32_t instance, uint32_t level, uint32_t value, const std::string& name) {
  // The width is that of the uint32_t parameter, 4 bytes, whatever the field's own type. The
  // callers cast the marks to unsigned first, so a mark of -1 would be passed as 4294967295.
  dump_unsigned(instance, level, value, sizeof value, name.c_str(), kSlotLabel);
}

// Dumps one slot in a fixed order: target entry, current address, LUN count, LUN table, then the
// marks. A missing part costs one "= NULL" line and the rest still follows. It tests no level or
// switch itself; dump_HBATgtEntry has done that before the first slot.
void dumpSlot(uint32_t instance, uint32_t level, const TGTENTRY& tgt, uint32_t slot) {
  const auto lineLevel = static_cast<int32_t>(level);
  // Every name in the slot starts with this text: slot 3 gives "tgt[3]", and its entry's fields
  // are printed behind "tgt[3].dev->".
  const std::string prefix = "tgt[" + std::to_string(slot) + "]";
  if (tgt.dev != nullptr) {
    const std::string dev = prefix + ".dev->";
    // A byte pointer, because the rows reach their fields by offset; the slot keeps ownership of
    // the entry.
    const auto* record = reinterpret_cast<const uint8_t*>(tgt.dev.get());
    // These rows are walked one by one instead of through dump_fields so that each announcement
    // comes right before its value.
    for (const DumpField& field : kEntryHeadFields) {
      announce(field.name, slot);
      dump_field(instance, level, record, field, kSlotLabel, dev.c_str());
    }
    // The base moves to the embedded block for these rows and back to the start of the entry for
    // the tail rows; mixing the two bases would print unrelated bytes under valid names.
    dump_fields(instance, level, record + offsetof(DEVICEENTRYISCSI, DeviceInfo), kDeviceInfoFields,
                kSlotLabel, dev.c_str());
    dump_fields(instance, level, record, kEntryTailFields, kSlotLabel, dev.c_str());
  } else {
    absent(lineLevel, prefix + ".dev");
  }
  // Announced before the null test, so the step shows in the trace for an absent part as well.
  announce("CurrentIPInfo", slot);
  if (tgt.CurrentIPInfo != nullptr) {
    // The joined prefix is a temporary that lives until the end of this statement, which covers
    // the whole call.
    dump_fields(instance, level, tgt.CurrentIPInfo.get(), kCurrentIpFields, kSlotLabel,
                (prefix + ".CurrentIPInfo->").c_str());
  } else {
    absent(lineLevel, prefix + ".CurrentIPInfo");
  }
  // Printed whether or not a LUN table exists, so a count without a table can be seen.
  slotWord(instance, level, tgt.NumberOfLuns, prefix + ".NumberOfLuns");
  announce("LunTbl", slot);
  if (tgt.LunTbl != nullptr) {
    // Only element 0 is dumped, whatever the count says: a slot with NumberOfLuns 4 still gives
    // one set of five LUN lines.
    dump_fields(instance, level, &tgt.LunTbl[0], kLunFields, kSlotLabel,
                (prefix + ".LunTbl->").c_str());
  } else {
    absent(lineLevel, prefix + ".LunTbl");
  }
  slotWord(instance, level, static_cast<uint32_t>(tgt.modified), prefix + ".modified");
  slotWord(instance, level, static_cast<uint32_t>(tgt.logout), prefix + ".logout");
  slotWord(instance, level, tgt.ActionFlags, prefix + ".ActionFlags");
}

}  // namespace

// Checks level, record and switch in that order, and each refusal leaves its own line at the
// trace's level. No length is passed, so `table` must point at kTargetSlots slots or be null.
void dump_HBATgtEntry(uint32_t instance, uint32_t level, const TGTENTRY* table,
                      const char* heading) {
  // Written ahead of the checks, so a refused dump still shows that it was called; the "End of"
  // line appears only after a full walk.
  trace_entering(__LINE__, __FILE__, "dump_HBATgtEntry", "dump_HBATgtEntry", nullptr);
  const auto lineLevel = static_cast<int32_t>(level);
  if (trace_is_trace_needed(lineLevel) != 1) {
    LOG_TRACE("Trace not needed.\n");
    return;
  }
  if (table == nullptr) {
    LOG_TRACE("tgt  == NULL \n");
    return;
  }
  if (settings().iscsi_cli_trace_output_dump_mem_targets.value == 0) {
    LOG_TRACE(" ! cfg->iscsi_cli_trace_output_dump_mem_targets.\n");
    return;
  }
  if (heading != nullptr) LOG_AT(lineLevel, "%s\n", heading);
  // Empty slots are walked too, and show their parts as NULL, so the printed idx is always the
  // slot's position in the table.
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) {
    LOG_AT(lineLevel, "TARGET idx=%d\n", slot);
    dumpSlot(instance, level, table[slot], slot);
  }
  trace_entering(__LINE__, __FILE__, "End of dump_HBATgtEntry", "End of dump_HBATgtEntry", nullptr);
}

// Prints only the device settings and the EntryInfo fields of an entry; the head fields and the
// link and state words appear in the table dump alone.
void dump_DEVICEENTRYISCSI(uint32_t instance, uint32_t level, const DEVICEENTRYISCSI* entry,
                           const void* /*unused*/, const char* heading, uint32_t targetId) {
  trace_entering(__LINE__, __FILE__, "dump_DEVICEENTRYISCSI", "dump_DEVICEENTRYISCSI", nullptr);
  const auto lineLevel = static_cast<int32_t>(level);
  // Returns without a message, since a line at this level would not be written. The refusals below
  // can use the dump's own level because this test has passed.
  if (trace_is_trace_needed(lineLevel) != 1) return;
  if (entry == nullptr) {
    LOG_AT(lineLevel, "ddb == NULL .\n");
    return;
  }
  if (settings().iscsi_cli_trace_output_dump_mem_ddb.value == 0) {
    LOG_AT(lineLevel, "! cfg->iscsi_cli_trace_output_dump_mem_ddb.\n");
    return;
  }
  if (heading != nullptr) LOG_AT(lineLevel, "%s\n", heading);
  // The id is the caller's argument, not the entry's TargetID field, and is shown in both bases:
  // 16 prints as "0x10 (16)".
  LOG_AT(lineLevel, "target Id: 0x%x (%u)\n", targetId, targetId);
  const auto* record = reinterpret_cast<const uint8_t*>(entry);
  dump_fields(instance, level, record + offsetof(DEVICEENTRYISCSI, DeviceInfo), kDeviceInfoFields,
              kEntryLabel);
  dump_fields(instance, level, record, kEntryInfoFields, kEntryLabel);
  LOG_AT(lineLevel, "End of target Id: 0x%x (%u)\n", targetId, targetId);
  trace_entering(__LINE__, __FILE__, "End of dump_DEVICEENTRYISCSI", "End of dump_DEVICEENTRYISCSI",
                 nullptr);
}

// The gate runs before the entering line, so a refused dump leaves neither an entering nor an "End
// of" line from here.
void dump_HBACHAPTBL(uint32_t instance, uint32_t level, const HBACHAPTBL* table,
                     const char* heading) {
  if (!dump_isWanted(level, table, 1)) return;
  trace_entering(__LINE__, __FILE__, "dump_HBACHAPTBL", "dump_HBACHAPTBL", nullptr);
  if (heading != nullptr) LOG_AT(static_cast<int32_t>(level), "%s\n", heading);
  dump_int(instance, level, static_cast<int32_t>(table->modified), sizeof table->modified,
           "modified", kChapLabel);
  dump_int(instance, level, static_cast<int32_t>(table->entries), sizeof table->entries, "entries",
           kChapLabel);
  dump_int(instance, level, static_cast<int32_t>(table->need_conv), sizeof table->need_conv,
           "need_conv", kChapLabel);
  // The cache holds no entry beyond the port's capacity, so every index of it is walked.
  for (uint32_t index = 0; index < kChapTableRoom; ++index) {
    // Unused indexes are skipped without a line, while the idx keeps the table position: entries
    // at 0 and 5 print as "CHAP idx=0" and "CHAP idx=5".
    if (table->ct[index] == nullptr) continue;
    LOG_AT(static_cast<int32_t>(level), "CHAP idx=%d\n", index);
    const std::string prefix = "ct[" + std::to_string(index) + "]->";
    // The rows decide what reaches the trace. Keep ChapSecret out of kChapEntryFields, or the
    // secret would be written in plain view.
    dump_fields(instance, level, table->ct[index].get(), kChapEntryFields, kChapLabel,
                prefix.c_str());
  }
  trace_entering(__LINE__, __FILE__, "End of dump_HBACHAPTBL", "End of dump_HBACHAPTBL", nullptr);
}

// Writes a "LEVEL" line ahead of each part and hands the part to its own dump. Those dumps apply
// their own checks, so a LEVEL line may stand with no values under it.
void dump_hbaEntry(uint32_t instance, uint32_t level, const hbaEntry_t* hba, const char* heading) {
  if (!dump_isWanted(
          level, hba,
          static_cast<uint32_t>(settings().iscsi_cli_trace_output_dump_mem_hbaentry.value)))
    return;
  trace_entering(__LINE__, __FILE__, "dump_hbaEntry", "dump_hbaEntry", nullptr);
  const auto lineLevel = static_cast<int32_t>(level);
  // Shows a field as a 4-byte signed number; the callers cast other types to int32_t first.
  auto word = [&](int32_t value, const char* name) {
    dump_int(instance, level, value, sizeof value, name, kPortLabel);
  };
  if (heading != nullptr) LOG_AT(lineLevel, "%s\n", heading);
  LOG_AT(lineLevel, "LEVEL hba->\n");
  word(hba->index, "index");
  word(hba->tableInst, "tableInst");
  word(hba->driverInst, "driverInst");
  dump_unsigned(instance, level, hba->device, sizeof hba->device, "RVXGT_HANDLE device",
                kPortLabel);
  LOG_AT(lineLevel, "LEVEL hba->IFW->\n");
  // Stays null when the port has no IFW block; dump_FW is called either way, so its LEVEL line is
  // always there.
  const FW* image = nullptr;
  if (hba->IFW != nullptr) {
    word(static_cast<int32_t>(hba->IFW->modified), "IFW->modified");
    word(static_cast<int32_t>(hba->IFW->acbSupported), "IFW->acbSupported");
    image = &hba->IFW->IFW_image;
  }
  LOG_AT(lineLevel, "LEVEL hba->IFW->IFW_image\n");
  dump_FW(instance, level, image, nullptr, nullptr);
  LOG_AT(lineLevel, "LEVEL hba->hbaParms\n");
  dump_HBA_PARAMS(instance, level, hba->hbaParms.get(), nullptr);
  LOG_AT(lineLevel, "LEVEL hba->PortalInfo\n");
  // PortalInfo, NodeInfo, ChapTbl and BootcodeInfo are part of the port record, so their addresses
  // are never null here, unlike the separately owned hbaParms and TgtTbl.
  dump_HBAISCSIPORTAL(instance, level, &hba->PortalInfo, nullptr);
  LOG_AT(lineLevel, "LEVEL hba->NodeInfo\n");
  dump_HBAISCSINODE(instance, level, &hba->NodeInfo, nullptr);
  LOG_AT(lineLevel, "LEVEL hba->ChapTbl\n");
  dump_HBACHAPTBL(instance, level, &hba->ChapTbl, nullptr);
  LOG_AT(lineLevel, "LEVEL hba->BootcodeInfo\n");
  dump_HBABOOTCODE(instance, level, &hba->BootcodeInfo, nullptr);
  LOG_AT(lineLevel, "LEVEL hba->TgtTbl\n");
  // Needs the targets switch on as well as the port record's own; a port without a table ends in
  // the "tgt  == NULL" line.
  dump_HBATgtEntry(instance, level, hba->TgtTbl.get(), nullptr);
  LOG_AT(lineLevel, "LEVEL hba->\n");
  const auto self = reinterpret_cast<uintptr_t>(hba);
  const auto parent = reinterpret_cast<uintptr_t>(hba->parent_hba);
  LOG_AT(lineLevel, "       hba=0x%" PRIxPTR "\n", self);
  // Compared as plain addresses, so the parent is never followed; a null parent prints 0x0 with no
  // remark.
  LOG_AT(lineLevel, "parent_hba=0x%" PRIxPTR " %s\n", parent,
         parent == self ? "parent same as hba" : "");
  word(static_cast<int32_t>(hba->hbaPort), "hbaPort");
  word(static_cast<int32_t>(hba->hbaModel), "hbaModel");
  LOG_AT(lineLevel, "LEVEL hba->\n");
  word(static_cast<int32_t>(hba->IPv6Supported), "int IPv6Supported");
  trace_entering(__LINE__, __FILE__, "End of dump_hbaEntry", "End of dump_hbaEntry", nullptr);
}
