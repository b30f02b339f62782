#include "core/config_keys.h"

#include <cstring>

namespace {

using R = trace_config_values;

#define BOOL_KEY(key, member, byDefault)                                           \
  CfgKey {                                                                         \
    .name = (key), .kind = CfgKind::kBool, .field = #member, .number = &R::member, \
    .defaultNumber = (byDefault)                                                   \
  }
#define NUMBER_KEY(key, member, byDefault)                                           \
  CfgKey {                                                                           \
    .name = (key), .kind = CfgKind::kNumber, .field = #member, .number = &R::member, \
    .defaultNumber = (byDefault)                                                     \
  }
#define MAXSIZE_KEY(key, member, byDefault)                                          \
  CfgKey {                                                                           \
    .name = (key), .kind = CfgKind::kNumber, .field = #member, .number = &R::member, \
    .defaultNumber = (byDefault), .zeroMeansNever = true                             \
  }
#define SWITCH_KEY(key, member) \
  CfgKey { .name = (key), .kind = CfgKind::kSwitch, .field = #member, .switchText = &R::member }
#define TEXT_KEY(key, member, byDefault)                                         \
  CfgKey {                                                                       \
    .name = (key), .kind = CfgKind::kText, .field = #member, .text = &R::member, \
    .defaultText = (byDefault)                                                   \
  }
#define TIME_KEY(key, member) \
  CfgKey { .name = (key), .kind = CfgKind::kTime, .field = #member, .time = &R::member }
#define REVISION_KEY(key, member) \
  CfgKey { .name = (key), .kind = CfgKind::kRevision, .field = #member, .revision = &R::member }

}  // namespace

const std::array<CfgKey, kCfgKeyCount> kCfgKeys{
    BOOL_KEY("iscsi.cli.clear.screen", iscsi_cli_clear_screen, 1),
    NUMBER_KEY("iscsi.cli.trace.level", iscsi_cli_trace_level, 100),
    NUMBER_KEY("iscsi.cli.trace.config.0.code", iscsi_cli_trace_config_0_code, 0),
    NUMBER_KEY("iscsi.cli.trace.config.1.code", iscsi_cli_trace_config_1_code, 0),
    NUMBER_KEY("iscsi.cli.trace.config.2.code", iscsi_cli_trace_config_2_code, 0),
    NUMBER_KEY("iscsi.cli.trace.config.3.code", iscsi_cli_trace_config_3_code, 0),
    NUMBER_KEY("iscsi.cli.trace.config.4.code", iscsi_cli_trace_config_4_code, 0),
    SWITCH_KEY("iscsi.cli.trace.config.5.code", iscsi_cli_trace_config_5_code),
    SWITCH_KEY("iscsi.cli.trace.config.6.code", iscsi_cli_trace_config_6_code),
    SWITCH_KEY("iscsi.cli.trace.config.7.code", iscsi_cli_trace_config_7_code),
    SWITCH_KEY("iscsi.cli.trace.config.8.code", iscsi_cli_trace_config_8_code),
    SWITCH_KEY("iscsi.cli.trace.config.9.code", iscsi_cli_trace_config_9_code),
    SWITCH_KEY("iscsi.cli.trace.config.10.code", iscsi_cli_trace_config_10_code),
    SWITCH_KEY("iscsi.cli.trace.config.11.code", iscsi_cli_trace_config_11_code),
    SWITCH_KEY("iscsi.cli.trace.config.12.code", iscsi_cli_trace_config_12_code),
    SWITCH_KEY("iscsi.cli.trace.config.13.code", iscsi_cli_trace_config_13_code),
    SWITCH_KEY("iscsi.cli.trace.config.14.code", iscsi_cli_trace_config_14_code),
    SWITCH_KEY("iscsi.cli.trace.config.15.code", iscsi_cli_trace_config_15_code),
    SWITCH_KEY("iscsi.cli.trace.config.16.code", iscsi_cli_trace_config_16_code),
    SWITCH_KEY("iscsi.cli.trace.config.17.code", iscsi_cli_trace_config_17_code),
    SWITCH_KEY("iscsi.cli.trace.config.18.code", iscsi_cli_trace_config_18_code),
    SWITCH_KEY("iscsi.cli.trace.config.19.code", iscsi_cli_trace_config_19_code),
    SWITCH_KEY("iscsi.cli.trace.config.20.code", iscsi_cli_trace_config_20_code),
    SWITCH_KEY("iscsi.cli.trace.config.21.code", iscsi_cli_trace_config_21_code),
    SWITCH_KEY("iscsi.cli.trace.config.22.code", iscsi_cli_trace_config_22_code),
    SWITCH_KEY("iscsi.cli.trace.config.23.code", iscsi_cli_trace_config_23_code),
    SWITCH_KEY("iscsi.cli.trace.config.24.code", iscsi_cli_trace_config_24_code),
    SWITCH_KEY("iscsi.cli.trace.config.25.code", iscsi_cli_trace_config_25_code),
    SWITCH_KEY("iscsi.cli.trace.config.26.code", iscsi_cli_trace_config_26_code),
    SWITCH_KEY("iscsi.cli.trace.config.27.code", iscsi_cli_trace_config_27_code),
    SWITCH_KEY("iscsi.cli.trace.config.28.code", iscsi_cli_trace_config_28_code),
    SWITCH_KEY("iscsi.cli.trace.config.29.code", iscsi_cli_trace_config_29_code),
    SWITCH_KEY("tarvex.cli.irvxapi.init", iscsi_cli_trace_irvx_0_code),
    SWITCH_KEY("iscsi.cli.irvxapi.bit.mask.1", iscsi_cli_trace_irvx_1_code),
    SWITCH_KEY("iscsi.cli.irvxapi.bit.mask.2", iscsi_cli_trace_irvx_2_code),
    BOOL_KEY("iscsi.cli.trace.output.setlevelonly", iscsi_cli_trace_output_setlevelonly, 0),
    BOOL_KEY("iscsi.cli.trace.output.buffered", iscsi_cli_trace_output_buffered, 0),
    BOOL_KEY("iscsi.cli.trace.output.console", iscsi_cli_trace_output_console, 1),
    BOOL_KEY("iscsi.cli.menu.output.console", iscsi_cli_menu_output_console, 1),
    BOOL_KEY("iscsi.cli.result.output.console", iscsi_cli_result_output_console, 1),
    BOOL_KEY("iscsi.cli.trace.output.console.datetimeprefix",
             iscsi_cli_trace_output_console_datetimeprefix, 0),
    BOOL_KEY("iscsi.cli.trace.output.file", iscsi_cli_trace_output_file, 0),
    BOOL_KEY("iscsi.cli.trace.output.file.datetimeprefix",
             iscsi_cli_trace_output_file_datetimeprefix, 1),
    TEXT_KEY("iscsi.cli.trace.output.file.filename", iscsi_cli_trace_output_file_filename,
             "tarvex.trace"),
    TEXT_KEY("iscsi.cli.trace.output.file.archive.filename.extension",
             iscsi_cli_trace_output_file_archive_filename_extension, "archive"),
    NUMBER_KEY("iscsi.cli.trace.output.file.maxsize", iscsi_cli_trace_output_file_maxsize, 0),
    NUMBER_KEY("iscsi.rvx.trace.level", iscsi_rvx_trace_level, 50),
    BOOL_KEY("iscsi.rvx.trace.output.file", iscsi_rvx_trace_output_file, 0),
    TEXT_KEY("iscsi.rvx.trace.output.file.filename", iscsi_rvx_trace_output_file_filename, "rvx"),
    TEXT_KEY("iscsi.rvx.trace.output.file.filename.extension",
             iscsi_rvx_trace_output_file_filename_extension, "trace"),
    TEXT_KEY("iscsi.rvx.trace.output.file.archive.filename.extension",
             iscsi_rvx_trace_output_file_archive_filename_extension, "archive"),
    MAXSIZE_KEY("iscsi.rvx.trace.output.file.maxsize", iscsi_rvx_trace_output_file_maxsize, 0),
    BOOL_KEY("iscsi.rvx.trace.output.setlevelonly", iscsi_rvx_trace_output_setlevelonly, 0),
    BOOL_KEY("iscsi.rvx.trace.output.buffered", iscsi_rvx_trace_output_buffered, 0),
    BOOL_KEY("iscsi.rvx.trace.output.console", iscsi_rvx_trace_output_console, 0),
    BOOL_KEY("iscsi.rvx.trace.output.to.one.file", iscsi_rvx_trace_output_to_one_file, 0),
    BOOL_KEY("iscsi.cli.trace.output.src.line.and.file", iscsi_cli_trace_output_src_line_and_file,
             0),
    BOOL_KEY("iscsi.cli.trace.output.dump.mem.fw", iscsi_cli_trace_output_dump_mem_fw, 1),
    BOOL_KEY("iscsi.cli.trace.output.dump.mem.ddb", iscsi_cli_trace_output_dump_mem_ddb, 1),
    NUMBER_KEY("iscsi.cli.trace.output.dump.mem.fw.cmp.inst",
               iscsi_cli_trace_output_dump_mem_fw_cmp_inst, 0),
    BOOL_KEY("iscsi.cli.trace.output.dump.mem.portal", iscsi_cli_trace_output_dump_mem_portal, 1),
    BOOL_KEY("iscsi.cli.trace.output.dump.mem.node", iscsi_cli_trace_output_dump_mem_node, 1),
    BOOL_KEY("iscsi.cli.trace.output.dump.mem.chip", iscsi_cli_trace_output_dump_mem_chip, 1),
    BOOL_KEY("iscsi.cli.trace.output.dump.mem.params", iscsi_cli_trace_output_dump_mem_params, 1),
    BOOL_KEY("iscsi.cli.trace.output.dump.mem.isns", iscsi_cli_trace_output_dump_mem_isns, 1),
    BOOL_KEY("iscsi.cli.trace.output.dump.mem.hbaentry", iscsi_cli_trace_output_dump_mem_hbaentry,
             1),
    BOOL_KEY("iscsi.cli.trace.output.dump.mem.bootcode", iscsi_cli_trace_output_dump_mem_bootcode,
             1),
    BOOL_KEY("iscsi.cli.trace.output.dump.mem.targets", iscsi_cli_trace_output_dump_mem_targets, 1),
    TIME_KEY(kCfgKeyLastBootTime, tarvex_cli_last_system_boot_time),
    REVISION_KEY(kCfgKeyLastDriverRevision, tarvex_cli_last_inbox_driver_revision),
};

// The device-library keys are listed in an order of their own, and the instance whose record
// writes are compared comes last.
const std::array<uint8_t, kCfgListedCount> kCfgListingOrder{
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
    23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45,
    46, 47, 52, 53, 54, 55, 56, 51, 49, 48, 50, 57, 58, 60, 61, 62, 63, 64, 65, 66, 67, 59,
};

const CfgKey* cfgFindKey(const char* name) {
  if (!name) return nullptr;
  for (const CfgKey& key : kCfgKeys) {
    if (strcmp(key.name, name) == 0) return &key;
  }
  return nullptr;
}
