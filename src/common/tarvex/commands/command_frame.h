// The frame of the command handlers: port and target checks of positional arguments, name/value
// setters of the parameter tables, and the clearing of pending values after each command line.
// Validators return 0 when the handler may run, else the code it returns.
#pragma once

#include <cstdint>

#include "base/status.h"

/// 0 when a slot holds a port whose instance equals `index` or `index` - 1, else 100.
uint32_t cl_validatePortIndex(int32_t index);
/// The text in a static 128-byte buffer (at most 126 characters) that the next call overwrites.
char* cl_getPopulatedBuffer(const char* text);
/// The lowest and highest instance of the present ports, 0xFFFFFFFF without ports; 100 for a
/// null pointer, else 0.
int32_t cl_getMaxMinIndexes(uint32_t* lowest, uint32_t* highest);

// Positional validators.
uint32_t cl_ReqHba(uint32_t count, char** arguments);
uint32_t cl_OptHba(uint32_t count, char** arguments);
uint32_t cl_OptHbaAndTgt(uint32_t count, char** arguments);
uint32_t cl_ReqHbaOptTgt(uint32_t count, char** arguments);
uint32_t cl_ReqHbaOptTgt_v2(uint32_t count, char** arguments);
uint32_t cl_ReqHbaTgtOptLun(uint32_t count, char** arguments);
uint32_t cl_OptHbaTgtAndLun(uint32_t count, char** arguments);
uint32_t cl_ReqHbaOptTgtLun(uint32_t count, char** arguments);
uint32_t cl_ReqHbaTgtLun(uint32_t count, char** arguments);
uint32_t cl_ReqVendorID(uint32_t count, char** arguments);
uint32_t cl_ReqAltClientID(uint32_t count, char** arguments);
uint32_t cl_ReqBootcodeMode(uint32_t count, char** arguments);

// Name/value setters: the row by keyword, then option name; set and check. 0, 100, 107 or 201.
uint32_t cl_setParam(const char* name, const char* value);
uint32_t cl_setHbaParam(const char* name, const char* value);
uint32_t cl_setApplHbaParam(const char* name, const char* value);
uint32_t cl_setSHbaParam(const char* name, const char* value);
uint32_t cl_setCHAPParam(const char* name, const char* value);
uint32_t cl_setTgtParam(const char* name, const char* value);

/// Clears the pending values that must not outlive a command line, refused or not: HBAParam,
/// the adapter-level rows and alias mark, ChapParam, ISNSParam and TgtParam.
void cl_clearCommandPendingValues();

// The forms every handler takes.

/// A port operation of the all-ports forms: given the instance, returns a core result.
using PortOperation = uint32_t (*)(uint32_t instance);

/// The optional-port form that stops at the first failure: with a -I value the operation runs on
/// that port (113 for an empty slot); otherwise on every present port in slot order while all
/// succeed, each made current after the heading "\ninst %d *** `title` ***\n" (none for a null
/// title), the results OR-ed together; the port current before stays current. 172 with "No HBAs
/// Detected in system\n\n" when no port was visited.
uint32_t cl_forPortOrEveryPort(PortOperation operation, const char* title);

/// The counting form of the displays: every present port gets its heading, becomes current and
/// is displayed; the result is the last display's, or 172 with the no-port line when no display
/// succeeded. The port current before stays current.
uint32_t cl_displayEveryPort(PortOperation display, const char* title);

/// Asks a closed-library feature guard. When it refuses the operation, prints "Feature not
/// supported for this operating system version.\n", traces `traceLine` at level 400 and returns
/// true: the handler then returns 0 without touching the adapter.
bool cl_featureRefused(RVXGT_STATUS (*guard)(), const char* traceLine);

/// The pause after a command that its switch marks: only when option -PA is given.
void cl_pauseAfterCommand();
