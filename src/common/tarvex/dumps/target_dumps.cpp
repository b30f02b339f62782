// The dump of one target entry into the trace: its device settings, address, name, alias, portal
// count and reserved bytes, between a line that names the target id and one that closes it.
#include "dumps/target_dumps.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/config.h"
#include "core/trace.h"
#include "dumps/dump_lines.h"

namespace {

enum class FieldForm { kUnsigned, kAddress, kBytes, kHexGroups };

struct EntryField {
  const char* name;
  FieldForm form;
  size_t offset;
  uint32_t size;
};

constexpr const DEVICEENTRYISCSI* kEntry = nullptr;

#define ENTRY_FIELD_AS(member, name, form) \
  EntryField { name, FieldForm::form, offsetof(DEVICEENTRYISCSI, member), sizeof(kEntry->member) }
#define ENTRY_FIELD(member, form) ENTRY_FIELD_AS(member, #member, form)

constexpr EntryField kEntryFields[] = {
    ENTRY_FIELD(DeviceInfo.deviceType, kUnsigned),
    ENTRY_FIELD(DeviceInfo.exeThrottle, kUnsigned),
    ENTRY_FIELD(DeviceInfo.TCPTxWindowScaleFactor, kUnsigned),
    ENTRY_FIELD(DeviceInfo.TCPRxWindowScaleFactor, kUnsigned),
    ENTRY_FIELD(DeviceInfo.IPv6TCPTxWindowScale, kUnsigned),
    ENTRY_FIELD(DeviceInfo.IPv6TCPRxWindowScale, kUnsigned),
    ENTRY_FIELD(DeviceInfo.Reserved2, kUnsigned),
    ENTRY_FIELD(DeviceInfo.retryCount, kUnsigned),
    ENTRY_FIELD(DeviceInfo.retryDelay, kUnsigned),
    ENTRY_FIELD(DeviceInfo.iSCSIOptions, kUnsigned),
    ENTRY_FIELD(DeviceInfo.IPv6TCPOptions, kUnsigned),
    ENTRY_FIELD(DeviceInfo.IPOptions, kUnsigned),
    ENTRY_FIELD(DeviceInfo.IPv6Options, kUnsigned),
    ENTRY_FIELD(DeviceInfo.MaxRxDataSegmentLen, kUnsigned),
    ENTRY_FIELD(DeviceInfo.firstBurstSize, kUnsigned),
    ENTRY_FIELD(DeviceInfo.DefaultTime2Wait, kUnsigned),
    ENTRY_FIELD(DeviceInfo.DefaultTime2Retain, kUnsigned),
    ENTRY_FIELD(DeviceInfo.maxOutstandingR2T, kUnsigned),
    ENTRY_FIELD(DeviceInfo.keepAliveTimeout, kUnsigned),
    ENTRY_FIELD(DeviceInfo.portNumber, kUnsigned),
    ENTRY_FIELD(DeviceInfo.IPv6PortNumber, kUnsigned),
    ENTRY_FIELD(DeviceInfo.maxBurstSize, kUnsigned),
    ENTRY_FIELD(DeviceInfo.taskMngmntTimeout, kUnsigned),
    ENTRY_FIELD(DeviceInfo.targetAddr, kHexGroups),
    ENTRY_FIELD(DeviceInfo.IPv4TOS, kUnsigned),
    ENTRY_FIELD(DeviceInfo.IPv4TTL, kUnsigned),
    ENTRY_FIELD(DeviceInfo.IPv6TrafficClass, kUnsigned),
    ENTRY_FIELD(DeviceInfo.Reserved, kBytes),
    ENTRY_FIELD(DeviceInfo.IPv6FlowLabel, kBytes),
    ENTRY_FIELD_AS(EntryInfo.IPAddr, "ddb->EntryInfo.IPAddr", kAddress),
    ENTRY_FIELD_AS(EntryInfo.iSCSIName, "ddb->EntryInfo.iSCSIName", kBytes),
    ENTRY_FIELD_AS(EntryInfo.Alias, "ddb->EntryInfo.Alias", kBytes),
    ENTRY_FIELD_AS(EntryInfo.PortalCount, "ddb->EntryInfo.PortalCount", kUnsigned),
    ENTRY_FIELD_AS(EntryInfo.Reserved, "ddb->ddbiceInfo.Reserved", kBytes),
};
static_assert(std::size(kEntryFields) == 34);

constexpr const char* kEntryLabel = "Value ddb";

void dumpEntryField(uint32_t instance, uint32_t level, const uint8_t* record,
                    const EntryField& field) {
  const uint8_t* bytes = record + field.offset;
  switch (field.form) {
    case FieldForm::kUnsigned: {
      uint64_t value = 0;
      memcpy(&value, bytes, field.size);
      dump_unsigned(instance, level, value, static_cast<int32_t>(field.size), field.name,
                    kEntryLabel);
      break;
    }
    case FieldForm::kAddress: {
      ISCSIIPADDR address;
      memcpy(&address, bytes, sizeof address);
      dump_ISCSIIPADDR(instance, level, &address, field.name, kEntryLabel);
      break;
    }
    case FieldForm::kBytes:
      dump_raw_data(instance, level, bytes, field.size, field.name, kEntryLabel);
      break;
    case FieldForm::kHexGroups:
      dump_targetAddr(instance, level, bytes, field.size, field.name, kEntryLabel);
      break;
  }
}

}  // namespace

void dump_DEVICEENTRYISCSI(uint32_t instance, uint32_t level, const DEVICEENTRYISCSI* entry,
                           const void* /*unused*/, const char* heading, uint32_t targetId) {
  const auto lineLevel = static_cast<int32_t>(level);
  if (trace_is_trace_needed(lineLevel) != 1) return;
  if (entry == nullptr) {
    LOG_AT(lineLevel, "ddb == NULL .\n");
    return;
  }
  if (cfg_get_trace_cfg_values()->iscsi_cli_trace_output_dump_mem_ddb.value == 0) {
    LOG_AT(lineLevel, "! cfg->iscsi_cli_trace_output_dump_mem_ddb.\n");
    return;
  }
  if (heading != nullptr) LOG_AT(lineLevel, "%s\n", heading);
  LOG_AT(lineLevel, "target Id: 0x%x (%u)\n", targetId, targetId);
  const auto* record = reinterpret_cast<const uint8_t*>(entry);
  for (const EntryField& field : kEntryFields) dumpEntryField(instance, level, record, field);
  LOG_AT(lineLevel, "End of target Id: 0x%x (%u)\n", targetId, targetId);
}
