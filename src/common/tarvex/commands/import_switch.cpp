// The -import switch: parameter sets of one port record of a host-configuration file applied onto
// each destination port in turn, narrowed by the chip-family rule between different models and
// committed through the adapter model.
#include <cstdio>
#include <cstring>

#include "adapter/clone_filter.h"
#include "adapter/commit.h"
#include "commands/command_frame.h"
#include "commands/hostconfig_switches.h"
#include "core/core_errors.h"
#include "core/trace.h"
#include "hostconfig/destination_lists.h"
#include "hostconfig/host_reader.h"
#include "hostconfig/import_sets.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

/// Destinations, source number, letters and file name.
constexpr uint32_t kImportArguments = 4;
/// Room for a request: "A" or the seven letters, and the terminator.
constexpr uint32_t kRequestRoom = kImportSetCount + 1;
/// Room for an instance written as decimal text.
constexpr uint32_t kInstanceTextRoom = 12;

const char* optionValueText(uint32_t row) {
  return static_cast<const char*>(paramTable[row].value);
}

/// Stores the argument through the row's set callback and tests it with its check callback.
uint32_t storeArgument(uint32_t row, const char* text) {
  const paramEntry_t& entry = paramTable[row];
  const uint32_t stored = entry.set != nullptr ? entry.set(text) : kParamInvalid;
  if (stored != kParamOk) return stored;
  return entry.check != nullptr ? entry.check() : kParamOk;
}

/// The destination list of the -LISTOFDESTINATIONHBA text with its messages; 0 when it names a
/// present port.
uint32_t destinationsOf(const char* text, PortList& destinations) {
  PortList numbers = emptyPortList();
  const uint32_t parsed = app_ALL_or_numberS(text, numbers.data(), kImportRecordSlots);
  if (parsed == kPortListAll) {
    if (get_hba_instances_for_ports(destinations.data()) == CORE_STATUS_GOOD) return kParamOk;
    LOG_WARNING("No hbas were detected by tarvex\n");
    return CORE_ERR_NO_HBA;
  }
  if (parsed != kParamOk) return CORE_ERR_INV;
  if (create_hba_list_based_on_user_input(numbers.data(), destinations.data()) ==
      CORE_STATUS_GOOD) {
    return kParamOk;
  }
  LOG_WARNING("The hbas specified by user were not detected by tarvex\n");
  return CORE_ERR_INV;
}

/// Request "A" between equal models: the first four sets, a commit, then the tables.
int32_t importEverySet(hbaEntry_t* destination, const hbaEntry_t* source) {
  for (importParam_t& row : Parameters) row.selected = 1;
  const auto instance = static_cast<uint32_t>(destination->tableInst);
  // The boot question answered before the targets were removed holds only for this import.
  struct AnswerScope {
    ~AnswerScope() { HBA_setBootQuestionAnswered(0); }
  } answerScope;
  for (uint32_t row = kImportHbaLevel; row <= kImportFirmware; ++row) {
    Parameters[row].set(destination, source, nullptr);
  }
  if (const int32_t rc = HBA_SaveHBASettings(instance); rc != CORE_STATUS_GOOD) return rc;
  for (uint32_t row = kImportChap; row < kImportSetCount; ++row) {
    const int32_t rc = Parameters[row].set(destination, source, nullptr);
    if (rc == kImportDeclined) return CORE_STATUS_GOOD;
    if (rc != CORE_STATUS_GOOD) return rc;
  }
  return HBA_SaveHBASettings(instance);
}

/// The letters of a request (any character not a set letter is ignored).
void selectLetters(const char* request) {
  for (const char* letter = request; *letter != '\0'; ++letter) {
    const uint32_t row = importSetOfLetter(*letter);
    if (row < kImportSetCount) Parameters[row].selected = 1;
  }
}

}  // namespace

uint32_t cl_importHba_params(uint32_t count, char** arguments) {
  if (count != kImportArguments) return CORE_ERR_INV;
  const uint32_t rows[kImportArguments] = {kOptDestinationList, kOptSourceHba, kOptImportParams,
                                           kOptSaveFile};
  for (uint32_t i = 0; i < kImportArguments; ++i) {
    if (storeArgument(rows[i], arguments[i]) != kParamOk) return CORE_ERR_INV;
  }
  return kParamOk;
}

int32_t cl_importHba_implementation(uint32_t destination, uint32_t source) {
  ParsedPorts records{};
  struct Release {
    ParsedPorts& records;
    ~Release() { hbaImport_freeHbas(records); }
  } release{records};

  uint32_t count = 0;
  const int32_t read = hbaImport_ImportHbaFromFile(records, &count, optionValueText(kOptSaveFile));
  if (read != CORE_STATUS_GOOD) return read;
  if (count == 0) return CORE_ERR_NO_IMP_HBAS;
  if (source >= count || source >= kImportRecordSlots) return CORE_ERR_INVALID_SOURCE_HBA;
  const char* letters = optionValueText(kOptImportParams);
  hbaEntry_t* port = HBA_getHBA(static_cast<int32_t>(destination));
  const hbaEntry_t* recorded = records[source].get();
  if (letters == nullptr || letters[0] == '\0' || port == nullptr || recorded == nullptr) {
    return CORE_ERR_INV;
  }

  char request[kRequestRoom] = {};
  strncpy(request, letters, kRequestRoom - 1);
  if (port->hbaModel != recorded->hbaModel) {
    LOG_AT(TraceLevel::Low,
           "source hba chip family %x (inst %d) not equal to destination hba hip family %x (inst "
           "%d)\n",
           recorded->hbaModel, source, port->hbaModel, destination);
    char carried[kRequestRoom] = {};
    if (HBA_get_clone_operations(static_cast<int32_t>(recorded->hbaModel), port->hbaModel, letters,
                                 carried, sizeof carried) != CORE_STATUS_GOOD) {
      LOG_ERROR(
          "OPERATION NOT DEFINED for one or more chip family; source hba chip family %x (inst %d) "
          "not equal to destination hba hip family %x (inst %d); Skipping import\n",
          recorded->hbaModel, source, port->hbaModel, destination);
      return CORE_ERR_INV;
    }
    memcpy(request, carried, sizeof request);
  }

  hbaImport_clearSelection();
  if (strcmp(request, "A") == 0) return importEverySet(port, recorded);
  selectLetters(request);
  return hbaImport_applySelection(port, recorded, nullptr, HBA_SaveHBASettings);
}

uint32_t cl_importHba() {
  const char* text = optionValueText(kOptDestinationList);
  if (text == nullptr) return CORE_ERR_INV;
  PortList destinations = emptyPortList();
  if (const uint32_t rc = destinationsOf(text, destinations); rc != kParamOk) return rc;
  const auto source = static_cast<uint32_t>(optionNumber(kOptSourceHba));

  // Every destination is tried; the first failure is the command's result.
  uint32_t result = CORE_STATUS_GOOD;
  for (uint32_t at = 0; at < kImportRecordSlots && destinations[at] != kListEnd; ++at) {
    const uint32_t destination = destinations[at];
    char instanceText[kInstanceTextRoom];
    snprintf(instanceText, sizeof instanceText, "%u", destination);
    char* arguments[] = {instanceText};
    uint32_t rc = CORE_STATUS_GOOD;
    if (cl_ReqHba(1, arguments) != kParamOk) {
      LOG_ERROR("Suspected inst %d\n", destination);
      rc = CORE_ERR_INV;
    } else {
      PRINT("About to import from file hba inst %d to hba inst %d\n", source, destination);
      rc = static_cast<uint32_t>(cl_importHba_implementation(destination, source));
      if (rc == CORE_STATUS_GOOD) {
        PRINT("Successful import from file hba inst %d to hba inst %d\n", source, destination);
      } else {
        LOG_ERROR("Unsuccessful import from file hba inst %d to hba inst %d\n", source,
                  destination);
      }
    }
    if (result == CORE_STATUS_GOOD) result = rc;
  }
  return result;
}
