// The writer of the host-configuration file: the whole host, one hba section per loaded port,
// and the sections of one port, each written by walking its layout (hostconfig/field_table.h).
// Every line goes through the XML line functions, which escape &, < and > in values. The save of
// the import menu, the export and the -save switch share `hbaImport_writeHostFile`.
#pragma once

#include <cstdint>
#include <cstdio>

#include "hostconfig/field_table.h"
#include "ports/port_record.h"

/// Writes the document into `path` as a whole or not at all: it is built in memory and put in
/// place through the replace-a-file routine, so a failed save leaves an existing regular file as
/// it was. 0; 110 for a null or empty name or a file that cannot be opened for writing (tested
/// before anything is built, without changing an existing file); 125 when any line was refused or
/// the file could not be written. Prints nothing.
int32_t hbaImport_writeHostFile(const char* path);

/// Writes the Host section: for instance 0, 1, ... while `HBA_getHBA` gives a port, its hba
/// section and the comment "End HBA No. %d". 0, or 125 when any line of the document failed,
/// inside an hba section too (a write error always counts).
int32_t hbaImport_WriteHostDocument(FILE* stream);

/// The save of the export and of the menu: `hbaImport_writeHostFile`, with "That filename is
/// invalid.\n" (level 50) for 110, then "Successfully saved Host info to file %s.\n" or "Failed to
/// save Host info to file %s.\n" ("Failed to save Host info to file.\n" without a name) at level 0.
/// 0, 110 or 125.
int32_t hbaImport_SaveHostToFile_Implementation(const char* fileName);
/// The outcome line of a save of `fileName` (which may be null) with `result`, at level 0.
void hbaImport_printSaveOutcome(const char* fileName, int32_t result);

/// Menu handler: "What is the filename you would like to save this Host to? ", one line of at
/// most 255 characters, then the save; end of input gives 100 and writes nothing; a longer line is
/// refused as an invalid name (110), never cut.
uint32_t hbaImport_SaveHostToFile();

/// One hba section: the port section, then the adapter-level values (left out without an
/// adapter-level block). 100 without record or stream (nothing written); −1 when a line failed;
/// else 0.
int32_t hbaImport_SaveXMLHba(FILE* stream, hbaEntry_t* hba);

/// The port section of the record: every row of its layout in order, the CHAP capacity asked once
/// before the first line. 100 without record or stream (nothing written); −1 when a line failed;
/// else 0.
int32_t hbaImport_SaveXMLPort(FILE* stream, hbaEntry_t* hba);

/// What the walks of one port need, asked once before its first line.
struct PortWriteContext {
  uint32_t chapCapacity;  ///< `hbaChap_getMAX_CHAP_ENTRIES` of the port's instance
  uint32_t targetSlots;   ///< kTargetSlots on a converged adapter (`hba_isK7K`), else
                          ///< kPersistentSlotsJxxx
};

/// Writes a section whose record is `record`: its open tag, its rows (value rows through
/// `hbaImport_writeField`, section rows by recursion on the record their locator gives, repeated
/// rows through the entry walks below), its close tag. A row whose locator gives no field is left
/// out. 0, or −1 when a line failed (the rest is still written).
int32_t hbaImport_writeSection(FILE* stream, const XmlSection& layout, void* record,
                               const PortWriteContext& port);
/// One value row of the record: b as `CoreBytesToAscii`, a as `CoreBytesToAsciiNoEndian` (an
/// address by its type word), s as a text of at most `written` characters, a secret row as its
/// zero bytes. 0 or −1.
int32_t hbaImport_writeField(FILE* stream, const XmlField& field, void* record);

/// The ChapEntry sections of the table: indexes 0 up to `capacity` (the port's CHAP capacity),
/// index 0 when its name is not empty or its secret length is not 0, the others when their name
/// is not empty; each opens with its index element, then the other rows of kChapEntryLayout. 0 or
/// −1.
int32_t hbaImport_writeChapEntries(FILE* stream, const HBACHAPTBL& table, uint32_t capacity);
/// The TargetEntry sections of the table: every slot below `slots` that holds an entry, each
/// opening with its index element; none for a null table (a port whose table was never loaded).
/// 0 or −1.
int32_t hbaImport_writeTargetEntries(FILE* stream, TGTENTRY* table, uint32_t slots);
