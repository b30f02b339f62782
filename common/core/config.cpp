/*
 * Keeps the process's single record of trace and configuration settings and the helpers that turn
 * configuration lines into it. cfg_init_trace_cfg_values must run first, as it clears the record
 * and sets the defaults; cfg_set_trace_cfg_values then lays a list of name and value pairs over
 * them, using the key table to find the field for each name. The getters read the record directly,
 * so they reflect its state at the moment of the call. The strings in such a list are heap copies
 * owned by its entries and released with free_name_value_list.
 */
#include "core/config.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <span>

#include "base/text.h"
#include "core/config_keys.h"
#include "core/core_utils.h"
#include "core/listm.h"
#include "core/trace.h"

namespace {

trace_config_values settingsRecord;

constexpr const char kBlanks[] = " \t\n";

// One row of the level table. cfg_get_rvx_trace_level translates through it, while
// cfg_get_cli_trace_level uses it only as the list of accepted levels.
struct RvxLevel {
  int32_t level;
  uint32_t code;
};

// The device library reads the decimal digits of a level as hexadecimal.
constexpr std::array kRvxLevels{
    RvxLevel{TraceLevel::Error, 0x50},  RvxLevel{TraceLevel::Warning, 0x100},
    RvxLevel{TraceLevel::Event, 0x200}, RvxLevel{TraceLevel::Spawn, 0x300},
    RvxLevel{TraceLevel::Trace, 0x400}, RvxLevel{TraceLevel::Com, 0x500},
    RvxLevel{TraceLevel::Mem, 0x600},   RvxLevel{TraceLevel::Config, 0x700},
    RvxLevel{TraceLevel::Low, 0x900},   RvxLevel{TraceLevel::All, 0x1000},
};

void warnSuspectedValue(const char* name) {
  LOG_WARNING("Suspected value for tag: \"%s\"\n", name);
}

/// The leading decimal number of `text`, sign included; 0 when there is none. Out of range it
/// saturates rather than wrap.
int32_t leadingNumber(const char* text) {
  // The number is parsed in 64 bits so that the range can be tested before narrowing: "3000000000"
  // gives INT32_MAX.
  const long long value = strtoll(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Stores one pair in the field its key points to. An unknown name is reported and dropped, but a
// doubtful value is reported and still stored.
void applyEntry(trace_config_values& settings, const char* name, const char* value) {
  const CfgKey* key = cfgFindKey(name);
  if (!key) {
    warnSuspectedValue(name);
    return;
  }
  // The kind decides which of the key's member pointers is followed, so a key's kind and pointer
  // must agree.
  switch (key->kind) {
    case CfgKind::kBool: {
      CfgNumber& field = settings.*key->number;
      if (!cfg_is_true(value) && !cfg_is_false(value)) warnSuspectedValue(key->name);
      // Text that is neither true nor false, such as "yes", is stored as 0 after the warning.
      field.value = cfg_is_true(value);
      field.active = 1;
      break;
    }
    case CfgKind::kNumber: {
      CfgNumber& field = settings.*key->number;
      if (!cfg_is_number(value)) warnSuspectedValue(key->name);
      field.value = leadingNumber(value);
      // This also catches text without a leading number, since leadingNumber returns 0 for it.
      if (key->zeroMeansNever && field.value == 0) field.value = kCfgMaxSizeNever;
      field.active = 1;
      break;
    }
    case CfgKind::kTime: {
      CfgTime& field = settings.*key->time;
      if (!cfg_is_number(value)) warnSuspectedValue(key->name);
      // Times are parsed as unsigned 64-bit values and so are not clamped to the 32-bit range.
      field.value = strtoull(value, nullptr, 10);
      field.active = 1;
      break;
    }
    case CfgKind::kSwitch: {
      CfgSwitch& field = settings.*key->switchText;
      if (!cfg_is_string(value)) warnSuspectedValue(key->name);
      copyText(std::span(field.text).first(kCfgTextMax + 1), value);
      field.active = 1;
      break;
    }
    case CfgKind::kText: {
      CfgText& field = settings.*key->text;
      if (!cfg_is_string(value)) warnSuspectedValue(key->name);
      copyText(std::span(field.text).first(kCfgTextMax + 1), value);
      field.active = 1;
      break;
    }
    case CfgKind::kRevision: {
      CfgRevision& field = settings.*key->revision;
      if (!cfg_is_string(value)) warnSuspectedValue(key->name);
      copyText(std::span(field.text), value);
      field.active = 1;
      break;
    }
  }
}

void showKey(const trace_config_values& settings, const CfgKey& key, int32_t level) {
  // The longest text written here is "out of range", 13 bytes with its terminator.
  char word[16];
  switch (key.kind) {
    case CfgKind::kBool: {
      const CfgNumber& field = settings.*key.number;
      cfg_tr_to_bool(field.value, word);
      LOG_AT(level, "%s = %s (active=%d)\n", key.field, word, field.active);
      break;
    }
    case CfgKind::kNumber: {
      const CfgNumber& field = settings.*key.number;
      LOG_AT(level, "%s = %d (active=%d)\n", key.field, field.value, field.active);
      break;
    }
    case CfgKind::kSwitch: {
      const CfgSwitch& field = settings.*key.switchText;
      LOG_AT(level, "%s = %s (active=%d)\n", key.field, field.text, field.active);
      break;
    }
    case CfgKind::kText: {
      const CfgText& field = settings.*key.text;
      LOG_AT(level, "%s = %s (active=%d)\n", key.field, field.text, field.active);
      break;
    }
    // Times and revisions are accepted from the file but have no line in the listing.
    case CfgKind::kTime:
    case CfgKind::kRevision:
      break;
  }
}

// strchr also finds the terminator of the set, so '\0' is excluded; otherwise cfg_trim_left would
// run past the end of an all-blank text.
bool isBlank(char c) { return strchr(kBlanks, c) != nullptr && c != '\0'; }

}  // namespace

// Callers get the live record, so what they write through the pointer takes effect at once.
trace_config_values* cfg_get_trace_cfg_values() { return &settingsRecord; }

uint32_t cfg_is_cfg_present() { return settingsRecord.tarvex_cfg_active; }

// Defaults fill in values but leave every active flag at 0, which is how a value from the file is
// told from a default.
void cfg_init_trace_cfg_values() {
  settingsRecord = {};
  for (const CfgKey& key : kCfgKeys) {
    if (key.number) (settingsRecord.*key.number).value = key.defaultNumber;
    if (key.text && key.defaultText)
      copyText(std::span((settingsRecord.*key.text).text), key.defaultText);
  }
}

// One 'l' or 'L' anywhere in the text is enough, but a setting that is not active stays off
// whatever its text.
bool cfgSwitchOn(const CfgSwitch& setting) {
  return setting.active && strpbrk(setting.text, "lL") != nullptr;
}

// Entries are applied in list order, so the last of a repeated name wins. A null or empty list
// still marks the configuration as present.
int32_t cfg_set_trace_cfg_values(listm_t* list) {
  settingsRecord.tarvex_cfg_active = 1;
  const uint64_t count = list ? listm_get_size(list) : 0;
  for (uint64_t index = 0; index < count; ++index) {
    const auto* entry = static_cast<const cfg_name_value_t*>(listm_get_node(list, index));
    if (entry && entry->name && entry->value) applyEntry(settingsRecord, entry->name, entry->value);
  }
  cfg_show_trace_struct(TraceLevel::Config);
  return 0;
}

void cfg_show_trace_struct(int32_t level) {
  if (!trace_is_trace_needed(level)) return;
  LOG_AT(level, "%s = %d\n", "tarvex_cfg_active", settingsRecord.tarvex_cfg_active);
  // The order table holds indexes into kCfgKeys, so moving or removing a key means adjusting it
  // too.
  for (const uint8_t index : kCfgListingOrder) showKey(settingsRecord, kCfgKeys[index], level);
}

// A level without a row in the table gives 0.
uint32_t cfg_get_rvx_trace_level() {
  for (const RvxLevel& row : kRvxLevels) {
    if (row.level == settingsRecord.iscsi_rvx_trace_level.value) return row.code;
  }
  return 0;
}

uint32_t cfg_get_rvx_trace_flags() {
  uint32_t flags = cfg_get_rvx_trace_level();
  if (settingsRecord.iscsi_rvx_trace_output_console.value) flags |= kRvxTraceConsole;
  // This option is inverted: the flag is set when file output is off. With the Warning level, file
  // output on and the other options off, the result is just 0x100.
  if (!settingsRecord.iscsi_rvx_trace_output_file.value) flags |= kRvxTraceNoFile;
  if (settingsRecord.iscsi_rvx_trace_output_buffered.value) flags |= kRvxTraceBuffered;
  if (settingsRecord.iscsi_rvx_trace_output_setlevelonly.value) flags |= kRvxTraceSetLevelOnly;
  return flags;
}

int32_t cfg_get_cli_trace_level() {
  for (const RvxLevel& row : kRvxLevels) {
    if (row.level == settingsRecord.iscsi_cli_trace_level.value) return row.level;
  }
  return 0;
}

// Not the opposite of cfg_is_false: null and unrecognised text give 0 from both, which applyEntry
// relies on to spot a doubtful value.
int cfg_is_true(const char* text) {
  return text && (strcmp(text, "1") == 0 || strcasecmp(text, "true") == 0) ? 1 : 0;
}

int cfg_is_false(const char* text) {
  return text && (strcmp(text, "0") == 0 || strcasecmp(text, "false") == 0) ? 1 : 0;
}

int cfg_is_number(const char* text) { return text && CORE_isNumber(text) ? 1 : 0; }

int cfg_is_string(const char* text) { return text && *text ? 1 : 0; }

void cfg_trim_left(char* text) {
  if (!text) {
    LOG_ERROR("Unexpected NULL pointer to buffer\n");
    return;
  }
  size_t start = 0;
  while (isBlank(text[start])) ++start;
  // Source and target overlap, hence memmove. For "  ab" it moves three bytes, the terminator
  // included.
  if (start) memmove(text, text + start, strlen(text + start) + 1);
}

void cfg_trim_right(char* text) {
  if (!text) {
    LOG_ERROR("Unexpected NULL pointer to buffer\n");
    return;
  }
  size_t length = strlen(text);
  while (length > 0 && isBlank(text[length - 1])) text[--length] = '\0';
}

// Takes the part before the first '=', or the whole line when there is none. The untrimmed text is
// copied first, so `out` needs room for all of it and a terminator.
void cfg_get_name(const char* line, char* out) {
  if (!line || !out) return;
  const char* sign = strchr(line, '=');
  const size_t length = sign ? static_cast<size_t>(sign - line) : strlen(line);
  memcpy(out, line, length);
  out[length] = '\0';
  cfg_trim_left(out);
  cfg_trim_right(out);
}

void cfg_get_value(const char* line, char* out) {
  if (!line || !out) return;
  // The cut is at the last '=', unlike in cfg_get_name: "a=b=c" gives the name "a" and the value
  // "c".
  const char* sign = strrchr(line, '=');
  // Without a sign `out` is left untouched, so the caller must have given it a value beforehand.
  if (!sign) return;
  // The contract gives `out` room for the whole line.
  // NOLINTNEXTLINE(clang-analyzer-security.insecureAPI.strcpy)
  strcpy(out, sign + 1);
  cfg_trim_left(out);
  cfg_trim_right(out);
}

namespace {

// Never returns null, as running out of memory ends the process. The copy is released with free.
char* heapCopy(const char* text) {
  const size_t size = strlen(text) + 1;
  auto* copy = static_cast<char*>(malloc(size));
  if (!copy) {
    LOG_ERROR("Unable to allocate memeor for size %u\n", static_cast<unsigned>(size));
    exit(EXIT_FAILURE);
  }
  memcpy(copy, text, size);
  return copy;
}

}  // namespace

// Null texts become empty strings, so both members are valid afterwards. Earlier pointers are
// overwritten without being freed; an entry in use must go through cfg_free_name_value_structure
// first.
void cfg_fill_name_value_structure(cfg_name_value_t* entry, const char* name, const char* value) {
  if (!entry) return;
  entry->name = heapCopy(name ? name : "");
  entry->value = heapCopy(value ? value : "");
}

void cfg_free_name_value_structure(cfg_name_value_t* entry) {
  if (!entry) return;
  free(entry->name);
  free(entry->value);
  // Cleared pointers make a second call on the same entry harmless.
  entry->name = nullptr;
  entry->value = nullptr;
}

void free_name_value_list(listm_t* list) {
  if (!list) return;
  const uint64_t count = listm_get_size(list);
  for (uint64_t index = 0; index < count; ++index) {
    // The strings go first, because the entries are reached through the list.
    cfg_free_name_value_structure(static_cast<cfg_name_value_t*>(listm_get_node(list, index)));
  }
  listm_free(list);
}

void cfg_tr_to_bool(int32_t value, char* out) {
  if (!out) return;
  // The contract gives `out` room for the longest of the three texts.
  // NOLINTNEXTLINE(clang-analyzer-security.insecureAPI.strcpy)
  strcpy(out, value == 1 ? "true" : value == 0 ? "false" : "out of range");
}

// Returns 1 when all names differ and 0 at the first repeat. Case counts in the comparison, and an
// empty or null list passes.
int cfg_check_names_uniqueness(listm_t* list) {
  const uint64_t count = list ? listm_get_size(list) : 0;
  for (uint64_t index = 0; index < count; ++index) {
    const auto* entry = static_cast<const cfg_name_value_t*>(listm_get_node(list, index));
    for (uint64_t earlier = 0; earlier < index; ++earlier) {
      const auto* other = static_cast<const cfg_name_value_t*>(listm_get_node(list, earlier));
      if (strcmp(entry->name, other->name) == 0) {
        LOG_ERROR("Repeated name \"%s\"\n", entry->name);
        return 0;
      }
    }
  }
  return 1;
}

void cfg_view_name_value_list(listm_t* list) {
  const uint64_t count = list ? listm_get_size(list) : 0;
  for (uint64_t index = 0; index < count; ++index) {
    const auto* entry = static_cast<const cfg_name_value_t*>(listm_get_node(list, index));
    PRINT("idx=%d NAME=\"%s\" VALUE=\"%s\"\n", static_cast<int>(index), entry->name, entry->value);
  }
}

void cfg_str_to_hex(const char* text) {
  if (!text) return;
  std::string line = formatText("str=\"%s\" hex=", text);
  // The cast keeps bytes above 0x7f at two digits where char is signed. "AB" ends as "hex= 41 42".
  for (const char* at = text; *at; ++at)
    line += formatText(" %02x", static_cast<unsigned char>(*at));
  PRINT("%s\n", line.c_str());
}
