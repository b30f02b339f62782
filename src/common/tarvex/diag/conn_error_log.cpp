// The connection error log of a port: read from the adapter with the firmware's start time, then
// shown on the console or written into a file through the one entry formatter.
#include "diag/conn_error_log.h"

#include <cstdio>
#include <memory>
#include <new>

#include "api/log_api.h"
#include "api/port_api.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "diag/conn_error_format.h"
#include "framework/menu.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

// Fetches a port's error records into a fixed buffer, adds the firmware start time where the port
// offers it, and sends the entries either to the console or to a file. The reader comes first
// because the view handed to the formatter copies the count and the boot time. Entries go to one
// destination, but the closing count and elapsed-time lines go to both. The first error decides
// the result, and later steps replace it only while it is still 0. The two menu handlers wrap this
// with the current port and a pause.
static_assert(kConnErrorBufferSize == ConnErrorLog::kSlots * sizeof(CONNERRORENTRY));

constexpr uint64_t kSecondsPerMinute = 60;
constexpr uint64_t kSecondsPerHour = 60 * kSecondsPerMinute;
constexpr uint64_t kSecondsPerDay = 24 * kSecondsPerHour;

// Closes the stream on any path that leaves without closeExport; unique_ptr does not call it for a
// null pointer.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using ExportFile = std::unique_ptr<std::FILE, FileCloser>;

/// Flushes and closes the export file: false when any write to it, or the close, failed.
bool closeExport(ExportFile& file) {
  // Ownership is given up first, so the deleter cannot close the stream a second time. The file
  // must be open, as the stream is used without a null check.
  std::FILE* stream = file.release();
  // Output is buffered, so a full disk may show only at the flush. ferror also catches earlier
  // failures, including those in time_since_last_entry, whose own sinks are not handed back.
  bool written = std::fflush(stream) == 0 && std::ferror(stream) == 0;
  if (std::fclose(stream) != 0) written = false;
  return written;
}

bool usesControlBlock(const hbaEntry_t& hba) {
  return hba.IFW != nullptr && hba.IFW->acbSupported == 1;
}

/// Reads the log into `entries` and, on address-control-block ports with entries, the firmware's
/// start time. 0, or 102 after the failed read's message.
int32_t readLog(const hbaEntry_t& hba, uint32_t instance, CONNERRORENTRY* entries, uint32_t* count,
                FWBOOTTIME* bootTime) {
  const auto inst = static_cast<int32_t>(instance);
  RVXGT_STATUS status = RVGetLogs(hba.device, kLogConnErrors, count, entries);
  int32_t rc = status != RVXGT_NONE ? int32_t{CORE_ERR_RVX_FAIL} : 0;
  LOG_TRACE("inst %d Call RVGetLogs rvxrc=0x%x (rc=0x%x)\n", inst, status, rc);
  if (status != RVXGT_NONE) {
    LOG_ERROR("inst %d RVGetLogs return code = 0x%x\n", inst, status);
    *count = 0;
    return rc;
  }
  // The device never answers more than the buffer holds; a larger count is not believed.
  if (*count > ConnErrorLog::kSlots) *count = ConnErrorLog::kSlots;
  // Leaving here keeps the boot time all zero, which makes the formatter print raw stamps and skip
  // the elapsed-time line.
  if (!usesControlBlock(hba) || *count == 0) return 0;
  status = RVGetFWBootTime(hba.device, bootTime);
  rc = status != RVXGT_NONE ? int32_t{CORE_ERR_RVX_FAIL} : 0;
  LOG_TRACE("inst %d Call RVGetFWBootTime rvxrc=0x%x (rc=0x%x)\n", inst, status, rc);
  // A failed boot-time read keeps `*count`, unlike a failed log read. The caller then shows no
  // entries but still prints the closing count line, with 0 displayed.
  if (status != RVXGT_NONE) {
    LOG_ERROR("inst %d RVGetFWBootTime return code = 0x%x\n", inst, status);
    *bootTime = FWBOOTTIME{};
  }
  return rc;
}

}  // namespace

int32_t displayConnectionErrors_Implementation(uint32_t instance, uint32_t targetId,
                                               const char* fileName, uint32_t overwrite) {
  LOG_ENTER();
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_HBAINV;
  const auto inst = static_cast<int32_t>(instance);

  FWBOOTTIME bootTime{};
  // The non-throwing form returns null when memory runs out, which is what makes the check below
  // work; the trailing parentheses zero the records.
  std::unique_ptr<CONNERRORENTRY[]> entries(new (std::nothrow)
                                                CONNERRORENTRY[ConnErrorLog::kSlots]());
  if (entries == nullptr) {
    LOG_ERROR("Unable to allocate memory for size 0x%x\n", kConnErrorBufferSize);
    return CORE_ERR_MEM_FAIL;
  }
  uint32_t count = 0;
  int32_t rc = readLog(*hba, instance, entries.get(), &count, &bootTime);

  ConnErrorSink sink{true, nullptr, false};
  ExportFile file;
  bool openFailed = false;
  uint32_t shown = 0;
  const ConnErrorLogView log{{entries.get(), count}, bootTime, targetId, instance};
  if (rc == 0) {
    PRINT("inst %d Number of entries = 0x%x (%u)\n", inst, count, count);
    if (fileName != nullptr) {
      file.reset(std::fopen(fileName, overwrite != 0 ? "w" : "a+"));
      if (file == nullptr) {
        LOG_ERROR(
            "\nCould not open export file \"%s\" for writing.\nConnection Errors were not "
            "saved!!\n\n",
            fileName);
        openFailed = true;
      } else {
        // The entries use a sink of their own without the console, so an export does not scroll
        // the whole log past the user.
        ConnErrorSink fileSink{false, file.get(), false};
        for (uint32_t index = 0; index < count; ++index) {
          const uint32_t before = shown;
          writeConnErrorEntry(&fileSink, log, index, &shown);
          // The blank lines follow only an entry that was really written; without this comparison,
          // filtered entries would leave gaps in the file.
          if (shown != before) connErrorWrite(&fileSink, "\n\n");
        }
        sink.writeFailed = fileSink.writeFailed;
      }
    } else {
      for (uint32_t index = 0; index < count; ++index)
        writeConnErrorEntry(&sink, log, index, &shown);
    }
  }

  // From here on, lines go to the console and also to the export file if one is open; otherwise
  // the pointer is null and only the console gets them.
  sink.file = file.get();
  if (count != 0) {
    if (targetId != kAllTargets) {
      connErrorWrite(&sink, "inst %d Number of displayed entries (for Iarget ID: %d) = 0x%x (%u)\n",
                     inst, static_cast<int32_t>(targetId), shown, shown);
    } else {
      connErrorWrite(&sink,
                     "inst %d Number of displayed entries (for all target IDs) = 0x%x (%u)\n", inst,
                     shown, shown);
    }
  }
  if (rc == 0 && count != 0)
    time_since_last_entry(instance, &bootTime, count, entries.get(), sink.file);

  if (rc == 0 && openFailed) rc = CORE_ERR_INVFILE;
  if (file != nullptr) {
    // closeExport stands first so that it runs even when a write has already failed.
    const bool written = closeExport(file) && !sink.writeFailed;
    if (!written) {
      LOG_ERROR("\nCould not write export file \"%s\".\nConnection Errors were not saved!!\n\n",
                fileName);
      if (rc == 0) rc = CORE_ERR_WRITE_FAILED;
    }
  }
  return rc;
}

uint32_t hbaDiag_displayConnectionErrors() {
  LOG_ENTER();
  const auto rc = static_cast<uint32_t>(displayConnectionErrors_Implementation(
      static_cast<uint32_t>(HBA_getCurrentInstance()), kAllTargets, nullptr, 1));
  if (checkPause() == 0) ui_pause(nullptr);
  return rc;
}

uint32_t hbaDiag_exportConnectionErrors() {
  LOG_ENTER();
  PRINT("Enter the filename to save the connection error log to:");
  // The extra byte is for the terminator. Starting empty means that input which stores nothing
  // ends in the invalid-name branch.
  char fileName[kExportFileNameSize + 1] = "";
  ui_readUserInput(fileName, sizeof fileName);
  if (fileName[0] == '\0') {
    PRINT("That filename is invalid.\n");
    return 0;
  }
  const auto rc = static_cast<uint32_t>(displayConnectionErrors_Implementation(
      static_cast<uint32_t>(HBA_getCurrentInstance()), kAllTargets, fileName, 1));
  if (checkPause() == 0) ui_pause(nullptr);
  return rc;
}

// For example, 1 day, 2 hours, 3 minutes and 4 seconds give 86400 + 7200 + 180 + 4 = 93784.
uint64_t to_secs(uint64_t days, uint64_t hours, uint64_t minutes, uint64_t seconds) {
  return days * kSecondsPerDay + hours * kSecondsPerHour + minutes * kSecondsPerMinute + seconds;
}
