// The config file tarvex.cfg and the settings record read from it.
//
// The file is read once at initialisation into a list of name/value pairs and applied to one
// process-wide record; every layer reads the record through cfg_get_trace_cfg_values(). The only
// write to the file is the rewrite of a single key (cfg_update_config_file).
#pragma once

#include <cstddef>
#include <cstdint>

struct listm_t;

/// The longest text a text setting keeps; its field holds the terminator and some slack.
inline constexpr size_t kCfgTextMax = 256;
inline constexpr size_t kCfgTextField = 260;
/// The driver revision keeps 79 characters.
inline constexpr size_t kCfgRevisionMax = 79;
inline constexpr size_t kCfgRevisionField = 80;

/// A true/false or number setting. `active` is 1 when the key appeared in the file, whether or
/// not its value passed the check.
struct CfgNumber {
  int32_t value;
  uint32_t active;
};

/// A text switch (and the device-library API keys): the active word comes first.
struct CfgSwitch {
  uint32_t active;
  char text[kCfgTextField];
};

/// A file name or extension.
struct CfgText {
  char text[kCfgTextField];
  uint32_t active;
};

struct CfgTime {
  uint64_t value;
  uint32_t active;
};

struct CfgRevision {
  char text[kCfgRevisionField];
  uint32_t active;
};

/// The settings record: one field per key of the config file, in the order of the key table.
struct trace_config_values {
  uint32_t tarvex_cfg_active;  ///< 1 once a config file was read and applied

  CfgNumber iscsi_cli_clear_screen;
  CfgNumber iscsi_cli_trace_level;
  CfgNumber iscsi_cli_trace_config_0_code;
  CfgNumber iscsi_cli_trace_config_1_code;
  CfgNumber iscsi_cli_trace_config_2_code;
  CfgNumber iscsi_cli_trace_config_3_code;
  CfgNumber iscsi_cli_trace_config_4_code;
  CfgSwitch iscsi_cli_trace_config_5_code;
  CfgSwitch iscsi_cli_trace_config_6_code;
  CfgSwitch iscsi_cli_trace_config_7_code;
  CfgSwitch iscsi_cli_trace_config_8_code;
  CfgSwitch iscsi_cli_trace_config_9_code;
  CfgSwitch iscsi_cli_trace_config_10_code;
  CfgSwitch iscsi_cli_trace_config_11_code;
  CfgSwitch iscsi_cli_trace_config_12_code;
  CfgSwitch iscsi_cli_trace_config_13_code;
  CfgSwitch iscsi_cli_trace_config_14_code;
  CfgSwitch iscsi_cli_trace_config_15_code;
  CfgSwitch iscsi_cli_trace_config_16_code;
  CfgSwitch iscsi_cli_trace_config_17_code;
  CfgSwitch iscsi_cli_trace_config_18_code;
  CfgSwitch iscsi_cli_trace_config_19_code;
  CfgSwitch iscsi_cli_trace_config_20_code;
  CfgSwitch iscsi_cli_trace_config_21_code;
  CfgSwitch iscsi_cli_trace_config_22_code;
  CfgSwitch iscsi_cli_trace_config_23_code;
  CfgSwitch iscsi_cli_trace_config_24_code;
  CfgSwitch iscsi_cli_trace_config_25_code;
  CfgSwitch iscsi_cli_trace_config_26_code;
  CfgSwitch iscsi_cli_trace_config_27_code;  ///< a decimal number, not a switch
  CfgSwitch iscsi_cli_trace_config_28_code;
  CfgSwitch iscsi_cli_trace_config_29_code;
  CfgSwitch iscsi_cli_trace_irvx_0_code;  ///< tarvex.cli.irvxapi.init: a decimal number
  CfgSwitch iscsi_cli_trace_irvx_1_code;  ///< first device-library feature mask, 0x and hex
  CfgSwitch iscsi_cli_trace_irvx_2_code;  ///< second device-library feature mask
  CfgNumber iscsi_cli_trace_output_setlevelonly;
  CfgNumber iscsi_cli_trace_output_buffered;
  CfgNumber iscsi_cli_trace_output_console;
  CfgNumber iscsi_cli_menu_output_console;
  CfgNumber iscsi_cli_result_output_console;
  CfgNumber iscsi_cli_trace_output_console_datetimeprefix;
  CfgNumber iscsi_cli_trace_output_file;
  CfgNumber iscsi_cli_trace_output_file_datetimeprefix;
  CfgText iscsi_cli_trace_output_file_filename;
  CfgText iscsi_cli_trace_output_file_archive_filename_extension;
  CfgNumber iscsi_cli_trace_output_file_maxsize;
  CfgNumber iscsi_rvx_trace_level;
  CfgNumber iscsi_rvx_trace_output_file;
  CfgText iscsi_rvx_trace_output_file_filename;
  CfgText iscsi_rvx_trace_output_file_filename_extension;
  CfgText iscsi_rvx_trace_output_file_archive_filename_extension;
  CfgNumber iscsi_rvx_trace_output_file_maxsize;
  CfgNumber iscsi_rvx_trace_output_setlevelonly;
  CfgNumber iscsi_rvx_trace_output_buffered;
  CfgNumber iscsi_rvx_trace_output_console;
  CfgNumber iscsi_rvx_trace_output_to_one_file;
  CfgNumber iscsi_cli_trace_output_src_line_and_file;
  CfgNumber iscsi_cli_trace_output_dump_mem_fw;
  CfgNumber iscsi_cli_trace_output_dump_mem_ddb;
  CfgNumber iscsi_cli_trace_output_dump_mem_fw_cmp_inst;
  CfgNumber iscsi_cli_trace_output_dump_mem_portal;
  CfgNumber iscsi_cli_trace_output_dump_mem_node;
  CfgNumber iscsi_cli_trace_output_dump_mem_chip;
  CfgNumber iscsi_cli_trace_output_dump_mem_params;
  CfgNumber iscsi_cli_trace_output_dump_mem_isns;
  CfgNumber iscsi_cli_trace_output_dump_mem_hbaentry;
  CfgNumber iscsi_cli_trace_output_dump_mem_bootcode;
  CfgNumber iscsi_cli_trace_output_dump_mem_targets;
  CfgTime tarvex_cli_last_system_boot_time;
  CfgRevision tarvex_cli_last_inbox_driver_revision;

  /// Raised by the menu engine while it prints a menu line; part of the console route.
  uint32_t menu_output;
};

/// One entry of the list read from the file; the texts are heap copies owned by the entry.
struct cfg_name_value_t {
  char* name;
  char* value;
  uint64_t line;
};

/// The keys the adapter reload writes back.
inline constexpr const char kCfgKeyLastBootTime[] = "tarvex.cli.last.system.boot.time";
inline constexpr const char kCfgKeyLastDriverRevision[] = "tarvex.cli.last.inbox.driver.revision";
/// The config file's name in the configuration directory.
inline constexpr const char kCfgFileName[] = "tarvex.cfg";
/// The name of the rewrite's new file, beside the config file.
inline constexpr const char kCfgTemporaryName[] = "tempcfgFile_tarvex";

/// `iscsi.rvx.trace.output.file.maxsize` and `iscsi.cli.trace.output.file.maxsize`: no archiving.
inline constexpr int32_t kCfgMaxSizeNever = 2147000000;

// Device-library trace flags, beside the level code in the low bits.
inline constexpr uint32_t kRvxTraceBuffered = 0x100000;
inline constexpr uint32_t kRvxTraceConsole = 0x1000000;
inline constexpr uint32_t kRvxTraceNoFile = 0x2000000;
inline constexpr uint32_t kRvxTraceSetLevelOnly = 0x4000000;

/// The process-wide settings record. Never null.
trace_config_values* cfg_get_trace_cfg_values();
/// 1 once a config file was applied.
uint32_t cfg_is_cfg_present();
/// Zeroes the record and sets every default.
void cfg_init_trace_cfg_values();

/// A text switch is on when its key was in the file and its text holds an l or L.
bool cfgSwitchOn(const CfgSwitch& setting);

/// Reads the file at `path` into `list` (entries of cfg_name_value_t). 0, or 100 when it cannot be
/// opened.
int32_t cfg_read_config_file(const char* path, listm_t* list);
/// Applies the list to the settings record, in file order, and lists the result at level 700.
/// Returns 0.
int32_t cfg_set_trace_cfg_values(listm_t* list);
/// Rewrites the file with `key` set to `value`, added at the end when absent. The file is replaced
/// as a whole, keeping its mode, under a lock of its directory; 0, or 100 with the file unchanged.
int32_t cfg_update_config_file(const char* path, const char* key, const char* value);
/// Logs every setting at `level`.
void cfg_show_trace_struct(int32_t level);

/// The device library's level code for `iscsi.rvx.trace.level` (its decimal digits read as hex).
uint32_t cfg_get_rvx_trace_level();
/// The level code and the device-library trace flags of the settings.
uint32_t cfg_get_rvx_trace_flags();
/// `iscsi.cli.trace.level` when it is a named level, else 0.
int32_t cfg_get_cli_trace_level();

// Value tests. NULL is never true, false, a number or a string.
int cfg_is_true(const char* text);
int cfg_is_false(const char* text);
int cfg_is_number(const char* text);
int cfg_is_string(const char* text);

/// Remove blanks, tabs and newlines at one end of `text`, in place.
void cfg_trim_left(char* text);
void cfg_trim_right(char* text);
/// Copies the trimmed text before the first '=' of `line` into `out`, a zeroed buffer at least as
/// long as the line.
void cfg_get_name(const char* line, char* out);
/// Copies the trimmed text after the last '=' into `out`; leaves it alone when there is no '='.
void cfg_get_value(const char* line, char* out);

/// Fills `entry` with heap copies of `name` and `value`.
void cfg_fill_name_value_structure(cfg_name_value_t* entry, const char* name, const char* value);
void cfg_free_name_value_structure(cfg_name_value_t* entry);
/// Frees every entry's texts, then the list's own storage.
void free_name_value_list(listm_t* list);

/// Writes "true", "false" or "out of range" into `out`, which has room for 13 characters.
void cfg_tr_to_bool(int32_t value, char* out);

/// 1 when no name occurs twice in the list, else logs the first repeated one and returns 0.
int cfg_check_names_uniqueness(listm_t* list);
/// Lists the entries at level 0.
void cfg_view_name_value_list(listm_t* list);
/// Logs a text and the hexadecimal codes of its characters at level 0.
void cfg_str_to_hex(const char* text);
