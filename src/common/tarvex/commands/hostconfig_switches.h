// Handlers of the switches that save the host's configuration into an XML file (-save) and
// import parameter sets of one port recorded in such a file onto present ports (-import).
#pragma once

#include <cstdint>

/// -save: writes every loaded port into the -SAVEFILE file through the writer the export uses, the
/// file replaced as a whole. "Invalid file name: NULL.\n" and 110 without a name; "Unable to open
/// %s for writing.\n" and 110 when it cannot be opened; 125 when a line or the write failed (an
/// existing file then stays as it was); then the success or failure line. 0, 110 or 125.
uint32_t cl_saveHost();
/// Exactly one argument, the file name, stored in -SAVEFILE; else 100.
uint32_t cl_saveHost_params(uint32_t count, char** arguments);

/// -import: the destinations of -LISTOFDESTINATIONHBA ("ALL", or numbers separated by "," or
/// ";"), each validated as a present port, made current and imported with its messages. Every
/// destination is tried; the result is the first failure, 0 when all succeeded, 100 when every
/// destination was skipped; 103 for ALL without ports, 100 when no named port is present.
uint32_t cl_importHba();
/// Exactly four arguments: destinations, source number, letters (checked: "A" or distinct
/// letters of "HFNITCB", B only with T) and file name, into their option rows; else 100.
uint32_t cl_importHba_params(uint32_t count, char** arguments);

/// One destination: reads the -SAVEFILE file (its failure), 147 without records, 149 for a source
/// number outside them, 100 without letters or destination record; the chip-family rule (100 for
/// a pair it cannot carry); then "A" as H, N, I, F, commit, C, T, B, or the letters by
/// `hbaImport_applySelection`. Releases the records on every return. The import's result.
int32_t cl_importHba_implementation(uint32_t destination, uint32_t source);
