// The interactive import: the read of a file, the choice of the source record, the destinations
// and the sets, the network questions, and the import onto each destination; and the port count
// of an export file.
#pragma once

#include <cstdint>

#include "hostconfig/import_sets.h"
#include "hostconfig/parsed_ports.h"

/// Menu handler and Interactive export: reads a file whose name it asks for, runs the dialogue
/// with the current instance kept and put back afterwards, releases the records in every case.
/// The read's failure or the dialogue's result.
uint32_t hbaImport_ImportAndUserInput();

/// Reads the named file only to count its hba sections into `*count`; the read's result, the
/// count written as the reader writes it. A null argument gives 0 and does nothing.
int32_t hbaImport_ImportAndUserInput_GetCount(uint32_t* count, const char* fileName);

/// The dialogue on read records: 100 for a count of 0, three invalid source or destination
/// answers, or end of input at any question; 103 when no current port exists at a commit. Each
/// destination runs on after a failure of another; the result is the first destination's
/// failure (113 for one that is no loaded port), 0 when all succeeded, and 100 when every
/// destination was skipped by the chip-family rule.
int32_t hbaImport_userInputImport(ParsedPorts& records, uint32_t count);

/// Asks the source record: "Please select the HBA you would like to IMPORT from: ", 1 to
/// `count`; three tries. The record's slot, or −1 (100 for the caller) after three invalid
/// answers or at end of input.
int32_t hbaImport_askSource(uint32_t count);
/// Asks the method and fills `destinations`: every loaded port, a typed list, or the current
/// port. 0, or 100 after three counted attempts or at end of input.
int32_t hbaImport_askDestinations(PortList& destinations);
/// Asks yes or no for each row of `Parameters`, selecting the rows answered yes, and writes their
/// letters in table order into `request` (at least kImportSetCount + 1 bytes). 0, or 100 at end of
/// input (nothing selected).
int32_t hbaImport_askSets(char* request);
/// The network questions, asked once for the first destination that applies the network set:
/// the fixed-IPv4 choice (repeated until 1 or 2) and the IPv6 auto-configuration question when
/// both ports are J339 or both converged and the source has fixed IPv6 addresses. 0, or 100 at
/// end of input (the options unchanged).
int32_t hbaImport_askNetworkOptions(const hbaEntry_t& source, const hbaEntry_t& destination,
                                    importNetOptions_t* options);
/// Commits a destination with save-without-asking on, put back afterwards; 103 (the dialogue
/// ends) when no port is current. The commit's result otherwise.
int32_t hbaImport_commitWithoutAsking(uint32_t instance);
