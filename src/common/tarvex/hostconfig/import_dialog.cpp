// The interactive import: the read of a file, the questions about the source, the destinations and
// the sets, and the import onto each destination.
#include "hostconfig/import_dialog.h"

#include <cstring>

#include "adapter/clone_filter.h"
#include "core/core_errors.h"
#include "core/core_utils.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "hostconfig/destination_lists.h"
#include "hostconfig/dialog_answers.h"
#include "hostconfig/host_reader.h"
#include "params/option_table.h"
#include "ports/port_table.h"

namespace {

/// The answers the source and destination questions allow.
constexpr uint32_t kImportAttempts = 3;

enum DestinationMethod : uint32_t {
  kToAllPorts = 1,
  kToTypedList = 2,
  kToCurrentPort = 3,
};

/// The room for a request: the letters of every set and the terminator.
constexpr uint32_t kRequestRoom = kImportSetCount + 1;

void waitForKey() {
  PRINT("Press a key to continue.\n");
  char key[kImportAnswerRoom];
  ui_readUserInput(key, sizeof key);
}

/// The dialogue's result over the destinations: the first failure wins.
struct ImportOutcome {
  int32_t failure = CORE_STATUS_GOOD;
  bool imported = false;  ///< one destination was not skipped by the chip-family rule

  void keep(int32_t rc) {
    imported = true;
    if (failure == CORE_STATUS_GOOD && rc != CORE_STATUS_GOOD) failure = rc;
  }
  int32_t result() const { return imported ? failure : static_cast<int32_t>(CORE_ERR_INV); }
  /// End of input ends the import: an earlier failure stays the result, else 100.
  int32_t ended() const {
    return failure != CORE_STATUS_GOOD ? failure : static_cast<int32_t>(CORE_ERR_INV);
  }
};

/// Selects the rows whose letter `narrowed` holds.
void selectNarrowed(const char* narrowed) {
  hbaImport_clearSelection();
  for (const char* letter = narrowed; *letter != '\0'; ++letter) {
    const uint32_t row = importSetOfLetter(*letter);
    if (row < kImportSetCount) Parameters[row].selected = 1;
  }
}

/// A destination list from the typed port numbers; 0, 100 for a text that is no list (an attempt),
/// or 103 when none of them is loaded (asked again).
int32_t typedDestinations(PortList& destinations) {
  PRINT("Please enter the list of destination ports (comma delimited): ");
  char answer[kImportAnswerRoom];
  if (!readImportAnswer(answer)) return CORE_ERR_INV;
  PortList numbers = emptyPortList();
  if (app_ALL_or_numberS(answer, numbers.data(), kImportRecordSlots) != 0) return CORE_ERR_INV;
  nums_mod_as_index(numbers.data(), kListWords);
  if (create_hba_list_based_on_user_input(numbers.data(), destinations.data()) != 0) {
    LOG_WARNING("Mot all hbas specified by user were detected by tarvex\n");
    return CORE_ERR_NO_HBA;
  }
  return CORE_STATUS_GOOD;
}

}  // namespace

uint32_t hbaImport_ImportAndUserInput() {
  ParsedPorts records;
  struct Release {
    ParsedPorts& records;
    ~Release() { hbaImport_freeHbas(records); }
  } release{records};
  uint32_t count = 0;
  if (const int32_t rc = hbaImport_ImportHbaFromFile(records, &count, nullptr);
      rc != CORE_STATUS_GOOD) {
    return static_cast<uint32_t>(rc);
  }
  // The commits re-read the ports and may leave another one current.
  const int32_t remembered = HBA_getCurrentInstance();
  const int32_t result = hbaImport_userInputImport(records, count);
  HBA_setCurrentInstance(static_cast<uint32_t>(remembered));
  return static_cast<uint32_t>(result);
}

int32_t hbaImport_ImportAndUserInput_GetCount(uint32_t* count, const char* fileName) {
  if (count == nullptr || fileName == nullptr) return CORE_STATUS_GOOD;
  ParsedPorts scratch;
  const int32_t rc = hbaImport_ImportHbaFromFile(scratch, count, fileName);
  hbaImport_freeHbas(scratch);
  return rc;
}

int32_t hbaImport_askSource(uint32_t count) {
  for (uint32_t attempt = 0; attempt < kImportAttempts; ++attempt) {
    PRINT("Please select the HBA you would like to IMPORT from: ");
    char answer[kImportAnswerRoom];
    if (!readImportAnswer(answer)) return -1;
    uint32_t chosen = 0;
    if (decimalAnswer(answer, chosen) && chosen >= 1 && chosen <= count) {
      return static_cast<int32_t>(chosen - 1);
    }
    LOG_ERROR("Invalid input.\n");
    waitForKey();
  }
  return -1;
}

int32_t hbaImport_askDestinations(PortList& destinations) {
  uint32_t attempts = 0;
  while (attempts < kImportAttempts) {
    if (attempts == 0) {
      PRINT("\nYou will now specify the target HBA to import the configuration to.\n");
    } else {
      PRINT("Your input was not valid, please try again\n");
    }
    PRINT("\nPlease select a method for identifying the destination port(s):\n");
    PRINT(
        "\t1) Import to ALL ports.\n\t2) Import to a list of ports (comma delimited).\n\t3) Import "
        "to the currently selected port.\nPlease select an option: ");
    char answer[kImportAnswerRoom];
    if (!readImportAnswer(answer)) return CORE_ERR_INV;
    uint32_t method = 0;
    if (!decimalAnswer(answer, method)) method = 0;
    destinations = emptyPortList();
    switch (method) {
      case kToAllPorts:
        if (get_hba_instances_for_ports(destinations.data()) == CORE_STATUS_GOOD) return 0;
        LOG_WARNING("No hbas were detected.\n");
        break;
      case kToTypedList:
        if (const int32_t rc = typedDestinations(destinations); rc != CORE_ERR_NO_HBA) {
          if (rc == CORE_STATUS_GOOD) return CORE_STATUS_GOOD;
          if (ui_inputEnded() != 0) return CORE_ERR_INV;
          ++attempts;
        }
        break;
      case kToCurrentPort:
        destinations[0] = static_cast<uint32_t>(HBA_getCurrentInstance());
        return CORE_STATUS_GOOD;
      default:
        ++attempts;
        break;
    }
  }
  return CORE_ERR_INV;
}

int32_t hbaImport_askSets(char* request) {
  PRINT(
      "You are now ready to choose which parameters sets to import.\nPlease respond yes (y) or no "
      "(n) to each parameter set:\n");
  hbaImport_clearSelection();
  uint32_t letters = 0;
  request[0] = '\0';
  for (uint32_t row = 0; row < kImportSetCount; ++row) {
    PRINT("\t%s: ", Parameters[row].label);
    char answer[kImportAnswerRoom];
    if (!readImportAnswer(answer)) {
      hbaImport_clearSelection();
      request[0] = '\0';
      return CORE_ERR_INV;
    }
    ui_strToUpper(answer);
    if (utils_theAnswerIsYES(answer) == 1) {
      Parameters[row].selected = 1;
      request[letters++] = kImportSetLetters[row];
      request[letters] = '\0';
    }
  }
  return CORE_STATUS_GOOD;
}

int32_t hbaImport_userInputImport(ParsedPorts& records, uint32_t count) {
  if (count == 0) {
    LOG_WARNING("There were no hbas in this XML file.\n");
    return CORE_ERR_INV;
  }
  if (count > kImportRecordSlots) count = kImportRecordSlots;
  for (uint32_t slot = 0; slot < count; ++slot) {
    if (records[slot] == nullptr) return CORE_ERR_INV;
    // The listing numbers a port by its instance; a recorded port's is its place in the file.
    records[slot]->tableInst = static_cast<int32_t>(slot);
    HBA_displayHBA(records[slot].get(), 1);
  }
  const int32_t chosen = hbaImport_askSource(count);
  if (chosen < 0) return CORE_ERR_INV;
  const hbaEntry_t& source = *records[static_cast<uint32_t>(chosen)];

  PRINT("\n");
  PRINT("\n");
  PRINT("The following hbas are detected on the host:\n");
  if (listHBAs() != 0) return CORE_ERR_INV;
  PortList destinations = emptyPortList();
  if (hbaImport_askDestinations(destinations) != CORE_STATUS_GOOD) return CORE_ERR_INV;
  char request[kRequestRoom] = {};
  if (hbaImport_askSets(request) != CORE_STATUS_GOOD) return CORE_ERR_INV;

  importNetOptions_t options = kImportNetDefaults;
  bool networkAsked = false;
  ImportOutcome outcome;
  for (uint32_t at = 0; at < kImportRecordSlots && destinations[at] != kListEnd; ++at) {
    const uint32_t instance = destinations[at];
    hbaEntry_t* destination = HBA_getHBA(static_cast<int32_t>(instance));
    char narrowed[kRequestRoom] = {};
    if (destination != nullptr &&
        HBA_get_clone_operations(static_cast<int32_t>(source.hbaModel), destination->hbaModel,
                                 request, narrowed, sizeof narrowed) != 0) {
      continue;  // the chip-family rule has no answer for the pair
    }
    PRINT("About to import to hba: %d\n", instance + 1);
    if (destination == nullptr) {
      LOG_ERROR("Target hba is not valid\n");
      outcome.keep(CORE_ERR_HBAINV);
      continue;
    }
    // Every commit would be refused, and the target set removes the port's targets before its
    // commit: end here, before any set has touched the port.
    if (HBA_getCurrentHBA() == nullptr) return CORE_ERR_NO_HBA;
    selectNarrowed(narrowed);
    if (Parameters[kImportNetwork].selected == 1 && !networkAsked) {
      if (hbaImport_askNetworkOptions(source, *destination, &options) != CORE_STATUS_GOOD) {
        hbaImport_clearSelection();
        return outcome.ended();
      }
      networkAsked = true;
    }
    const int32_t rc =
        hbaImport_applySelection(destination, &source, &options, hbaImport_commitWithoutAsking);
    if (rc == CORE_ERR_NO_HBA && HBA_getCurrentHBA() == nullptr) return CORE_ERR_NO_HBA;
    outcome.keep(rc);
  }
  return outcome.result();
}
