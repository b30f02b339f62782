// The model and version an image file names, read without a port: the version of an image for a
// given model (a converged image's report, or a first-generation download header), and the model
// code and version of a first-generation firmware file. No lock; traces go to the current trace
// device.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "api/dump_api.h"
#include "api/firmware_update.h"
#include "api/flash_api.h"
#include "base/ids.h"
#include "base/text.h"
#include "base/trace.h"
#include "osdep/file.h"
#include "oxfu/flash_update.h"
#include "oxfu/oxfu_status.h"

namespace {

/// The largest image file read whole.
constexpr off_t kImageFileLimit = off_t{1} << 30;
constexpr int kHeaderAccepted = 0;

/// How a model's image version is found, and which image models a first-generation one takes.
enum class VersionSource : uint8_t { kReport, kDownloadHeader };
struct ImageVersionRow {
  int32_t model;
  VersionSource source;
  int32_t images[2];  ///< the download header's models it takes; 0 ends the list
};
/// A J339 takes the J327's images as well as its own, as its update does.
constexpr ImageVersionRow kImageVersionRows[] = {
    {kModelY512, VersionSource::kReport, {}},
    {kModelY623, VersionSource::kReport, {}},
    {kModelY734, VersionSource::kReport, {}},
    {kModelJ315, VersionSource::kDownloadHeader, {kModelJ315}},
    {kModelJ327, VersionSource::kDownloadHeader, {kModelJ327}},
    {kModelJ339, VersionSource::kDownloadHeader, {kModelJ327, kModelJ339}},
};

const ImageVersionRow* rowOfModel(int32_t model) {
  for (const ImageVersionRow& row : kImageVersionRows) {
    if (row.model == model) return &row;
  }
  return nullptr;
}

bool takesImage(const ImageVersionRow& row, int32_t image) {
  return image != 0 &&
         std::find(std::begin(row.images), std::end(row.images), image) != std::end(row.images);
}

/// Reads from the file's current place until `bytes` is full or the file ends; the bytes read,
/// or -1 for a failed read.
ssize_t readUpTo(int fd, std::span<uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = TEMP_FAILURE_RETRY(read(fd, bytes.data() + done, bytes.size() - done));
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

/// Reads the whole file into `image`: `RVXGT_BAD_FILENAME` for a file that cannot be opened, sized
/// or read, `RVXGT_OUT_OF_MEMORY` for one too large to hold.
RVXGT_STATUS readWholeImage(const char* path, ByteBuffer& image) {
  UniqueFd file(open(path, O_RDONLY | O_CLOEXEC));
  struct stat status {};
  // A directory opens, but holds no image.
  if (!file || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    DEV_ERROR("unable to open file [%s]", path);
    return RVXGT_BAD_FILENAME;
  }
  const off_t end = lseek(file.get(), 0, SEEK_END);
  if (end < 0 || lseek(file.get(), 0, SEEK_SET) != 0) {
    DEV_ERROR("fseek failed on image [%s]", path);
    return RVXGT_BAD_FILENAME;
  }
  if (end > kImageFileLimit) return RVXGT_OUT_OF_MEMORY;
  image.assign(static_cast<size_t>(end), 0);
  const ssize_t got = readUpTo(file.get(), image);
  if (got < 0) {
    DEV_ERROR("unable to open file [%s]", path);
    return RVXGT_BAD_FILENAME;
  }
  // A file that shrank while it was read is taken as far as it went.
  image.resize(static_cast<size_t>(got));
  return RVXGT_NONE;
}

/// The first characters of a converged image's first reported version into bytes 0 to 15.
RVXGT_STATUS reportedVersion(const ByteBuffer& image, char* version) {
  OXFU_IMAGE_VERSIONS report{};
  const uint32_t status =
      oxfuGetFirmwareImageVersion(&report, static_cast<uint32_t>(image.size()), image.data());
  memcpy(version, &report, kImageVersionReportChars);
  return cnaOXFUStatusToIrvxStatus(status);
}

/// A first-generation download header for one of the row's image models: its version over zeros
/// in bytes 16 to 31.
RVXGT_STATUS headerVersion(const ImageVersionRow& row, const ByteBuffer& image, char* version) {
  int32_t imageModel = 0;
  char text[kDownloadVersionTextSize] = {};
  if (oxutil_ValidateDownloadHeader(RVGetTraceDevice(), image.data(),
                                    static_cast<uint32_t>(image.size()), kHeaderReport, &imageModel,
                                    text) != kHeaderAccepted ||
      !takesImage(row, imageModel)) {
    return RVXGT_WRONG_IMAGE_TYPE;
  }
  copyText(std::span<char>(version + kImageVersionReportChars, kImageVersionReportChars),
           textOf(std::span<const char>(text)).substr(0, kJxxxImageVersionChars));
  return RVXGT_NONE;
}

}  // namespace

RVXGT_STATUS RVGetFileImageVerV2(int32_t model, const char* path, char* version) {
  if (version == nullptr || model == 0) return RVXGT_INVALID_PARAMETER;
  if (path == nullptr) return RVXGT_BAD_FILENAME;
  ByteBuffer image;
  const RVXGT_STATUS status = readWholeImage(path, image);
  if (status != RVXGT_NONE) return status;
  const ImageVersionRow* row = rowOfModel(model);
  if (row == nullptr) return RVXGT_INVALID_PARAMETER;
  return row->source == VersionSource::kReport ? reportedVersion(image, version)
                                               : headerVersion(*row, image, version);
}

RVXGT_STATUS RVGetImageModel(RVXGT_HANDLE /*device*/, const char* path, ImageModel* model) {
  if (model == nullptr) return RVXGT_INVALID_PARAMETER;
  UniqueFd file(path != nullptr ? open(path, O_RDONLY | O_CLOEXEC) : -1);
  if (!file) {
    DEV_REFUSAL("RVGetImageModel: bad filename = %s\n", path != nullptr ? path : "");
    return RVXGT_BAD_FILENAME;
  }
  ByteBuffer probe(kImageModelProbe, 0);
  const ssize_t got = readUpTo(file.get(), probe);
  if (got < 0) {
    DEV_REFUSAL("RVGetImageModel: bad filename = %s\n", path);
    return RVXGT_BAD_FILENAME;
  }
  file.close();
  // Only what the file holds is a header; the zeros behind a short file are not.
  int32_t code = 0;
  char text[kDownloadVersionTextSize] = {};
  if (oxutil_ValidateDownloadHeader(RVGetTraceDevice(), probe.data(), static_cast<uint32_t>(got),
                                    kHeaderReport, &code, text) != kHeaderAccepted) {
    DEV_REFUSAL("RVGetImageModel: bad image\n");
    return RVXGT_WRONG_IMAGE_TYPE;
  }
  // A header with a model number of none of the first-generation models names model 0.
  *model = ImageModel{};
  model->model = static_cast<uint32_t>(code);
  copyText(std::span<char>(model->version), textOf(std::span<const char>(text)));
  return RVXGT_NONE;
}
