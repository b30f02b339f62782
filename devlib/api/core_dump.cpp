// The firmware's core dump or mini dump into a file: a dump the driver saved for the port or its
// adapter's other port, else the dump read from the adapter block by block.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "access/device_call.h"
#include "access/device_request.h"
#include "access/opx_library.h"
#include "api/dump_api.h"
#include "base/bytes.h"
#include "base/text.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "osdep/driver_nodes.h"
#include "osdep/ext_ioctl.h"
#include "osdep/private_file.h"

namespace {

constexpr uint32_t kHexLineBytes = 32;
constexpr uint32_t kIdTextEnd = 15;
constexpr uint32_t kDriverTextEnd = 111;
constexpr uint32_t kIoctlModTextEnd = 255;

/// The file being written: removed again when the dump fails before any block is in it. Only a
/// regular file is removed; a device named by the caller stays.
struct DumpOutput {
  UniqueFd fd;
  const char* path;
  bool regular = false;

  void discard() {
    fd.close();
    if (!regular) return;
    unlink(path);
    DEV_TRACE("LocalGetCoreDump: deleted the file: %s.\n", path);
  }
};

/// The closed library's status for a missing feature, as the device library names it.
RVXGT_STATUS fromLibrary(RVXGT_STATUS status) {
  return status == OPXMGT_COMMAND_NOT_SUPPORTED ? RVXGT_COMMAND_NOT_SUPPORTED : status;
}

/// One core-dump request with `record` (the header or a block record) both ways.
RVXGT_STATUS requestDump(const DeviceCall& call, uint8_t* record, uint32_t length,
                         uint32_t* returned) {
  if (call.viaLibrary()) {
    return fromLibrary(IFOPXGetCoreDump(static_cast<uint32_t>(call.port().OPXHandle), record));
  }
  return OSD_ioctl(call.device(), INT_CC_GET_DATA, kIntCoreDump, record, length, record, length,
                   returned, 0, 0, kRequestAndResponse, nullptr);
}

void traceHex(Bytes bytes) {
  if (testDoTrace(kDevTrace)) return;
  static constexpr char kDigits[] = "0123456789abcdef";
  for (size_t at = 0; at < bytes.size(); at += kHexLineBytes) {
    char line[kHexLineBytes * 3 + 1] = {};
    char* next = line;
    for (const uint8_t byte : clip(bytes, at, kHexLineBytes)) {
      *next++ = kDigits[byte >> 4];
      *next++ = kDigits[byte & 0xF];
      *next++ = ' ';
    }
    DEV_TRACE("%s\n", line);
  }
}

void traceHeader(CoreDumpHeader& header) {
  header.DumpIDString[kIdTextEnd - offsetof(CoreDumpHeader, DumpIDString)] = 0;
  header.Driver[kDriverTextEnd - offsetof(CoreDumpHeader, Driver)] = 0;
  header.ioctlmod[kIoctlModTextEnd - offsetof(CoreDumpHeader, ioctlmod)] = 0;
  DEV_TRACE("LocalGetCoreDump: ValidCookie=%02x %02x %02x %02x\n", uint8_t(header.ValidCookie[0]),
            uint8_t(header.ValidCookie[1]), uint8_t(header.ValidCookie[2]),
            uint8_t(header.ValidCookie[3]));
  DEV_TRACE("LocalGetCoreDump: DumpIDString=%s\n", header.DumpIDString);
  DEV_TRACE("LocalGetCoreDump: Timestamp=0x%llx\n",
            static_cast<unsigned long long>(header.Timestamp));
  DEV_TRACE("LocalGetCoreDump: TotalImageSize=0x%x\n", header.TotalImageSize);
  DEV_TRACE(
      "LocalGetCoreDump: Core_Dump_Offset=0x%x, Probe_Dump_Offset=0x%x, "
      "Queue_Dump_Offset=0x%x\n",
      header.Core_Dump_Offset, header.Probe_Dump_Offset, header.Queue_Dump_Offset);
  DEV_TRACE("LocalGetCoreDump: Driver=%s\n", header.Driver);
  DEV_TRACE("LocalGetCoreDump: ioctlmod=%s\n", header.ioctlmod);
  traceHex(bytesOf(header));
}

/// The block size and the most blocks a dump is read in.
struct DumpShape {
  uint32_t blockSize;
  uint32_t maxBlocks;
};

DumpShape shapeOf(const DeviceCall& call, const CoreDumpHeader& header, uint32_t returned) {
  const bool converged = call.isConverged();
  uint32_t maxBytes = converged ? header.TotalImageSize : 0;
  if (maxBytes < kCoreDumpBlockMin) maxBytes = converged ? kCoreDumpMaxConverged : kCoreDumpMaxJxxx;
  const uint32_t blockSize =
      !call.viaLibrary() && returned >= kCoreDumpBlockMin ? returned : kCoreDumpBlockMin;
  return {blockSize, static_cast<uint32_t>((uint64_t{maxBytes} + blockSize - 1) / blockSize)};
}

RVXGT_STATUS readBlocks(const DeviceCall& call, DumpShape shape, DumpOutput& output) {
  const uint64_t recordSize = uint64_t{shape.blockSize} + CoreDumpBlock::kExtra;
  std::unique_ptr<uint8_t[]> record(shape.blockSize <= kCoreDumpMaxConverged
                                        ? new (std::nothrow) uint8_t[recordSize]()
                                        : nullptr);
  if (!record) {
    DEV_ERROR("LocalGetCoreDump: Buffer Creation Error.\n");
    output.discard();
    return RVXGT_OUT_OF_MEMORY;
  }
  const MutableBytes whole(record.get(), recordSize);
  const MutableBytes data = whole.subspan(CoreDumpBlock::kData, shape.blockSize);
  ByteWriter write(whole);
  ByteReader read(whole);

  bool holdsData = false;
  uint32_t emptyBlocks = 0;
  uint32_t count = 0;
  for (;;) {
    std::fill(data.begin(), data.end(), 0);
    write.le32(CoreDumpBlock::kDataLen, shape.blockSize);
    write.u8(CoreDumpBlock::kLastBlockFlag, 0);
    uint32_t returned = 0;
    const RVXGT_STATUS status =
        requestDump(call, record.get(), static_cast<uint32_t>(recordSize), &returned);
    if (status != RVXGT_NONE) {
      DEV_ERROR("LocalGetCoreDump: ioctl failed.\n");
      // What was written so far stays for the caller to judge.
      if (count == 0) {
        output.discard();
      } else {
        output.fd.close();
      }
      return status;
    }
    if (count == 0) {
      DEV_TRACE(
          "LocalGetCoreDump: first block DataLen=0x%x, Offset=0x%x, LastBlockFlag=%u, "
          "TotalMdLength=0x%x\n",
          read.le32(CoreDumpBlock::kDataLen), read.le32(CoreDumpBlock::kOffset),
          read.u8(CoreDumpBlock::kLastBlockFlag), read.le32(CoreDumpBlock::kTotalMdLength));
    }
    if (allBytesAre(data, 0)) {
      ++emptyBlocks;
    } else {
      holdsData = true;
      emptyBlocks = 0;
    }
    if (!holdsData && emptyBlocks > kCoreDumpEmptyBlocksMax) {
      DEV_TRACE("LocalGetCoreDump - None Valid Mini-Dump/Core-Dump, The Data is all Zeros \n");
      output.discard();
      return RVXGT_NO_VALID_CORE_DUMP;
    }
    if (writeAll(output.fd.get(), data) != 0) {
      DEV_ERROR("LocalGetCoreDump: could not write file %s.\n", output.path);
      if (count == 0) {
        output.discard();
      } else {
        output.fd.close();
      }
      return RVXGT_PERSISTENT_STORAGE_ERROR;
    }
    ++count;
    write.le32(CoreDumpBlock::kOffset, shape.blockSize * count);
    if (count >= kCoreDumpBlocksMax || count >= shape.maxBlocks ||
        read.u8(CoreDumpBlock::kLastBlockFlag) != 0) {
      break;
    }
  }
  if (output.fd.close() != 0) {
    DEV_ERROR("LocalGetCoreDump: could not write file %s.\n", output.path);
    return RVXGT_PERSISTENT_STORAGE_ERROR;
  }
  if (!holdsData) {
    DEV_TRACE("\nExit LocalGetCoreDump - None Valid Mini-Dump/Core-Dump, The Data is all Zeros \n");
    output.discard();
    return RVXGT_NO_VALID_CORE_DUMP;
  }
  DEV_TRACE("LocalGetCoreDump: CountRetrieved=0x%x, BytesRetrieved=0x%x \n", count,
            count * shape.blockSize);
  return RVXGT_NONE;
}

/// The other open port of the device's adapter, or the device itself when it has none.
RVXGT_HANDLE otherPortOf(RVXGT_HANDLE device) {
  RVXGT_HANDLE other = device;
  uint32_t found = 0;
  if (oxutil_GetOtherPortDevice(device, &other, &found) != RVXGT_NONE || found == 0) return device;
  return other;
}

}  // namespace

RVXGT_STATUS LocalGetCoreDump(RVXGT_HANDLE device, uint64_t validSince, const char* path) {
  DeviceCall call(device, __func__);
  if (call.failed()) return call.status();
  if (path == nullptr) return call.finish(RVXGT_INVALID_PARAMETER);
  DumpOutput output{UniqueFd(), path};
  if (openPrivateFile(path, output.fd) != 0) {
    DEV_REFUSAL("LocalGetCoreDump: could not open file %s.\n", path);
    return call.finish(RVXGT_PERSISTENT_STORAGE_ERROR);
  }
  struct stat opened {};
  output.regular = fstat(output.fd.get(), &opened) == 0 && S_ISREG(opened.st_mode);

  CoreDumpHeader header{};
  uint32_t returned = 0;
  const RVXGT_STATUS status =
      requestDump(call, reinterpret_cast<uint8_t*>(&header), sizeof header, &returned);
  traceHeader(header);
  if (status == RVXGT_BUFFER_HEADER_TOO_SMALL) {
    DEV_ERROR("LocalGetCoreDump: Header Buffer too small.\n");
    output.discard();
    return call.finish(RVXGT_UNKNOWN);
  }
  if (status != RVXGT_NONE && status != RVXGT_BUFFER_TOO_SMALL) {
    DEV_ERROR("LocalGetCoreDump: ioctl/opxapi non-zero return code with get header.\n");
    output.discard();
    return call.finish(RVXGT_UNKNOWN);
  }
  if (!call.isConverged()) {
    if (memcmp(header.ValidCookie, kCoreDumpCookie, sizeof kCoreDumpCookie) != 0) {
      DEV_TRACE("LocalGetCoreDump: No valid core, cookie invalid.\n");
      output.discard();
      return call.finish(RVXGT_NO_VALID_CORE_DUMP);
    }
    if (header.Timestamp < validSince) {
      DEV_TRACE("LocalGetCoreDump: Core dump out of date.\n");
      output.discard();
      return call.finish(RVXGT_CORE_DUMP_OUT_OF_DATE);
    }
  }
  const DumpShape shape = shapeOf(call, header, returned);
  DEV_TRACE("LocalGetCoreDump: maxBytes=0x%x, maxCount=%d, BuffSize=0x%x.\n",
            shape.maxBlocks * shape.blockSize, static_cast<int>(shape.maxBlocks), shape.blockSize);
  return call.finish(readBlocks(call, shape, output));
}

RVXGT_STATUS RVGetCoreDump(RVXGT_HANDLE device, uint64_t validSince, const char* path) {
  // No lock here: the saved dump needs none, and the adapter's read takes it.
  if (!isOpenPort(device)) {
    DEV_REFUSAL("%s: no open port for device handle %u\n", __func__, device);
    return RVXGT_INVALID_HANDLE;
  }
  DEV_ENTER(device, "Enter: %s\n", __func__);
  if (path == nullptr) return RVXGT_INVALID_PARAMETER;
  const RVXGT_HANDLE other = otherPortOf(device);
  RVXGT_STATUS status = OSD_GetMiniDumpNoIoctl(globalDevice[device].DevicePath, path);
  if (status == RVXGT_NO_VALID_CORE_DUMP && other != device) {
    status = OSD_GetMiniDumpNoIoctl(globalDevice[other].DevicePath, path);
  }
  if (status == RVXGT_NONE) {
    DEV_TRACE("Exit: RVGetCoreDump\n");
    return RVXGT_NONE;
  }
  status = LocalGetCoreDump(device, validSince, path);
  if (status == RVXGT_NO_VALID_CORE_DUMP && other != device) {
    status = LocalGetCoreDump(other, validSince, path);
  }
  DEV_TRACE("Exit: %s, rc = %#x\n", __func__, status);
  return status;
}
