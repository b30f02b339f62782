// The port count of an export file and the interactive import through the exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "loaded_library.h"
#include "ports/port_table.h"
#include "support/scratch.h"
#include "tarv/tarv.h"

namespace {

class HostImportExports : public LoadedLibraryTest {};

TEST_F(HostImportExports, TheCountOfASavedHostIsItsPortsAndAFailedReadLeavesTheCount) {
  const std::string saved = scratchPath("host.xml");
  ASSERT_EQ(tarv_ExportHostConfiguration(saved.c_str()), 0);
  uint32_t count = 0;
  EXPECT_EQ(tarv_GetNumberOfPortsInExportFile(saved.c_str(), &count), 0);
  uint32_t loaded = 0;
  for (int32_t slot = 0; slot < kMaxPorts; ++slot) loaded += HBA_getHBA(slot) != nullptr ? 1 : 0;
  EXPECT_EQ(count, loaded);
  EXPECT_GT(loaded, 1u);

  const std::string cut = writeText(scratchPath("cut.xml"), "<Host><hba><port>");
  const std::string missing = scratchPath("missing.xml");
  for (const std::string& file : {cut, missing}) {
    count = 77;
    EXPECT_EQ(tarv_GetNumberOfPortsInExportFile(file.c_str(), &count), 110) << file;
    EXPECT_EQ(count, 77u) << file;
  }
  EXPECT_EQ(tarv_GetNumberOfPortsInExportFile(nullptr, &count), 502);
  EXPECT_EQ(tarv_GetNumberOfPortsInExportFile(saved.c_str(), nullptr), 502);
}

TEST_F(HostImportExports, TheInteractiveImportEndsAtAFileNameItCannotRead) {
  typeInput(scratchPath("missing.xml") + "\n1\n");
  EXPECT_EQ(tarv_ImportHBAConfigurationInteractive(0), 110);
}

}  // namespace
