// The SCSI code tables of the connection error log: the sense keys, the operation codes and the
// additional sense codes with their qualifiers, in the rows of diag/conn_error_codes.h.
#pragma once

#include "diag/conn_error_codes.h"

/// The sense keys 0x0 to 0xE (without 0xC): the error code of a sense-data entry.
extern const ErrorLogRow sense_error_table0[];
/// The SCSI operation codes, each "SCSI " and the command's name in lower case, the CDB length in
/// parentheses where a command has several ("SCSI read(10)").
extern const ErrorLogRow error_detail_scsi_opcode_table[];
/// The additional sense codes and qualifiers, keyed by ASC × 256 + ASCQ, with their standard
/// texts ("no additional sense information").
extern const ErrorLogRow sense_detail_table[];
