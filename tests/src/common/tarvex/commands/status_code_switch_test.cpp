// The status-code listing: the table's rows and order, every code with a message of the device
// library, and the listing whole, filtered in any case, and refused.
#include "commands/status_code_switch.h"

#include <gtest/gtest.h>

#include <string>

#include "base/status.h"
#include "commands/status_code_table.h"
#include "common/framework/console_fixture.h"
#include "core/core_errors.h"
#include "switch_command.h"

namespace {

size_t lines(const std::string& text) {
  size_t count = 0;
  for (const char c : text) count += c == '\n' ? 1 : 0;
  return count;
}

std::string lineOf(RVXGT_STATUS code) {
  char line[256];
  snprintf(line, sizeof line, "0x%x -> %s\n", code, RVGetErrorStringiSCSI(code));
  return line;
}

TEST(StatusCodeTable, HoldsEveryCodeOnceInOrderEachWithAMessage) {
  const ReturnCodeName* rows = RVGetReturnCodeDescription();
  uint32_t count = 0;
  for (const ReturnCodeName* row = rows; row->name != nullptr; ++row, ++count) {
    EXPECT_NE(findStatus(row->code), nullptr) << row->name;
    if (count > 0) {
      EXPECT_GE(row->code, rows[count - 1].code) << row->name;
    }
  }
  EXPECT_EQ(count, kReturnCodeRows);
  EXPECT_EQ(rows[count].code, kReturnCodeTableEnd);

  // The first code of each run, and the two names of one code.
  struct Expected {
    const char* name;
    uint32_t code;
  };
  const Expected expected[] = {
      {"RVXGT_MS_INVALID_COMMAND_CODE", 0x20000002},
      {"RVXGT_MS_LOGICAL_IENAME_NOT_AVAILABLE", 0x2000000e},
      {"RVXGT_SNS_SYMBOLIC_PORT_NAME_NOT_REGISTERED", 0x20000027},
      {"RVXGT_SNS_HARD_ADDRESS_NOT_REGISTERED", 0x2000002c},
      {"RVXGT_SCSISTAT_CHECK_CONDITION", 0x20000040},
      {"RVXGT_INVALID_PARAMETER", 0x20000064},
      {"RVXGT_FAILED", 0x20000080},
      {"RVXGT_SETDDB_LOGO_FLASHFAIL", 0x20000080},
      {"RVXGT_CORE_DUMP_OUT_OF_DATE", 0x2000009f},
      {"RVXGT_BUFFER_HEADER_TOO_SMALL", 0x20000100},
      {"RVXGT_AENS_NOT_ENABLED", 0x20000104},
  };
  for (const Expected& e : expected) {
    const ReturnCodeName* row = rows;
    while (row->name != nullptr && std::string(row->name) != e.name) ++row;
    ASSERT_NE(row->name, nullptr) << e.name;
    EXPECT_EQ(row->code, e.code) << e.name;
  }
  EXPECT_EQ(rows[count - 1].code, 0x20000104u);
}

class StatusCodeSwitch : public ConsoleTest {};

TEST_F(StatusCodeSwitch, ListsEveryCodeOrTheLinesHoldingTheFilterInAnyCase) {
  EXPECT_EQ(runSwitch(cl_RVXrc_params, cl_RVXrc, {}), 0u);
  EXPECT_EQ(lines(printed()), kReturnCodeRows);
  EXPECT_NE(printed().find(lineOf(RVXGT_MS_INVALID_COMMAND_CODE)), std::string::npos);
  EXPECT_EQ(printed().rfind(lineOf(RVXGT_AENS_NOT_ENABLED)),
            printed().size() - lineOf(RVXGT_AENS_NOT_ENABLED).size());

  clearPrinted();
  EXPECT_EQ(runSwitch(cl_RVXrc_params, cl_RVXrc, {"busy"}), 0u);
  for (const RVXGT_STATUS code : {RVXGT_MS_LOGICAL_BUSY, RVXGT_SCSISTAT_BUSY, RVXGT_DEVICE_BUSY}) {
    EXPECT_NE(printed().find(lineOf(code)), std::string::npos) << code;
  }
  EXPECT_EQ(printed().find(lineOf(RVXGT_INVALID_PARAMETER)), std::string::npos);

  // The code is part of the line, so a code prefix selects a run.
  clearPrinted();
  EXPECT_EQ(runSwitch(cl_RVXrc_params, cl_RVXrc, {"0X2000010"}), 0u);
  EXPECT_EQ(lines(printed()), 5u);

  clearPrinted();
  EXPECT_EQ(runSwitch(cl_RVXrc_params, cl_RVXrc, {"a", "b"}), uint32_t(CORE_ERR_INV));
  EXPECT_EQ(printed(), "");
}

}  // namespace
