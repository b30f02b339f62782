// The frame of the per-port exports: selection, feature guard and output descriptor.
#include "export_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "core/trace.h"
#include "ports/port_table.h"

namespace {

RVXGT_STATUS refusing() { return RVXGT_COMMAND_NOT_SUPPORTED; }

TARV_OUTPUT outputOf(uint32_t mode, char* buffer = nullptr, uint64_t size = 0) {
  TARV_OUTPUT output{};
  output.mode = mode;
  output.buffer = buffer;
  output.size = size;
  return output;
}

TEST(ExportFrame, TheSelectionStaysAndAGuardRefusesWithZero) {
  int calls = 0;
  const auto handler = [&] {
    ++calls;
    return HBA_getCurrentHBA() == nullptr ? 103 : 0;
  };
  EXPECT_EQ(exportInteractive(40, nullptr, nullptr, handler), 103);
  EXPECT_EQ(HBA_getCurrentInstance(), 40);
  EXPECT_EQ(exportInteractive(3, refusing, "OPXAPI RELATED: Ping feature suppressed.\n", handler),
            0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(HBA_getCurrentInstance(), 3);
}

TEST(ExportFrame, TheFormattedFormFollowsTheOutputMode) {
  TARV_INIT_PARAMS params{};
  params.nonInteractive = 1;
  ASSERT_EQ(tarv_Initialize(&params), 0);
  int calls = 0;
  const auto handler = [&] {
    ++calls;
    PRINT("report\n");
    return 7;
  };
  EXPECT_EQ(exportFormatted(0, nullptr, nullptr, nullptr, handler), 502);
  TARV_OUTPUT xml = outputOf(TARV_OUTPUT_XML);
  EXPECT_EQ(exportFormatted(0, &xml, nullptr, nullptr, handler), 518);
  TARV_OUTPUT odd = outputOf(3);
  EXPECT_EQ(exportFormatted(0, &odd, nullptr, nullptr, handler), 502);
  TARV_OUTPUT silent = outputOf(TARV_OUTPUT_SILENT);
  EXPECT_EQ(exportFormatted(0, &silent, nullptr, nullptr, handler), 0);
  EXPECT_EQ(calls, 0);

  char buffer[64];
  memset(buffer, 'x', sizeof buffer);
  TARV_OUTPUT captured = outputOf(TARV_OUTPUT_BUFFER, buffer, sizeof buffer);
  EXPECT_EQ(exportFormatted(0, &captured, nullptr, nullptr, handler), 7);
  EXPECT_EQ(calls, 1);
  EXPECT_NE(std::string(buffer).find("report\n"), std::string::npos) << buffer;
  // The capture ended with the call.
  PRINT("later\n");
  EXPECT_EQ(std::string(buffer).find("later"), std::string::npos) << buffer;

  // A handler that runs out of memory ends the capture too.
  memset(buffer, 0, sizeof buffer);
  const auto failing = []() -> int {
    PRINT("partial\n");
    throw std::bad_alloc();
  };
  EXPECT_EQ(exportFormatted(0, &captured, nullptr, nullptr, failing), 504);
  PRINT("after the failure\n");
  EXPECT_EQ(std::string(buffer).find("after the failure"), std::string::npos) << buffer;
}

}  // namespace
