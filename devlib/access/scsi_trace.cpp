// The trace of a SCSI pass-through record, before or after the call.
#include <algorithm>
#include <cstring>
#include <string>

#include "access/scsi.h"
#include "base/bytes.h"
#include "base/text.h"
#include "base/trace.h"
#include "base/utilities.h"

namespace {

constexpr uint32_t kCdbBytesShown = 16;
constexpr uint32_t kCdbBytesPerLine = 8;
constexpr uint32_t kSenseBytesShown = 64;
constexpr uint32_t kSenseBytesPerLine = 8;
constexpr uint32_t kDataBytesShown = 512;
constexpr uint32_t kDataBytesPerLine = 8;

std::string hexBytes(const uint8_t* bytes, uint32_t count) {
  std::string text;
  for (uint32_t i = 0; i < count; ++i) text += formatText(" %02x", bytes[i]);
  return text;
}

}  // namespace

RVXGT_STATUS oxutil_SCSI_PassThroughToLogging(const uint8_t* record, const char* label,
                                              uint32_t requestLength, uint32_t responseLength,
                                              uint32_t afterCall) {
  if (record == nullptr) return RVXGT_INVALID_PARAMETER;
  if (testDoTrace(kDevTrace)) return RVXGT_NONE;
  if (label == nullptr) label = "";
  ScsiPassThruRecord header;
  memcpy(&header, record, sizeof header);

  DEV_TRACE("\nSCSI PassThru Data - %s \n", label);
  DEV_TRACE("%s: Bus=%u, Target=%u, LUN=%u, Direction=%u, CdbLength=%u\n", label, header.bus,
            header.target, header.lun, header.direction, header.cdbLength);
  for (uint32_t first = 0; first < kCdbBytesShown; first += kCdbBytesPerLine) {
    DEV_TRACE("Byte %u:%s\n", first, hexBytes(header.cdb + first, kCdbBytesPerLine).c_str());
  }
  for (uint32_t first = 0; first < kSenseBytesShown; first += kSenseBytesPerLine) {
    DEV_TRACE("%02u-%s\n", first, hexBytes(header.sense + first, kSenseBytesPerLine).c_str());
  }

  uint32_t shown = 0;
  if (afterCall != 0 && responseLength != 0) {
    shown = std::min(responseLength, kDataBytesShown);
    DEV_TRACE("This is the SCSI Response Buffer After SCSI PassThru Call (size=%d:%d):\n",
              int(responseLength), int(shown));
  } else if (afterCall == 0 && requestLength != 0) {
    shown = std::min(requestLength, kDataBytesShown);
    DEV_TRACE("This is the SCSI Request Buffer Before SCSI PassThru Call (size=%d:%d):\n",
              int(requestLength), int(shown));
  } else {
    DEV_TRACE("The Request and Response Buffer Sizes are Both Zero\n");
    return RVXGT_NONE;
  }
  const uint8_t* data = record + sizeof(ScsiPassThruRecord);
  for (uint32_t first = 0; first < shown; first += kDataBytesPerLine) {
    const uint32_t count = std::min(kDataBytesPerLine, shown - first);
    DEV_TRACE("%.2d- %s\n", int(first), hexBytes(data + first, count).c_str() + 1);
  }
  return RVXGT_NONE;
}
