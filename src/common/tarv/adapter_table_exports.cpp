// The adapter table as the host sees it: the load, the count and list of the loaded ports, the
// refresh, and the banner of one port as text or as a record.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "access/identity.h"
#include "adapter/boot_code.h"
#include "adapter/refresh.h"
#include "address_records.h"
#include "base/ids.h"
#include "base/text.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "core/host_services.h"
#include "core/program_state.h"
#include "core/trace.h"
#include "export_guard.h"
#include "interactive_mode.h"
#include "menus/main_menu.h"
#include "osdep/file.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "screens/adapter_info.h"
#include "screens/network_display.h"
#include "support/ipv6_text.h"
#include "support/program_version.h"
#include "tarv/tarv.h"

namespace {

constexpr size_t kDriverRevisionSize = 80;
constexpr mode_t kConfigFileMode = 0644;

// The longest texts the records take, each a few characters short of its field.
constexpr size_t kModelChars = 30;
constexpr size_t kSerialChars = 46;
constexpr size_t kNameChars = 254;
constexpr size_t kAliasChars = 62;
constexpr size_t kFlashVersionChars = 62;
constexpr size_t kProgramVersionChars = 30;
constexpr size_t kDriverVersionChars = 62;
constexpr size_t kHeaderNameChars = 224;
constexpr size_t kHeaderAliasChars = 32;

constexpr const char kNotAvailable[] = "Not Available";

// The image's address states and option bits that the banner reads.
constexpr uint8_t kAddressStateValid = 5;
constexpr uint16_t kTcpDhcpBit = 0x200;
constexpr uint16_t kIPv6EnabledBit = 0x8000;
constexpr uint16_t kLinkLocalAutoBit = 0x1;
constexpr uint16_t kRoutableAutoBit = 0x2;

/// The link-local text room of buildLLAddress.
constexpr size_t kLinkLocalTextSize = 64;

/// Stores at most `chars` characters of `text` in a record's field.
void copyField(std::span<char> field, std::string_view text, size_t chars) {
  copyText(field, text.substr(0, chars));
}

/// J339 and converged ports carry IPv6 and the DHCP address rule.
bool hasIPv6Model(const hbaEntry_t& hba) {
  return static_cast<int32_t>(hba.hbaModel) == kModelJ339 ||
         CORE_IsiSCSIGen2ChipSupported(static_cast<int32_t>(hba.hbaModel)) != 0;
}

/// Writes the two keys into a config file that was not applied: a new file gets the two lines, an
/// existing one keeps its settings and has the keys updated.
void recordInUnappliedFile(const char* path, const char* revision, const char* bootTime) {
  UniqueFd file(open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kConfigFileMode));
  if (!file) {
    if (errno != EEXIST) return;
    cfg_update_config_file(path, kCfgKeyLastBootTime, bootTime);
    cfg_update_config_file(path, kCfgKeyLastDriverRevision, revision);
    return;
  }
  const std::string lines = formatText("%s = %s\n%s = %s\n", kCfgKeyLastDriverRevision, revision,
                                       kCfgKeyLastBootTime, bootTime);
  writeAll(file.get(), bytesOfText(lines));
}

/// Records the driver revision and the boot time after a load; nothing when the revision is
/// unknown.
void recordDriverAndBootTime() {
  char revision[kDriverRevisionSize] = {};
  if (RVGetDriverVersionNoIoctl(revision) != RVXGT_NONE) return;
  revision[kDriverRevisionSize - 1] = '\0';
  SystemBootTime boot{};
  RVGetSystemBootTime(&boot);
  char bootTime[24];
  snprintf(bootTime, sizeof bootTime, "%u", static_cast<uint32_t>(boot.seconds));

  char path[kHostPathSize] = {};
  if (OSS_get_config_file_path(get_tarvex_path(), kCfgFileName, path, sizeof path) < 0) return;
  if (cfg_is_cfg_present() != 0) {
    cfg_update_config_file(path, kCfgKeyLastBootTime, bootTime);
    cfg_update_config_file(path, kCfgKeyLastDriverRevision, revision);
    return;
  }
  recordInUnappliedFile(path, revision, bootTime);
}

void traceAdapterRecord(const hbaEntry_t& hba, const TARV_DISCOVERED_ADAPTER& record,
                        uint32_t count) {
  if (!trace_is_trace_needed(TraceLevel::Trace)) return;
  const uint32_t instance = static_cast<uint32_t>(hba.tableInst);
  LOG_TRACE("hba->PortalInfo.SerialNum=\"%s\" size=%d len=%d\n",
            stringOf(hba.PortalInfo.SerialNum).c_str(),
            static_cast<int>(sizeof hba.PortalInfo.SerialNum),
            static_cast<int>(textOf(hba.PortalInfo.SerialNum).size()));
  LOG_TRACE(">>> count=%d\n", count);
  LOG_TRACE("VendorID=%04x\n", record.vendorId);
  LOG_TRACE("DeviceID=%04x\n", record.deviceId);
  LOG_TRACE("SubVendorID=%04x\n", record.subVendorId);
  LOG_TRACE("SubSystemID=%04x\n", record.subSystemId);
  LOG_TRACE("(%u) ChipVersion: %u  0x%x (%s)\n", instance, record.chipVersion, record.chipVersion,
            HBA_getChipRevisionString(hba.tableInst));
  LOG_TRACE("(%u) PhysicalPortNumber: %u  0x%x\n", instance, record.physicalPortNumber,
            record.physicalPortNumber);
  LOG_TRACE("(%u) PhysicalPortCount: %u  0x%x\n", instance, record.physicalPortCount,
            record.physicalPortCount);
  LOG_TRACE("(%u) PciFunctionNumber: %u  0x%x\n", instance, record.pciFunctionNumber,
            record.pciFunctionNumber);
  LOG_TRACE("(%u) NumIscsiPciFuncs: %u  0x%x\n", instance, record.iscsiPciFunctions,
            record.iscsiPciFunctions);
}

/// Fills one discovered-adapter record; the firmware-version read's status.
RVXGT_STATUS fillAdapterRecord(const hbaEntry_t& hba, uint32_t position,
                               TARV_DISCOVERED_ADAPTER& record) {
  record.adapterNumber = hba.hbaNumber;
  record.position = position;
  record.portNumber =
      static_cast<uint32_t>(tarv_AdjustCardPortInstance(&hba, static_cast<int32_t>(hba.hbaPort)));
  copyField(record.model, textOf(hba.BoardType), kModelChars);
  copyField(record.serialNumber, textOf(hba.PortalInfo.SerialNum), kSerialChars);
  const RVXGT_STATUS status =
      GetFWVersionAndType(&hba, record.mediaType, sizeof record.mediaType, record.firmwareVersion,
                          sizeof record.firmwareVersion);
  record.ipv4Present = 0;
  if (hba.IFW != nullptr) {
    const FW& image = hba.IFW->IFW_image;
    const bool ipv4Off =
        hba.IPv6Supported != 0 && HBA_isIPv4Enabled(static_cast<uint32_t>(hba.tableInst)) == 0;
    if (!ipv4Off) {
      toExportedAddress(image.IPAddr, record.ipv4Address);
      record.ipv4Present = 1;
    }
    copyField(record.iscsiName, textOf(image.iSCSIName), kNameChars);
    copyField(record.iscsiAlias, textOf(image.Alias), kAliasChars);
  }
  record.vendorId = hba.chipInfo.VendorID;
  record.deviceId = hba.chipInfo.DeviceID;
  record.subVendorId = hba.chipInfo.SubVendorID;
  record.subSystemId = hba.chipInfo.SubSystemID;
  record.chipVersion = hba.chipInfo.ChipVersion;
  record.physicalPortNumber = hba_isK7K(static_cast<uint32_t>(hba.tableInst)) != 0
                                  ? hba.NodeInfo.PhysicalPortNumber
                                  : static_cast<uint16_t>(record.portNumber);
  record.physicalPortCount = hba.NodeInfo.PhysicalPortCount;
  record.pciFunctionNumber = hba.NodeInfo.PciFunctionNumber;
  record.iscsiPciFunctions = hba.NodeInfo.NumIscsiPciFuncs;
  copyField(record.flashImageVersion, textOf(hba.flashImageVersion), kFlashVersionChars);
  record.bootEnabled = hbaBootcode_IsEnabled_iSCSI(&hba) == 1 ? 1 : 0;
  return status;
}

/// The routable-address half of the header: copied unless auto-configured and not valid.
void fillRoutable(const FW& image, const ISCSIIPADDR& address, uint8_t state, TARV_IPADDR& out,
                  uint8_t& filled) {
  if ((image.IPv6AddOptions & kRoutableAutoBit) != 0 && state != kAddressStateValid) return;
  toExportedAddress(address, out);
  out.type = TARV_IPADDR_TYPE_IPV6;
  filled = 1;
}

void fillHeaderAddresses(const hbaEntry_t& hba, TARV_INSTANCE_HEADER& header) {
  const FW& image = hba.IFW->IFW_image;
  const bool ipv6Model = hasIPv6Model(hba);
  LOG_AT(TraceLevel::Low, "hba->IFW->IFW_image.IPv4AddrState = 0x%x\n", image.IPv4AddrState);
  const bool dhcpPending =
      (image.DeviceInfo.TCPOptions & kTcpDhcpBit) != 0 && image.IPv4AddrState != kAddressStateValid;
  if (ipv6Model && dhcpPending) {
    header.ipv4Valid = 0;
  } else {
    if (image.IPAddr.Type != 0) {
      LOG_AT(TraceLevel::Low, "hba->IFW->IFW_image.IPAddr.Type != RVXGT_IPV4_TYPE (Type=%x)",
             image.IPAddr.Type);
    }
    toExportedAddress(image.IPAddr, header.ipv4Address);
    header.ipv4Valid = image.IPv4AddrState == kAddressStateValid ? 1 : 0;
  }
  if (!ipv6Model) return;
  if ((image.IPv6AddOptions & kLinkLocalAutoBit) == 0 ||
      image.IPv6LinkLocalAddrState == kAddressStateValid) {
    char text[kLinkLocalTextSize] = {};
    buildLLAddress(&image, text, header.linkLocal.address);
    header.linkLocal.type = TARV_IPADDR_TYPE_IPV6;
    header.linkLocalValid = 1;
  }
  fillRoutable(image, image.IPv6Address0, image.IPv6Address0State, header.routable0,
               header.routable0Valid);
  fillRoutable(image, image.IPv6Address1, image.IPv6Address1State, header.routable1,
               header.routable1Valid);
  if (HBA_isIPv4Enabled(static_cast<uint32_t>(hba.tableInst)) != 0) header.ipv4Enabled = 1;
  if ((image.DeviceInfo.IPv6Options & kIPv6EnabledBit) != 0) header.ipv6Enabled = 1;
}

/// The address text of an exported record, in a buffer of the caller's.
std::string addressText(const TARV_IPADDR& address) { return tarv_IPToStr(&address); }

/// The banner lines of the port, as the record holds them, into the trace.
void traceHeader(const hbaEntry_t& hba, const TARV_INSTANCE_HEADER& header) {
  if (!trace_is_trace_needed(TraceLevel::Trace)) return;
  constexpr const char kSeparator[] =
      "-------------------------------------------------------------\n";
  constexpr uint32_t kInterfaceCode = 0x20;
  LOG_TRACE("%s", kSeparator);
  LOG_TRACE("Program Version: %s Driver Version: %s IC: %x\n", header.programVersion,
            header.driverVersion, kInterfaceCode);
  LOG_TRACE("FW Version: %s Type: %s\n", header.firmwareVersion, header.mediaType);
  const std::string adapterAlias =
      hba.hbaParms != nullptr ? stringOf(hba.hbaParms->hbaParms.Alias) : std::string();
  LOG_TRACE("Current HBA/Port Information: HBA Alias: %s\n", adapterAlias.c_str());
  LOG_TRACE("HBA: %d Port: %d HBA Port Index: %d HBA Model: %s\n", header.adapterNumber,
            header.portNumber, header.instance + 1, header.model);
  // As the banner: the address is not shown as valid only while DHCP has not given one yet.
  const FW& image = hba.IFW->IFW_image;
  const bool dhcpPending =
      (image.DeviceInfo.TCPOptions & kTcpDhcpBit) != 0 && image.IPv4AddrState != kAddressStateValid;
  const char* ipv4 = dhcpPending && hasIPv6Model(hba) ? "Source Address Not Valid" : nullptr;
  if (hba.IPv6Supported == 0 || HBA_isIPv4Enabled(static_cast<uint32_t>(hba.tableInst)) != 0) {
    LOG_TRACE("IP Address: %s    Link: %s \n",
              ipv4 != nullptr ? ipv4 : addressText(header.ipv4Address).c_str(), header.linkState);
  }
  if (hasIPv6Model(hba)) {
    if (header.ipv4Enabled == 0) LOG_TRACE("IPv4 Protocol is currently disabled.\n");
    if (header.ipv6Enabled != 0) {
      const struct {
        const char* label;
        const TARV_IPADDR& address;
        uint8_t filled;
        int32_t (*state)(const hbaEntry_t*, char*);
      } lines[] = {{"IPv6 Link Local Address", header.linkLocal, header.linkLocalValid,
                    get_IPv6LinkLocalAddrState},
                   {"IPv6 Routable Address 0", header.routable0, header.routable0Valid,
                    get_IPv6Address0State},
                   {"IPv6 Routable Address 1", header.routable1, header.routable1Valid,
                    get_IPv6Address1State}};
      for (const auto& line : lines) {
        char state[kAddressStateText] = {};
        if (line.state(&hba, state) != 0) state[0] = '\0';
        LOG_TRACE("%s: %s%s\n", line.label,
                  line.filled != 0 ? addressText(line.address).c_str() : "Source Address Not Valid",
                  state);
      }
    } else {
      LOG_TRACE("IPv6 Protocol is currently disabled.\n");
    }
  }
  LOG_TRACE("Port iSCSI Name: %s \n", header.iscsiName);
  LOG_TRACE("Port iSCSI Alias: %s \n", header.aliasShort);
  LOG_TRACE("%s", kSeparator);
}

/// 502 unless the descriptor asks for the console; 518 for the buffer.
int32_t consoleOnly(const TARV_OUTPUT* output) {
  if (output == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  if (output->mode == TARV_OUTPUT_BUFFER) return TARV_STATUS_FEATURE_NOT_IMPLEMENTED;
  if (output->mode != TARV_OUTPUT_CONSOLE) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return TARV_STATUS_SUCCESS;
}

}  // namespace

int32_t tarv_AdjustCardPortInstance(const hbaEntry_t*, int32_t port) { return port; }

int32_t tarv_ReLoadAdapters(uint64_t request) {
  if (tarv_IsInitialized() != 1) return TARV_STATUS_LIB_NOT_INITIALIZED;
  if (request == 0) return TARV_STATUS_INVALID_CALL_PARAMETER;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [] {
    const int32_t loaded = HBA_initHBATable();
    if (loaded != 0) return loaded;
    recordDriverAndBootTime();
    return 0;
  });
}

int32_t tarv_GetDiscoveredAdaptersCount(uint32_t* count) {
  if (tarv_IsInitialized() != 1) return TARV_STATUS_LIB_NOT_INITIALIZED;
  if (count == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  uint32_t loaded = 0;
  for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
    if (HBA_getHBA(slot) != nullptr) ++loaded;
  }
  *count = loaded;
  return TARV_STATUS_SUCCESS;
}

int32_t tarv_GetDiscoveredAdaptersInfo(uint32_t* count, TARV_DISCOVERED_ADAPTER* adapters,
                                       uint32_t size) {
  if (count == nullptr || adapters == nullptr || size == 0) {
    return TARV_STATUS_INVALID_CALL_PARAMETER;
  }
  *count = 0;
  int32_t result = TARV_STATUS_SUCCESS;
  for (int32_t slot = 0; slot < kMaxPorts && *count < size; ++slot) {
    const hbaEntry_t* hba = HBA_getHBA(slot);
    if (hba == nullptr) continue;
    TARV_DISCOVERED_ADAPTER& record = adapters[*count];
    result = static_cast<int32_t>(fillAdapterRecord(*hba, *count, record));
    traceAdapterRecord(*hba, record, *count);
    ++*count;
  }
  return result;
}

int32_t tarv_GetDiscoveredAdaptersInfoFormatted(const TARV_OUTPUT* output) {
  const int32_t mode = consoleOnly(output);
  if (mode != TARV_STATUS_SUCCESS) return mode;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [] {
    if (!interactiveModeOn()) return listHBAs();
    HBA_cleanHBATable();
    const int32_t loaded = HBA_initHBATable();
    if (loaded != 0) return loaded;
    return HBA_listHBAInstances();
  });
}

int32_t tarv_IsValidPortInstance(uint32_t instance) {
  if (instance >= static_cast<uint32_t>(kMaxPorts)) return 0;
  return HBA_getHBA(static_cast<int32_t>(instance)) != nullptr ? 1 : 0;
}

int32_t tarv_RefreshPortInstance(uint64_t) {
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [] { return HBA_Refresh(); });
}

int32_t tarv_GetInstanceHeaderInfoFormatted(uint32_t instance, const TARV_OUTPUT* output) {
  const int32_t mode = consoleOnly(output);
  if (mode != TARV_STATUS_SUCCESS) return mode;
  return guarded(int32_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY}, [instance] {
    if (!interactiveModeOn()) return HBA_displayHBAInst(static_cast<int32_t>(instance), 1);
    HBA_setCurrentInstance(instance);
    MM_DispCurrent();
    return 0;
  });
}

int32_t tarv_GetInstanceHeaderInfo(uint32_t instance, TARV_INSTANCE_HEADER* header) {
  HBA_setCurrentInstance(instance);
  if (header == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return TARV_STATUS_NOT_VALID_PORT;
  return tarv_GetInstanceHeaderInfo_Implementation(hba, header);
}

int32_t tarv_GetInstanceHeaderInfo_Implementation(const hbaEntry_t* hba,
                                                  TARV_INSTANCE_HEADER* header) {
  if (header == nullptr) return TARV_STATUS_INVALID_CALL_PARAMETER;
  copyField(header->programVersion, getProgramVersion(), kProgramVersionChars);
  if (hba == nullptr || hba->IFW == nullptr) {
    copyField(header->iscsiName, kNotAvailable, kHeaderNameChars);
    copyField(header->aliasShort, kNotAvailable, kHeaderAliasChars);
    return TARV_STATUS_SUCCESS;
  }
  const FW& image = hba->IFW->IFW_image;
  copyField(header->alias, textOf(image.Alias), kHeaderAliasChars);
  header->modelCode = hba->hbaModel;
  fillHeaderAddresses(*hba, *header);
  copyField(header->linkState, hba->PortalInfo.linkStatus == kLinkUp ? "Up" : "Down",
            sizeof header->linkState - 1);
  copyField(header->driverVersion, textOf(hba->PortalInfo.DriverVersion), kDriverVersionChars);
  const RVXGT_STATUS status =
      GetFWVersionAndType(hba, header->mediaType, sizeof header->mediaType, header->firmwareVersion,
                          sizeof header->firmwareVersion);
  header->adapterNumber = hba->hbaNumber;
  header->instance = static_cast<uint32_t>(hba->tableInst);
  header->portNumber =
      static_cast<uint32_t>(tarv_AdjustCardPortInstance(hba, static_cast<int32_t>(hba->hbaPort)));
  copyField(header->model, textOf(hba->BoardType), kModelChars);
  copyField(header->iscsiName, textOf(image.iSCSIName), kHeaderNameChars);
  copyField(header->aliasShort, textOf(image.Alias), kHeaderAliasChars);
  traceHeader(*hba, *header);
  return static_cast<int32_t>(status);
}
