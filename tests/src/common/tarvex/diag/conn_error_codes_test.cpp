// The connection error log's code tables and decoders: the rows that entries quote, codes no row
// holds, the generic fallback and the bounds of the result buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "diag/conn_error_codes.h"
#include "diag/scsi_codes.h"

namespace {

// Checks the code tables of the connection error log and the decoders that turn an entry's numbers
// into text. The entry type and the error code together choose the table in which a detail is
// looked up, and the decoders append the code in hexadecimal. A code without a row yields that
// suffix alone. Lookups walk a table up to its closing row, so further tests check the tables
// themselves for duplicates, empty texts and row counts. The last test covers the bounded
// formatting.
constexpr uint32_t kCloseCause = 1;

// Used for both decoders; the error type cases leave the detail at 0, since getErrorTypeString
// does not take it.
struct DetailCase {
  uint32_t entryType;
  uint32_t errorCode;
  uint32_t detail;
  const char* text;
};

TEST(ConnErrorCodes, DetailTextsFollowTheErrorCode) {
  // The same number can mean different things: 7 is a DDB index under error code 42, while 3 under
  // error code 7 is a key name. Index texts already contain the number, so with the suffix it
  // appears twice in hexadecimal.
  const DetailCase cases[] = {
      {kCloseCause, 20, 0x3F05, "Reject PDU - Command not supported. (0x3f05)"},
      {kCloseCause, 42, 7, "DDB Index = 7 (0x7) (0x7)"},
      {kCloseCause, 48, 300, "DDB Index = 300 (0x12c) (0x12c)"},
      {kCloseCause, 7, 3, "TargetName (0x3)"},
      {kCloseCause, 9, 255, "End of input. (0xff)"},
      {kCloseCause, 7, 200, " (0xc8)"},
      {kCloseCause, 2, 0x201, "Duplicate send target responses ignored. (0x201)"},
      {kCloseCause, 8, 0x203,
       "Not found. The requested ITN does not exist at this address. (0x203)"},
      {kCloseCause, 17, 0x23, "Login Response PDU (0x23)"},
      {kCloseCause, 22, 0x74, "Connection Open/Session Login (0x74)"},
      {kCloseCause, 24, 1, "Target requests logout. (0x1)"},
      {kCloseCause, 27, 0x28, "SCSI read(10) (0x28)"},
      {kCloseCause, 46, 0xA0, "SCSI report luns (0xa0)"},
      {kCloseCause, 41, 5, "Logical Unit Reset. (0x5)"},
      {kCloseCause, 38, 9, "internal FW event  (0x9)"},
      {kCloseCause, 50, 4, "HalfCmdSN (0x4)"},
      // A chosen table without the code falls back to the generic one: 0x0B00.
      {kCloseCause, 11, 0x500, "Login timer expired. (0x500)"},
      {kCloseCause, 13, 0x7F, " (0x7f)"},
      // Error code 53's 24-bit rows are never reached by a 16-bit key.
      {kCloseCause, 53, 0x8000, " (0x8000)"},
      {kEntryTypeSenseData, 5, 0x2400, "invalid field in CDB (0x2400)"},
      {kEntryTypeSenseData, 3, 0x7306, "RMA/PMA is almost full (0x7306)"},
      {kEntryTypeSenseData, 0, 0x0001, "filemark detected (0x1)"},
      // A sense-data detail is an ASC/ASCQ pair, never a firmware text: 0x0201 is not asked.
      {kEntryTypeSenseData, 2, 0xFF01, " (0xff01)"},
  };
  for (const DetailCase& c : cases) {
    // The failure message gives the detail in decimal: 0x3F05 appears as 16133.
    EXPECT_STREQ(getDetailCode(c.entryType, c.errorCode, c.detail), c.text)
        << "type " << c.entryType << " code " << c.errorCode << " detail " << c.detail;
  }
}

TEST(ConnErrorCodes, ConnectionStateDetailQuotesTheStateName) {
  std::string text = getDetailCode(kCloseCause, 14, 0x25);
  EXPECT_EQ(text, "\"Logged In\" state. Connection in full feature phase. (0x25)");
  // Without a row for the state, the quotation marks go too and only the suffix is left.
  EXPECT_STREQ(getDetailCode(kCloseCause, 36, 0x2A), " (0x2a)");
}

TEST(ConnErrorCodes, ErrorTypeTextsAndUnknownCodes) {
  // For sense data the error code is a sense key, otherwise a connection error, so 5 and 20 are
  // looked up in different tables. 0x100 would pass for code 0 if it were cut to a byte.
  const DetailCase cases[] = {
      {kEntryTypeSenseData, 5, 0,
       "Illegal parameter in the command descriptor block or in the additional parameters (0x5)"},
      {kEntryTypeSenseData, 0xC, 0, " (0xc)"},
      {kCloseCause, 20, 0, "Reject PDU received, detail=Opcode+reason. (0x14)"},
      {kCloseCause, 71, 0, "ICMPv6 error message recieved. (0x47)"},
      {kCloseCause, 62, 0, " (0x3e)"},
      {kCloseCause, 72, 0, " (0x48)"},
      // Codes beyond a byte, the terminator's code among them, have no text.
      {kCloseCause, 0x100, 0, " (0x100)"},
      {kCloseCause, 0xFFFFFFFF, 0, " (0xffffffff)"},
      {kEntryTypeSenseData, 0xFFFFFFFF, 0, " (0xffffffff)"},
  };
  for (const DetailCase& c : cases) {
    EXPECT_STREQ(getErrorTypeString(c.entryType, c.errorCode), c.text) << c.errorCode;
  }
}

TEST(ConnErrorCodes, TableLookupStopsAtTheClosingRow) {
  EXPECT_STREQ(get_error_log_table_desc(orig_state_table, 0x29), "In cleanup");
  EXPECT_STREQ(get_error_log_table_desc(entry_type_table, 4), "Sense data");
  EXPECT_STREQ(get_error_log_table_desc(entry_type_table, 5), "");
  // The closing row is a mark and not an entry: asking for its own code must give an empty text
  // too.
  EXPECT_STREQ(get_error_log_table_desc(entry_type_table, kErrorLogTableEnd), "");
  EXPECT_STREQ(get_error_log_table_desc(nullptr, 0), "");
  // Both arguments count by their low byte only: 0x102 becomes 2 and 0x1301 becomes 1.
  EXPECT_STREQ(checkStandardDetail(0x102, 0x1301), checkStandardDetail(2, 1));
  EXPECT_STREQ(getDetailFW_typeDetail_16(0x2F03, error_detail_table),
               "Target not configured for mutual (bi-directional) CHAP authentication.");
}

// A code held twice leaves its second row unreachable; the decoders need every code once.
TEST(ConnErrorCodes, EveryTableHoldsEachCodeOnceAndEveryRowHasText) {
  struct Table {
    const char* name;
    const ErrorLogRow* rows;
    // The number of rows without the closing one; 0 leaves the number unchecked, though the rows
    // are still examined. Adding a row to a counted table means changing its number below.
    size_t size;
  };
  const Table tables[] = {
      {"orig_state", orig_state_table, 9},
      {"entry_type", entry_type_table, 4},
      {"CERR", CERR_table, 70},
      {"error_detail", error_detail_table, 111},
      {"key_id", error_detail_key_id_table, 54},
      {"conn_state", error_detail_conn_state_table, 9},
      {"pdu_opcode", error_detail_pdu_opcode_table, 32},
      {"async_event", error_detail_async_event_table, 5},
      {"login_resp", error_detail_login_resp_table, 17},
      {"reject_pdu", error_detail_reject_pdu_table, 12},
      {"tm_func", error_detail_tm_func_table, 8},
      {"mailbox", error_detail_mailbox_table, 34},
      {"sense_key", sense_error_table0, 14},
      {"scsi_opcode", error_detail_scsi_opcode_table, 134},
      {"sense_detail", sense_detail_table, 0},
  };
  for (const Table& table : tables) {
    std::set<int32_t> codes;
    size_t rows = 0;
    // The walk relies on the closing row and would run past the end of a table that lacks it.
    for (const ErrorLogRow* row = table.rows; row->code != kErrorLogTableEnd; ++row, ++rows) {
      ASSERT_NE(row->text, nullptr) << table.name;
      EXPECT_NE(*row->text, '\0') << table.name << " " << row->code;
      // The set refuses a code it already holds, which is how a duplicate is found.
      EXPECT_TRUE(codes.insert(row->code).second) << table.name << " " << row->code;
    }
    if (table.size != 0) {
      EXPECT_EQ(rows, table.size) << table.name;
    }
  }
}

TEST(ConnErrorCodes, ScsiOperationCodesNameTheCommand) {
  // These 16 codes have no row. The loop checks 0x00 to 0x5F, 0x80 to 0x93 and 0x9E to 0xBF, which
  // is 96 + 20 + 34 = 150 codes; less the 16 that makes 134, the row count required above. A row
  // outside these ranges would therefore break that count.
  const std::set<int32_t> absent{0x02, 0x06, 0x09, 0x0C, 0x0D, 0x0E, 0x1F, 0x20,
                                 0x21, 0x22, 0x26, 0x27, 0x4F, 0x85, 0x89, 0x8B};
  for (int32_t code = 0; code <= 0xBF; ++code) {
    if (code > 0x5F && code < 0x80) continue;
    if (code > 0x93 && code < 0x9E) continue;
    std::string text = get_error_log_table_desc(error_detail_scsi_opcode_table, code);
    if (absent.contains(code)) {
      EXPECT_EQ(text, "") << code;
    } else {
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test.
      EXPECT_EQ(text.rfind("SCSI ", 0), 0u) << code << " " << text;
    }
  }
  EXPECT_STREQ(get_error_log_table_desc(error_detail_scsi_opcode_table, 0x43),
               "SCSI read toc/pma/atip");
  EXPECT_STREQ(get_error_log_table_desc(error_detail_scsi_opcode_table, 0xA3),
               "SCSI maintenance (in)");
  EXPECT_STREQ(get_error_log_table_desc(error_detail_scsi_opcode_table, 0xC0), "");
}

TEST(ConnErrorCodes, FormattingKeepsWithinTheBuffer) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  msgsprintf(buffer, sizeof buffer, "%s", "abcdefghij");
  // Of eight bytes, six carry text: the last two stay zero, and longer text is cut there.
  EXPECT_STREQ(buffer, "abcdef");
  EXPECT_EQ(buffer[7], '\0');
  msgsprintf(buffer, sizeof buffer, "%d", 1);
  EXPECT_STREQ(buffer, "1");
  // The rest of the buffer is cleared as well, so nothing of the longer text before remains behind
  // the terminator.
  for (size_t i = 2; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '\0') << i;
  char tiny[1] = {'x'};
  msgsprintf(tiny, sizeof tiny, "%s", "abc");
  EXPECT_EQ(tiny[0], '\0');
  // The longest detail text and its suffix still fit in the decoder's buffer.
  std::string text = getDetailCode(kCloseCause, 58, 4);
  // A text cut by the formatting above could have this length too, so the suffix check that
  // follows is what shows that the end survived.
  EXPECT_LT(text.size(), kErrorDetailSize - 1);
  EXPECT_EQ(text.substr(text.size() - 6), " (0x4)");
}

}  // namespace
