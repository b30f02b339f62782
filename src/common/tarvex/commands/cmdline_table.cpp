// The command table of the command line: one row per switch, ended by the "NULL CMD" row. A row
// names the handler and, for switches with positional arguments, the parameter handler that checks
// them first; the parser reads nothing else.
#include "commands/chap_switches.h"
#include "commands/command_frame.h"
#include "commands/diag_switches.h"
#include "commands/discovery_switches.h"
#include "commands/help_printers.h"
#include "commands/hostconfig_switches.h"
#include "commands/image_switches.h"
#include "commands/isns_switches.h"
#include "commands/maintenance_switches.h"
#include "commands/network_switches.h"
#include "commands/port_config_switches.h"
#include "commands/port_state_switches.h"
#include "commands/registry.h"
#include "commands/stats_switches.h"
#include "commands/target_switches.h"
#include "menus/version_display.h"

namespace {

/// The flag word of the address-cache rows; nothing reads it.
constexpr uint32_t kCacheSwitchFlags = 0x3b;

/// A switch that takes no positional arguments: its handler runs whatever follows.
constexpr menuItem_t plainSwitch(uint32_t number, const char* key, const char* keyword,
                                 const char* label, MenuHandler handler) {
  return {number,          key,     keyword, label,           {kParamListEnd},
          {kParamListEnd}, handler, nullptr, kMenuItemVisible};
}

/// A switch whose positional arguments `check` tests and stores before its handler runs.
constexpr menuItem_t argumentSwitch(uint32_t number, const char* key, const char* keyword,
                                    const char* label, MenuHandler handler,
                                    MenuParamHandler check) {
  return {number,          key,     keyword, label,           {kParamListEnd},
          {kParamListEnd}, handler, check,   kMenuItemVisible};
}

/// A switch of the address caches, whose row carries the flag word of the cache displays.
constexpr menuItem_t cacheSwitch(uint32_t number, const char* key, const char* keyword,
                                 const char* label, MenuHandler handler, MenuParamHandler check) {
  return {number,  key,   keyword,          label, {kParamListEnd}, {kParamListEnd},
          handler, check, kCacheSwitchFlags};
}

}  // namespace

menuItem_t cmdline[] = {
    plainSwitch(1, "-h", "help", "Display Application Help", printHelp),
    plainSwitch(2, "-ho", "help", "Display Application Help Obsoleted", printHelpOld),
    plainSwitch(3, "-ei", "ErrorInfo", "Display Application Error Info", printErrorInfo),
    plainSwitch(4, "-ic", "internal code", "Display Internal Code Definitions", printInternalCode),
    plainSwitch(5, "-ver", "PROGVER", "Display Program Version Information", MM_displayVersion),
    plainSwitch(6, "-killsem", "killsem", "Distroy semaphor", cl_killsem),
    argumentSwitch(7, "-c", "HBACFG", "Display HBA Configuration", cl_HBACFG, cl_HBACFG_params),
    argumentSwitch(8, "-i", "HBAINFO", "Display HBA Information", cl_HBAINFO, cl_HBAINFO_params),
    argumentSwitch(9, "-n", "SETCFG", "Set HBA Configuration", cl_SETCFG, cl_SETCFG_params),
    argumentSwitch(10, "-nh", "SETHBACFG", "Set HBA Level Configuration", cl_SETHBACFG,
                   cl_SETHBACFG_params),
    argumentSwitch(11, "-ch", "HBACFG", "Display HBA Level Configuration", cl_GETHBACFG,
                   cl_GETHBACFG_params),
    argumentSwitch(12, "-b", "BOOTHBA", "Reset HBA", cl_BOOTHBA, cl_BOOTHBA_params),
    argumentSwitch(13, "-acb", "ACBSUPPORTED", "Display ACB Support", cl_DisplayACBSupport,
                   cl_DisplayACBSupport_params),
    argumentSwitch(40, "-lc", "LINKCONFIGURATION", "Set Link Configuration", cl_LinkConfiguration,
                   cl_ReqHba),
    argumentSwitch(41, "-lcd", "DISPLINKCONFIGURATION", "Display Link Configuration",
                   cl_DispLinkConfig, cl_ReqHba),
    argumentSwitch(42, "-rdf", "RDF", "Restore Firmware Defaults", cl_rdf, cl_ReqHba),
    argumentSwitch(43, "-rdh", "RESTOREDEFAULTS", "Restore Factory Defaults", cl_restoreDefaults,
                   cl_restoreDefaults_params),
    argumentSwitch(44, "-sbootcodevid", "VENDORID", "Set Boot Code Vendor ID", cl_sBootcodevid,
                   cl_ReqVendorID),
    argumentSwitch(14, "-netconf", "NC", "Set HBA Network Configuration", cl_netconf, cl_ReqHba),
    argumentSwitch(15, "-netconf6", "NCIPv6", "Set HBA IPv4/IPv6 Network Configuration",
                   cl_netconf6, cl_ReqHba),
    argumentSwitch(16, "-ipdhcp", "IPDHCP", "Set HBA IP Address by DHCP", cl_ipdhcp, cl_ReqHba),
    argumentSwitch(17, "-dnsdhcp_obsolete", "DNSDHCP", "Obsolete", cl_dnsdhcp_obsolete, cl_ReqHba),
    argumentSwitch(18, "-slp_obsolete", "DNSDHCP", "Obsolete", cl_slp_obsolete, cl_ReqHba),
    argumentSwitch(22, "-isns", "ISNS", "Set HBA iSNS Configuration", cl_isns, cl_isns_params),
    argumentSwitch(23, "-isns6", "ISNS6", "Set HBA IPv4/IPv6 iSNS Configuration", cl_isns6,
                   cl_isns6_params),
    argumentSwitch(19, "-isnsinfo", "ISNSI", "Display iSNS Settings", cl_isns_info,
                   cl_isns_info_params),
    argumentSwitch(20, "-isns6info", "ISNS6", "Display iSNS Settings", cl_isns6_info,
                   cl_isns6_info_params),
    argumentSwitch(21, "-isnstable", "ISNSTABLE", "Display iSNS Table", cl_isnstable,
                   cl_isnstable_params),
    argumentSwitch(30, "-f", "UPDFW", "Update Firmware", cl_UPDFW, cl_UPDFW_params),
    argumentSwitch(31, "-fa", "UPDFWALL", "Update Firmware On All HBAs", cl_UPDFW_ALL,
                   cl_UPDFW_ALL_params),
    argumentSwitch(32, "-r", "UPDROM", "Update Option ROM", cl_ROMUpd, cl_UPDROM_params),
    argumentSwitch(33, "-bootcode", "UPDBOOTCODE", "Update Boot Code", cl_UPDBootcode,
                   cl_UPDBootcode_params),
    argumentSwitch(34, "-rmbootcode", "RMBOOTCODE", "Erase Boot Code", cl_RmBootcode,
                   cl_RmBootcode_params),
    argumentSwitch(35, "-df", "DispFWProp", "Display Firmware Properties", cl_DispFWProp,
                   cl_DispFWProp_params),
    argumentSwitch(39, "-gcr", "GCR", "Get Crash Record", cl_gcr, cl_gcr_params),
    argumentSwitch(36, "-dumpnvram", "DUMPNVRAM", "Dump FW Flash and NVRAM", cl_DumpNVRAMFlash,
                   cl_DumpNVRAMFlash_params),
    argumentSwitch(37, "-dumpcore", "DUMPCORE", "Dump Firmware Core", cl_DumpCore,
                   cl_DumpCore_params),
    argumentSwitch(38, "-minidump", "MINIDUMP", "Dump Firmware Mini Dump", cl_DumpCore,
                   cl_DumpCore_params),
    argumentSwitch(50, "-ping", "DiagPing", "Ping Target", cl_Ping, cl_Ping_params),
    argumentSwitch(51, "-lb", "LOOPBACK", "Loopback Test", cl_lb, cl_ReqHba),
    argumentSwitch(52, "-rwt", "RWTEST", "Read/Write Buffer Test", cl_rwt, cl_ReqHba),
    argumentSwitch(53, "-beacon", "BEACONING", "Set iSCSI Beaconing", cl_beaconing,
                   cl_beaconing_params),
    cacheSwitch(54, "-nc", "NC", "Display IPv6 Neighbor Cache", cl_displayNeigborCache,
                cl_displayNeigborCache_params),
    cacheSwitch(55, "-dc", "DC", "Display IPv6 Destination Cache", cl_displayDestinationCache,
                cl_displayDestinationCache_params),
    cacheSwitch(56, "-dr", "DR", "Display IPv6 Default Router List", cl_displayDefaultRouterList,
                cl_displayDefaultRouterList_params),
    cacheSwitch(57, "-lp", "LP", "Display IPv6 Local Prefix List", cl_displayLocalPrefixList,
                cl_displayLocalPrefixList_params),
    cacheSwitch(58, "-arp", "ARP", "Display ARP Table", cl_displayArpTable,
                cl_displayArpTable_params),
    argumentSwitch(120, "-dce", "DISCONNERR", "Display Connection Error Log",
                   cl_discplay_connections_error, cl_discplay_connections_error_params),
    argumentSwitch(121, "-statport", "STAT", "Display Port Statistics", cl_stat, cl_stat_params),
    argumentSwitch(122, "-stathba", "SINFO", "Display HBA Statistics", cl_display_statistics,
                   cl_display_statistics_params),
    argumentSwitch(123, "-sreset", "SRESET", "Reset Port Statistics", cl_reset_statistics,
                   cl_reset_statistics_params),
    argumentSwitch(124, "-sresethba", "SRESETHBA", "Reset HBA Statistics", cl_resethba_statistics,
                   cl_resethba_statistics_params),
    argumentSwitch(125, "-sunreset", "SUNRESET", "Undo Reset Port Statistics",
                   cl_UNreset_statistics, cl_UNreset_statistics_params),
    argumentSwitch(126, "-sunresethba", "SUNRESET", "Undo Reset HBA Statistics",
                   cl_UNresethba_statistics, cl_UNresethba_statistics_params),
    argumentSwitch(127, "-minidump_mask", "MINIDUMPMASK", "Set Mini Dump Capture Mask",
                   cl_minidump_mask, cl_minidump_mask_params),
    argumentSwitch(128, "-isready", "ISREADY", "Display Port Ready State", cl_is_port_ready,
                   cl_is_port_ready_params),
    argumentSwitch(129, "-btime", "BTIME", "Display Firmware Boot Time", cl_discplay_boottime,
                   cl_discplay_boottime_params),
    argumentSwitch(60, "-t", "DISPTGT", "Display Target Properties", cl_DispTgtProp,
                   cl_ReqHbaOptTgt_v2),
    argumentSwitch(61, "-tp", "DISPTGTFF", "Display Target Properties From Flash",
                   cl_DispTgtPropFromFlash, cl_ReqHbaOptTgt_v2),
    argumentSwitch(62, "-ps", "SHOWBINDTGT", "Display Persistent Targets", cl_DispBindTgt,
                   cl_OptHbaAndTgt),
    argumentSwitch(63, "-pb", "BINDTGT", "Bind Target", cl_BindTgt, cl_BindTgt_params),
    argumentSwitch(64, "-pu", "UNBINDTGT", "Unbind Target", cl_UnBindTgt, cl_BindTgt_params),
    argumentSwitch(65, "-px", "UNBINDTGT", "Unbind All Targets", cl_UnBindAllTgts, cl_ReqHba),
    argumentSwitch(66, "-pa", "ADDTGT", "Add Target", cl_AddTarget, cl_AddTarget_params),
    argumentSwitch(67, "-tc", "SETTGT", "Set Target Parameters", cl_SETTGT, cl_SETTGT_params),
    argumentSwitch(68, "-l", "LUNINFO", "Display LUN Information", cl_lunDisp, cl_ReqHbaTgtOptLun),
    argumentSwitch(69, "-la", "LUNSALL", "Display All Targets With LUNs", cl_allluns_display,
                   cl_allluns_display_params),
    argumentSwitch(70, "-ts", "SHOWALLTGT", "Display All Targets", cl_DispAllTgt,
                   cl_DispAllTgt_params),
    argumentSwitch(71, "-tf", "TF", "Display Targets From Flash", cl_displayTF,
                   cl_displayTF_params),
    argumentSwitch(72, "-tr", "TR", "Display Targets From RAM", cl_displayTR, cl_displayTR_params),
    argumentSwitch(73, "-tb", "TB", "Display Bootable Targets", cl_displayTB, cl_ReqHbaOptTgt_v2),
    argumentSwitch(74, "-tds1", "TDS1", "Display Bootable Targets", cl_testDS1, cl_testDS1_params),
    argumentSwitch(75, "-pdt", "DISTGT", "Disable Target", cl_logout_target,
                   cl_logout_target_params),
    argumentSwitch(76, "-pet", "ENTGT", "Enable Target", cl_enable_target, cl_enable_target_params),
    argumentSwitch(77, "-pad", "ENTGT", "Display All Target Slots", cl_display_all_targets,
                   cl_ReqHba),
    argumentSwitch(90, "-stadd", "STADD", "Add a Send Target", cl_add_send_target,
                   cl_add_send_target_params),
    argumentSwitch(91, "-stdsp", "STADD", "Display Send Targets", cl_display_send_targets,
                   cl_ReqHba),
    argumentSwitch(92, "-strem", "STREM", "Remove a Send Target", cl_rem_send_target,
                   cl_rem_send_target_params),
    argumentSwitch(93, "-strema", "STREMA", "Remove All Send Targets", cl_rem_all_send_targets,
                   cl_ReqHba),
    argumentSwitch(94, "-strd", "STADD", "Rediscover a Send Target", cl_redisco_targets,
                   cl_redisco_target_params),
    argumentSwitch(95, "-dtdsp", "DTDSP", "Display Discovered Targets", cl_display_disco_targets,
                   cl_ReqHba),
    argumentSwitch(96, "-dtrem", "DTREM", "Remove a Discovered Target", cl_remove_disco_target,
                   cl_disco_target_params),
    argumentSwitch(97, "-dtrema", "DTREMA", "Remove All Discovered Targets",
                   cl_remove_all_disco_targets, cl_ReqHba),
    argumentSwitch(98, "-dtli", "DTLI", "Login and Persist a Discovered Target",
                   cl_login_disco_target, cl_disco_target_params),
    argumentSwitch(99, "-dtlia", "DTLIA", "Login and Persist All Discovered Targets",
                   cl_login_all_disco_targets, cl_ReqHba),
    argumentSwitch(100, "-dtdupp", "DTDUPP", "Duplicate a Persistent Target",
                   cl_duplicate_persist_target, cl_disco_target_params),
    argumentSwitch(101, "-dtdupd", "DTDUPD", "Duplicate a Discovered Target",
                   cl_duplicate_disco_target, cl_disco_target_params),
    argumentSwitch(102, "-dtdspa", "DTDSPA", "Display All Discovered Targets",
                   cl_display_all_disco_targets, cl_ReqHba),
    argumentSwitch(110, "-save", "SAVEHBA", "Save Host Configuration", cl_saveHost,
                   cl_saveHost_params),
    argumentSwitch(80, "-dspchap", "DSPCHAP", "Display CHAP Table", cl_displayCHAP,
                   cl_displayCHAP_params),
    argumentSwitch(81, "-chapmap", "CHAPMAP", "Display Targets Using CHAP Entries",
                   cl_displayCHAPmap, cl_displayCHAPmap_params),
    argumentSwitch(82, "-linkchap", "LINKCHAP", "Assign a CHAP Entry to a Target", cl_linkCHAP,
                   cl_linkCHAP_params),
    argumentSwitch(83, "-addchap", "ADDCHAP", "Add a CHAP Entry", cl_addCHAP, cl_addCHAP_params),
    argumentSwitch(84, "-defbidi", "DEFBIDI", "Set the Default BIDI CHAP Entry", cl_defBIDI,
                   cl_defBIDI_params),
    argumentSwitch(85, "-edchap", "EDCHAP", "Edit a CHAP Entry", cl_edCHAP, cl_edCHAP_params),
    argumentSwitch(86, "-delchap", "EDCHAP", "Delete a CHAP Entry", cl_delCHAP, cl_delCHAP_params),
    kMenuEndItem,
};
