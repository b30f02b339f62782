// The two files that carry a port's non-persistent send targets and discovered targets from one
// run to the next, in the configuration directory: sendTargets.cfg and discoTargets.cfg. Each
// holds one block per port that used them, known by its MAC key; other ports' lines are kept as
// they stand. Lines are config-file lines ("name=value", "#" a comment) whose fields are separated
// by ",".
//
//   sendTargets.cfg, one line per send target:
//     MAC.xx-xx-xx-xx-xx-xx.N=ADDRESS,CHAPINDEX,BIDI
//   discoTargets.cfg, per node a header and then one line per record:
//     MAC.xx-xx-xx-xx-xx-xx,SENDTARGETADDRESS,NODE,TargetCount=COUNT
//     MAC.xx-xx-xx-xx-xx-xx,N,NODE=ADDRESS,PORT,TPGID,NAME,CHAPINDEX,BIDI,ISID
//
// Running and node numbers are not read back, nor are record flags: logged-in and removed records
// are not written, and the logged-in bit is worked out again at reading. A node of more than
// kDiscoMaxRecordsPerHeader records is written as several headers; a new answer for its send
// target replaces them all. A target name that could forge a field or a line is never written.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/api_records.h"

inline constexpr const char* kSendTargetsFile = "sendTargets.cfg";
inline constexpr const char* kDiscoTargetsFile = "discoTargets.cfg";
/// The files written beside them while they are replaced.
inline constexpr const char* kSendTargetsTemporaryFile = "sendTargetsTmp.cfg";
inline constexpr const char* kDiscoTargetsTemporaryFile = "discoTargetsTmp.cfg";

/// A port's key: its MAC in lower-case hex. A line belongs to the port when it holds the key.
inline constexpr const char* kPortKeyFormat = "MAC.%02x-%02x-%02x-%02x-%02x-%02x";
/// The key's characters with the terminator.
inline constexpr uint32_t kPortKeySize = 22;

// Line forms.
inline constexpr const char* kSendTargetLine = "%s.%d=%s,%d,%d\n";
inline constexpr const char* kDiscoHeaderLine = "%s,%s,%d,TargetCount=%d\n";
inline constexpr const char* kDiscoRecordLine =
    "%s,%d,%d=%s,%d,%d,%s,%d,%d,%02x%02x%02x%02x%02x%02x\n";
/// The fourth name field that marks a header.
inline constexpr std::string_view kDiscoHeaderMark = "TargetCount";
/// The send-target address of a node that has none.
inline constexpr const char* kNoSendTargetAddress = "0.0.0.0";
inline constexpr char kFieldSeparator = ',';

/// The fields of a send-target value, in order.
enum SendTargetField : uint32_t {
  kSendTargetAddress = 0,
  kSendTargetChapIndex = 1,  ///< read back as its low 16 bits
  kSendTargetBidi = 2,
  kSendTargetFields = 3,
};
/// The fields of a header's name.
enum DiscoHeaderField : uint32_t {
  kDiscoHeaderKey = 0,
  kDiscoHeaderAddress = 1,
  kDiscoHeaderNode = 2,
  kDiscoHeaderCountMark = 3,
  kDiscoHeaderFields = 4,
};
/// The fields of a record's value.
enum DiscoRecordField : uint32_t {
  kDiscoRecordAddress = 0,
  kDiscoRecordPort = 1,
  kDiscoRecordTpgid = 2,
  kDiscoRecordName = 3,  ///< read back up to kDiscoNameChars characters
  kDiscoRecordChapIndex = 4,
  kDiscoRecordBidi = 5,
  kDiscoRecordIsid = 6,  ///< twelve hex digits, the six bytes in order
  kDiscoRecordFields = 7,
};

/// The record count a header may give; the reader refuses others.
inline constexpr uint32_t kDiscoMinRecordsPerHeader = 1;
inline constexpr uint32_t kDiscoMaxRecordsPerHeader = 512;
inline constexpr uint32_t kDiscoNameChars = 255;
inline constexpr uint32_t kDiscoIsidDigits = 12;
/// Characters of a name that would not read back as written; a record with one, or with a
/// control character, is left out with a warning.
inline constexpr std::string_view kDiscoNameForbidden = ",=#";
/// The message of a file that cannot be read back.
inline constexpr const char* kDiscoCorruptMessage =
    "Target Discovery file %s is corrupt.\nPlease remove this file and refresh\n";

// The record fields the lines carry.
static_assert(sizeof(DISCOVERED_TARGET::InitSess) * 2 == kDiscoIsidDigits);
static_assert(sizeof(DISCOVERED_TARGET::Name) == kDiscoNameChars + 1);
static_assert(sizeof(DISCOVERED_TARGET::CHAPIdx) == 2, "a send target's CHAP index keeps 16 bits");

/// The SendTargets answer buffer: records before the device asks for more.
inline constexpr uint32_t kSendTargetsAnswerRecords = 300;

/// 1 when the name can be written into a record line: no control character and none of
/// kDiscoNameForbidden.
inline bool discoNameWritable(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (kDiscoNameForbidden.find(c) != std::string_view::npos) return false;
  }
  return true;
}
