/*
 * tarv: management of iSCSI host bus adapters.
 *
 * The whole public interface of libtarv.so. It compiles as C99 and as C++.
 *
 * A host program calls tarv_Initialize once, then any other export, and ends with tarv_Cleanup.
 * Every export runs on the caller's thread; the library keeps process-wide state (output capture,
 * argument list, static text buffers) and is not reentrant, so a host calls it from one thread.
 *
 * Results: exports that return TARV_STATUS give 0 for success, otherwise one of the codes of the
 * status table (tarv_GetStatusTable); a command handed to tarv_GetNonInteractiveArgsOutput may also
 * return a device status (0x20000000 plus a number).
 *
 * The records below cross the library boundary: their byte layouts are fixed and checked at
 * compile time. They assume a 64-bit host (8-byte pointers).
 */
#ifndef TARV_TARV_H
#define TARV_TARV_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A compile-time check that works in C99 and in C++. */
#ifdef __cplusplus
#define TARV_STATIC_ASSERT(condition, name) static_assert(condition, #name)
#else
#define TARV_STATIC_ASSERT(condition, name) typedef char tarv_assert_##name[(condition) ? 1 : -1]
#endif

#define TARV_EXPORT __attribute__((visibility("default")))

/** The result of an export: 0 or a code of the status table. */
typedef int64_t TARV_STATUS;

/* ---------------------------------------------------------------------------------------------
 * Lifecycle
 * ------------------------------------------------------------------------------------------- */

/** What the host hands to tarv_Initialize. The library reads these fields and no others. */
typedef struct TARV_INIT_PARAMS {
  uint8_t reserved0[2];
  /** 1: the library prints nothing at all, results included. */
  uint8_t silent;
  uint8_t reserved3[5];
  /**
   * Non-NULL: the config file tarvex.cfg is read. Its text is not used: the program directory is
   * that of the running executable.
   */
  const char* programPath;
  /** Handed to the host services; not used. */
  int32_t hostParameter;
  /** 1: interactive mode off and no pause after displays; any other value: both on. */
  uint8_t nonInteractive;
  uint8_t reserved21[3];
} TARV_INIT_PARAMS;

TARV_STATIC_ASSERT(sizeof(void*) == 8, pointers_are_8_bytes);
TARV_STATIC_ASSERT(offsetof(TARV_INIT_PARAMS, silent) == 2, init_silent);
TARV_STATIC_ASSERT(offsetof(TARV_INIT_PARAMS, programPath) == 8, init_program_path);
TARV_STATIC_ASSERT(offsetof(TARV_INIT_PARAMS, hostParameter) == 16, init_host_parameter);
TARV_STATIC_ASSERT(offsetof(TARV_INIT_PARAMS, nonInteractive) == 20, init_non_interactive);
TARV_STATIC_ASSERT(sizeof(TARV_INIT_PARAMS) == 24, init_size);

/** The library state; tarv_getGVarsPointer hands out its address. */
typedef struct TARV_GVARS {
  /** 1 after a successful tarv_Initialize, else 0. */
  uint8_t initialized;
  /** 1 once the command tables are built. Cleared at every initialisation. */
  uint8_t commandTablesBuilt;
  uint8_t reserved2[2];
  /** 0, 1 or 2, kept for the host by tarv_SetSaveLevelRequired; the library does not read it. */
  uint32_t saveLevel;
} TARV_GVARS;

TARV_STATIC_ASSERT(offsetof(TARV_GVARS, commandTablesBuilt) == 1, gvars_tables_built);
TARV_STATIC_ASSERT(offsetof(TARV_GVARS, saveLevel) == 4, gvars_save_level);
TARV_STATIC_ASSERT(sizeof(TARV_GVARS) == 8, gvars_size);

/** Filled by tarv_GetVersion; every text is terminated and the rest of the record is zero. */
typedef struct TARV_VERSION_INFO {
  char productName[64];
  /** The version of this library. */
  char libraryVersion[32];
  /** The version of the device access layer beneath it. */
  char deviceLibraryVersion[32];
  char notice[64];
  /** The version of the command set, as tarvex -ver shows it. */
  char programVersion[32];
  uint8_t reserved[384];
} TARV_VERSION_INFO;

TARV_STATIC_ASSERT(offsetof(TARV_VERSION_INFO, libraryVersion) == 64, version_library);
TARV_STATIC_ASSERT(offsetof(TARV_VERSION_INFO, deviceLibraryVersion) == 96, version_device);
TARV_STATIC_ASSERT(offsetof(TARV_VERSION_INFO, notice) == 128, version_notice);
TARV_STATIC_ASSERT(offsetof(TARV_VERSION_INFO, programVersion) == 192, version_program);
TARV_STATIC_ASSERT(sizeof(TARV_VERSION_INFO) == 608, version_size);

/**
 * Starts the library: settings to their defaults, then the config file tarvex.cfg from the
 * program directory (when programPath is not NULL), the trace file when the config asks for one,
 * the interactive and pause modes, the command tables and the host information.
 * May be called again; it then repeats every step.
 * Returns 0; TARV_STATUS_INVALID_CALL_PARAMETER for NULL; TARV_STATUS_UNABLE_INIT_DLL_LIB when the
 * configured trace file cannot be opened or the host information cannot be read. A missing config
 * file is no error.
 */
TARV_EXPORT TARV_STATUS tarv_Initialize(const TARV_INIT_PARAMS* params);

/** Closes the trace file, flushes the output and releases the command tables. Returns 0. */
TARV_EXPORT TARV_STATUS tarv_Cleanup(void);

/** 1 after a successful tarv_Initialize, else 0. */
TARV_EXPORT uint8_t tarv_IsInitialized(void);

/** Zeroes the library state record. Returns 0. */
TARV_EXPORT TARV_STATUS tarv_CleanGlobalVars(void);

/** The library state record; it stays valid for the life of the process. */
TARV_EXPORT TARV_GVARS* tarv_getGVarsPointer(void);

/**
 * Fills the version record. TARV_STATUS_LIB_NOT_INITIALIZED before a successful initialisation
 * (even for NULL); TARV_STATUS_INVALID_CALL_PARAMETER for NULL; else 0.
 */
TARV_EXPORT TARV_STATUS tarv_GetVersion(TARV_VERSION_INFO* version);

/** Keeps a save level of 0, 1 or 2 for the host; another level gives 502. `unused` is not read. */
TARV_EXPORT TARV_STATUS tarv_SetSaveLevelRequired(uint64_t unused, int32_t level);

/** Gives the kept save level; NULL gives 502. `unused` is not read. */
TARV_EXPORT TARV_STATUS tarv_GetSaveLevelRequired(uint64_t unused, uint32_t* level);

/* ---------------------------------------------------------------------------------------------
 * Output
 * ------------------------------------------------------------------------------------------- */

/** Output modes of TARV_OUTPUT. */
#define TARV_OUTPUT_SILENT 1u  /**< nothing is printed */
#define TARV_OUTPUT_BUFFER 2u  /**< console output is captured into the host's buffer */
#define TARV_OUTPUT_CONSOLE 4u /**< output goes to standard output (errors to standard error) */
#define TARV_OUTPUT_XML 8u     /**< not implemented */

/** Where the output of an export goes. The host owns the descriptor and its buffer. */
typedef struct TARV_OUTPUT {
  /** Capture buffer (mode TARV_OUTPUT_BUFFER). It always holds one terminated text. */
  char* buffer;
  /** Its size in bytes; at most size - 2 characters are kept and later text is dropped. */
  uint64_t size;
  /** 1: pause after each display. */
  uint8_t pause;
  uint8_t reserved17[23];
  /** One of the TARV_OUTPUT_ modes. */
  uint32_t mode;
  uint8_t reserved44[4];
} TARV_OUTPUT;

TARV_STATIC_ASSERT(offsetof(TARV_OUTPUT, size) == 8, output_size_field);
TARV_STATIC_ASSERT(offsetof(TARV_OUTPUT, pause) == 16, output_pause);
TARV_STATIC_ASSERT(offsetof(TARV_OUTPUT, mode) == 40, output_mode);
TARV_STATIC_ASSERT(sizeof(TARV_OUTPUT) == 48, output_size);

/**
 * Applies an output descriptor. TARV_OUTPUT_BUFFER installs the host's buffer, which then
 * receives all console output of later calls until tarv_SetOutput is called again: the host keeps
 * it valid until then. TARV_OUTPUT_CONSOLE sends output to the console again, TARV_OUTPUT_SILENT
 * stops it. A pause byte of 1 asks for a pause after each display, any other value for none.
 * Returns 0; 502 for NULL, an unknown mode or a buffer mode without buffer or size;
 * TARV_STATUS_FEATURE_NOT_IMPLEMENTED for TARV_OUTPUT_XML. A non-zero result leaves no buffer
 * installed.
 */
TARV_EXPORT TARV_STATUS tarv_SetOutput(const TARV_OUTPUT* output);

/** 1: print nothing at all; 0: print again. Returns 0. */
TARV_EXPORT TARV_STATUS tarv_SetSilent(uint8_t on);
/** Stores 1 when output is silent, else 0; NULL gives 502. */
TARV_EXPORT TARV_STATUS tarv_GetSilent(uint8_t* on);
/** The inverse of tarv_SetSilent: non-zero prints, 0 is silent. Returns 0. */
TARV_EXPORT TARV_STATUS tarv_SetVerbose(uint8_t on);
/** Stores 1 when output is not silent, else 0; NULL gives 502. */
TARV_EXPORT TARV_STATUS tarv_GetVerbose(uint8_t* on);
/** 1: displays may pause for the Enter key; any other value: they never do. Returns 0. */
TARV_EXPORT TARV_STATUS tarv_SetPause(uint8_t on);
/** Stores 1 when displays may pause, else 0; NULL gives 502. */
TARV_EXPORT TARV_STATUS tarv_GetPause(uint8_t* on);

/* ---------------------------------------------------------------------------------------------
 * Command lines and help
 * ------------------------------------------------------------------------------------------- */

/** The argument list built by tarv_GetBuiltArgsList. */
typedef struct TARV_ARGS {
  /** The arguments, each a copy owned by the list. */
  char** args;
  int32_t count;
  /** 100 once the array exists; at most 99 arguments are held. */
  int32_t capacity;
} TARV_ARGS;

TARV_STATIC_ASSERT(offsetof(TARV_ARGS, count) == 8, args_count);
TARV_STATIC_ASSERT(offsetof(TARV_ARGS, capacity) == 12, args_capacity);
TARV_STATIC_ASSERT(sizeof(TARV_ARGS) == 16, args_size);

/**
 * Appends a copy of `arg` to the one process-wide argument list and returns the list; NULL
 * empties it (freeing every copy) and returns it. On failure returns NULL, sets *rc to
 * TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY and keeps the list: memory is short, or 99 arguments are
 * held already. `rc` may be NULL; otherwise it is 0 on success.
 */
TARV_EXPORT TARV_ARGS* tarv_GetBuiltArgsList(const char* arg, uint64_t* rc);

/**
 * Runs one command line as the command-line program does: args[0] is the program name, then
 * options, positional arguments and exactly one command switch (see tarvex -h). Needs interactive
 * mode off (tarv_Initialize with nonInteractive 1, or tarv_SetInteractiveMode(0)) and the mode
 * TARV_OUTPUT_CONSOLE; the output then follows the settings in force (silent, capture buffer).
 * Returns the command's result: 0, a core code, or a device status; 100 for a line that cannot be
 * parsed; 502 for NULL, another mode or interactive mode on; 518 for TARV_OUTPUT_BUFFER.
 */
TARV_EXPORT TARV_STATUS tarv_GetNonInteractiveArgsOutput(uint32_t count, char** args,
                                                         const TARV_OUTPUT* output);

/** Not implemented: returns TARV_STATUS_FN_NOT_IMPLEMENTED. */
TARV_EXPORT TARV_STATUS tarv_GetNonInteractiveCommandOutput(const char* command,
                                                            const TARV_OUTPUT* output);
/** Not implemented: returns TARV_STATUS_FN_NOT_IMPLEMENTED. */
TARV_EXPORT TARV_STATUS tarv_GetXMLOutput(const TARV_OUTPUT* output);
/** Not implemented: returns TARV_STATUS_FN_NOT_IMPLEMENTED. */
TARV_EXPORT TARV_STATUS tarv_ReloadConfigFile(const char* path);
/** Not implemented: returns TARV_STATUS_FN_NOT_IMPLEMENTED. */
TARV_EXPORT TARV_STATUS tarv_SetDisplayLevel(int32_t level);

/** 1: operations prompt on the console; any other value: they do not. Returns 0. */
TARV_EXPORT TARV_STATUS tarv_SetInteractiveMode(uint8_t on);
/** Stores 1 in interactive mode, else 0; NULL gives 502. */
TARV_EXPORT TARV_STATUS tarv_GetInteractiveMode(uint8_t* on);

/**
 * Runs the main menu on the console, with the host, adapter and port menus below it, until the
 * user leaves it or standard input ends. Needs interactive mode on (tarv_Initialize with
 * nonInteractive other than 1, or tarv_SetInteractiveMode(1)). Returns the menu's result: 0, or a
 * core code; 503 before tarv_Initialize; 502 with interactive mode off.
 */
TARV_EXPORT TARV_STATUS tarv_RunMainMenu(void);

/**
 * Prints the help. Mode TARV_OUTPUT_CONSOLE only (502 for NULL or another mode, 518 for
 * TARV_OUTPUT_BUFFER); the output follows the settings in force. In interactive mode a pause byte
 * of 1 pauses every 15 lines.
 */
TARV_EXPORT TARV_STATUS tarv_GetHelp(const TARV_OUTPUT* output);

/** Prints every result code with its name and description. Returns 0. */
TARV_EXPORT TARV_STATUS tarv_listAllErrorReturns(void);

/* ---------------------------------------------------------------------------------------------
 * Address text
 * ------------------------------------------------------------------------------------------- */

#define TARV_IPADDR_TYPE_IPV4 1u
#define TARV_IPADDR_TYPE_IPV6 2u

/** An IP address. An IPv4 address lies in the first four bytes, in network order. */
typedef struct TARV_IPADDR {
  uint8_t address[16];
  /** TARV_IPADDR_TYPE_IPV4 or TARV_IPADDR_TYPE_IPV6. */
  uint8_t type;
  uint8_t reserved[7];
} TARV_IPADDR;

TARV_STATIC_ASSERT(offsetof(TARV_IPADDR, type) == 16, ipaddr_type);
TARV_STATIC_ASSERT(sizeof(TARV_IPADDR) == 24, ipaddr_size);

/* ---------------------------------------------------------------------------------------------
 * Adapter records
 * ------------------------------------------------------------------------------------------- */

/** One loaded port, as the discovered-adapter list fills it. Fields not named here keep what the
 * caller put there. */
typedef struct TARV_DISCOVERED_ADAPTER {
  uint32_t adapterNumber;
  uint32_t position;   /**< of this record in the array */
  uint32_t portNumber; /**< on its adapter */
  char model[32];
  char serialNumber[48];
  char firmwareVersion[64];
  char mediaType[64]; /**< "Copper", "Fiber" or "Unknown" */
  uint8_t reserved0;
  TARV_IPADDR ipv4Address;
  uint8_t ipv4Present; /**< 0: IPv4 is disabled on a port that does IPv6 */
  char iscsiName[256];
  char iscsiAlias[64];
  uint16_t vendorId;
  uint16_t deviceId;
  uint16_t subVendorId;
  uint16_t subSystemId;
  uint16_t chipVersion;
  uint16_t physicalPortNumber;
  uint16_t physicalPortCount;
  uint16_t pciFunctionNumber;
  uint16_t iscsiPciFunctions;
  char flashImageVersion[64];
  uint8_t bootEnabled; /**< 1: the port boots from iSCSI */
  uint8_t reserved[515];
} TARV_DISCOVERED_ADAPTER;

TARV_STATIC_ASSERT(offsetof(TARV_DISCOVERED_ADAPTER, model) == 12, adapter_model);
TARV_STATIC_ASSERT(offsetof(TARV_DISCOVERED_ADAPTER, ipv4Address) == 221, adapter_ipv4);
TARV_STATIC_ASSERT(offsetof(TARV_DISCOVERED_ADAPTER, iscsiName) == 246, adapter_name);
TARV_STATIC_ASSERT(offsetof(TARV_DISCOVERED_ADAPTER, vendorId) == 566, adapter_vendor);
TARV_STATIC_ASSERT(offsetof(TARV_DISCOVERED_ADAPTER, flashImageVersion) == 584, adapter_flash);
TARV_STATIC_ASSERT(offsetof(TARV_DISCOVERED_ADAPTER, bootEnabled) == 648, adapter_boot);
TARV_STATIC_ASSERT(sizeof(TARV_DISCOVERED_ADAPTER) == 1164, adapter_size);

/** The banner of one port as a record. Fields not named here are not written. */
typedef struct TARV_INSTANCE_HEADER {
  char programVersion[32];
  char driverVersion[64];
  char firmwareVersion[64];
  char mediaType[64];
  char alias[64];
  uint32_t adapterNumber;
  uint32_t instance;
  uint32_t portNumber;
  char model[32];
  char iscsiName[256];
  char aliasShort[64]; /**< at most 32 characters */
  TARV_IPADDR ipv4Address;
  uint8_t ipv4Valid;
  char linkState[8]; /**< "Up" or "Down" */
  uint8_t ipv4Enabled;
  uint8_t ipv6Enabled;
  TARV_IPADDR linkLocal;
  uint8_t linkLocalValid;
  TARV_IPADDR routable0;
  uint8_t routable0Valid;
  TARV_IPADDR routable1;
  uint8_t routable1Valid;
  uint8_t reserved[2];
  uint32_t modelCode;
} TARV_INSTANCE_HEADER;

TARV_STATIC_ASSERT(offsetof(TARV_INSTANCE_HEADER, adapterNumber) == 288, header_adapter);
TARV_STATIC_ASSERT(offsetof(TARV_INSTANCE_HEADER, iscsiName) == 332, header_name);
TARV_STATIC_ASSERT(offsetof(TARV_INSTANCE_HEADER, ipv4Address) == 652, header_ipv4);
TARV_STATIC_ASSERT(offsetof(TARV_INSTANCE_HEADER, linkState) == 677, header_link);
TARV_STATIC_ASSERT(offsetof(TARV_INSTANCE_HEADER, linkLocal) == 687, header_link_local);
TARV_STATIC_ASSERT(offsetof(TARV_INSTANCE_HEADER, routable1Valid) == 761, header_routable1);
TARV_STATIC_ASSERT(offsetof(TARV_INSTANCE_HEADER, modelCode) == 764, header_model);
TARV_STATIC_ASSERT(sizeof(TARV_INSTANCE_HEADER) == 768, header_size);

/** The address record of the adapters' own records: an IPv4 address lies in the first four bytes.
 */
typedef struct TARV_ISCSIIPADDR {
  uint8_t address[16];
  /** 1 for IPv6, any other value IPv4. */
  uint16_t type;
  uint16_t reserved;
} TARV_ISCSIIPADDR;
TARV_STATIC_ASSERT(offsetof(TARV_ISCSIIPADDR, type) == 16, iscsi_ipaddr_type);
TARV_STATIC_ASSERT(sizeof(TARV_ISCSIIPADDR) == 20, iscsi_ipaddr_size);

/* ---------------------------------------------------------------------------------------------
 * Adapter table
 *
 * These exports return a signed 32-bit status: 0, a code of the status table, or a device
 * status. A port instance is the port's slot in the table, 0 to 31; ports are numbered densely
 * from 0 at each load, so an instance learnt before a reload may name another port afterwards.
 * ------------------------------------------------------------------------------------------- */

/** A loaded port as the library keeps it; only the library reads it. */
struct hbaEntry_t;

/**
 * Loads every adapter port into the table, replacing the ports held before, and records the
 * driver revision and the system boot time in tarvex.cfg (created when absent, else the two keys
 * updated; a file that cannot be written changes nothing). `request` must be non-zero.
 * Returns 0; 503 before tarv_Initialize; 502 for a zero request; 103 when no port could be
 * loaded; 101 when memory ran out.
 */
TARV_EXPORT int32_t tarv_ReLoadAdapters(uint64_t request);
/** Stores the number of loaded ports. 503 before tarv_Initialize; 502 for NULL; else 0. */
TARV_EXPORT int32_t tarv_GetDiscoveredAdaptersCount(uint32_t* count);
/**
 * Fills one record per loaded port, in instance order, into `adapters`, which holds `size`
 * records; no record is written past them. Stores the number of records written. Returns 502 for
 * NULL or a size of 0, else the status of the last port's firmware-version read (0 without ports).
 */
TARV_EXPORT int32_t tarv_GetDiscoveredAdaptersInfo(uint32_t* count,
                                                   TARV_DISCOVERED_ADAPTER* adapters,
                                                   uint32_t size);
/**
 * Lists the ports on the console: TARV_OUTPUT_CONSOLE only (502 for NULL or another mode, 518 for
 * TARV_OUTPUT_BUFFER). In interactive mode the table is reloaded first and the list pauses.
 * The descriptor is not applied. Returns the list's result (172 without ports).
 */
TARV_EXPORT int32_t tarv_GetDiscoveredAdaptersInfoFormatted(const TARV_OUTPUT* output);
/** 1 when a port is loaded at `instance`, else 0. */
TARV_EXPORT int32_t tarv_IsValidPortInstance(uint32_t instance);
/**
 * Reloads the table and selects the current instance again. Returns 0; 172 with "No HBAs Detected
 * in system" when that instance is no longer loaded; the load's failure. `unused` is not read.
 */
TARV_EXPORT int32_t tarv_RefreshPortInstance(uint64_t unused);
/**
 * Prints the port's banner on the console: TARV_OUTPUT_CONSOLE only (502 for NULL or another
 * mode, 518 for TARV_OUTPUT_BUFFER). In interactive mode the instance becomes current and its
 * banner is printed (0); otherwise the one-port summary is printed and its result returned (113
 * without a port). The descriptor is not applied.
 */
TARV_EXPORT int32_t tarv_GetInstanceHeaderInfoFormatted(uint32_t instance,
                                                        const TARV_OUTPUT* output);
/**
 * Makes the instance current and fills the fields of `header` that its description names; the
 * others keep what the caller put there. 502 for NULL; 501 without a port at the instance; else
 * the status of the port's firmware-version read.
 */
TARV_EXPORT int32_t tarv_GetInstanceHeaderInfo(uint32_t instance, TARV_INSTANCE_HEADER* header);
/**
 * The worker of tarv_GetInstanceHeaderInfo for a port of the table. A NULL port, or one without
 * its settings block, gets the program version and "Not Available" as its name and short alias
 * (result 0). 502 for a NULL header.
 */
TARV_EXPORT int32_t tarv_GetInstanceHeaderInfo_Implementation(const struct hbaEntry_t* port,
                                                              TARV_INSTANCE_HEADER* header);
/**
 * Copies an adapter address record into an exported one: all 24 bytes cleared, the 16 address
 * bytes copied, type 2 for a type word of 1 and type 1 otherwise. 502 for NULL; else 0.
 */
TARV_EXPORT int32_t tarv_translate_ISCSIIPADDR_to_TARV_IPADDR(const TARV_ISCSIIPADDR* in,
                                                              TARV_IPADDR* out);
/**
 * The reverse: all 20 bytes cleared, the address copied, type word 1 for type 2 and 0 otherwise.
 * 502 for NULL; else 0.
 */
TARV_EXPORT int32_t tarv_translate_TARV_IPADDR_to_ISCSIIPADDR(const TARV_IPADDR* in,
                                                              TARV_ISCSIIPADDR* out);
/**
 * The IPv4 and IPv6 network settings of one port, 704 bytes. Fields marked "read" are filled by
 * tarv_GetNetworkSettings and not applied by tarv_SetNetworkSettings. States are the numbers of
 * the address states (0 Unconfigured to 6 Disabling, 5 Valid) and router states (0 No router to
 * 4 Router stale); a "filled" byte is 1 when the address and its state were copied.
 */
typedef struct TARV_NETWORK_SETTINGS {
  uint8_t ipv4Enabled;
  uint8_t ipv4Dhcp;
  TARV_IPADDR ipv4Address;
  TARV_IPADDR ipv4Gateway;
  TARV_IPADDR ipv4SubnetMask;
  uint8_t ipv6Supported; /**< read */
  uint8_t ipv6Enabled;
  uint8_t ipv6LinkLocalAuto;
  TARV_IPADDR ipv6LinkLocalAddress; /**< read */
  uint8_t ipv6LinkLocalState;       /**< read */
  uint8_t ipv6LinkLocalFilled;      /**< read */
  uint8_t ipv6RoutableAuto;
  TARV_IPADDR ipv6Address0;   /**< read */
  uint8_t ipv6Address0State;  /**< read */
  uint8_t ipv6Address0Filled; /**< read */
  TARV_IPADDR ipv6Address1;   /**< read */
  uint8_t ipv6Address1State;  /**< read */
  uint8_t ipv6Address1Filled; /**< read */
  uint8_t ipv6RouterAuto;
  TARV_IPADDR ipv6DefaultRouter;   /**< read */
  uint8_t ipv6DefaultRouterState;  /**< read */
  uint8_t ipv6DefaultRouterFilled; /**< read */
  uint8_t reserved1;
  uint16_t ipv6PortNumber; /**< read */
  uint8_t reserved2[2];
  uint32_t ipv6RouterAdvLinkMtu; /**< read, in bytes */
  uint8_t reserved3[512];
} TARV_NETWORK_SETTINGS;
TARV_STATIC_ASSERT(offsetof(TARV_NETWORK_SETTINGS, ipv4Address) == 2, netset_ipv4);
TARV_STATIC_ASSERT(offsetof(TARV_NETWORK_SETTINGS, ipv6Supported) == 74, netset_v6supported);
TARV_STATIC_ASSERT(offsetof(TARV_NETWORK_SETTINGS, ipv6LinkLocalAddress) == 77, netset_ll);
TARV_STATIC_ASSERT(offsetof(TARV_NETWORK_SETTINGS, ipv6Address0) == 104, netset_addr0);
TARV_STATIC_ASSERT(offsetof(TARV_NETWORK_SETTINGS, ipv6Address1Filled) == 155, netset_addr1);
TARV_STATIC_ASSERT(offsetof(TARV_NETWORK_SETTINGS, ipv6DefaultRouter) == 157, netset_router);
TARV_STATIC_ASSERT(offsetof(TARV_NETWORK_SETTINGS, ipv6PortNumber) == 184, netset_port);
TARV_STATIC_ASSERT(offsetof(TARV_NETWORK_SETTINGS, ipv6RouterAdvLinkMtu) == 188, netset_mtu);
TARV_STATIC_ASSERT(sizeof(TARV_NETWORK_SETTINGS) == 704, netset_size);

/**
 * Clears the record and fills it from the port's settings block, reading the block first when
 * the port holds none; prints nothing. 502 for NULL; 103 for an empty slot (the record cleared);
 * the block read's failure (the record then holds only ipv6Supported); else 0.
 */
TARV_EXPORT int32_t tarv_GetNetworkSettings(uint32_t instance, TARV_NETWORK_SETTINGS* settings);
/**
 * Puts the record's IPv4 settings, and on a port that does IPv6 its IPv6 enable and automatic
 * bits, into the port's pending settings block; a save export writes them. Fields marked "read"
 * are not applied; `unused` is not read. 0 (also when the driver refuses the feature, after its
 * message); 502 for NULL; 103 without a port or settings block.
 */
TARV_EXPORT int32_t tarv_SetNetworkSettings(uint32_t instance,
                                            const TARV_NETWORK_SETTINGS* settings, uint8_t unused);
/** Runs the console dialogue that removes the access lock's semaphore set; its result. */
TARV_EXPORT int32_t tarv_KillSemaphore(void);
/** Non-zero when the config file selects the new arrangement of the firmware-settings displays. */
TARV_EXPORT uint8_t tarv_UseNew_FW_arrangement(void);

/**
 * Writes the text of 16 address bytes into `text`, which holds at least 40 bytes: family 4 dotted
 * IPv4, 6 compact IPv6, 0 IPv6 when any of bytes 4 to 15 is non-zero, else IPv4. Returns 0; 502
 * for NULL or another family.
 */
TARV_EXPORT TARV_STATUS tarv_IPAddToStr_Implementation(const uint8_t* address, char* text,
                                                       uint32_t family);

/*
 * The three below return a static buffer of 64 bytes, one for each export, which the next call of
 * the same export overwrites.
 */

/** The text of an address record: IPv4 for type 1, IPv6 for type 2, by its bytes otherwise;
 * empty for NULL. */
TARV_EXPORT const char* tarv_IPToStr(const TARV_IPADDR* address);
/** The compact IPv6 text of 16 address bytes. */
TARV_EXPORT const char* tarv_IPv6ToStr(const uint8_t* address);
/** The dotted text of the first 4 of 16 address bytes. */
TARV_EXPORT const char* tarv_IPv4ToStr(const uint8_t* address);

/* ---------------------------------------------------------------------------------------------
 * Port configuration
 *
 * Per-port exports: each makes the instance current, and it stays current for later calls. The
 * Interactive ones prompt on the console; their edits wait in the port's copies until a save
 * export writes them. The Formatted ones take the output descriptor as the adapter-table exports
 * describe it: 502 for NULL or an unknown mode, 518 for TARV_OUTPUT_XML, 0 and nothing printed for
 * TARV_OUTPUT_SILENT. Without a port at the instance each reports it (as a rule 103).
 * ------------------------------------------------------------------------------------------- */

/** Asks auto-negotiation, link speed and flow control; 0, 44 when nothing was typed, 100, 103. */
TARV_EXPORT int32_t tarv_ConfigureLinkConfigurationInteractive(uint32_t instance);
/** Asks the port's iSCSI alias; 0, or 103 without a port (nothing asked). */
TARV_EXPORT int32_t tarv_ChangePortiSCSIAliasNameIntearactive(uint32_t instance);
/**
 * Asks a setting's name and value until an empty name; a refused value is dropped. 0, or 103
 * without a port (nothing asked).
 */
TARV_EXPORT int32_t tarv_EditASpecificPortSettingIntearactive(uint32_t instance);
/**
 * The factory-defaults dialogue: 0, 100 (an unclear answer or the end of input: nothing
 * restored), 103, 131, or the restore's failure. When the driver does not offer flash
 * management, prints that the feature is not supported and returns 0 without a dialogue.
 */
TARV_EXPORT int32_t tarv_PortRestoreFactoryDefaultsIntearactive(uint32_t instance);
/**
 * The IPv4 network dialogue, then, on a port that does IPv6 and only when the IPv4 one gave 0,
 * the IPv6 one. The last dialogue's result (100 at the end of input, nothing posted).
 */
TARV_EXPORT int32_t tarv_SetNetworkSettingsInteractive(uint32_t instance);
/** Asks the boot mode among those the port allows; 0, 100 (nothing changed), 103, 131. */
TARV_EXPORT int32_t tarv_SetBIOS_UEFIModeIntearactive(uint32_t instance);
/**
 * Ask the primary or secondary boot target (a bootable target of the port) and its LUN from the
 * target's LUN list; a LUN outside the list is taken only after a yes. The failure's message is
 * printed. 0, 100, 101, 103, 112 (no bootable target), 117 (a target above 127), 131, 151.
 */
TARV_EXPORT int32_t tarv_SetPrimaryBootTargetInformationIntearactive(uint32_t instance);
TARV_EXPORT int32_t tarv_SetSecondaryBootTargetInformationIntearactive(uint32_t instance);
/** Clear the primary or secondary boot target and LUN; 0, 113 without a port, 131. */
TARV_EXPORT int32_t tarv_ClearPrimaryBootTargetInformationIntearactive(uint32_t instance);
TARV_EXPORT int32_t tarv_ClearSecondaryBootTargetInformationIntearactive(uint32_t instance);
/**
 * Ask the DHCP boot's alternate client ID (7 characters at most) or vendor ID (8 at most); a
 * longer answer is cut with a notice. 0, 100 at the end of input (nothing changed), 103, 131.
 */
TARV_EXPORT int32_t tarv_SetAlternatveClientIDIntearactive(uint32_t instance);
TARV_EXPORT int32_t tarv_SetAlternatveVendorIDInteractive(uint32_t instance);
/**
 * The saves. Each needs write privilege (169 otherwise, nothing written) and refuses with 100 a
 * ZIO mode without a valid count; otherwise the commit's result.
 * Savechanges_nq saves without asking and without a reset (the notice says that one is needed).
 * from_BIOS_menu is the boot menu's save: it saves nothing, with a warning and 0, when boot was
 * just disabled. SavechangesAndResetHBAIfNecessary resets the port when a change needs it.
 * SaveHBA_Only saves only the adapter alias on a second-generation adapter, else as the one
 * before; 100 without a port. IPConfigSavechangesAndResetHBAIfNecessary saves as an IP
 * configuration save.
 */
TARV_EXPORT int32_t tarv_Savechanges_nqIntearactive(uint32_t instance);
TARV_EXPORT int32_t tarv_SavechangesAndResetHBAIfNecessary_from_BIOS_menu(uint32_t instance);
TARV_EXPORT int32_t tarv_SavechangesAndResetHBAIfNecessary(uint32_t instance);
TARV_EXPORT int32_t tarv_SaveHBA_Only(uint32_t instance);
TARV_EXPORT int32_t tarv_IPConfigSavechangesAndResetHBAIfNecessary(uint32_t instance);
/** The boot settings, with a pause after them when pauses are on; 0 or 103. */
TARV_EXPORT int32_t tarv_DisplayBIOS_UEFIInformationFormatted(uint32_t instance,
                                                              const TARV_OUTPUT* output);
/** The active link state; 0, 99 when the chip query failed, 103. */
TARV_EXPORT int32_t tarv_GetActiveLinkConfigurationFormatted(uint32_t instance,
                                                             const TARV_OUTPUT* output);
/** The configured link settings; 0 or 103. */
TARV_EXPORT int32_t tarv_GetConfiguredLinkConfigurationFormatted(uint32_t instance,
                                                                 const TARV_OUTPUT* output);
/**
 * The port's firmware settings, group by group, when `selector` is -1 (0, 100 or 103); any
 * other selector shows nothing and returns 0.
 */
TARV_EXPORT int32_t tarv_GetConfiguredPortSettingsFormatted(uint32_t instance,
                                                            const TARV_OUTPUT* output,
                                                            int32_t selector);
/** The same with selector -1. */
TARV_EXPORT int32_t tarv_GetConfiguredPortSettingsFormatted2(uint32_t instance,
                                                             const TARV_OUTPUT* output);
/**
 * Ask one settings group of the port, row by row (Enter keeps a value), into the port's image
 * until a save export writes it; 0, or the failure of posting the answers. Advanced asks the
 * extended advanced group after it on ports other than J315. IPv4 belongs to the settings
 * arrangement that tarvex.cfg chooses: under the classic one it prints that the feature is not
 * supported for this configuration and returns 100. IPv6 and IPv6TCP return 161 after "IPv6 not
 * supported." on a port without IPv6. IPv4, IPv6 and IPv6TCP return 113 without a port.
 */
TARV_EXPORT int32_t tarv_ConfigureISCSISettingsIntearactive(uint32_t instance);
TARV_EXPORT int32_t tarv_ConfigureFirmwareSettingsIntearactive(uint32_t instance);
TARV_EXPORT int32_t tarv_ConfigureDeviceSettingsIntearactive(uint32_t instance);
TARV_EXPORT int32_t tarv_ConfigureBasicSettingsIntearactive(uint32_t instance);
TARV_EXPORT int32_t tarv_ConfigureAdvancedSettingsIntearactive(uint32_t instance);
TARV_EXPORT int32_t tarv_ConfigureIPv6SettingsIntearactive(uint32_t instance);
TARV_EXPORT int32_t tarv_ConfigureIPv6TCPSettingsIntearactive(uint32_t instance);
TARV_EXPORT int32_t tarv_ConfigureIPv4SettingsIntearactive(uint32_t instance);
/**
 * Puts the driver's firmware defaults of a J315 port into its image, addresses, names and alias
 * kept, until a save export writes them; nothing is written here. Prints why when the defaults
 * cannot be read (the image is then left alone), and that the option is for J315 only on other
 * models. Always 0.
 */
TARV_EXPORT int32_t tarv_CLegacyJ315RestoreDefaultPortSettingsIntearactive(uint32_t instance);
/**
 * The port's network settings screen; 0, or 103 without a port. When the driver does not offer
 * the network read, prints that the feature is not supported and returns 0.
 */
TARV_EXPORT int32_t tarv_GetNetworkSettingsFormatted(uint32_t instance, const TARV_OUTPUT* output);

/* ---------------------------------------------------------------------------------------------
 * Targets, LUNs, CHAP and discovery
 *
 * Per-port exports as those of the port configuration: each makes the instance current, and it
 * stays current. The Interactive ones run the dialogue of the target menu's item of that name and
 * return its result; binding, deleting, adding and configuring only mark the port's targets until
 * a save writes them, disabling and enabling write at once. An export whose operation the driver
 * does not offer prints that the feature is not supported and returns 0, doing nothing.
 * ------------------------------------------------------------------------------------------- */

/** Bind a dynamic target into a free persistent slot; 0, 100, 103, 111 (no free slot), 112. */
TARV_EXPORT int32_t tarv_BindTargetInteractive(uint32_t instance);
/** Unbind one target, or every target but the boot targets for "ALL"; 0, 100, 103, 112. */
TARV_EXPORT int32_t tarv_DeleteTargetInteractive(uint32_t instance);
/** Ask a target's settings; 0, 100, 103, 112, or the first value the entry refuses. */
TARV_EXPORT int32_t tarv_ConfigureTargetParametersInteractive(uint32_t instance);
/** Ask a new persistent target; 0, 99, 100, 101, 103, 111. */
TARV_EXPORT int32_t tarv_AddATargetInteractive(uint32_t instance);
/**
 * Disable a logged-in target or enable a disabled one, written at once; 0, 100, 103, 169, -1 for a
 * target not in the state the operation needs, or the device's failure (99).
 */
TARV_EXPORT int32_t tarv_DisableATargetInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_EnableATargetInteractive(uint32_t instance);
/** Ask a target and show its LUNs. */
TARV_EXPORT int32_t tarv_ListLunsInteractive(uint32_t instance);
/** Write the pending CHAP and target changes of the port; 0 or the first failure. */
TARV_EXPORT int32_t tarv_SaveTargetAndCHAPChangesInteractive(uint32_t instance);
/** The CHAP dialogues: link an entry to a target, add, add the default BIDI entry, edit, delete. */
TARV_EXPORT int32_t tarv_AssignACHAPEntryToATargetInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_AddACHAPEntryInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_AddADefaultBIDI_CHAPInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_EditACHAPEntryInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_DeleteACHAPEntryInteractive(uint32_t instance);
/**
 * The send-target dialogues: add one (persistent, as a pending target, or for discovery at the
 * next save), mark one for discovery at the next save, remove, clean.
 */
TARV_EXPORT int32_t tarv_AddASendTargetInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_MarkSendTargetForReDiscoveryInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_RemoveASendTargetInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_CleanASendTargetInteractive(uint32_t instance);
/**
 * The discovered-target dialogues: log in and persist, duplicate a persistent or a discovered
 * target, remove a discovered one.
 */
TARV_EXPORT int32_t tarv_LoginAndPersistADiscoveredTargetInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_DuplicateAPersistentTargetInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_DuplicateADiscoveredTargetInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_RemoveDiscoveredTargetInteractive(uint32_t instance);
/** Ask the port's iSNS settings. */
TARV_EXPORT int32_t tarv_ConfigureiSNSInteractive(uint32_t instance);
/**
 * Reports, with the output descriptor of the port configuration exports: the target list, a
 * prompted target with its settings, the discovered targets, the CHAP table (secrets masked), the
 * targets using each CHAP entry, the send targets, every target with its LUNs and the iSNS
 * settings. When the driver does not offer target details, TargetInformation and
 * DiscoveredTargets leave the current port as it was and print the refusal to the output in force
 * before the call; TargetList prints it to the output in force after selecting the port.
 */
TARV_EXPORT int32_t tarv_GetTargetListFormatted(uint32_t instance, const TARV_OUTPUT* output);
TARV_EXPORT int32_t tarv_DisplayTargetInformationFormatted(uint32_t instance,
                                                           const TARV_OUTPUT* output);
TARV_EXPORT int32_t tarv_DisplayDiscoveredTargetsFormatted(uint32_t instance,
                                                           const TARV_OUTPUT* output);
TARV_EXPORT int32_t tarv_DisplayCHAPTableFormatted(uint32_t instance, const TARV_OUTPUT* output);
TARV_EXPORT int32_t tarv_DisplayTargetsUsingCHAPEntriesFormatted(uint32_t instance,
                                                                 const TARV_OUTPUT* output);
TARV_EXPORT int32_t tarv_DisplaySendTargetsFormatted(uint32_t instance, const TARV_OUTPUT* output);
TARV_EXPORT int32_t tarv_DisplayAllTargetsWithLUNsFormatted(uint32_t instance,
                                                            const TARV_OUTPUT* output);
TARV_EXPORT int32_t tarv_DisplayiSNSSettingsFormatted(uint32_t instance, const TARV_OUTPUT* output);

/* ---------------------------------------------------------------------------------------------
 * Status codes
 * ------------------------------------------------------------------------------------------- */

/*
 * The codes of the status table. 0 is success; 100 to 179 are the results of the operations, each
 * with the description that tarv_GetStatusDescription gives; 501 to 518 come from the exports
 * themselves. A result that is not in this list is a device status (0x20000000 plus a number).
 */
enum TARV_STATUS_CODE {
  TARV_STATUS_SUCCESS = 0,
  TARV_STATUS_CORE_ERR_INV = 100,
  TARV_STATUS_CORE_ERR_MEMFAIL = 101,
  TARV_STATUS_CORE_ERR_RVXFAIL = 102,
  TARV_STATUS_CORE_ERR_NO_HBA = 103,
  TARV_STATUS_CORE_ERR_HBAOPEN = 104,
  TARV_STATUS_CORE_ERR_SAVE_INITFW = 105,
  TARV_STATUS_CORE_ERR_HBARESET = 106,
  TARV_STATUS_CORE_ERR_RO_PARAM = 107,
  TARV_STATUS_CORE_ERR_MISSING_PARAM = 108,
  TARV_STATUS_CORE_ERR_FWUPD = 109,
  TARV_STATUS_CORE_ERR_INVFILE = 110,
  TARV_STATUS_CORE_ERR_NOSPACE = 111,
  TARV_STATUS_CORE_ERR_NOCOUNT = 112,
  TARV_STATUS_CORE_ERR_HBAINV = 113,
  TARV_STATUS_CORE_ERR_NO_TGT = 114,
  TARV_STATUS_CORE_ERR_NO_LUN = 115,
  TARV_STATUS_CORE_ERR_NO_PAIR = 116,
  TARV_STATUS_CORE_ERR_TGT_INV = 117,
  TARV_STATUS_CORE_ERR_POSTTOIFW = 118,
  TARV_STATUS_CORE_ERR_UNKNOWN = 119,
  TARV_STATUS_CORE_ERR_NO_CHAP = 120,
  TARV_STATUS_CORE_ERR_CHAP_SAVE_FAIL = 121,
  TARV_STATUS_CORE_ERR_DDB_SAVE_FAIL = 122,
  TARV_STATUS_CORE_ERR_GET_TGTINFO_FAIL = 123,
  TARV_STATUS_CORE_ERR_STATS_READ_FAILED = 124,
  TARV_STATUS_CORE_ERR_WRITE_FAILED = 125,
  TARV_STATUS_CORE_ERR_READ_DEF_IFW = 126,
  TARV_STATUS_CORE_ERR_GET_CRASH_REC = 127,
  TARV_STATUS_CORE_ERR_GET_IFW = 128,
  TARV_STATUS_CORE_ERR_INV_CHAP = 129,
  TARV_STATUS_CORE_ERR_CHAP_TBL_FULL = 130,
  TARV_STATUS_CORE_ERR_NOT_SUPPORTED = 131,
  TARV_STATUS_CORE_ERR_READ_VPD = 132,
  TARV_STATUS_CORE_ERR_RUNNING_LB = 133,
  TARV_STATUS_CORE_ERR_CHAP_CONV = 134,
  TARV_STATUS_CORE_ERR_GET_STATS = 135,
  TARV_STATUS_CORE_ERR_IP_ADD_INV = 136,
  TARV_STATUS_CORE_ERR_DHCP_INV = 137,
  TARV_STATUS_CORE_ERR_INITFW_INVALID = 138,
  TARV_STATUS_CORE_ERR_SETBOOTCODE = 139,
  TARV_STATUS_CORE_ERR_INV_LUN = 140,
  TARV_STATUS_CORE_ERR_NO_LUN_INFO = 141,
  TARV_STATUS_CORE_ERR_NO_FW_SUPPORT = 142,
  TARV_STATUS_CORE_ERR_BOOTCODE_ENABLED = 143,
  TARV_STATUS_CORE_ERR_BOOTCODE_INVALID_VENDORID = 144,
  TARV_STATUS_CORE_ERR_CLIENTID_INV = 145,
  TARV_STATUS_CORE_ERR_BOOTCODE_MODE_INVALID = 146,
  TARV_STATUS_CORE_ERR_NO_IMP_HBAS = 147,
  TARV_STATUS_CORE_ERR_PARSING_ERROR = 148,
  TARV_STATUS_CORE_ERR_INVALID_SOURCE_HBA = 149,
  TARV_STATUS_CORE_ERR_BOOTCODE_CHECKSUM_FAILURE = 150,
  TARV_STATUS_CORE_ERR_BOOT_TARGET = 151,
  TARV_STATUS_CORE_ERR_ZIP_FILE_NOT_FOUND = 152,
  TARV_STATUS_CORE_ERR_UNABLE_TO_UNZIP_DRIVER_FILE = 153,
  TARV_STATUS_CORE_ERR_UNBLE_TO_GET_DRIVER_VERSION_FROM_DRIVER_FILE = 154,
  TARV_STATUS_CORE_ERR_UNABLE_TO_GET_INFO_FROM_DIRVER_FILE = 155,
  TARV_STATUS_CORE_ERR_SECURITY_DESCRIPTOR_INITIALIZATION_FAILED = 156,
  TARV_STATUS_CORE_ERR_UNABLE_SET_SECURITY_DESCRIPTOR_DECL = 157,
  TARV_STATUS_CORE_ERR_DRIVER_UPDATE_FAILED = 158,
  TARV_STATUS_CORE_ERR_DEVICE_NOT_FOUND = 159,
  TARV_STATUS_CORE_ERR_UNABLE_TO_BUILD_ADAPTER_ID = 160,
  TARV_STATUS_CORE_ERR_OPERATION_NOT_SUPPORTED = 161,
  TARV_STATUS_CORE_ERR_FAILURE_TO_INSTALL_DRIVERS = 162,
  TARV_STATUS_CORE_ERR_UNEXPECTED_FILE_TYPE = 163,
  TARV_STATUS_CORE_ERR_INVALID_CFG_PARAMETER = 164,
  TARV_STATUS_CORE_ERR_GET_V6_CACHE = 165,
  TARV_STATUS_CORE_ERR_GET_ARP_TABLE = 166,
  TARV_STATUS_CORE_ERR_WRONG_FW_IMAGE = 167,
  TARV_STATUS_CORE_ERR_NOT_SUPPORTED_FOR_HBA = 168,
  TARV_STATUS_CORE_ERR_USER_NOT_PRIVILEGED_FOR_OPERATION = 169,
  TARV_STATUS_CORE_ERR_NO_APPROPRIATE_HBAS = 170,
  TARV_STATUS_CORE_ERR_RESERVED_BY_UXT_171_0xAB_DO_NOT_USE = 171,
  TARV_STATUS_CORE_ERR_NO_HBAS = 172,
  TARV_STATUS_CORE_ERR_NO_DRIVER_FOUND = 173,
  TARV_STATUS_CORE_ERR_ISNS_NOT_SUPOORTED = 174,
  TARV_STATUS_CORE_ERR_DRIVERPKG_PRE_INSTALL_FAIL = 175,
  TARV_STATUS_CORE_ERR_DRIVERPKG_INSTALL_FAIL = 176,
  TARV_STATUS_CORE_ERR_DRIVERPKG_UN_INSTALL_FAIL = 177,
  TARV_STATUS_CORE_ERR_DRIVERPKG_GETPTH_FAIL = 178,
  TARV_STATUS_CORE_ERR_UNKNOWN_ERR_MSG = 179,
  TARV_STATUS_CORE_ERR_RESERVED_BY_UXT_191_0xBF_DO_NOT_USE = 191,
  TARV_STATUS_NOT_VALID_PORT = 501,
  TARV_STATUS_INVALID_CALL_PARAMETER = 502,
  TARV_STATUS_LIB_NOT_INITIALIZED = 503,
  TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY = 504,
  TARV_STATUS_ADAPTER_COUNT_MISMATCH = 505,
  TARV_STATUS_UNABLE_INIT_DLL_LIB = 516,
  TARV_STATUS_FN_NOT_IMPLEMENTED = 517,
  TARV_STATUS_FEATURE_NOT_IMPLEMENTED = 518,
};

/** One entry of the status table. */
typedef struct TARV_STATUS_INFO {
  int64_t code;
  const char* name;        /**< the name above, as text */
  const char* description; /**< one line, without a newline */
} TARV_STATUS_INFO;

TARV_STATIC_ASSERT(offsetof(TARV_STATUS_INFO, name) == 8, status_info_name);
TARV_STATIC_ASSERT(offsetof(TARV_STATUS_INFO, description) == 16, status_info_description);
TARV_STATIC_ASSERT(sizeof(TARV_STATUS_INFO) == 24, status_info_size);

/**
 * The status table: every code above in that order, then an entry with code -1 and NULL texts.
 * Stores the number of entries, the last one included, into *count unless count is NULL. The
 * table stays valid for the life of the process.
 */
TARV_EXPORT const TARV_STATUS_INFO* tarv_GetStatusTable(uint32_t* count);

/** The description of a code of the table; "Unknown Error" for any other code. */
TARV_EXPORT const char* tarv_GetStatusDescription(int64_t code);

/* ---------------------------------------------------------------------------------------------
 * Adapter
 *
 * Per-port exports of a port's adapter: its information record and reports, its adapter-level
 * parameters and statistics, its DCBX settings, its reset and crash record. Each makes the
 * instance current first, and it stays current, unless its description says otherwise. The
 * Formatted forms follow the output rules of tarv_SetOutput: 502 for a NULL descriptor or a bad
 * mode, 518 for TARV_OUTPUT_XML, 0 with nothing printed for TARV_OUTPUT_SILENT.
 * ------------------------------------------------------------------------------------------- */

/**
 * The adapter record of one port, 714 bytes. Every text is terminated and holds at most 62
 * characters; bytes past each text's terminator within its first 63 bytes are zero, and the last
 * byte of each field is not written.
 */
typedef struct TARV_ADAPTER_INFO {
  /** The board name on converged ports, the board type on others; "Not Available\n" unread. */
  char model[64];
  /** The chip identifier in hexadecimal: the iSCSI function's PCI device ID of the first
   * converged chip family on every converged port, the model code on others. */
  char chipId[64];
  char chipRevision[64];
  char serialNumber[64];
  /** Six two-digit upper-case hexadecimal bytes joined by hyphens. */
  char macText[64];
  uint8_t mac[6];
  uint8_t reserved326[2]; /**< not written */
  char driverVersion[64];
  /** The running firmware, in the short form of the converged adapters on those. */
  char firmwareVersion[64];
  char optionRomVersion[64];
  char iscsiVersion[64];
  /** The boot code's major and minor version, "%d.%02d". */
  char bootCodeVersion[64];
  char bootCodeFullVersion[64];
  /** The PCI device ID of the port's function. */
  uint16_t pciDeviceId;
} TARV_ADAPTER_INFO;

TARV_STATIC_ASSERT(offsetof(TARV_ADAPTER_INFO, chipId) == 64, adapter_info_chip_id);
TARV_STATIC_ASSERT(offsetof(TARV_ADAPTER_INFO, chipRevision) == 128, adapter_info_chip_revision);
TARV_STATIC_ASSERT(offsetof(TARV_ADAPTER_INFO, serialNumber) == 192, adapter_info_serial);
TARV_STATIC_ASSERT(offsetof(TARV_ADAPTER_INFO, macText) == 256, adapter_info_mac_text);
TARV_STATIC_ASSERT(offsetof(TARV_ADAPTER_INFO, mac) == 320, adapter_info_mac);
TARV_STATIC_ASSERT(offsetof(TARV_ADAPTER_INFO, driverVersion) == 328, adapter_info_driver);
TARV_STATIC_ASSERT(offsetof(TARV_ADAPTER_INFO, firmwareVersion) == 392, adapter_info_firmware);
TARV_STATIC_ASSERT(offsetof(TARV_ADAPTER_INFO, optionRomVersion) == 456, adapter_info_rom);
TARV_STATIC_ASSERT(offsetof(TARV_ADAPTER_INFO, iscsiVersion) == 520, adapter_info_iscsi);
TARV_STATIC_ASSERT(offsetof(TARV_ADAPTER_INFO, bootCodeVersion) == 584, adapter_info_boot);
TARV_STATIC_ASSERT(offsetof(TARV_ADAPTER_INFO, bootCodeFullVersion) == 648, adapter_info_boot_full);
TARV_STATIC_ASSERT(offsetof(TARV_ADAPTER_INFO, pciDeviceId) == 712, adapter_info_pci_device);
TARV_STATIC_ASSERT(sizeof(TARV_ADAPTER_INFO) == 714, adapter_info_size);

/** One statistic, 544 bytes. Bytes the export does not name here are not written. */
typedef struct TARV_STATS_PAIR {
  char key[64];         /**< at most 63 characters */
  char value[64];       /**< at most 63 characters */
  uint8_t valuePresent; /**< 1 */
  uint8_t reserved129[67];
  /** "18446744073709551615", the largest unsigned 64-bit value. */
  char maximum[32];
  uint8_t maximumPresent; /**< 1 */
  char minimum[32];       /**< "0" */
  uint8_t minimumPresent; /**< 1 */
  uint8_t reserved262[282];
} TARV_STATS_PAIR;

TARV_STATIC_ASSERT(offsetof(TARV_STATS_PAIR, value) == 64, stats_pair_value);
TARV_STATIC_ASSERT(offsetof(TARV_STATS_PAIR, valuePresent) == 128, stats_pair_value_present);
TARV_STATIC_ASSERT(offsetof(TARV_STATS_PAIR, maximum) == 196, stats_pair_maximum);
TARV_STATIC_ASSERT(offsetof(TARV_STATS_PAIR, maximumPresent) == 228, stats_pair_maximum_present);
TARV_STATIC_ASSERT(offsetof(TARV_STATS_PAIR, minimum) == 229, stats_pair_minimum);
TARV_STATIC_ASSERT(offsetof(TARV_STATS_PAIR, minimumPresent) == 261, stats_pair_minimum_present);
TARV_STATIC_ASSERT(sizeof(TARV_STATS_PAIR) == 544, stats_pair_size);

/** The host's array for tarv_GetAdapterLevelStatistics. */
typedef struct TARV_STATS_LIST {
  TARV_STATS_PAIR* pairs;
  uint64_t capacity; /**< entries of the array */
  uint64_t filled;   /**< set by the export: entries that hold a key and its value */
  /** Set by the export: the statistics of the report, which may exceed the capacity. */
  uint64_t found;
} TARV_STATS_LIST;

TARV_STATIC_ASSERT(offsetof(TARV_STATS_LIST, capacity) == 8, stats_list_capacity);
TARV_STATIC_ASSERT(offsetof(TARV_STATS_LIST, filled) == 16, stats_list_filled);
TARV_STATIC_ASSERT(offsetof(TARV_STATS_LIST, found) == 24, stats_list_found);
TARV_STATIC_ASSERT(sizeof(TARV_STATS_LIST) == 32, stats_list_size);

/** The component versions of a flash image or a converged card: twenty zero-filled texts. */
typedef struct TARV_SUBCOMPONENT_VERSIONS {
  char MultiBootVersion[32];
  char MultiBootVersionF2[32];
  char FCFirmwareVersion[32];
  char FCoEFirmwareVersion[32];
  char NICFirmwareVersion[32];
  char NicBiosBoot[32];
  char NicFCodeBoot[32];
  char NicEFIBoot[32];
  char FCBiosBoot[32];
  char FCFCodeBoot[32];
  char FCEFIBoot[32];
  char FCoEBiosBoot[32];
  char FCoEFCodeBoot[32];
  char FCoEEFIBoot[32];
  char iSCSIBiosBoot[32];
  char iSCSIFCodeBoot[32];
  char iSCSIEFIBoot[32];
  char CRBInit[32];
  char PegTune[32];
  char BootLoader[32];
} TARV_SUBCOMPONENT_VERSIONS;

TARV_STATIC_ASSERT(offsetof(TARV_SUBCOMPONENT_VERSIONS, BootLoader) == 608, versions_last);
TARV_STATIC_ASSERT(sizeof(TARV_SUBCOMPONENT_VERSIONS) == 640, versions_size);

/** The program version, and the host and user; 0. */
TARV_EXPORT int32_t tarv_DisplayProgramVersionInformationIntearactive(uint32_t instance);
TARV_EXPORT int32_t tarv_DisplayGeneralSystemInformationIntearactive(uint32_t instance);
/**
 * Writes the firmware image that the option -FWFILE names into every adapter whose model it
 * fits; 0, 109 for a missing or unfit file, 169, selecting nothing, without the privilege to
 * write adapters.
 */
TARV_EXPORT int32_t tarv_UpdateFirmwareMultipleAdaptersInteractive(uint32_t instance);
/** Installs nothing: only selects the port; 0. */
TARV_EXPORT int32_t tarv_InstallHBADriverAllAdaptersInteractive(uint32_t instance);
/**
 * Asks for a file name on the console and saves the configuration of every loaded port into it
 * as an XML file, which is replaced as a whole: 0; 110 for an empty name or one that cannot be
 * opened for writing; 125 when the file could not be written (an existing file then stays as it
 * was); 100 at the end of input. The file holds no CHAP secret.
 */
TARV_EXPORT int32_t tarv_SaveHostConfigurationInteractive(uint32_t instance);
/**
 * Imports chosen parameter sets of one port recorded in an XML file, whose name it asks for on
 * the console, onto chosen ports of this host, each committed: 0; 110 for a file that cannot be
 * read; 100 for a file without ports, three invalid answers, the end of input at any question or
 * when no destination could take the port; 113 for a destination that is no loaded port; else
 * the first destination's failure. The current port is kept.
 */
TARV_EXPORT int32_t tarv_ImportHBAConfigurationInteractive(uint32_t instance);
/**
 * Asks the adapter-level parameters of the port's adapter: its alias; the reassembly time-out,
 * reserved TCP word and delayed ACK of a J339; the TCP window of a first-generation adapter. The
 * answers stay pending until a save. 0, 103 without a port, or the first refused answer's code.
 */
TARV_EXPORT int32_t tarv_SetAdapterKeyValuePairsInteractive(uint32_t instance);
/**
 * The DCBX settings of a converged port: shown, asked into the port's copy, or saved from that
 * copy into the adapter, in the CEE or the IEEE form; the TLVs that the firmware holds, decoded
 * or raw. 0 or a device status; other adapters give 0. The two plain displays give 0 with a
 * notice when the driver does not offer DCBX. The saves give 169, selecting nothing, to a user
 * without the privilege to write adapters, and 103 for an instance without a port.
 */
TARV_EXPORT int32_t tarv_DisplayDCBXPortSettingsInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_DisplayiSCSIDCBxPortInformationInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_ConfigureDCBXPortSettingsInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_SaveDCBXPortSettingsInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_DisplayiSCSIDetailedTLVPortInformationInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_DisplayiSCSIRAWTLVPortInformationInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_DisplayIEEEDCBXPortSettingsInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_DisplayiSCSIIEEEDCBxPortInformationInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_ConfigureIEEEDCBXPortSettingsInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_SaveIEEEDCBXPortSettingsInteractive(uint32_t instance);

/**
 * The adapter information screen of the port, printed to the output as it stands: the descriptor
 * is not read. The iSCSI port view lists this port's MAC address, the adapter view those of both
 * ports of the adapter. 0, 99 when the chip could not be read, 113 without a port.
 */
TARV_EXPORT int32_t tarv_GetiSCSIPortInfoFormatted(uint32_t instance, const TARV_OUTPUT* output);
TARV_EXPORT int32_t tarv_GetAdapterInfoFormatted(uint32_t instance, const TARV_OUTPUT* output);
/** The vital product data of the port's adapter; 0, 103 without a port, 132 unreadable. */
TARV_EXPORT int32_t tarv_GetAdapterVPDInformationFormatted(uint32_t instance,
                                                           const TARV_OUTPUT* output);
/** The adapter-level parameters; 502 for NULL, 103 without a port (after selecting it), else 0. */
TARV_EXPORT int32_t tarv_GetAdapterKeyValuePairsFormatted(uint32_t instance,
                                                          const TARV_OUTPUT* output);
/**
 * The HBA-level statistics of the port, one "Label : value" line each: since the last software
 * reset when *sinceReset is 1, else as the adapter counts them. 502 for a NULL pointer; 0, 103
 * without a port, 135 when they cannot be read.
 */
TARV_EXPORT int32_t tarv_GetAdapterLevelStatisticsFormatted(uint32_t instance,
                                                            const uint8_t* sinceReset,
                                                            const TARV_OUTPUT* output);

/**
 * Fills the adapter record of the port; the current port is not changed. 502 for NULL, 113
 * without a port, 99 when the chip could not be read (model text "Not Available\n", the other
 * fields filled from what was read at load), else 0.
 */
TARV_EXPORT int32_t tarv_GetAdapterInfo(uint32_t instance, TARV_ADAPTER_INFO* info);
/** The same. */
TARV_EXPORT int32_t tarv_GetAdapterInfo_Implementation(uint32_t instance, TARV_ADAPTER_INFO* info);
/**
 * The statistics of tarv_GetAdapterLevelStatisticsFormatted as key/value pairs: the first
 * `capacity` statistics go into the array; `found` tells how many the report held (of its first
 * 10239 bytes). A statistic whose value is missing has its key written but is not counted as
 * filled. 502 for a NULL pointer; the display's failure, with nothing filled or found.
 */
TARV_EXPORT int32_t tarv_GetAdapterLevelStatistics(uint32_t instance, const uint8_t* sinceReset,
                                                   TARV_STATS_LIST* list);
/** Not implemented: 517; 502 for NULL. Nothing is selected. */
TARV_EXPORT int32_t tarv_GetAdapterVPDInformation(uint32_t instance, void* record);
/**
 * Resets the port's function and waits until the adapter answers. 169, selecting nothing,
 * without the privilege to write adapters; 103 without a port; else the reset's status.
 */
TARV_EXPORT int32_t tarv_ResetAdapter(uint32_t instance);
/**
 * Saves the firmware's crash record of a J315 into `file`. 502 for NULL; 0, 103 without a port,
 * 127 without a record or when the file cannot be written, 131 on other models.
 */
TARV_EXPORT int32_t tarv_RetrieveFWCrashRecord(uint32_t instance, const char* file);
/**
 * Software resets of the statistics: the baseline that later displays subtract is saved, at port
 * level (ResetAdapterLevelStatistics, ResetPortLevelStatistics) or at HBA level. `unused` must
 * not be NULL (502) and is not read. 0, 1 when the baseline cannot be written, 113, 135.
 */
TARV_EXPORT int32_t tarv_ResetAdapterLevelStatistics(uint32_t instance, const void* unused);
TARV_EXPORT int32_t tarv_ResetHBALevelStatistics(uint32_t instance);
TARV_EXPORT int32_t tarv_ResetPortLevelStatistics(uint32_t instance);

/*
 * The component versions of an image file, of an image in memory, and of a converged card given
 * by its device handle or by the instance of one of its ports. These return a device status: 0,
 * or 0x20000000 plus a number. An instance without a port gives 0x20000065 (invalid handle)
 * without asking any device.
 */
TARV_EXPORT uint32_t tarv_GetFileFlashVersions(TARV_SUBCOMPONENT_VERSIONS* versions,
                                               const char* path);
TARV_EXPORT uint32_t tarv_GetBufferFlashVersions(uint32_t length, const uint8_t* image,
                                                 TARV_SUBCOMPONENT_VERSIONS* versions);
TARV_EXPORT uint32_t tarv_GetCNACardVersions(uint32_t device, TARV_SUBCOMPONENT_VERSIONS* versions);
TARV_EXPORT uint32_t tarv_GetCNACardVersions_4Inst(uint32_t instance,
                                                   TARV_SUBCOMPONENT_VERSIONS* versions);

/* ---------------------------------------------------------------------------------------------
 * Diagnostics
 *
 * Per-port exports as those of the port configuration: each makes the instance current, and it
 * stays current. Each runs the dialogue or display of the diagnostic menu's item of that name on
 * the console and returns its result. An export whose operation the driver does not offer prints
 * that the feature is not supported and returns 0, doing nothing.
 * ------------------------------------------------------------------------------------------- */

/** Ask a file and save the firmware's crash record, flash and NVRAM, or core dump into it. */
TARV_EXPORT int32_t tarv_RetrieveFWCrashRecordInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_RetrieveFWFlashAndNVRAMRecordInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_RetrieveFWCoredumpRecordInteractive(uint32_t instance);
/**
 * The statistics of the port at HBA or port level, shown against the last reset; 0, 103 without
 * a port, 135 when they cannot be read. The resets save the baseline that later displays subtract
 * (ResetStatistics and ResetPortStatistics at port level, ResetHBAStatistics at HBA level); 0,
 * 1 when the baseline cannot be written, 113, 135.
 */
TARV_EXPORT int32_t tarv_DisplayHBALevelStatisticsInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_DisplayPortStatisticsInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_ResetStatisticsInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_ResetHBAStatisticsInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_ResetPortStatisticsInteractive(uint32_t instance);
/** Ask an address, a count and a packet size and ping from the port; a lost ping is printed. */
TARV_EXPORT int32_t tarv_PingTargetInteractive(uint32_t instance);
/** Ask and run the internal or external loopback test, or the read/write buffer test. */
TARV_EXPORT int32_t tarv_PerformLoopBackTestInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_PerformReadWriteBufferTestInteractive(uint32_t instance);
/** Switch the beaconing of the port's LEDs on or off. */
TARV_EXPORT int32_t tarv_StartBeaconingTestInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_StopBeaconingTestInteractive(uint32_t instance);
/** The ARP table; 0, 166 when it cannot be read. */
TARV_EXPORT int32_t tarv_DisplayARPTableInteractive(uint32_t instance);
/** The IPv6 neighbour, destination, default router and local prefix tables; 131 without IPv6. */
TARV_EXPORT int32_t tarv_DisplayNeighborCacheIPv6Interactive(uint32_t instance);
TARV_EXPORT int32_t tarv_DisplayDestinationCacheIPv6Interactive(uint32_t instance);
TARV_EXPORT int32_t tarv_DisplayDefaultRouterListIPv6Interactive(uint32_t instance);
TARV_EXPORT int32_t tarv_DisplayLocalPrefixListIPv6Interactive(uint32_t instance);
/**
 * The connection error log of the port, decoded, on the console; or, after asking a file name,
 * written into that file (an empty name writes nothing and gives 0). 0, 102 when the log cannot
 * be read, 110 when the file does not open, 113 without a port, 125 when a write to it fails.
 */
TARV_EXPORT int32_t tarv_DisplayConnectionErrorLogInteractive(uint32_t instance);
TARV_EXPORT int32_t tarv_ExportConnectionErrorLogInteractive(uint32_t instance);
/**
 * Sets *status to 16 when the port's link is up, else 0: from the state read at load when
 * useStored is non-zero, else fresh from the port. 0, 1 when the port cannot be read, 100 for a
 * NULL status (nothing selected).
 */
TARV_EXPORT int32_t tarv_GetHBAPortLinkStatus(uint32_t instance, uint32_t* status,
                                              uint32_t useStored);

/* ---------------------------------------------------------------------------------------------
 * Feature suppression
 *
 * The config file tarvex.cfg can switch single operations off. Each query writes 1 into *on when
 * its switch suppresses the operation and 0 when it does not, from the config file alone: no
 * adapter is asked and no port is needed. Each returns 0; 502 for NULL.
 * ------------------------------------------------------------------------------------------- */

/** The flash and NVRAM record retrieval; the low-level refresh. */
TARV_EXPORT int32_t tarv_GetSuppressionCode_for_RetrieveFWFlashAndNVSRAMRecord(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_for_LowLevelRefresh(uint8_t* on);
/** Both loopback tests of the converged adapters off. */
TARV_EXPORT int32_t tarv_GetSuppressionCode_for_PerformLoopBackTest(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_for_PerformLoopBackTest_for_K7K_v2(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_for_RetrieveFWCoreDumpRecord(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_for_iSCSIBeaconingTest(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_for_DisplayARPTable(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_for_PerformInternalLoopBackTest_for_Brisa(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_for_PerformExternalLoopBackTest_for_Brisa(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_SetAlternativeVendorID_For_K7K(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_SetAlternativeVendorID_For_Brisa(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_iSCSIDCBxFunctionality(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_for_PerformInternalLoopBackTest_for_Corra(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_for_PerformExternalLoopBackTest_for_Corra(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_for_FlashUpdate_for_K7K(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_for_FlashUpdate_for_Brisa(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_for_FlashUpdate_for_Corra(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_Internal_Loopback_K7K_Jorl_Fennic(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_External_Loopback_K7K_Jorl_Fennic(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_iSCSI_IEEE_DCBxFunctionality(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_for_iSCSIBeaconingTestForK7K(uint8_t* on);
TARV_EXPORT int32_t tarv_GetSuppressionCode_iSCSISetDCBxFunctionality_K7KOrBrisa(uint8_t* on);
/**
 * Writes 1 into *supported when the driver offers statistics, 0 when it does not. Returns 0; 502
 * for NULL.
 */
TARV_EXPORT int32_t tarv_hba_isStatisticsFeatureSupportedAtOPXAPILevel(uint8_t* supported);

/* ---------------------------------------------------------------------------------------------
 * Image updates and mini dumps
 *
 * Per-port exports: each makes the instance current, and it stays current. The image updates
 * write an image file into the port's adapter; a user without write privilege gets 169 and
 * nothing is asked, selected or written. A file name typed at a prompt that is empty, longer than
 * 256 characters or names no file is refused with "That filename is invalid." and 100 or 110.
 * ------------------------------------------------------------------------------------------- */

/** What tarv_pvktoolFlashUpdate is given. */
typedef struct TARV_FLASH_UPDATE_REQ {
  uint32_t instance;
  /** The firmware image file. */
  const char* file;
  /** Not read. */
  uint32_t reserved;
  /** Non-zero: after a successful update reset the adapter and re-read both of its ports. */
  uint32_t reset;
} TARV_FLASH_UPDATE_REQ;

TARV_STATIC_ASSERT(offsetof(TARV_FLASH_UPDATE_REQ, file) == 8, flash_request_file);
TARV_STATIC_ASSERT(offsetof(TARV_FLASH_UPDATE_REQ, reserved) == 16, flash_request_reserved);
TARV_STATIC_ASSERT(offsetof(TARV_FLASH_UPDATE_REQ, reset) == 20, flash_request_reset);
TARV_STATIC_ASSERT(sizeof(TARV_FLASH_UPDATE_REQ) == 24, flash_request_size);

/**
 * Asks a firmware image file and writes it; an empty answer in library mode gives 100 silently.
 * When tarvex.cfg switches the flash update of the port's adapter family off, prints "Flash Update
 * not supported for this adapter." and returns 0 without selecting the port. Then the reset
 * question; 0, 100, 103, 109, 110, 167, 169 or the reset's failure.
 */
TARV_EXPORT int32_t tarv_UpdateFirmwareImageInteractive(uint32_t instance);
/** Asks a boot-code image file and writes it; 0, 100, 103, 109, 110, 150, 169. */
TARV_EXPORT int32_t tarv_UpdateBIOSUEFICodeImageInteractive(uint32_t instance);
/** Asks an option-ROM image file, writes it and resets the adapter; 0, 100, 103, 109, 110, 169. */
TARV_EXPORT int32_t tarv_UpdateROMImageInteractive(uint32_t instance);
/** Writes the boot-code image of `file`; 502 for NULL, else as the Interactive form. */
TARV_EXPORT int32_t tarv_UpdateBIOS_UEFICodeImage(uint32_t instance, const char* file);
/**
 * Writes the request's firmware image without a question, then resets the adapter and re-reads
 * its ports when the request asks for it. 502 for a NULL request or file; 0, 103, 109, 167, 169
 * or the reset's failure.
 */
TARV_EXPORT int32_t tarv_pvktoolFlashUpdate(const TARV_FLASH_UPDATE_REQ* request);
/** Shows the port's mini-dump capture state and dump level; 0, 102, 103. */
TARV_EXPORT int32_t tarv_MiniDumpWithCaptureMask_Info_Interactive(uint32_t instance);
/** Asks (in interactive mode) and writes the capture state and dump level; 0, 100, 102, 103. */
TARV_EXPORT int32_t tarv_MiniDumpWithCaptureMask_Set_Interactive(uint32_t instance);
/** Only selects the port; 0. */
TARV_EXPORT int32_t tarv_MiniDumpWithCaptureMask_Generate_Interactive(uint32_t instance);

/* ---------------------------------------------------------------------------------------------
 * Host
 * ------------------------------------------------------------------------------------------- */

/** The host the library runs on. Every text is terminated; the rest of each field is zero. */
typedef struct TARV_SYSTEM_INFO {
  char hostName[64];    /**< at most 62 characters */
  char hostVersion[64]; /**< the operating system release, at most 62 characters */
  char hostType[64];    /**< the operating system name, at most 62 characters */
  /** 1 when the user may change adapters (root, or a member of group adm or root), else 0. */
  uint8_t privileged;
  /** "Privileged; Adapter setup allowed" or "Non Privileged; Adapter setup not allowed". */
  char userType[42];
} TARV_SYSTEM_INFO;

TARV_STATIC_ASSERT(offsetof(TARV_SYSTEM_INFO, hostVersion) == 64, system_host_version);
TARV_STATIC_ASSERT(offsetof(TARV_SYSTEM_INFO, hostType) == 128, system_host_type);
TARV_STATIC_ASSERT(offsetof(TARV_SYSTEM_INFO, privileged) == 192, system_privileged);
TARV_STATIC_ASSERT(offsetof(TARV_SYSTEM_INFO, userType) == 193, system_user_type);
TARV_STATIC_ASSERT(sizeof(TARV_SYSTEM_INFO) == 235, system_size);

/** Fills the host record; 502 for NULL, else 0. */
TARV_EXPORT int32_t tarv_GetGeneralSystemInformation(TARV_SYSTEM_INFO* info);
/** The same. */
TARV_EXPORT int32_t tarv_GetGeneralSystemInformation_Implementation(TARV_SYSTEM_INFO* info);
/**
 * Prints the host information: TARV_OUTPUT_CONSOLE prints it on the console (0), with a pause
 * when pauses are on; TARV_OUTPUT_SILENT prints nothing (0); any other mode gives 518. 502 for
 * NULL. The descriptor is not applied.
 */
TARV_EXPORT int32_t tarv_GetGeneralSystemInformationFormatted(const TARV_OUTPUT* output);

/**
 * Saves the configuration of every loaded port into the file, as the interactive save does
 * without asking for the name: 0, 110 or 125; 502 for NULL.
 */
TARV_EXPORT int32_t tarv_ExportHostConfiguration(const char* file);
/**
 * Reads the XML file only to count the ports it records, into *count: 0; 110 for a file that
 * cannot be read or parsed (the count is then left as it was); 502 for NULL.
 */
TARV_EXPORT int32_t tarv_GetNumberOfPortsInExportFile(const char* file, uint32_t* count);

#ifdef __cplusplus
}
#endif

#endif /* TARV_TARV_H */
