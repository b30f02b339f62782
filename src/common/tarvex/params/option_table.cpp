// The rows of the option table.
#include "params/option_table.h"

#include "params/hba_param_table.h"

namespace {

// Text rows that hold a path or an iSCSI name are marked so that a longer text is refused rather
// than cut: a cut name would flash, write or name another file or target.
constexpr uint32_t kFileText = kParamText | kParamFileName;
constexpr uint32_t kIscsiNameText = kParamText | kParamIscsiName;

/// An option row: no row of this table can be set by name, none goes through the address control
/// block, and none has a range of its own.
constexpr paramEntry_t option(uint32_t id, const char* name, const char* prompt, uint32_t kind,
                              ParamReadFn read = nullptr, ParamSetFn set = nullptr,
                              ParamCheckFn check = nullptr, const char* keyword = nullptr) {
  return {id,  name,  keyword, prompt,  nullptr,           kind, 0, read,
          set, check, nullptr, nullptr, kParamHiddenGroup, 0,    0};
}

/// A row that holds a pending adapter-level value for the adapter-level parameter code.
constexpr paramEntry_t adapterValue(uint32_t id, const char* name, const char* keyword,
                                    const char* prompt, uint32_t kind) {
  return option(id, name, prompt, kind, nullptr, nullptr, nullptr, keyword);
}

/// The -P row: its value is the port settings table, which it never frees.
constexpr paramEntry_t settingsTableOption(paramEntry_t entry) {
  entry.value = HBAParam;
  return entry;
}

}  // namespace

uint32_t g_userSetFlag = 0;

paramEntry_t paramTable[kOptionTableSlots] = {
    settingsTableOption(option(kOptHbaParam, "-P", "Parameter on HBA FW", kParamExternal,
                               readHBAParam, setHBAParam, checkHBAParam)),
    option(kOptInstance, "-I", "Select an HBA Port Index ", kParamKeptNumber, readInstParam,
           setInstParam, checkInstParam),
    option(kOptCommand, "-C", nullptr, kParamCommand),
    option(kOptInteractive, "-U", nullptr, kParamExternal),
    option(kOptAlias, "-AL", nullptr, kParamText, readAliasParam, setAliasParam, checkAliasParam),
    option(kOptFirmwareFile, "-FWFILE", "Firmware File Name", kFileText, readFWFile, setFWFile,
           checkFWFile),
    option(kOptTarget, "-TGT", "Target ID to operate on", kParamNumber, readTGT, setTGT, checkTGT),
    option(kOptLun, "-LUN", "LUN ID to operate on", kParamNumber, readLun, setLun, checkLun),
    option(kOptIpAddress, "-IP", "IP Address", kParamText, readIPADDR, setIPADDR, checkIPADDR),
    option(kOptCount, "-CNT", "Count", kParamNumber, readCount, setCount, checkCount),
    option(kOptPause, "-PA", "Pause after each cmd", kParamKeptFlag, nullptr, setPause, checkPause),
    option(kOptBootcodeFile, "-BFILE", "FCode File Name", kFileText, readBootcodeFile,
           setBootcodeFile, checkBootcodeFile),
    option(kOptChapName, "-CN", "CHAP Name", kParamText),
    option(kOptChapSecret, "-CS", "CHAP Secret", kParamText),
    option(kOptChapEntry, "-CE", "CHAP Entry Number", kParamNumber, readCHAPEntryParam,
           setCHAPEntryParam, checkCHAPEntryParam),
    option(kOptRomFile, "-ROMFILE", "ROM File Name", kFileText, readROMFile, setROMFile,
           checkROMFile),
    option(kOptCrashFile, "-CRASHFILE", "Crash File Name", kFileText, readCrashFile, setCrashFile,
           checkCrashFile),
    option(kOptLoopbackType, "-EXTLB", "External Loopback test type", kParamFlag, readLBType,
           setLBType, checkLBType),
    option(kOptStopOnError, "-STOP", "Stop on Error", kParamFlag, nullptr, setStop, checkStop),
    option(kOptRwPattern, "-RWPAT", "Read/Write test pattern", kParamNumber, nullptr, setrwPat,
           checkrwPat),
    option(kOptBidi, "-BIDI", "CHAP Bidi switch(on)", kParamFlag, nullptr, setBIDI, checkBIDI),
    option(kOptFieldOutput, "-FLD", "Output using colon delimited fields", kParamFlag, nullptr,
           setFieldOutput, checkFieldOutput),
    option(kOptIpNetmask, "-IPNM", "IP Netmask", kParamText, readIPNM, setIPNM, checkIPNM),
    option(kOptIpGateway, "-IPGW", "IP Gateway", kParamText, readAPP_IPGW, setAPP_IPGW,
           checkAPP_IPGW),
    option(kOptIpDns, "-IPDNS", "DNS Server", kParamText, readIPDNS_obsolete, setIPDNS_obsolete,
           checkIPDNS_obsolete),
    option(kOptOff, "-OFF", "Turn feature OFF", kParamFlag, nullptr, setOff, checkOff),
    option(kOptDhcp, "-DHCP", "Set DHCP for feature", kParamFlag, nullptr, setDHCP, checkDHCP),
    option(kOptSlpAddress, "-SLPAD", "SLP Address", kParamText, nullptr, setSLP, checkSLP),
    option(kOptIscsiPort, "-PORT", "iSCSI Port Number", kParamNumber, nullptr, app_setPORT,
           app_checkPORT),
    option(kOptIscsiName, "-INAME", "iSCSI Name", kIscsiNameText, nullptr, app_setINAME,
           app_checkINAME),
    option(kOptVendorId, "-VENDORID", "FCode Vendor ID", kParamText, nullptr, app_setVendorID,
           app_checkVendorID),
    option(kOptClientId, "-CLIENTID", "FCode Alternate Client ID", kParamText, nullptr,
           app_setAltClientID, app_checkAltClientID),
    option(kOptBootcodeMode, "-BOOTCODEMODE", "FCode Mode", kParamNumber, nullptr,
           app_setBootcodeMode, app_checkBootcodeMode),
    option(kOptRestoreDefaults, "-RESTOREDEFAULTS", "Restore Defaults", kParamText, nullptr,
           app_setRestoreDefaults, app_checkRestoreDefaults),
    option(kOptImportParams, "-IMPORTPARAMS", "Import HBA Param Sets", kParamText, nullptr,
           app_setImportHba, app_checkImportHba),
    option(kOptSaveFile, "-SAVEFILE", "File to Save HBA config to or to get config from", kFileText,
           nullptr, app_setSaveHost),
    option(kOptSourceHba, "-SOURCEHBA", "Source HBA for Import", kParamNumber, nullptr,
           app_setSourceHba, app_checkSourceHba),
    adapterValue(kOptHbaAlias, "HBA_Alias", "HBAALIAS", "HBA Alias (HBA Level Parm)", kParamText),
    adapterValue(kOptHbaTcpMaxWindow, "HBA_TCP_Max_Window_Size", "HBATCPMWS",
                 "TCPMaxWindowSize (HBA Level Parm)", kParamNumber),
    option(kOptSourceAddrType, "-SRCADD", "Source Addr Type", kParamNumber, nullptr, app_setSRCADD,
           app_checkSRCADD),
    option(kOptPacketSize, "-PSIZE", "Packet Size", kParamNumber, readPacketSize, setPacketSize,
           checkPacketSize),
    option(kOptV6AddressFlag, "-V6ADDRFLAG", "IPv6 Address Flag", kParamNumber, readv6AddressFlag,
           setv6AddressFlag, checkv6AddressFlag),
    option(kOptIpLinkLocal, "-IPLL", "IP Local Link Address", kParamText, readIPLL, setIPLL,
           checkIPLL),
    option(kOptIpRoutable0, "-IPR0", "IP Routable Address 0", kParamText, readIPR0, setIPR0,
           checkIPR0),
    option(kOptIpRoutable1, "-IPR1", "IP Routable Address 1", kParamText, readIPR1, setIPR1,
           checkIPR1),
    option(kOptIpRouter, "-IPRR", "IP Router Address", kParamText, readIPRR, setIPRR, checkIPRR),
    adapterValue(kOptHbaFragReassTimeout, "HBA_Default_Fragment_Reass_Timeout", "HBADFRT",
                 "Fragmentation Reassembly Timeout (HBA Level Parm)", kParamNumber),
    option(kOptDisableIPv4, "-DISN4", "Disable Network IPv4", kParamFlag, nullptr,
           setDISABLE_NETIPV4, checkDISABLE_NETIPV4),
    option(kOptDisableIPv6, "-DISN6", "Disable Network IPv6", kParamFlag, nullptr,
           setDISABLE_NETIPV6, checkDISABLE_NETIPV6),
    adapterValue(kOptHbaReservedTcpConfig, "HBA_Reserved_TCP_Config", "HBARTCPC",
                 "Reserved TCP Config (HBA Level Parm)", kParamText),
    option(kOptIsnsPort, "-ISNSPORT", "iSNS Port Number", kParamNumber, app_readISNSPORT,
           app_setISNSPORT, app_checkISNSPORT, "ISNSPORT"),
    option(kOptIpLinkLocalAuto, "-IPLLA", "IPLL Atuo", kParamFlag, nullptr, setIPLLA, checkIPLLA),
    option(kOptIpRoutableAuto, "-IPR01A", "IPR01A Atuo", kParamFlag, nullptr, setIPR01A,
           checkIPR01A),
    option(kOptIpRouterAuto, "-IPRRA", "IPRRA Atuo", kParamFlag, nullptr, setIPRRA, checkIPRRA),
    option(kOptIPv4Dhcp, "-IPV4DHCP", "IPV4DHCP Atuo", kParamFlag, nullptr, setIPV4DHCP,
           checkIPV4DHCP),
    option(kOptTargetInstance, "-STINST", "Select an Target Instance ", kParamNumber,
           readTGTINSTANCE, setTGTINSTANCE, checkTGTINSTANCE),
    option(kOptNvramFile, "-NVRAMFILE", "NVRAM File Name", kFileText, readNVRAMFile, setNVRAMFile,
           checkNVRAMFile),
    option(kOptDestinationList, "-LISTOFDESTINATIONHBA", "Source HBA for Import", kParamText,
           nullptr, app_setListOfDestinationHba, app_checkListOfDestinationHba),
    option(kOptCoreDump, "-COREDUMP", "Core Dump File Name", kFileText, readCoreFile, setCoreFile,
           checkCoreFile),
    adapterValue(kOptHbaDelayedAck, "HBA_Delayed_ACK", "HBADELACK", "Delayed ACK (HBA Level Parm)",
                 kParamOnOff),
    option(kOptAutoNeg, "-AUTONEG", "Auto-negotiate", kParamOnOff, nullptr, setAutoNeg,
           checkAutoNeg, "NULL"),
    option(kOptLinkSpeed, "-LNKSPD", "Link Speed", kParamText, nullptr, setLinkspeed,
           checkLinkspeed, "NULL"),
    option(kOptFlowControl, "-FLOW", "Flow Control", kParamOnOff, nullptr, setFlowCntl,
           checkFlowCntl, "NULL"),
    option(kOptConnErrFile, "-CEFILE", "Connection Error File Name", kFileText, readConnErrFile,
           setConnErrFile, checkConnErrFile),
    option(kOptChapEntryInHex, "-CEINHEX", "CHAP Entry In Hex", kParamNumber,
           readCHAPEntryParam_INHEX, setCHAPEntryParam_INHEX, checkCHAPEntryParam_INHEX),
    option(kOptResetNoReset, "-RESNORES", "Firmware No Reset Option", kParamText,
           readFW_RESET_NORESET, setFW_RESET_NORESET, checkFW_RESET_NORESET),
    option(kParamEndId, "-y", nullptr, kParamExternal),
    option(kParamEndId, "-z", nullptr, kParamExternal),
};

static_assert(kOptRowCount + 2 <= kOptionTableSlots);
