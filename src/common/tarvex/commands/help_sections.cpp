// The parts of the help around the switches: the usage, the options, the settings that the
// name/value switches take and the tracing note.
#include "commands/help_text.h"

const char* const kHelpUsage =
    "tarvex: shows and changes the iSCSI host bus adapter ports of this host.\n"
    "\n"
    "Usage:\n"
    "    tarvex\n"
    "        // Starts the interactive menus.\n"
    "    tarvex <switch> [<options>] [<parameters>]\n"
    "        // Runs one command and exits with its result (0 for success; tarvex -ei lists\n"
    "        // the others). Standard output holds only the command's own output.\n"
    "\n"
    "<hba_port_inst> is a port instance as listed by the switch -i (0 is the first port).\n"
    "Parameters in <angle brackets> are required, those in [square brackets] optional.\n"
    "Switches marked (not available) are refused by this version of tarvex.\n"
    "Changes are written to the adapter: a wrong setting on the port the host boots from can\n"
    "stop it from booting. Display the settings first (-c) and keep a copy (-save).";

namespace {

const char kOptions[] =
    "An option may stand anywhere on the line; one that takes a value uses the next word.\n"
    "    -I <hba_port_inst>          the port to work on, where a command reads it from here\n"
    "    -PA                         pause after each display\n"
    "    -FLD                        displays as delimited fields instead of labelled lines\n"
    "    -TGT <target_id>            a target, 0 to 511 (-rwt, and -dce as a filter)\n"
    "    -LUN <lun_id>               a LUN\n"
    "    -CNT <count>                how often a test runs (-lb, -rwt)\n"
    "    -STOP                       a test stops at its first error (-lb, -rwt)\n"
    "    -EXTLB                      the loopback test is external (-lb)\n"
    "    -RWPAT <pattern>            the read/write test pattern, 1 to 4 (-rwt)\n"
    "    -BIDI                       the new CHAP entry is bidirectional (-addchap)\n"
    "    -CEFILE <file_name>         also write the connection error log there (-dce)\n"
    "    -IP, -IPNM, -IPGW <text>    IPv4 address, netmask and gateway (-netconf, -netconf6)\n"
    "    -IPV4DHCP, -DISN4           IPv4 address from DHCP, or IPv4 off (-netconf6)\n"
    "    -IPLL, -IPR0, -IPR1, -IPRR <text>\n"
    "                                IPv6 link-local, routable and router address (-netconf6)\n"
    "    -IPLLA, -IPR01A, -IPRRA     the port finds that IPv6 address itself (-netconf6)\n"
    "    -DISN6                      IPv6 off (-netconf6)\n"
    "    -ISNSPORT <number>          the iSNS server's TCP port (-isns, -isns6)\n"
    "    -PORT <number>, -INAME <iscsi_name>\n"
    "                                TCP port and iSCSI name of a new target (-pa)\n"
    "    -AUTONEG on|off, -LNKSPD 100|10, -FLOW on|off\n"
    "                                link settings (-lc)\n"
    "    -IPDNS <text>               accepted and ignored\n"
    "A file name holds at most 4095 characters and an iSCSI name at most 223; a longer one\n"
    "is refused. Numbers are decimal digits without a sign.";

const SettingHelp kPortSettings[] = {
    {"FW_ZIO_Enable_Mode", "ZIOE", "on or off (not on converged adapters)"},
    {"AFW_Device_Timeouts", "AFWDT", "on or off"},
    {"AFW_Delayed_Ack", "AFDACK", "on or off (J327 adapters)"},
    {"AFW_AutoConnect", "AFWA", "on or off"},
    {"AFW_Serlz_Task_Mngmt", "AFWSTM", "on or off (J327 adapters)"},
    {"Large_Frames", "LRGFRM", "on (MTU 9000) or off (MTU 1500); not on J315 adapters"},
    {"ExeThrottle", "ET", "0 to 65535 (not on converged adapters)"},
    {"FirstBurstLen", "FB", "0 to 32767"},
    {"KeepAliveTO", "KATO", "0 to 65535"},
    {"MaxBurstLen", "MBL", "1 to 65535"},
    {"MaxOutstandingR2T", "MOR2T", "1 to 65535"},
    {"IP_ARP_Redirect", "IPARP", "on or off"},
    {"VLAN_Enable", "VLAN", "on or off"},
    {"VLAN_User_Priority", "VLANUPRIOR", "0 to 7"},
    {"802.1pPriority", "802.1p", "0 to 7 (the same setting as VLAN_User_Priority)"},
    {"VLAN_ID", "VLANID", "0 to 4094"},
    {"Gratuitous_ARP", "GRARP", "on or off"},
    {"IPv4_TOS_ENABLE", "TOS_ENABLE", "on or off"},
    {"Enable_Type_of_Service", "TOFS_ENABLE", "on or off (the same setting as TOS_ENABLE)"},
    {"TCP_DHCP", "TCPDHCP", "on or off: the IPv4 address comes from DHCP"},
    {"TCP_Nagle", "TCPN", "on or off"},
    {"TCP_Time_Stamp", "TCPTMS", "on or off"},
    {"TCP_Window_Scale_Enable", "WINSCALEEN", "on or off"},
    {"TCP_Window_Scale", "WINSCALE", "0 to 14"},
    {"IP_Address", "IPAD", "IPv4 address format (192.0.2.10)"},
    {"IP_Subnet_Mask", "IPSM", "IPv4 address format"},
    {"IP_Gateway", "IPGW", "IPv4 address format"},
    {"ENABLE_IPV4", "EIPV4", "on or off (not on J327 adapters)"},
    {"ENABLE_J327IPV4", "EJ327IPV4", "on or off (J327 adapters)"},
    {"IPv4TOS", "IPV4TOS", "0 to 255"},
    {"IPv4TTL", "IPV4TTL", "0 to 255"},
    {"Task_Management_Timeout", "TMTO", "0 to 65535"},
    {"ZIO", "ZIO", "2 to 16 (not on converged adapters)"},
    {"K7K_TCP_Max_Window_Size", "K7KWINSIZ", "0 to 65535 (converged adapters)"},
    {"Force_Negotiate_Main_iSCSI_Keys", "FNMIK", "on or off"},
    {"iSCSI_Header_Digests", "IHD", "on or off"},
    {"iSCSI_Data_Digests", "IDD", "on or off"},
    {"iSCSI_Immediate_Data", "IID", "on or off"},
    {"iSCSI_Initial_R2T", "IIR2T", "on or off"},
    {"iSCSI_Snack", "ISNACK", "on or off"},
    {"iSCSI_Discovery_Logout", "ID", "on or off"},
    {"iSCSI_Strict_Login", "IS", "on or off"},
    {"iSCSI_Name", "INAME", "an iSCSI name of at most 223 characters"},
    {"iSCSI_Alias", "IALS", "text of at most 32 characters"},
    {"ENABLE_IPV6", "EIPV6", "on or off"},
    {"LOC_LINK_AUTO", "LOCLA", "on or off: the port finds its link-local address itself"},
    {"ROUTABLE_AUTO", "RAUTO", "on or off: the port finds its routable addresses itself"},
    {"LDROUTER_AUTO", "LDRA", "on or off: the port finds its default router itself"},
    {"IPv6_Addr_Local_link", "IPLL", "IPv6 address format (fe80::1)"},
    {"IPv6_Addr_Routable0", "IPR0", "IPv6 address format (2001:db8::10)"},
    {"IPv6_Addr_Routable1", "IPR1", "IPv6 address format"},
    {"IPv6_Routable_Addr_1", "IP6RT1", "IPv6 address format (the same setting as IPR0)"},
    {"IPv6_Routable_Addr_2", "IP6RT2", "IPv6 address format (the same setting as IPR1)"},
    {"Default_IPv6_Router", "IPRR", "IPv6 address format"},
    {"IPv6_Port", "IPV6PORT", "0 to 65535"},
    {"IPv6_Gratuitious_Neighbor_Ad_Enable", "IPV6GNAE", "on or off"},
    {"IPv6_Redirect_Enable", "IPV6RDE", "on or off"},
    {"IPv6_Nagle", "TCPV6ND", "on or off"},
    {"IPv6_TCP_Time_Stamp", "TCPV6TST", "on or off"},
    {"IPv6_TCP_Window_Scale", "IPV6TCPWS", "0 to 14"},
    {"IPv6_VLAN_Enable", "IPV6VLANEN", "on or off"},
    {"IPv6_VLAN_ID", "IPV6VLANID", "0 to 4094"},
    {"IPv6_VLAN_User_Priority", "IPV6VLANUP", "0 to 7"},
    {"IPv6_Traffic_Class", "IPV6TC", "0 to 255"},
    {"IPv6_Hop_Limit", "IPV6HL", "0 to 255 (a router may override it)"},
    {"IPv6_ND_Reachable_Timer", "IPV6NDRT", "30000 milliseconds or more"},
    {"IPv6_ND_Retransmit_Timer", "IPV6NDRET", "milliseconds (a router may override it)"},
    {"IPv6_ND_Stale_Timeout", "IPV6STO", "60000 milliseconds or more"},
    {"IPv6_DAD_Count", "IPV6DAD", "0 to 255"},
    {"IPv6_MCast_Listnr_Disco_Enable", "IPV6MLDEN", "on or off"},
};

const SettingHelp kAdapterSettings[] = {
    {"HBA_Alias", "HBAALIAS", "text of at most 64 characters"},
    {"HBA_TCP_Max_Window_Size", "HBATCPMWS", "4096 to 65535"},
    {"HBA_Default_Fragment_Reass_Timeout", "HBADFRT", "40 to 600 (J339 and converged adapters)"},
    {"HBA_Reserved_TCP_Config", "HBARTCPC",
     "0x and 1 to 8 hexadecimal digits (J339 and converged adapters)"},
    {"HBA_Delayed_ACK", "HBADELACK", "on or off (J339 and converged adapters)"},
};

const SettingHelp kChapSettings[] = {
    {"CHAPName", "CNAME", "text of at most 127 characters"},
    {"CHAPSecret", "CSECRET", "text; or hexadecimal digits, two per byte, after HEX"},
    {"CHAPBidi", "CBIDI", "on or off: a bidirectional (BIDI) entry"},
};

const SettingHelp kTargetSettings[] = {
    {"TGT_iSCSI_Name", "TGTINAME", "an iSCSI name of at most 223 characters"},
    {"TGT_TargetIPAddress", "TGTIPADD", "IPv4 or IPv6 address format"},
    {"TGT_Port", "TGTPORT", "0 to 65535"},
    {"TGT_ExeThrottle", "TGTET", "0 to 32768"},
    {"TGT_FirstBurstLen", "TGTFB", "1 to 32768"},
    {"TGT_MaxBurstLen", "TGTMB", "1 to 32768"},
    {"TGT_MaxOutstandingR2T", "TGTMOR2T", "1 to 32768"},
    {"TGT_KeepAliveTimeout", "TGTKATO", "0 to 32768"},
    {"TGT_DefaultTimeout", "TGTDTO", "0 to 32768"},
    {"TGT_TaskManagementTimeout", "TGTTMT", "0 to 65535"},
    {"TGT_InitiatorSessID", "TGTISID", "0x and 12 hexadecimal digits"},
    {"TGTISCSIO_Force_Neg_Main_Keys", "TGTFNK", "on or off"},
    {"TGTISCSIO_Header_Digests", "TGTIHD", "on or off"},
    {"TGTISCSIO_Data_Digests", "TGTIDD", "on or off"},
    {"TGTISCSIO_Immediate_Data", "TGTIID", "on or off"},
    {"TGTISCSIO_Initial_R2T", "TGTIIR2T", "on or off"},
    {"TGTISCSIO_CHAP_Authentication", "TGTCA", "on or off (needs a linked CHAP entry)"},
    {"TGTISCSIO_Bidi_CHAP_Authentication", "TGTBCA", "on or off (needs a linked CHAP entry)"},
    {"TGTISCSIO_Snack", "TGTISNACK", "on or off"},
    {"TGTISCSIO_Discovery_Logout", "TGTLDS", "on or off"},
    {"TGTISCSIO_Strict_Login", "TGTIS", "on or off"},
    {"TGTTCPO_Nagle", "TGTTCPN", "on or off"},
    {"TGTTCPO_Timestamp", "TGTTMS", "on or off"},
    {"TGT_Window_Scale_Enable", "TGTWINSCALEEN", "on or off"},
    {"TGT_Rx_Window_Scale", "TGTRXWINSCALE", "0 to 14"},
    {"TGT_Max_Segment_Size", "TGTMSS", "0 to 65535"},
    {"TGT_Type_of_Service", "TGTTOS", "0 to 255 (IPv4 targets)"},
    {"TGT_DDB_IPv6", "TGTIPv6", "on or off: the target is reached over IPv6"},
    {"TGT_IPv6_Address", "TGTIPV6A", "IPv6 address format"},
    {"TGT_IPv6_iSCSIName", "TGTINAME_IPv6", "an iSCSI name of at most 223 characters"},
    {"TGT_IPv6_Port", "TGTPORT_IPv6", "0 to 32768"},
    {"TGT_IPv6_Flow_Label", "TGTFLWLBL", "hexadecimal, 20 bits (IPv6 targets)"},
    {"TGT_IPv6_Source_Addr_Flg", "TGTSRCADDR", "0 to 3: which port address the target uses"},
    {"TGT_DIF_Enable", "TGTDIFEN_IPv6", "on or off"},
    {"TGT_J327_Deleyed_ACK", "TGTJ327DACK", "on or off (J327 adapters)"},
};

const char kTracing[] =
    "The file tarvex.cfg in the program's directory holds lines of the form key = value.\n"
    "    iscsi.cli.trace.level = <level>             what tarvex reports (default 100)\n"
    "    iscsi.cli.trace.output.console = true|false trace lines on the console\n"
    "    iscsi.cli.trace.output.file = true|false    trace lines into a file\n"
    "    iscsi.cli.trace.output.file.filename = <file_name>   (default tarvex.trace)\n"
    "    iscsi.cli.trace.output.file.maxsize = <bytes>\n"
    "        // Past this size the file is moved to its archive (0: never).\n"
    "    iscsi.cli.trace.output.file.datetimeprefix = true|false\n"
    "    iscsi.cli.trace.output.src.line.and.file = true|false\n"
    "    iscsi.rvx.trace.level = <level>             the device library's trace (default 50)\n"
    "    iscsi.rvx.trace.output.console = true|false\n"
    "    iscsi.rvx.trace.output.file = true|false\n"
    "    iscsi.rvx.trace.output.file.filename = <stem>  (default rvx)\n"
    "    iscsi.rvx.trace.output.to.one.file = true|false  one file for all ports\n"
    "Levels: 0 none, 50 error, 100 warning, 200 event, 300 spawn, 400 trace,\n"
    "500 connection, 600 memory, 700 config, 900 low level, 1000 all.\n"
    "A level passes when it is not above the configured one; results always pass.\n"
    "Trace files can hold adapter settings; keep them where only administrators read them.";

const HelpSection kSections[] = {
    {"Port Parameters:", kPortSettings, nullptr},
    {"HBA (adapter) Parameters:", kAdapterSettings, nullptr},
    {"CHAP Parameters:", kChapSettings, nullptr},
    {"Target Parameters:", kTargetSettings, nullptr},
    {"Tracing:", {}, kTracing},
};

}  // namespace

const HelpSection kHelpOptions{"Options:", {}, kOptions};

std::span<const HelpSection> helpSections() { return kSections; }
