// What the adapter model hands the device library before it opens a port: the feature masks of
// the config file and the names of the device library's trace files.
#include "adapter/device_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "access/identity.h"
#include "core/config.h"

namespace {

// Fills the global trace settings with known names, calls the start-up functions, and checks what
// they leave behind. SetUp initialises the settings again before each case and then marks the
// config file and the trace output as active, so a case changes only the entries it is about.
// Results are read back as files in the working directory or from the global feature masks.
class DeviceLibraryStart : public ::testing::Test {
 protected:
  void SetUp() override {
    cfg_init_trace_cfg_values();
    trace_config_values* settings = cfg_get_trace_cfg_values();
    settings->tarvex_cfg_active = 1;
    settings->iscsi_rvx_trace_output_file = {1, 1};
    strcpy(settings->iscsi_rvx_trace_output_file_filename.text, "rvx");
    strcpy(settings->iscsi_rvx_trace_output_file_filename_extension.text, "trace");
    strcpy(settings->iscsi_rvx_trace_output_file_archive_filename_extension.text, "archive");
  }
  static bool exists(const char* name) { return access(name, F_OK) == 0; }
};

TEST_F(DeviceLibraryStart, TraceFilesAreNamedAfterTheHandle) {
  EXPECT_EQ(HBA_init_rvx_trace(2, 0), 0);
  EXPECT_TRUE(exists("rvx.2.trace"));
  // Handle -1 puts "allports" where the number would stand between the base name and the
  // extension.
  EXPECT_EQ(HBA_init_rvx_trace(-1, 0), 0);
  EXPECT_TRUE(exists("rvx.allports.trace"));
  cfg_get_trace_cfg_values()->iscsi_rvx_trace_output_to_one_file = {1, 1};
  EXPECT_EQ(HBA_init_rvx_trace(5, 0), 0);
  EXPECT_FALSE(exists("rvx.5.trace"));
}

TEST_F(DeviceLibraryStart, NothingWithoutAConfigFile) {
  cfg_get_trace_cfg_values()->tarvex_cfg_active = 0;
  EXPECT_EQ(HBA_init_rvx_trace(2, 0), 0);
  EXPECT_FALSE(exists("rvx.2.trace"));
}

TEST_F(DeviceLibraryStart, FeatureMasksOnlyWhenConfigured) {
  trace_config_values* settings = cfg_get_trace_cfg_values();
  // The sevens are a sentinel: without active mask entries the call succeeds and must leave them,
  // so a reset to zero would show.
  g_IRVApiFeatures = {7, 7};
  EXPECT_EQ(HBA_initFeatures(), 0);
  EXPECT_EQ(g_IRVApiFeatures.bitmask1, 7u);
  settings->iscsi_cli_trace_irvx_0_code.active = 1;
  strcpy(settings->iscsi_cli_trace_irvx_0_code.text, "1");
  settings->iscsi_cli_trace_irvx_1_code.active = 1;
  // Entry 1 supplies bitmask1 and entry 2 bitmask2, both read as hexadecimal text.
  strcpy(settings->iscsi_cli_trace_irvx_1_code.text, "0x00000024");
  settings->iscsi_cli_trace_irvx_2_code.active = 1;
  strcpy(settings->iscsi_cli_trace_irvx_2_code.text, "0x0000000F");
  EXPECT_EQ(HBA_initFeatures(), 0);
  EXPECT_EQ(g_IRVApiFeatures.bitmask1, 0x24u);
  EXPECT_EQ(g_IRVApiFeatures.bitmask2, 0xFu);
}

}  // namespace
