// The texts of a connection error log entry's codes: its connection state, entry type, error code
// and detail code, and the two decoders that the log's display and export print. The iSCSI and
// firmware tables are here; the SCSI tables in diag/scsi_codes.h.
#pragma once

#include <cstddef>
#include <cstdint>

/// One row of a code table. A table is a constant array closed by a row with code
/// kErrorLogTableEnd and no text.
struct ErrorLogRow {
  int32_t code;
  const char* text;
};
inline constexpr int32_t kErrorLogTableEnd = -1;

/// The entry type whose error code is a sense key and whose detail is an ASC/ASCQ pair.
inline constexpr uint32_t kEntryTypeSenseData = 4;

/// The connection states 0x21 to 0x29 ("Connection free" ... "In cleanup").
extern const ErrorLogRow orig_state_table[];
/// The entry types 1 "Close cause", 2 "Close info", 3 "Info only", 4 "Sense data".
extern const ErrorLogRow entry_type_table[];
/// The error codes of every entry type but 4: 0 to 71 without 62 and 63.
extern const ErrorLogRow CERR_table[];
/// The generic detail texts, under (error code × 256 + low byte of the detail) as a 16-bit key.
/// The eight texts of error code 53 under 24-bit keys (0x358000 to 0x358007) are kept as rows
/// too, though such a key is never built.
extern const ErrorLogRow error_detail_table[];
// The detail tables the detail decoder chooses by error code, each keyed by the whole detail.
extern const ErrorLogRow error_detail_key_id_table[];      ///< login key names
extern const ErrorLogRow error_detail_conn_state_table[];  ///< connection states, described
extern const ErrorLogRow error_detail_pdu_opcode_table[];  ///< iSCSI PDU opcodes
extern const ErrorLogRow error_detail_async_event_table[];
extern const ErrorLogRow error_detail_login_resp_table[];  ///< class × 256 + detail
extern const ErrorLogRow error_detail_reject_pdu_table[];
extern const ErrorLogRow error_detail_tm_func_table[];
extern const ErrorLogRow error_detail_mailbox_table[];  ///< firmware mailbox commands

/// The buffers the decoders return their texts in: the next call overwrites them.
inline constexpr size_t kErrorDetailSize = 512;

/// The text of the first row holding `code`, or "" when none does.
const char* get_error_log_table_desc(const ErrorLogRow* table, int32_t code);
/// The generic text under ((errorCode × 256) & 0xFFFF) | (detail & 0xFF).
const char* checkStandardDetail(uint32_t errorCode, uint32_t detail);
/// The text of the whole detail code in `table`; the two differ in name only.
const char* getDetailFW_typeDetail_8(uint32_t detail, const ErrorLogRow* table);
const char* getDetailFW_typeDetail_16(uint32_t detail, const ErrorLogRow* table);
/// "%s (0x%x)": the text of the error code (a sense key for entry type 4) and the code, in the
/// shared static buffer; an unknown code gives the empty text and the value.
const char* getErrorTypeString(uint32_t entryType, uint32_t errorCode);
/// "%s (0x%x)": the detail text chosen by entry type and error code, the generic text when that is
/// empty, and the detail code, in the same static buffer as getErrorTypeString: print or copy the
/// error-type text before asking for this one.
const char* getDetailCode(uint32_t entryType, uint32_t errorCode, uint32_t detail);
/// Zero-fills `buffer` and formats at most size − 2 characters into it.
void msgsprintf(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
