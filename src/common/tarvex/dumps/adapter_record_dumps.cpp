// Dumps of the adapter records a port keeps: one table of fields per record, walked by one routine
// that writes each field in its line form, or compares it with the same field of an older copy.
#include "dumps/adapter_record_dumps.h"

#include <cstddef>
#include <cstring>
#include <span>

#include "core/config.h"
#include "core/trace.h"
#include "dumps/dump_fields.h"
#include "dumps/dump_lines.h"

namespace {

#define FW_FIELD(member, form) TARV_FIELD(FW, member, FieldForm::form)
#define FW_FIELD_AS(member, name, form) TARV_FIELD_AS(FW, member, name, FieldForm::form)

constexpr DumpField kFwFields[] = {
    FW_FIELD(Reserved1, kUnsigned),
    FW_FIELD(Version, kUnsigned),
    FW_FIELD(ACBVersion, kUnsigned),
    FW_FIELD(FWOptions, kUnsigned),
    FW_FIELD(addFWOptions, kUnsigned),
    FW_FIELD(wakeupThreshold, kUnsigned),
    FW_FIELD(IPv6AddOptions, kUnsigned),
    FW_FIELD(IPAddr, kAddress),
    FW_FIELD(SubnetMask, kAddress),
    FW_FIELD(Gateway, kAddress),
    FW_FIELD(PrimaryDNS.IPAddr, kAddress),
    FW_FIELD(PrimaryDNS.Reserved, kBytes),
    FW_FIELD(SecondaryDNS.IPAddr, kAddress),
    FW_FIELD(SecondaryDNS.Reserved, kBytes),
    FW_FIELD(SLPDAAddr, kAddress),
    FW_FIELD(Alias, kBytes),
    FW_FIELD(iSCSIName, kBytes),
    FW_FIELD(DeviceInfo.deviceType, kUnsigned),
    FW_FIELD(DeviceInfo.exeThrottle, kUnsigned),
    FW_FIELD(DeviceInfo.TCPTxWindowScaleFactor, kUnsigned),
    FW_FIELD(DeviceInfo.TCPRxWindowScaleFactor, kUnsigned),
    FW_FIELD(DeviceInfo.IPv6TCPTxWindowScale, kUnsigned),
    FW_FIELD(DeviceInfo.IPv6TCPRxWindowScale, kUnsigned),
    FW_FIELD(DeviceInfo.Reserved2, kUnsigned),
    FW_FIELD(DeviceInfo.retryCount, kUnsigned),
    FW_FIELD(DeviceInfo.retryDelay, kUnsigned),
    FW_FIELD(DeviceInfo.iSCSIOptions, kUnsigned),
    FW_FIELD(DeviceInfo.IPv6TCPOptions, kUnsigned),
    FW_FIELD(DeviceInfo.IPOptions, kUnsigned),
    FW_FIELD(DeviceInfo.IPv6Options, kUnsigned),
    FW_FIELD(DeviceInfo.MaxRxDataSegmentLen, kUnsigned),
    FW_FIELD(DeviceInfo.firstBurstSize, kUnsigned),
    FW_FIELD(DeviceInfo.DefaultTime2Wait, kUnsigned),
    FW_FIELD(DeviceInfo.DefaultTime2Retain, kUnsigned),
    FW_FIELD(DeviceInfo.maxOutstandingR2T, kUnsigned),
    FW_FIELD(DeviceInfo.keepAliveTimeout, kUnsigned),
    FW_FIELD(DeviceInfo.portNumber, kUnsigned),
    FW_FIELD(DeviceInfo.IPv6PortNumber, kUnsigned),
    FW_FIELD(DeviceInfo.maxBurstSize, kUnsigned),
    FW_FIELD(DeviceInfo.taskMngmntTimeout, kUnsigned),
    FW_FIELD(DeviceInfo.targetAddr, kHexGroups),
    FW_FIELD(DeviceInfo.IPv4TOS, kUnsigned),
    FW_FIELD(DeviceInfo.IPv4TTL, kUnsigned),
    FW_FIELD(DeviceInfo.IPv6TrafficClass, kUnsigned),
    FW_FIELD(DeviceInfo.Reserved, kBytes),
    FW_FIELD(DeviceInfo.IPv6FlowLabel, kBytes),
    FW_FIELD(EthernetMTU, kUnsigned),
    FW_FIELD(TCI, kUnsigned),
    FW_FIELD(IPv6VLANTagControlInfo, kUnsigned),
    FW_FIELD(ZIO, kUnsigned),
    FW_FIELD(TCPWindowScaleFactor, kUnsigned),
    FW_FIELD(IPv6TCPWindowScale, kUnsigned),
    FW_FIELD(HeartBeat, kUnsigned),
    FW_FIELD(Instance, kUnsigned),
    FW_FIELD(IPv4AddrState, kUnsigned),
    FW_FIELD_AS(Reserved3, "Reserved", kBytes),
    FW_FIELD(EphemeralPortMin, kUnsigned),
    FW_FIELD(EphemeralPortMax, kUnsigned),
    FW_FIELD(TargPortalGrp, kUnsigned),
    FW_FIELD(AbortTimer, kUnsigned),
    FW_FIELD(IPv4iSNSServerIPAddr, kAddress),
    FW_FIELD(IPv6Address0, kAddress),
    FW_FIELD(IPv6Address1, kAddress),
    FW_FIELD(IPv6DefaultRouterIPAddr, kAddress),
    FW_FIELD(IPv6LinkLocalAddrState, kUnsigned),
    FW_FIELD(IPv6Address0State, kUnsigned),
    FW_FIELD(IPv6Address1State, kUnsigned),
    FW_FIELD(IPv6DefaultRouterState, kUnsigned),
    FW_FIELD(IPv6HopLimit, kUnsigned),
    FW_FIELD(IPv6InterfaceID, kBytes),
    FW_FIELD(IPv6NDReachableTimeMSec, kUnsigned),
    FW_FIELD(IPv6NDRetransTimerMSec, kUnsigned),
    FW_FIELD(IPv6NDStaleTimeoutMSec, kUnsigned),
    FW_FIELD(IPv6DadCount, kUnsigned),
    FW_FIELD(IPv6CacheID, kUnsigned),
    FW_FIELD(IPv6iSNSServerIPAddr, kAddress),
    FW_FIELD(IPv6RouterAdvLinkMTU, kUnsigned),
};
static_assert(std::size(kFwFields) == 77, "the initialise-firmware dump has 77 fields");

constexpr DumpField kPortalFields[] = {
    RECORD_FIELD(HBAISCSIPORTAL, IPAddr, kAddress),
    RECORD_FIELD(HBAISCSIPORTAL, MacAddr, kBytes),
    RECORD_FIELD(HBAISCSIPORTAL, Manufacturer, kBytes),
    RECORD_FIELD(HBAISCSIPORTAL, Model, kBytes),
    RECORD_FIELD(HBAISCSIPORTAL, DriverVersion, kBytes),
    RECORD_FIELD(HBAISCSIPORTAL, FWVersion, kBytes),
    RECORD_FIELD(HBAISCSIPORTAL, OptRomVersion, kBytes),
    RECORD_FIELD(HBAISCSIPORTAL, State, kUnsigned),
    RECORD_FIELD(HBAISCSIPORTAL, Type, kUnsigned),
    RECORD_FIELD(HBAISCSIPORTAL, DiscTargetCount, kUnsigned),
    RECORD_FIELD(HBAISCSIPORTAL, DriverAttr, kUnsigned),
    RECORD_FIELD(HBAISCSIPORTAL, FWAttr, kUnsigned),
    RECORD_FIELD(HBAISCSIPORTAL, iscsiVersion, kBytes),
    RECORD_FIELD(HBAISCSIPORTAL, dhcpState, kUnsigned),
    RECORD_FIELD(HBAISCSIPORTAL, linkStatus, kUnsigned),
    RECORD_FIELD(HBAISCSIPORTAL, flowControlDuplexLinkSpeed, kUnsigned),
    RECORD_FIELD(HBAISCSIPORTAL, Reserved, kBytes),
};

constexpr DumpField kNodeFields[] = {
    RECORD_FIELD(HBAISCSINODE, DeviceName, kBytes),
    RECORD_FIELD(HBAISCSINODE, PortNumber, kUnsigned),
    RECORD_FIELD(HBAISCSINODE, NodeInfoISCSI.IPAddr, kAddress),
    RECORD_FIELD(HBAISCSINODE, NodeInfoISCSI.iSCSIName, kBytes),
    RECORD_FIELD(HBAISCSINODE, NodeInfoISCSI.Alias, kBytes),
    RECORD_FIELD(HBAISCSINODE, NodeInfoISCSI.PortalCount, kUnsigned),
    RECORD_FIELD(HBAISCSINODE, NodeInfoISCSI.Reserved, kBytes),
    // The 8 bytes that end the record, as one number.
    RECORD_FIELD(HBAISCSINODE, Reserved, kUnsigned),
};

constexpr DumpField kChipFields[] = {
    RECORD_FIELD(CHIPINFO, VendorID, kUnsigned),    RECORD_FIELD(CHIPINFO, DeviceID, kUnsigned),
    RECORD_FIELD(CHIPINFO, SubVendorID, kUnsigned), RECORD_FIELD(CHIPINFO, SubSystemID, kUnsigned),
    RECORD_FIELD(CHIPINFO, BoardType, kBytes),      RECORD_FIELD(CHIPINFO, BoardName, kBytes),
    RECORD_FIELD(CHIPINFO, ChipVersion, kUnsigned), RECORD_FIELD(CHIPINFO, boardId, kUnsigned),
    RECORD_FIELD(CHIPINFO, ChipModel, kBytes),      RECORD_FIELD(CHIPINFO, ipSecConfig, kBytes),
    RECORD_FIELD(CHIPINFO, Reserved, kBytes),
};

constexpr DumpField kParamsFields[] = {
    RECORD_FIELD(HBA_PARAMS, modified, kSigned),
    RECORD_FIELD(HBA_PARAMS, hbaParms.TCPMaxWindowSize, kUnsigned),
    RECORD_FIELD(HBA_PARAMS, hbaParms.FragReassTimeout, kUnsigned),
    RECORD_FIELD(HBA_PARAMS, hbaParms.ReservedTCPConfig, kUnsigned),
    RECORD_FIELD(HBA_PARAMS, hbaParms.Alias, kBytes),
    RECORD_FIELD(HBA_PARAMS, hbaParms.Reserved, kBytes),
};

constexpr DumpField kIsnsFields[] = {
    RECORD_FIELD(RVX_ISNS_CONFIG, performiSNSDiscovery, kUnsigned),
    RECORD_FIELD(RVX_ISNS_CONFIG, AutomaticiSNSDiscovery, kUnsigned),
    RECORD_FIELD(RVX_ISNS_CONFIG, initiatorName, kBytes),
    RECORD_FIELD(RVX_ISNS_CONFIG, ipAddr, kAddress),
    RECORD_FIELD(RVX_ISNS_CONFIG, PortNumber, kUnsigned),
    RECORD_FIELD(RVX_ISNS_CONFIG, Reserved2, kBytes),
};

constexpr DumpField kBootcodeFields[] = {
    RECORD_FIELD(HBABOOTCODE, modified, kSigned),
    RECORD_FIELD(HBABOOTCODE, BootcodeData.Flags, kUnsigned),
    RECORD_FIELD(HBABOOTCODE, BootcodeData.PriLUN, kUnsigned),
    RECORD_FIELD(HBABOOTCODE, BootcodeData.SecID, kUnsigned),
    RECORD_FIELD(HBABOOTCODE, BootcodeData.SecLUN, kUnsigned),
    RECORD_FIELD(HBABOOTCODE, BootcodeData.MajorVer, kUnsigned),
    RECORD_FIELD(HBABOOTCODE, BootcodeData.MinorVer, kUnsigned),
    RECORD_FIELD(HBABOOTCODE, BootcodeData.BootcodeValid, kUnsigned),
    RECORD_FIELD(HBABOOTCODE, BootcodeDhcpData.VendorID, kBytes),
    RECORD_FIELD(HBABOOTCODE, BootcodeDhcpData.Reserved, kBytes),
    RECORD_FIELD(HBABOOTCODE, BootcodeDhcpData.AltClientID, kBytes),
    RECORD_FIELD(HBABOOTCODE, BootcodeDhcpData.Reserved1, kBytes),
    RECORD_FIELD(HBABOOTCODE, BootcodeDhcpData.VendorIDLength, kUnsigned),
    RECORD_FIELD(HBABOOTCODE, BootcodeDhcpData.UseRequireVIDLearnIQN, kUnsigned),
    RECORD_FIELD(HBABOOTCODE, BootcodeDhcpData.AltClientIDLength, kUnsigned),
    RECORD_FIELD(HBABOOTCODE, BootcodeDhcpData.UseRequireRootPath, kUnsigned),
    RECORD_FIELD(HBABOOTCODE, BootcodeDhcpData.Reserved2, kBytes),
    RECORD_FIELD(HBABOOTCODE, BootcodeDhcpData.Reserved3, kBytes),
};

void compareField(uint32_t instance, uint32_t level, const uint8_t* record, const uint8_t* previous,
                  const DumpField& field, const char* label) {
  switch (field.form) {
    case FieldForm::kUnsigned:
    case FieldForm::kSigned:
    case FieldForm::kFloat:
      dump_unsigned_cmp(instance, level, dump_fieldValue(record, field), field.size, field.name,
                        dump_fieldValue(previous, field), label);
      break;
    case FieldForm::kAddress: {
      const ISCSIIPADDR current = dump_fieldAddress(record, field);
      const ISCSIIPADDR before = dump_fieldAddress(previous, field);
      dump_ISCSIIPADDR_cmp(instance, level, &current, field.name, &before, label);
      break;
    }
    case FieldForm::kBytes:
      dump_raw_data_cmp(instance, level, record + field.offset, field.size, field.name,
                        previous + field.offset, label);
      break;
    case FieldForm::kHexGroups:
      // Written for the current block only.
      dump_field(instance, level, record, field, label);
      break;
  }
}

/// The gate, the entering line, the heading, the fields (compared with `previous` when given)
/// and the closing line.
void dumpRecord(uint32_t instance, uint32_t level, const void* record, const void* previous,
                const CfgNumber& dumpSwitch, std::span<const DumpField> fields, const char* name,
                const char* endName, const char* label, const char* heading) {
  if (!dump_isWanted(level, record, static_cast<uint32_t>(dumpSwitch.value))) return;
  trace_entering(__LINE__, __FILE__, name, name, nullptr);
  if (heading != nullptr) LOG_AT(static_cast<int32_t>(level), "%s\n", heading);
  const auto* bytes = static_cast<const uint8_t*>(record);
  for (const DumpField& field : fields) {
    if (previous != nullptr) {
      compareField(instance, level, bytes, static_cast<const uint8_t*>(previous), field, label);
    } else {
      dump_field(instance, level, bytes, field, label);
    }
  }
  trace_entering(__LINE__, __FILE__, endName, endName, nullptr);
}

const trace_config_values& settings() { return *cfg_get_trace_cfg_values(); }

}  // namespace

void dump_FW(uint32_t instance, uint32_t level, const FW* image, const void*, const char* heading) {
  dumpRecord(instance, level, image, nullptr, settings().iscsi_cli_trace_output_dump_mem_fw,
             kFwFields, "dump_FW", "End of dump_FW", "Value FW", heading);
}

void dump_FW_cmp(uint32_t instance, uint32_t level, const FW* image, const FW* previous,
                 const char* heading) {
  // Without an older block the block is compared with itself: every field once, no markers.
  dumpRecord(instance, level, image, previous != nullptr ? previous : image,
             settings().iscsi_cli_trace_output_dump_mem_fw, kFwFields, "dump_FW", "End of dump_FW",
             "Value FWcmp", heading);
}

void dump_HBAISCSIPORTAL(uint32_t instance, uint32_t level, const HBAISCSIPORTAL* portal,
                         const char* heading) {
  // The portal dump announces itself when its level is traced, whatever its switch says.
  if (!dump_isWanted(level, portal, 1)) return;
  if (settings().iscsi_cli_trace_output_dump_mem_portal.value == 0) {
    trace_entering(__LINE__, __FILE__, "dump_HBAISCSIPORTAL", "dump_HBAISCSIPORTAL", nullptr);
    if (heading != nullptr) LOG_AT(static_cast<int32_t>(level), "%s\n", heading);
    return;
  }
  dumpRecord(instance, level, portal, nullptr, settings().iscsi_cli_trace_output_dump_mem_portal,
             kPortalFields, "dump_HBAISCSIPORTAL", "End of dump_HBAISCSIPORTAL", "Value Portal",
             heading);
}

void dump_HBAISCSINODE(uint32_t instance, uint32_t level, const HBAISCSINODE* node,
                       const char* heading) {
  dumpRecord(instance, level, node, nullptr, settings().iscsi_cli_trace_output_dump_mem_node,
             kNodeFields, "dump_HBAISCSINODE", "End of dump_HBAISCSINODE", "Value Node", heading);
}

void dump_CHIPINFO(uint32_t instance, uint32_t level, const CHIPINFO* chip, const char* heading) {
  dumpRecord(instance, level, chip, nullptr, settings().iscsi_cli_trace_output_dump_mem_chip,
             kChipFields, "dump_CHIPINFO", "End of dump_CHIPINFO", "Value Chip", heading);
}

void dump_HBA_PARAMS(uint32_t instance, uint32_t level, const HBA_PARAMS* params,
                     const char* heading) {
  dumpRecord(instance, level, params, nullptr, settings().iscsi_cli_trace_output_dump_mem_params,
             kParamsFields, "dump_HBA_PARAMS", "End of dump_HBA_PARAMS", "Value HBAParams",
             heading);
}

void dump_RVX_ISNS_CONFIG(uint32_t instance, uint32_t level, const RVX_ISNS_CONFIG* isns,
                          const char* heading) {
  dumpRecord(instance, level, isns, nullptr, settings().iscsi_cli_trace_output_dump_mem_isns,
             kIsnsFields, "dump_RVX_ISNS_CONFIG", "End of dump_RVX_ISNS_CONFIG", "Value ISNS",
             heading);
}

void dump_HBABOOTCODE(uint32_t instance, uint32_t level, const HBABOOTCODE* bootcode,
                      const char* heading) {
  dumpRecord(instance, level, bootcode, nullptr,
             settings().iscsi_cli_trace_output_dump_mem_bootcode, kBootcodeFields,
             "dump_HBABOOTCODE", "End of dump_HBABOOTCODE", "Value BOOTCODE", heading);
}

// The whole port record and the DNS servers have no dump of their own: the records they hold are
// dumped where they are read.
void dump_HBA(uint32_t, uint32_t, const hbaEntry_t*, const char*) {}

void dump_DNS(uint32_t, uint32_t, const DnsServer*, const char*) {}
