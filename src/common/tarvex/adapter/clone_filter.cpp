// Which parameter sets an import may copy from one model to another. The first pair that matches
// decides; a pair that is not listed cannot be imported.
#include "adapter/clone_filter.h"

#include <cstring>

#include "base/ids.h"
#include "core/core_errors.h"

namespace {

constexpr int32_t kCannotImport = 100;

/// Destinations of a pair.
enum class Destination : uint8_t {
  kJ315,
  kJ327,
  kJ339,
  kConverged,
};

struct ClonePair {
  int32_t source;
  Destination destination;
  const char* removed;
};

// Sets a pair cannot copy: F firmware, B boot, N network, T targets.
constexpr ClonePair kClonePairs[] = {
    {kModelJ315, Destination::kJ327, "FB"},      {kModelJ315, Destination::kJ339, "FB"},
    {kModelJ315, Destination::kConverged, "FB"}, {kModelJ327, Destination::kJ315, "FB"},
    {kModelJ327, Destination::kJ339, "F"},       {kModelJ327, Destination::kConverged, "F"},
    {kModelJ339, Destination::kJ315, "NTFB"},    {kModelJ339, Destination::kConverged, "NTFB"},
    {kModelJ339, Destination::kJ327, "NTF"},
};

bool destinationIs(Destination destination, uint32_t model) {
  const auto code = static_cast<int32_t>(model);
  switch (destination) {
    case Destination::kJ315:
      return code == kModelJ315;
    case Destination::kJ327:
      return code == kModelJ327;
    case Destination::kJ339:
      return code == kModelJ339;
    case Destination::kConverged:
      return CORE_IsiSCSIGen2ChipSupported(code) != 0;
  }
  return false;
}

}  // namespace

void cl_eliminate_chars(char* output, uint64_t size, const char* text, const char* remove) {
  if (output == nullptr || size == 0) return;
  memset(output, 0, size);
  if (text == nullptr) return;
  uint64_t written = 0;
  for (const char* next = text; *next != '\0' && written + 1 < size; ++next) {
    if (remove != nullptr && strchr(remove, *next) != nullptr) continue;
    output[written++] = *next;
  }
}

void eliminate_imports(char* output, uint64_t size, const char* request, const char* remove) {
  const char* sets = request != nullptr && request[0] == 'A' ? kAllImportSets : request;
  cl_eliminate_chars(output, size, sets, remove);
}

int32_t HBA_get_clone_operations(int32_t sourceModel, uint32_t destinationModel,
                                 const char* request, char* output, uint64_t size) {
  if (sourceModel == static_cast<int32_t>(destinationModel)) {
    // The caller expands "A" for the same model.
    cl_eliminate_chars(output, size, request, "");
    return 0;
  }
  for (const ClonePair& pair : kClonePairs) {
    if (pair.source == sourceModel && destinationIs(pair.destination, destinationModel)) {
      eliminate_imports(output, size, request, pair.removed);
      return 0;
    }
  }
  return kCannotImport;
}
