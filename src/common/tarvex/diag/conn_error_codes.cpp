// The iSCSI and firmware code tables of the connection error log and the two decoders.
#include "diag/conn_error_codes.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "diag/scsi_codes.h"

namespace {

constexpr ErrorLogRow kEnd{kErrorLogTableEnd, nullptr};

// The error codes whose detail text is composed rather than looked up.
constexpr uint32_t kRejectReceived = 20;
constexpr uint32_t kFirmwareEvent = 38;
constexpr uint32_t kFirmwareEventWithStatus = 39;
constexpr uint32_t kImplicitLogout = 42;
constexpr uint32_t kRelogin = 48;
constexpr uint32_t kNonSequentialCmdSN = 50;
// Codes above a byte have no CERR_table row.
constexpr uint32_t kLargestErrorCode = 0xFF;
constexpr uint32_t kByteMask = 0xFF;
constexpr uint32_t kKeyMask = 0xFFFF;
constexpr unsigned kByteShift = 8;

struct DetailChoice {
  uint32_t errorCode;
  const ErrorLogRow* table;
};

char error_detail[kErrorDetailSize];
char error_detail2[kErrorDetailSize];

}  // namespace

const ErrorLogRow orig_state_table[] = {
    {0x21, "Connection free"},
    {0x22, "XPT wait"},
    {0x23, "XPT up"},
    {0x24, "Logging in"},
    {0x25, "Logged in"},
    {0x26, "Logging out"},
    {0x27, "Log out requested"},
    {0x28, "Cleanup wait"},
    {0x29, "In cleanup"},
    kEnd,
};

const ErrorLogRow entry_type_table[] = {
    {1, "Close cause"}, {2, "Close info"}, {3, "Info only"}, {4, "Sense data"}, kEnd,
};

const ErrorLogRow CERR_table[] = {
    {0, "No errors."},
    {1, "Device not fully configured."},
    {2, "Duplicate device configured."},
    {3, "There was an internal socket resource error."},
    {4, "Unable to connect to target."},
    {5, "Connection lost before login... closed by target?"},
    {6, "Login PDU format error."},
    {7, "Login negotiation error, Detail=KeyID"},
    {8, "Target returned Login Resp with unsuccessful status."},
    {9, "Key rejected during login negotiations. Detail=KeyID:"},
    {10, "Connection lost during login... closed by target?"},
    {11, "Connection closed due to login response timeout."},
    {12, "Autoconnect not attempted or failed on configured device."},
    {13, "Received PDU with unexpected TaskTag."},
    {14, "Connection aborted."},
    {15, "Connection lost during full feature mode."},
    {16, "Received a PDU that was too large."},
    {17, "Received PDU with unexepected StatSN or ExpStatSN value. detail=pduOpcode"},
    {18, "Connection lost during logout phase."},
    {19, "Connection closed due to timeout during logout."},
    {20, "Reject PDU received, detail=Opcode+reason."},
    {21, "Connection closed due to mailbox command timeout."},
    {22, "Connection closed due to task management cmd timeout"},
    {23, "Connection closed due to OXA/keep-alive timeout, detail=AsyncEvent."},
    {24, "Connection closed or logout due to async msg from target."},
    {25, "Conn closed due to successful logout on other connection."},
    {26, "Connection closed due to host logout/close request."},
    {27, "Logout due to SCSI command timeout."},
    {28, "Logout due to SendTargets discovery complete."},
    {29, "Out of Resources."},
    {30, "Received invalid key in sendTargets response, detail=keyID."},
    {31, "Text PDU error."},
    {32, "A logout response was received."},
    {33, "Error in Data-In or Data-Out PDU."},
    {34, "Text negotiation timed out during full feature phase."},
    {35, "Received an unexpected PDU."},
    {36, "Target transitioned to clean-up wait state due to timeout."},
    {37, "Informational... sent asyncMsg PDU (Target mode)."},
    {38, "Firmware received an unexpected event."},
    {39, "Firmware received an unexpected event with termination status"},
    {40, "Error occurred while sending PDU."},
    {41, "Informational... initiator sent task management cmd."},
    {42, "Implicit logout due to conn/session reinstatement."},
    {43, "Error occurred while receiving PDU."},
    {44, "Header digest error detected on received PDU."},
    {45, "Data digest error detected on received PDU."},
    {46, "SNACK needed but unable to send."},
    {47, "CHAP authentication error."},
    {48, "Informational... received Relogin from an initiator."},
    {49, "The STATUS_SN is less than the expected Stat SN."},
    {50, "Non-sequential CmdSN rcvd, 1 conn/session, ErrorRecoveryLevel=0."},
    {51, "Unable to establish connection (refused by peer) due to TCP RST."},
    {52, "Host provided Login Resp with unsuccessful status (Target mode)."},
    {53, "Error detected during inbound PDU processing."},
    {54, "Conn closed due to DMA error."},
    {55, "Attempt to negotiate a previously negotiated key"},
    {56, "Rcvd bad value for this key during negotiation"},
    {57, "Rcvd key not allowed in current negotiation stage"},
    {58, "Inconsistent login negotiation keys"},
    {59, "Maximum login PDU size exceeded"},
    {60, "Passthru IOCB timeout occurred."},
    {61, "The connection was lost while not logged in; it was closed or reset by a peer."},
    {64, "Non-sequential dataSN rcvd"},
    {65, "Text format error."},
    {66, "Text PDU negotiation error."},
    {67, "Marker IOCB not recieved from host."},
    {68, "Recieved an unexpected Marker IOCB."},
    {69, "Closed connection due to debug trigger."},
    {70, "Login Redirect error."},
    {71, "ICMPv6 error message recieved."},
    kEnd,
};

const ErrorLogRow error_detail_table[] = {
    {0x0000, "No Error."},
    {0x0200, "Duplicate device detected during autoconnect."},
    {0x0201, "Duplicate send target responses ignored."},
    {0x0300, "Unable to allocate socket."},
    {0x0301, "Unable to initiate bind to local port."},
    {0x0302, "Unable to complete bind to local port."},
    {0x0401, "Socket allocation error on reconnect."},
    {0x0402, "Internal error while initializing for reconnect."},
    {0x0403, "TCP connection attempt failed, no reconnect."},
    {0x0404, "Cleanup in progress for previous TCP connection."},
    {0x0405, "Internal connection initialization failure."},
    {0x0406, "Unable to establish TCP connection."},
    {0x0407, "Timeout during TCP connection establishment."},
    {0x0408, "DDB entry is not a target device."},
    {0x0409, "Request queued behind others, timed out before a TCP."},
    {0x040A, "Source IP address not available for new connection."},
    {0x040B, "Invalid remote IP address."},
    {0x040C, "IPv4 or IPv6 protocol disabled."},
    {0x040D, "unable to resolve IP address to an Ethernet MAC address."},
    {0x040E, "error transmitting TCP SYN packet."},
    {0x040F, "no response to SYN packet."},
    {0x0410, "internal error - port table full.."},
    {0x0500, "Connection reset, possibly by peer device."},
    {0x0501, "Connection closed, possibly by peer device."},
    {0x0502, "Failure occurred while accepting connection."},
    {0x0601, "Unsupported iSCSI version."},
    {0x0602, "Data not allowed, due to C-bit in previous Login PDU."},
    {0x0603, "Unexpected Initiator Task Tag."},
    {0x0604, "Current stage invalid."},
    {0x0605, "Next stage invalid."},
    {0x0606, "TSIH must be non-zero in final Login Response PDU."},
    {0x0607, "Unexpected CID value in Login Request PDU."},
    {0x0608, "Unexpected TSIH value."},
    {0x0609, "Unexpected ISID value."},
    {0x060A, "Unexpected StatSN value in Login Response PDU."},
    {0x060B, "Unexpected ExpCmdSN value in Login Response PDU."},
    {0x060C, "Login PDU flags error."},
    {0x060D, "Illegal login stage transition."},
    {0x0A00, "Connection lost during login? closed or reset by peer."},
    {0x0B00, "Login timer expired."},
    {0x0B01, "Login timer expired."},
    {0x0B02, "Time limit for connection establishment and login exceeded."},
    {0x0B03, "Too many login PDU exchanges."},
    {0x0C00, "Autoconnect not attempted or failed on configured device."},
    {0x0C01, "Interactive CHAP cannot be performed during autoconnect."},
    {0x0D00, "Received PDU with unexpected TaskTag."},
    {0x0F00, "Connection lost during Full Feature phase."},
    {0x1000, "Received a PDU that was too large."},
    {0x1100, "Received PDU with unexepected StatSN or ExpStatSN value."},
    {0x1A00, "Connection close mailbox cmd."},
    {0x1A02, "Connection close mailbox cmd, send TCP finish flag."},
    {0x1A04, "Connection close mailbox cmd, send TCP reset."},
    {0x1200, "Connection lost while logout in progress."},
    {0x1700, "Connection closed due to keepalive timeout."},
    {0x1C00, "Logout due to completion of SendTargets discovery."},
    {0x1D01, "Out of internal RP resources."},
    {0x1D0A, "Resources could not be allocated for queueing another conn request."},
    {0x1D0B, "Device table full."},
    {0x1F01, "Unexpected Text Response PDU."},
    {0x1F02, "Unexpected initiator task tag in Text Response PDU."},
    {0x1F03, "Unsolicited Final flag in Text Response PDU."},
    {0x1F05, "Final flag or Target Transfer Tag required in Text Response."},
    {0x2000, "Connection or session closed successfully."},
    {0x2001, "Target was unable to find requested CID."},
    {0x2002, "Target does not support connection recovery."},
    {0x2003, "Cleanup failed for various reasons."},
    {0x2102, "Unexpected TaskTag on Data PDU."},
    {0x2800, "Error occurred while sending a PDU."},
    {0x2C01, "Header digest error detected on received PDU."},
    {0x2D01, "Data digest error detected on received PDU."},
    {0x2F01, "Peer attempted to bypass authentication, but authentication required."},
    {0x2F02, "Invalid CHAP secret length."},
    {0x2F03, "Target not configured for mutual (bi-directional) CHAP authentication."},
    {0x2F04, "Chap_info structure provided by host during interactive CHAP is invalid."},
    {0x2F05, "Host chap_info structure not found."},
    {0x2F06, "Host failed to provide requested response during interactive CHAP."},
    {0x2F07, "Initiator mode CHAP disabled due to config error (no local CHAP info)."},
    {0x2F08, "Host chap_info structure too small."},
    {0x2F09, "Host failed to supply peer CHAP name."},
    {0x2F0A, "Host failed to supply peer CHAP secret."},
    {0x2F0B, "Host supplied peer CHAP secret too small."},
    {0x2F0C, "Host supplied peer CHAP secret too long."},
    {0x2F0D, "Host failed to supply local CHAP name."},
    {0x2F0E, "Host failed to supply local CHAP secret."},
    {0x2F0F, "Host supplied local CHAP secret too small."},
    {0x2F10, "Host supplied local CHAP secret too long."},
    {0x2F1D, "CHAP Name not found."},
    {0x2F1E, "CHAP Response validation failed."},
    {0x2F20,
     "Identical challenges sent by both sides during mutual (bi-directional) CHAP "
     "authentication."},
    {0x3101, "Unexpected StatSN in Reject PDU."},
    {0x3300, "Unable to establish connection due to TCP Reset (connection refused by peer)."},
    {0x3A01, "FirstBurstLength cannot exceed MaxBurstLength."},
    {0x3A02,
     "ErrorRecoveryLevel > 0 and firmware is unable to negotiate consistent values. If "
     "SessionType=Normal, and DataSequenceInOrder=Yes, then iSCSI protocol requires "
     "MaxOutstandingR2T=1. If strict iSCSI compliance is enabled, then firmware requires "
     "DataDigest=CRC32C."},
    {0x3A03,
     "Peer attempted to negotiate inconsistent burst length values. FirstBurstLength cannot "
     "exceed MaxBurstLength."},
    {0x3A04,
     "Peer attempted to negotiate inconsistent values for ErrorRecoveryLevel > 0: If "
     "SessionType=Normal, and DataSequenceInOrder=Yes, then iSCSI protocol requires "
     "MaxOutstandingR2T=1. If strict iSCSI compliance is enabled, then firmware requires "
     "DataDigest=CRC32C."},
    {0x3B00, "Maximum allowed data length exceeded for Login PDU."},
    {0x4001, "Received data with non-sequential DataSN."},
    {0x4601, "Protocol (IPv4/IPv6) not enabled."},
    {0x4602, "Source IP address unavailable."},
    {0x4701, "Destination unreachable."},
    {0x4702, "Packet too big."},
    {0x4703, "Time exceeded."},
    {0x4704, "Parameter problem."},
    // Error code 53's texts under 24-bit keys: the 16-bit key of checkStandardDetail never
    // reaches them, and no decoder shows them.
    {0x358000, "Data digest error."},
    {0x358001, "Header digest error."},
    {0x358002, "Invalid internal RP value."},
    {0x358003, "Invalid DataSN."},
    {0x358004, "Invalid status on internal firmware request."},
    {0x358005, "Invalid Initiator Task Tag in Data-Out PDU."},
    {0x358006, "Initiator sent too much data."},
    {0x358007, "Unexpected unsolicited data."},
    kEnd,
};

const ErrorLogRow error_detail_key_id_table[] = {
    {0, "InitiatorName"},
    {1, "InitiatorAlias"},
    {2, "TargetPortalGroupTag"},
    {3, "TargetName"},
    {4, "TargetAlias"},
    {5, "TargetAddress"},
    {6, "SessionType"},
    {7, "ErrorRecoveryLevel"},
    {8, "AuthMethod"},
    {9, "HeaderDigest"},
    {10, "DataDigest"},
    {11, "MaxConnections"},
    {12, "ImmediateData"},
    {13, "InitialR2T"},
    {14, "MaxBurstLength"},
    {15, "FirstBurstLength"},
    {16, "MaxOutstandingR2T"},
    {17, "DataPDUInOrder"},
    {18, "DataSequenceInOrder"},
    {19, "DefaultTime2Wait"},
    {20, "DefaultTime2Retain"},
    {21, "MaxRecvDataSegmentLength (sent)"},
    {22, "MaxRecvDataSegmentLength (received)"},
    {23, "SendTargets"},
    {24, "OFMarkInt"},
    {25, "IFMarkInt"},
    {26, "OFMarker"},
    {27, "IFMarker"},
    {28, "CHAP_A"},
    {29, "CHAP_N"},
    {30, "CHAP_R"},
    {31, "CHAP_I"},
    {32, "CHAP_C"},
    {33, "KRB_AP_REQ"},
    {34, "KRB_AP_REP"},
    {35, "SPKM_REQ"},
    {36, "SPKM_ERROR"},
    {37, "SPKM_REP_TI"},
    {38, "SPKM_REP_IT"},
    {39, "SRP_U"},
    {40, "TargetAuth"},
    {41, "SRP_s"},
    {42, "SRP_A"},
    {43, "SRP_B"},
    {44, "SRP_M"},
    {45, "SRP_HM"},
    {46, "SRP_GROUP"},
    {249, "Null (0x00) char encountered where key=value expected."},
    {250, "Illegal key  key must start with upper case alphabetic char."},
    {251, "Private extension key."},
    {252, "Public extension key."},
    {253, "Key not understood."},
    {254, "Partial key (non-terminated)."},
    {255, "End of input."},
    kEnd,
};

const ErrorLogRow error_detail_conn_state_table[] = {
    {0x21, "\"Free\" state. State on instantiation and after successful connection closure."},
    {0x22, "\"Transport Wait\" state. Establishing TCP connection."},
    {0x23,
     "\"Transport Up\" state. TCP connection established, waiting for login process to "
     "commence."},
    {0x24,
     "\"In Login\" state. Waiting for login to conclude, possibly involving several PDU "
     "exchanges."},
    {0x25, "\"Logged In\" state. Connection in full feature phase."},
    {0x26, "\"In Logout\" state. Waiting for logout to complete."},
    {0x27, "\"Logout Requested\" state. Target requested logout, waiting for logout to commence."},
    {0x28, "\"Cleanup Wait\" state. Waiting for cleanup processing to commence."},
    {0x29, "\"In Cleanup\" state. Waiting for cleanup processing to conclude."},
    kEnd,
};

const ErrorLogRow error_detail_pdu_opcode_table[] = {
    {0x00, "NOP-Out PDU"},
    {0x01, "SCSI Command PDU"},
    {0x02, "Task Management Function Request PDU"},
    {0x04, "Text Request PDU"},
    {0x05, "Data-Out PDU"},
    {0x06, "Logout Request PDU"},
    {0x10, "SNACK Request PDU"},
    {0x1C, "Initiator vendor specific PDU codes"},
    {0x1D, "Initiator vendor specific PDU codes"},
    {0x1E, "Initiator vendor specific PDU codes"},
    {0x20, "NOP-In PDU"},
    {0x21, "SCSI Response PDU"},
    {0x22, "Task Management Function Response PDU"},
    {0x23, "Login Response PDU"},
    {0x24, "Test Response PDU"},
    {0x25, "Data-In PDU"},
    {0x26, "Logout Response PDU"},
    {0x31, "Ready To Transfer (R2T) PDU"},
    {0x32, "Asynchronout Message PDU"},
    {0x3C, "Target vendor specific PDU codes"},
    {0x3D, "Target vendor specific PDU codes"},
    {0x3E, "Target vendor specific PDU codes"},
    {0x3F, "Reject PDU"},
    {0x40, "Immediate NOP-Out PDU"},
    {0x41, "Immediate SCSI Command PDU"},
    {0x42, "Immediate Task Management Function Request PDU"},
    {0x43, "Login Request PDU"},
    {0x44, "Immediate Text Request PDU"},
    {0x46, "Immediate Logout Request PDU"},
    {0x5C, "Initiator vendor specific immediate PDU codes"},
    {0x5D, "Initiator vendor specific immediate PDU codes"},
    {0x5E, "Initiator vendor specific immediate PDU codes"},
    kEnd,
};

const ErrorLogRow error_detail_async_event_table[] = {
    {0, "A SCSI asynchronous event is reported in the sense data."},
    {1, "Target requests logout."},
    {2, "Target will drop the connection."},
    {3, "Target will drop all the connections of this session."},
    {4, "Target requests parameter negotiation on this connection."},
    kEnd,
};

const ErrorLogRow error_detail_login_resp_table[] = {
    {0x101,
     "Target moved temporarily. The requested iSCSI Target Name (ITN) has temporarily moved to "
     "the address provided."},
    {0x102,
     "Target moved permanently. The requested ITN has permanently moved to the address "
     "provided."},
    {0x200, "Miscellaneous iSCSI initiator error."},
    {0x201,
     "Authentication failure. The initiator could not be successfully authenticated or target "
     "authentication is not supported."},
    {0x202, "Authorization failure. The initiator is not allowed access to the given target."},
    {0x203, "Not found. The requested ITN does not exist at this address."},
    {0x204,
     "Target removed. The requested ITN has been removed and no forwarding address is "
     "provided."},
    {0x205,
     "Unsupported version. The requested iSCSI version range is not supported by the target."},
    {0x206, "Too many connections. Too many connections on this SSID."},
    {0x207, "Missing parameter (e.g., iSCSI Initiator and/or Target Name)."},
    {0x208,
     "Cannot include in session. Target does not support session spanning to this connection "
     "(address)."},
    {0x209,
     "Session type not supported. Target does not support this type of session or not from "
     "this Initiator."},
    {0x20A, "Session does not exist. Attempt to add a connection to a non-existent session."},
    {0x20B, "Invalid request type during login."},
    {0x300, "Target hardware or software error."},
    {0x301, "Service unavailable. The iSCSI service or target is not currently operational."},
    {0x302,
     "Out of resources. The target has insufficient session, connection, or other resources."},
    kEnd,
};

const ErrorLogRow error_detail_reject_pdu_table[] = {
    {1, "Reserved."},
    {2, "Data (payload) digest error."},
    {3, "SNACK reject."},
    {4, "Protocol error (e.g., SNACK request for a status that was already acknowledged)."},
    {5, "Command not supported."},
    {6, "Immediate command reject. Too many immediate commands."},
    {7, "Task in progress."},
    {8, "Invalid Data ACK."},
    {9, "Invalid PDU field."},
    {10, "Long operation reject. Can't generate Target Transfer Tag - out of resources."},
    {11, "Negotiation reset."},
    {12, "Waiting for logout."},
    kEnd,
};

const ErrorLogRow error_detail_tm_func_table[] = {
    {1, "Abort Task."},        {2, "Abort Task Set."},     {3, "Clear ACA."},
    {4, "Clear Task Set."},    {5, "Logical Unit Reset."}, {6, "Target Warm Reset."},
    {7, "Target Cold Reset."}, {8, "Task Reassign."},      kEnd,
};

const ErrorLogRow error_detail_mailbox_table[] = {
    {0x02, "Execute Firmware"},
    {0xFF, "No Operation"},
    {0x06, "Mailbox Register Test"},
    {0x09, "About Firmware"},
    {0x0B, "Ping"},
    {0x15, "Abort Task (IOCB)"},
    {0x16, "Logical Unit Reset"},
    {0x17, "Target Warm Reset"},
    {0x18, "Target Cold Reset"},
    {0x1D, "Get Queue Status"},
    {0x1E, "Get Management Data"},
    {0x1F, "Get Firmware Status"},
    {0x24, "Copy Flash ROM Segment"},
    {0x25, "Write Flash ROM"},
    {0x26, "Read Flash ROM"},
    {0x29, "Get Device Queue Parameters"},
    {0x39, "Set Device Queue Parameters"},
    {0x56, "Connection Close /Session Logout"},
    {0x60, "Initialize Firmware"},
    {0x61, "Get Initialization Control Block"},
    {0x62, "Request Device Database Entry"},
    {0x63, "Set Device Database Entry"},
    {0x64, "Get Device Database Entry"},
    {0x65, "Clear ACA"},
    {0x67, "Clear Task Set"},
    {0x68, "Abort Task Set"},
    {0x69, "Get Firmware State"},
    {0x6A, "Get Initialization Control Block Defaults"},
    {0x6B, "Get Default Device Database Entry"},
    {0x6C, "Get ARP Table Entry"},
    {0x6D, "Set ARP Table Entry"},
    {0x74, "Connection Open/Session Login"},
    {0x75, "Diagnostic Test Results"},
    {0x76, "Get Crash Record"},
    kEnd,
};

namespace {

// The detail tables chosen by error code, each searched with the whole detail code.
constexpr DetailChoice kDetailChoices[] = {
    {7, error_detail_key_id_table},       {9, error_detail_key_id_table},
    {30, error_detail_key_id_table},      {55, error_detail_key_id_table},
    {56, error_detail_key_id_table},      {57, error_detail_key_id_table},
    {66, error_detail_key_id_table},      {8, error_detail_login_resp_table},
    {52, error_detail_login_resp_table},  {13, error_detail_pdu_opcode_table},
    {16, error_detail_pdu_opcode_table},  {17, error_detail_pdu_opcode_table},
    {35, error_detail_pdu_opcode_table},  {43, error_detail_pdu_opcode_table},
    {60, error_detail_pdu_opcode_table},  {14, error_detail_conn_state_table},
    {36, error_detail_conn_state_table},  {22, error_detail_mailbox_table},
    {24, error_detail_async_event_table}, {37, error_detail_async_event_table},
    {27, error_detail_scsi_opcode_table}, {46, error_detail_scsi_opcode_table},
    {41, error_detail_tm_func_table},
};

const ErrorLogRow* detailTableOf(uint32_t errorCode) {
  for (const DetailChoice& choice : kDetailChoices) {
    if (choice.errorCode == errorCode) return choice.table;
  }
  return nullptr;
}

// The detail text of an entry that is not sense data, before the generic fallback.
const char* chosenDetail(uint32_t errorCode, uint32_t detail) {
  switch (errorCode) {
    case kRejectReceived:
      msgsprintf(error_detail, sizeof error_detail, "%s - %s",
                 get_error_log_table_desc(error_detail_pdu_opcode_table,
                                          static_cast<int32_t>((detail >> kByteShift) & kByteMask)),
                 get_error_log_table_desc(error_detail_reject_pdu_table,
                                          static_cast<int32_t>(detail & kByteMask)));
      return error_detail;
    case kFirmwareEvent:
    case kFirmwareEventWithStatus:
      msgsprintf(error_detail, sizeof error_detail, "%s ", "internal FW event");
      return error_detail;
    case kImplicitLogout:
    case kRelogin:
      msgsprintf(error_detail, sizeof error_detail, "DDB Index = %u (0x%x)", detail, detail);
      return error_detail;
    case kNonSequentialCmdSN:
      msgsprintf(error_detail, sizeof error_detail, "%s", "HalfCmdSN");
      return error_detail;
    default:
      break;
  }
  if (const ErrorLogRow* table = detailTableOf(errorCode)) {
    return getDetailFW_typeDetail_8(detail, table);
  }
  return checkStandardDetail(errorCode, detail);
}

}  // namespace

const char* get_error_log_table_desc(const ErrorLogRow* table, int32_t code) {
  if (table == nullptr) return "";
  for (const ErrorLogRow* row = table; row->text != nullptr; ++row) {
    if (row->code == code) return row->text;
  }
  return "";
}

const char* checkStandardDetail(uint32_t errorCode, uint32_t detail) {
  uint32_t key = ((errorCode << kByteShift) & kKeyMask) | (detail & kByteMask);
  return get_error_log_table_desc(error_detail_table, static_cast<int32_t>(key));
}

const char* getDetailFW_typeDetail_8(uint32_t detail, const ErrorLogRow* table) {
  return get_error_log_table_desc(table, static_cast<int32_t>(detail));
}

const char* getDetailFW_typeDetail_16(uint32_t detail, const ErrorLogRow* table) {
  return get_error_log_table_desc(table, static_cast<int32_t>(detail));
}

const char* getErrorTypeString(uint32_t entryType, uint32_t errorCode) {
  const char* text = "";
  if (entryType == kEntryTypeSenseData) {
    text = get_error_log_table_desc(sense_error_table0, static_cast<int32_t>(errorCode));
  } else if (errorCode <= kLargestErrorCode) {
    text = get_error_log_table_desc(CERR_table, static_cast<int32_t>(errorCode));
  }
  msgsprintf(error_detail2, sizeof error_detail2, "%s (0x%x)", text, errorCode);
  return error_detail2;
}

const char* getDetailCode(uint32_t entryType, uint32_t errorCode, uint32_t detail) {
  const bool sense = entryType == kEntryTypeSenseData;
  const char* text = sense ? getDetailFW_typeDetail_16(detail, sense_detail_table)
                           : chosenDetail(errorCode, detail);
  // No generic fallback for sense data: the firmware's texts say nothing of an ASC/ASCQ pair.
  if (!sense && *text == '\0') text = checkStandardDetail(errorCode, detail);
  msgsprintf(error_detail2, sizeof error_detail2, "%s (0x%x)", text, detail);
  return error_detail2;
}

void msgsprintf(char* buffer, size_t size, const char* format, ...) {
  if (buffer == nullptr || size == 0) return;
  std::memset(buffer, 0, size);
  if (size < 2) return;
  va_list arguments;
  va_start(arguments, format);
  // One byte short of the buffer: at most size - 2 characters and the terminator.
  std::vsnprintf(buffer, size - 1, format, arguments);
  va_end(arguments);
}
