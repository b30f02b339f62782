/*
 * Saves a port's statistics record as a baseline file and later turns fresh readings into the
 * counts since that save. A reset reads the current record, signs a header with the model and
 * table instance, and writes both to a file named after the level, the instance and the login.
 * When statistics are shown, stats_applyBaseline reads the file back, ignores it if header or size
 * do not match, deletes it if a compared counter has fallen, and otherwise overwrites the reading
 * with the difference. The family's run tables decide which fields take part, separately for port
 * and adapter level. File names live in one static buffer, so a name must be used before the next
 * one is built.
 */
#include "diag/stats_baseline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/ids.h"
#include "core/core_errors.h"
#include "core/host_services.h"
#include "core/trace.h"
#include "diag/byte_order.h"
#include "diag/stats_display.h"
#include "ports/port_table.h"

namespace {

// The id is used directly as the index, so the rows of the table must stand in the order of
// StatsFamilyId.
const StatsFamily& familyOf(StatsFamilyId id) { return kStatsFamilyTable[id]; }

std::span<const StatsComparedRun> comparedRuns(const StatsFamily& family, uint32_t portLevel) {
  return portLevel != 0 ? family.comparedPort : family.comparedHba;
}

/// The value of field `index` of a run.
uint64_t fieldValue(const void* record, const StatsComparedRun& run, uint32_t index) {
  // Holds one field, so a run's width must be 4 or 8. Field 3 of a run at offset 16 with width 4
  // is taken from byte 16 + 3 * 4 = 28; copying by bytes puts no alignment demand on the record.
  uint8_t bytes[sizeof(uint64_t)] = {};
  memcpy(bytes, static_cast<const uint8_t*>(record) + run.offset + index * run.width, run.width);
  // Works on the local copy, so the record itself keeps its byte order.
  if (run.reversed) hbaDiag_chg_endian(bytes, run.width);
  // A 4-byte field is read as uint32_t and then widened, so both widths compare as plain 64-bit
  // numbers.
  if (run.width == sizeof(uint32_t)) {
    uint32_t value = 0;
    memcpy(&value, bytes, sizeof value);
    return value;
  }
  uint64_t value = 0;
  memcpy(&value, bytes, sizeof value);
  return value;
}

// The inverse of fieldValue: the value is narrowed first and reordered second, so the field ends
// up in the byte order the record uses. Narrowing a difference of two 4-byte fields loses nothing,
// since stats_A_minus_B never gives more than its first argument.
void storeField(void* record, const StatsComparedRun& run, uint32_t index, uint64_t value) {
  uint8_t bytes[sizeof(uint64_t)] = {};
  if (run.width == sizeof(uint32_t)) {
    const auto narrow = static_cast<uint32_t>(value);
    memcpy(bytes, &narrow, sizeof narrow);
  } else {
    memcpy(bytes, &value, sizeof value);
  }
  if (run.reversed) hbaDiag_chg_endian(bytes, run.width);
  memcpy(static_cast<uint8_t*>(record) + run.offset + index * run.width, bytes, run.width);
}

/// Reads exactly `size` bytes unless the file ends first; the bytes read.
size_t readUpTo(int fd, void* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t count =
        TEMP_FAILURE_RETRY(read(fd, static_cast<uint8_t*>(buffer) + done, size - done));
    // End of file and a read error both stop the loop; the caller sees either one as a count below
    // the size it asked for.
    if (count <= 0) break;
    done += static_cast<size_t>(count);
  }
  return done;
}

/// The record size a device code's baseline must have; 0 for a code of no family.
uint32_t expectedRecordSize(uint32_t model) {
  const auto code = static_cast<int32_t>(model);
  if (code == kModelJ339) return sizeof(HBASTATS_J339);
  if (CORE_IsiSCSIGen2ChipSupported(code)) return sizeof(HBASTATS_Y512);
  if (code == kModelJ327) return sizeof(HBASTATS_J327EXT);
  if (code == kModelJ315) return sizeof(HBASTATS_J315);
  return 0;
}

/// Deletes a baseline; the unlink failure traced. 0 or the error number.
int removeBaseline(const char* name) {
  if (unlink(name) == 0) return 0;
  // Saved at once, because the trace calls below may change errno.
  const int error = errno;
  LOG_TRACE("Issue with unlink: %s for file: %s\n", strerror(error), name);
  LOG_TRACE("unlink returned errno = %d (%s)\n", error, strerror(error));
  return error;
}

}  // namespace

// Returns a static buffer that the next call overwrites. A name that does not fit comes back as an
// empty string, which stats_openBaseline refuses.
const char* stats_get_reset_file_name(uint32_t instance, uint32_t portLevel) {
  static char name[kBaselineNameMax + 1];
  LOG_TRACE("stats_get_reset_file_name function - hbaLevel value %d \n",
            static_cast<int>(portLevel));
  char login[kBaselineLoginMax + 2] = {};
  uint32_t size = sizeof login;
  // The login makes the baseline a per-user one. Instance 3 with login root gives a name ending in
  // ".3.root" plus the suffix; without a login the second dot goes too, leaving ".3" plus the
  // suffix.
  const bool known = OS_get_usr_name(login, &size) == 0 && login[0] != '\0';
  const int length =
      snprintf(name, sizeof name, "%s/%s%s.%u%s%s%s", kBaselineDirectory, kBaselineStem,
               portLevel != 0 ? kBaselinePortLevel : kBaselineHbaLevel, instance, known ? "." : "",
               known ? login : "", kBaselineSuffix);
  // A cut name could be another user's file.
  if (length < 0 || static_cast<size_t>(length) > kBaselineNameMax) name[0] = '\0';
  LOG_TRACE("stats_get_reset_file_name function - updated filename  %s \n", name);
  return name;
}

// Clears the whole header before setting its four fields, because stats_set_stats writes all of
// its bytes to the file. A null header is ignored.
void mksign(statsBaselineHeader_t* header, uint32_t model, uint32_t instance) {
  if (header == nullptr) return;
  *header = {};
  header->magic = kBaselineMagic;
  header->model = model;
  header->instance = instance;
  header->constant = kBaselineConstant;
}

UniqueFd stats_openBaseline(const char* name, bool forWrite) {
  if (name == nullptr || name[0] == '\0') {
    // An empty name is what stats_get_reset_file_name leaves for one that was too long, hence this
    // error number.
    errno = ENAMETOOLONG;
    return UniqueFd{};
  }
  // O_NONBLOCK keeps the open from waiting on a FIFO, and O_NOFOLLOW makes it fail on a symbolic
  // link. O_TRUNC is not among the flags: truncation waits until the checks below have passed, so
  // a file that fails them keeps its contents.
  const int flags =
      O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (forWrite ? O_WRONLY | O_CREAT : O_RDONLY);
  UniqueFd file(open(name, flags, kBaselineFileMode));
  if (!file) {
    if (errno == ELOOP) errno = EPERM;  // a link where the file should be is no missing file
    return file;
  }
  struct stat info {};
  // Checks the open descriptor rather than the name, so the file examined is the one then read or
  // written. It must be a regular file with a single link, owned by the effective user.
  if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 ||
      info.st_uid != geteuid()) {
    errno = EPERM;
    return UniqueFd{};
  }
  // Without this, a longer old baseline would leave its tail behind the new record.
  if (forWrite && ftruncate(file.get(), 0) != 0) return UniqueFd{};
  return file;
}

int32_t stats_set_stats(const char* name, const statsBaselineHeader_t* header, const void* record,
                        uint32_t recordSize) {
  if (header == nullptr || record == nullptr) return 1;
  UniqueFd file = stats_openBaseline(name, true);
  if (!file) return 1;
  const Bytes head(reinterpret_cast<const uint8_t*>(header), sizeof *header);
  const Bytes body(static_cast<const uint8_t*>(record), recordSize);
  // The header goes first, as stats_get_stats expects. A write that breaks off leaves a short
  // file, which the reader then refuses.
  if (writeAll(file.get(), head) != 0 || writeAll(file.get(), body) != 0) return 1;
  // The result of the close counts too, since a delayed write error may only be reported there.
  return file.close() == 0 ? 0 : 1;
}

// The record may be partly filled when this returns 1, so its contents count only after a 0.
int32_t stats_get_stats(const char* name, const statsBaselineHeader_t* expected, void* record,
                        uint32_t recordSize) {
  if (expected == nullptr || record == nullptr) return 1;
  UniqueFd file = stats_openBaseline(name, false);
  if (!file) return 1;
  LOG_AT(TraceLevel::Low, "inside stats get stats function\n");
  statsBaselineHeader_t header{};
  if (readUpTo(file.get(), &header, sizeof header) != sizeof header) {
    LOG_AT(TraceLevel::Low, "read size not 1\n");
    return 1;
  }
  // The magic is compared with the constant as well, so an expected header that mksign did not
  // fill is refused even if the file agrees with it. Model and instance keep out a baseline taken
  // from another adapter.
  if (header.magic != expected->magic || header.magic != kBaselineMagic ||
      header.constant != expected->constant || header.instance != expected->instance ||
      header.model != expected->model) {
    LOG_AT(TraceLevel::Low, "No Good\n");
    return 1;
  }
  const uint32_t needed = expectedRecordSize(expected->model);
  // A size of 0 means the model belongs to no known family, and the caller's record size is then
  // taken as it is.
  if (needed != 0 && needed != recordSize) {
    LOG_AT(TraceLevel::Low, "No Good-level2\n");
    return 1;
  }
  if (readUpTo(file.get(), record, recordSize) != recordSize) {
    LOG_AT(TraceLevel::Low, "No Good level 2\n");
    return 1;
  }
  return 0;
}

// Counts the compared fields that are now below their baseline; equal values do not count. A null
// record gives -1, so a caller that tests for non-zero treats it like a fallen counter.
int32_t stats_negativeCount(const StatsFamily& family, const void* current, const void* baseline,
                            uint32_t portLevel) {
  if (current == nullptr || baseline == nullptr) return -1;
  int32_t count = 0;
  for (const StatsComparedRun& run : comparedRuns(family, portLevel))
    for (uint32_t index = 0; index < run.count; ++index)
      if (fieldValue(current, run, index) < fieldValue(baseline, run, index)) ++count;
  return count;
}

// Writes only the fields in the runs of the chosen level; the other bytes of `difference` stay as
// the caller left them.
int32_t stats_difference(const StatsFamily& family, void* difference, const void* current,
                         const void* baseline, uint32_t portLevel) {
  if (difference == nullptr || current == nullptr || baseline == nullptr) return CORE_ERR_INV;
  for (const StatsComparedRun& run : comparedRuns(family, portLevel))
    for (uint32_t index = 0; index < run.count; ++index)
      storeField(
          difference, run, index,
          stats_A_minus_B(fieldValue(current, run, index), fieldValue(baseline, run, index)));
  return 0;
}

// The J315, J327 and J339 wrappers, here and for the differences below, pass level 0 and so use
// the adapter-level runs; the Y512 pair lets its caller choose.
int32_t stats_J315_neg_cnt(const HBASTATS_J315* current, const HBASTATS_J315* baseline) {
  return stats_negativeCount(familyOf(kStatsJ315), current, baseline, 0);
}
int32_t stats_J327_neg_cnt(const HBASTATS_J327EXT* current, const HBASTATS_J327EXT* baseline) {
  return stats_negativeCount(familyOf(kStatsJ327), current, baseline, 0);
}
int32_t stats_J339_neg_cnt(const HBASTATS_J339* current, const HBASTATS_J339* baseline) {
  return stats_negativeCount(familyOf(kStatsJ339), current, baseline, 0);
}
int32_t stats_Y512_neg_cnt(const HBASTATS_Y512* current, const HBASTATS_Y512* baseline,
                           uint32_t portLevel) {
  return stats_negativeCount(familyOf(kStatsY512), current, baseline, portLevel);
}
int32_t stats_J315_diff(HBASTATS_J315* difference, const HBASTATS_J315* current,
                        const HBASTATS_J315* baseline) {
  return stats_difference(familyOf(kStatsJ315), difference, current, baseline, 0);
}
int32_t stats_J327_diff(HBASTATS_J327EXT* difference, const HBASTATS_J327EXT* current,
                        const HBASTATS_J327EXT* baseline) {
  return stats_difference(familyOf(kStatsJ327), difference, current, baseline, 0);
}
int32_t stats_J339_diff(HBASTATS_J339* difference, const HBASTATS_J339* current,
                        const HBASTATS_J339* baseline) {
  return stats_difference(familyOf(kStatsJ339), difference, current, baseline, 0);
}
int32_t stats_Y512_diff(HBASTATS_Y512* difference, const HBASTATS_Y512* current,
                        const HBASTATS_Y512* baseline, uint32_t portLevel) {
  return stats_difference(familyOf(kStatsY512), difference, current, baseline, portLevel);
}

// Stops at 0 instead of wrapping: 9 and 7 give 2, while 7 and 9 give 0.
uint64_t stats_A_minus_B(uint64_t a, uint64_t b) { return a > b ? a - b : 0; }
uint32_t stats_A_minus_B_v2(uint32_t a, uint32_t b) { return a > b ? a - b : 0; }

// Reports no result: `current` changes only in the last step, so after any earlier return it still
// holds the full counts.
void stats_applyBaseline(const StatsFamily& family, uint32_t hbaModel, uint32_t tableInst,
                         uint32_t portLevel, void* current, void* baseline, void* difference) {
  statsBaselineHeader_t expected{};
  mksign(&expected, hbaModel, tableInst);
  const char* name = stats_get_reset_file_name(tableInst, portLevel);
  if (stats_get_stats(name, &expected, baseline, family.recordSize) != 0) return;
  // Must come before the subtraction, which turns a fallen counter into 0 and would hide that the
  // baseline no longer fits.
  if (stats_negativeCount(family, current, baseline, portLevel) != 0) {
    // The adapter's counters were cleared or wrapped since the reset.
    removeBaseline(stats_get_reset_file_name(tableInst, portLevel));
    return;
  }
  if (stats_difference(family, difference, current, baseline, portLevel) != 0) return;
  // Copies the whole record and not just the compared runs, so fields outside them take whatever
  // the caller's `difference` buffer held on entry.
  memcpy(current, difference, family.recordSize);
}

int32_t stats_reset_statistics_implementation(uint32_t instance, uint32_t portLevel) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_HBAINV;
  const StatsFamily* family = stats_familyOfModel(hba->hbaModel);
  // A model without a statistics family has nothing to save, and that counts as success.
  if (family == nullptr) return 0;
  // Words of 64 bits give the record its alignment. The record size must be a multiple of 8,
  // because the division drops any remainder.
  std::vector<uint64_t> record(family->recordSize / sizeof(uint64_t));
  // A failed read returns before the file is opened, so an earlier baseline stays as it was.
  if (const int32_t result = stats_getCurrent(*family, instance, record.data())) return result;
  // The file name and the header use the port's table instance, not the `instance` argument; the
  // undo below builds its name the same way, or it would miss the file.
  const auto tableInst = static_cast<uint32_t>(hba->tableInst);
  statsBaselineHeader_t header{};
  mksign(&header, hba->hbaModel, tableInst);
  return stats_set_stats(stats_get_reset_file_name(tableInst, portLevel), &header, record.data(),
                         family->recordSize);
}

int32_t stats_UNreset_statistics_implementation(uint32_t instance, uint32_t portLevel) {
  const hbaEntry_t* hba = HBA_getHBA(static_cast<int32_t>(instance));
  if (hba == nullptr) return CORE_ERR_HBAINV;
  const char* name = stats_get_reset_file_name(static_cast<uint32_t>(hba->tableInst), portLevel);
  const int error = removeBaseline(name);
  // A baseline that does not exist is already undone, so ENOENT counts as success.
  return error == 0 || error == ENOENT ? 0 : 1;
}

int32_t stats_reset(uint32_t /*instance*/) { return CORE_ERR_INV; }

// A round trip through the writer and the reader with a zeroed record. The file is created in the
// working directory and is left there afterwards.
int32_t stats_J339_set_reset_values() {
  constexpr const char* kName = "temp1.bin";
  HBASTATS_J339 written{};
  HBASTATS_J339 read{};
  statsBaselineHeader_t header{};
  mksign(&header, static_cast<uint32_t>(kModelJ339), 0);
  int32_t result = stats_set_stats(kName, &header, &written, sizeof written);
  // The read is skipped after a failed write; the lines below print in either case, then showing
  // the zeroes `read` was initialised with.
  if (result == 0) result = stats_get_stats(kName, &header, &read, sizeof read);
  printf("SIZE=%u (%u)\n", static_cast<unsigned>(sizeof read),
         static_cast<unsigned>(sizeof header + sizeof read));
  printf("A.RxAsyncTargetResets= %lu\n", static_cast<unsigned long>(read.words[0]));
  return result;
}
