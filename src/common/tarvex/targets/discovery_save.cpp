// Reading and rewriting the saved send-target and discovery lists, and the SendTargets save.
#include "targets/discovery_save.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "api/send_targets_api.h"
#include "base/text.h"
#include "core/config.h"
#include "core/core_errors.h"
#include "core/host_services.h"
#include "core/listm.h"
#include "core/program_state.h"
#include "core/trace.h"
#include "framework/menu.h"
#include "framework/param_entry.h"
#include "osdep/file.h"
#include "params/option_table.h"
#include "ports/capabilities.h"
#include "ports/port_table.h"
#include "ports/write_privilege.h"
#include "support/address_text.h"
#include "targets/disco_login.h"
#include "targets/discovery_format.h"
#include "targets/send_targets.h"

namespace {

// Keeps each port's send targets and discovered targets in step with two text files, and runs the
// discovery that fills the second list. Loading goes from file entries through splitFields and the
// parse helpers into nodes appended to the port's lists; saving formats those lists to text and
// hands it to rewritePortBlock. Send targets must be loaded before discovered targets, because a
// node is tied to its send target by looking the address up in the port's list.
// hbaTgtDisco_saveSendTargets queries the marked send targets, swaps in their answers, saves both
// lists, and reloads the discovered one when the save left duplicates out.
constexpr uint32_t kListStep = 64;
constexpr int kDecimal = 10;
constexpr int kHex = 16;
/// Where the trace names a file that is absent or cannot be written.
constexpr const char* kUnableToOpen = "Unable to open %s\n";

/// The path of a file in the configuration directory, or empty when it does not fit.
std::string configPath(const char* fileName) {
  // An empty result is the failure signal: FileEntries::read and the writers test for it before
  // they touch any file.
  char path[kHostPathSize] = {};
  if (OSS_get_config_file_path(get_tarvex_path(), fileName, path, sizeof path) < 0) return {};
  return path;
}

/// The config-file entries of a file, freed with the reader.
class FileEntries {
 public:
  FileEntries() { listm_init(&list_, kListStep, kListStep, sizeof(cfg_name_value_t)); }
  ~FileEntries() { free_name_value_list(&list_); }
  // Copying is barred because two readers would hold the same list and both destructors would free
  // it.
  FileEntries(const FileEntries&) = delete;
  FileEntries& operator=(const FileEntries&) = delete;
  /// False when the file cannot be read (traced by the reader).
  bool read(const std::string& path) {
    return !path.empty() && cfg_read_config_file(path.c_str(), &list_) == 0;
  }
  uint64_t size() const { return listm_get_size(&list_); }
  const cfg_name_value_t& at(uint64_t index) const {
    return *static_cast<const cfg_name_value_t*>(listm_get_node(&list_, index));
  }

 private:
  listm_t list_{};
};

/// A line belongs to the port when it begins with the port's key: a key inside a target name
/// further along the line never makes another port's record this port's.
bool ownedBy(std::string_view text, std::string_view key) { return text.starts_with(key); }

/// The fields of a value, separated by ","; empty fields are kept.
std::vector<std::string> splitFields(std::string_view text) {
  // The text after the last comma is a field too, so "a,,b" gives "a", "" and "b", and an empty
  // value gives one empty field. Field 0 therefore exists for every line.
  std::vector<std::string> fields;
  while (true) {
    const size_t comma = text.find(kFieldSeparator);
    fields.emplace_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    text.remove_prefix(comma + 1);
  }
}

/// Field `index`, or null when the line has fewer.
const char* fieldAt(const std::vector<std::string>& fields, uint32_t index) {
  // The pointer belongs to the vector's string, so it must not be used once the vector is gone.
  // Null is what verifyToken reports as a missing field.
  return index < fields.size() ? fields[index].c_str() : nullptr;
}

// Takes the leading digits and raises no error: "12x" gives 12 and text without digits gives 0, so
// a bad number alone does not make a line count as corrupt.
uint32_t decimal(const char* text) {
  return static_cast<uint32_t>(strtoul(text, nullptr, kDecimal));
}

/// Parses an address of either family: IPv6 gives Type 1, IPv4 Type 0; nothing for other text.
std::optional<ISCSIIPADDR> parseAddress(const char* text) {
  // Zeroed first because sendTargetAt compares the entire IPAddress array; any byte the parser
  // leaves alone must be equal in both addresses.
  ISCSIIPADDR address{};
  int32_t found = kProtocolNone;
  if (IPaddStrToUintWithProtType(text, address.IPAddress, 0, &found) != CORE_STATUS_GOOD) {
    return std::nullopt;
  }
  address.Type = found == int32_t(kProtocolIPv6) ? 1 : 0;
  return address;
}

std::string addressText(const ISCSIIPADDR& address) {
  char text[kAddressTextSize] = {};
  makeIPString(&address, text);
  return text;
}

/// Twelve hexadecimal digits into the six ISID bytes; false for anything else.
bool parseIsid(const char* text, uint8_t* isid) {
  // The exact length keeps the index 2 * byte + 1 inside the text for all six pairs.
  if (strlen(text) != kDiscoIsidDigits) return false;
  for (uint32_t byte = 0; byte < kDiscoIsidDigits / 2; ++byte) {
    const char pair[3] = {text[2 * byte], text[2 * byte + 1], '\0'};
    char* end = nullptr;
    const unsigned long value = strtoul(pair, &end, kHex);
    // strtoul must consume both characters, which refuses "4g" and "0x". It would also accept a
    // sign, so "+5" is refused by hand. Bytes parsed before a bad pair have already been stored,
    // hence the caller passes a scratch record.
    if (end != pair + 2 || pair[0] == '+' || pair[0] == '-') return false;
    isid[byte] = static_cast<uint8_t>(value);
  }
  return true;
}

enum class RecordRead { kRead, kCorrupt };

/// One record line's value into `target`; an address of neither family leaves it all zero.
RecordRead readRecord(const cfg_name_value_t& line, DISCOVERED_TARGET& target) {
  const std::vector<std::string> fields = splitFields(line.value ? line.value : "");
  const char* address = fieldAt(fields, kDiscoRecordAddress);
  if (verifyToken(address, ",") != 0) return RecordRead::kCorrupt;
  const std::optional<ISCSIIPADDR> parsed = parseAddress(address);
  // Counts as read although nothing was filled in: the header's count includes this line, so
  // reporting it as corrupt would end the loading of the whole list over one unknown address.
  if (!parsed) return RecordRead::kRead;
  // Checks that all remaining fields exist before any is indexed below; a line with only five
  // fields is corrupt at field 5.
  for (uint32_t field = kDiscoRecordPort; field < kDiscoRecordFields; ++field) {
    if (verifyToken(fieldAt(fields, field), ",") != 0) return RecordRead::kCorrupt;
  }
  // Built in a local and copied out at the end, so a record with a bad ISID leaves the caller's
  // slot untouched. Flags start at zero, as the file does not carry them.
  DISCOVERED_TARGET read{};
  read.IPADD = *parsed;
  read.Port = static_cast<uint16_t>(decimal(fields[kDiscoRecordPort].c_str()));
  read.TPGID = static_cast<uint16_t>(decimal(fields[kDiscoRecordTpgid].c_str()));
  copyText(std::span<char>(read.Name),
           std::string_view(fields[kDiscoRecordName]).substr(0, kDiscoNameChars));
  read.CHAPIdx = static_cast<uint16_t>(decimal(fields[kDiscoRecordChapIndex].c_str()));
  read.bidiCHAP = decimal(fields[kDiscoRecordBidi].c_str());
  if (!parseIsid(fields[kDiscoRecordIsid].c_str(), read.InitSess)) return RecordRead::kCorrupt;
  target = read;
  return RecordRead::kRead;
}

/// Marks the records a slot of the port already holds and counts the others.
void markLoggedIn(const hbaEntry_t* hba, discoTargetList_t& node) {
  // Counted down from the full count: five records of which two are logged in leave remaining at
  // 3. The logged-in bit is only set here, never cleared, so callers must pass records with fresh
  // flags, and count must already be final.
  node.remaining = node.count;
  for (uint32_t index = 0; index < node.count; ++index) {
    DISCOVERED_TARGET& target = node.targets[index];
    if (isLoggedIn(hba, &target) == 1) {
      target.Flags |= kTargetLoggedIn;
      --node.remaining;
    }
  }
}

/// A new node of `count` zeroed records; null when memory is short.
std::unique_ptr<discoTargetList_t> newNode(uint32_t count, sendTarget_t* sendTarget) {
  auto node = std::unique_ptr<discoTargetList_t>(new (std::nothrow) discoTargetList_t{});
  if (!node) return nullptr;
  // The trailing parentheses zero the records, which readRecord relies on when it leaves one
  // unfilled. Both allocations use nothrow so that short memory comes back as null instead of an
  // exception.
  node->targets.reset(new (std::nothrow) DISCOVERED_TARGET[count]());
  if (!node->targets) return nullptr;
  node->count = count;
  node->remaining = count;
  // Borrowed, not owned: the send target stays in the port's list. Null stands for a node without
  // one and is saved as kNoSendTargetAddress.
  node->sendTarget = sendTarget;
  return node;
}

sendTarget_t* sendTargetAt(hbaEntry_t* hba, const ISCSIIPADDR& address) {
  // Matches on the address bytes alone and returns the first hit, so two entries with one address
  // but different CHAP settings both resolve to the earlier one.
  for (sendTarget_t* target = hba->sendTgtList.get(); target; target = target->next.get()) {
    if (memcmp(target->address.IPAddress, address.IPAddress, sizeof address.IPAddress) == 0) {
      return target;
    }
  }
  return nullptr;
}

/// Replaces the port's block of a saved list with `portLines`, keeping its place and every other
/// line; a port without a block gets its lines at the end. One process at a time, from the read
/// to the rename. 0, or 125 with the file unchanged.
int32_t rewritePortBlock(const hbaEntry_t* hba, const char* fileName, const char* temporaryName,
                         const std::string& portLines) {
  const std::string path = configPath(fileName);
  if (path.empty()) return CORE_ERR_WRITE_FAILED;
  // Taken before the read and held until return. If it covered only the replacement, another
  // process could save its port in between and that change would be overwritten by the older text.
  const DirectoryLock lock(path);
  std::string old;
  // A lock that was not obtained is turned into an error code so that it shares the failure path
  // below. ENOENT is no failure: the old text stays empty and the file is created by the first
  // save.
  const int readResult = lock.held() ? readFile(path, old) : EACCES;
  if (readResult != 0 && readResult != ENOENT) {
    LOG_AT(TraceLevel::Config, kUnableToOpen, path.c_str());
    return CORE_ERR_WRITE_FAILED;
  }
  char key[kPortKeySize] = {};
  discoPortKey(hba, key);
  std::string rewritten;
  // The first line of the port is swapped for the whole new block and its later lines are dropped.
  // With lines A1, P1, P2, B1 and new text P9 the result is A1, P9, B1. Empty portLines simply
  // remove the block.
  bool placed = false;
  std::string_view rest = old;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    // Leading blanks are skipped for the comparison only; a line that is kept is copied with its
    // indentation.
    const size_t first = line.find_first_not_of(" \t");
    if (ownedBy(first == std::string_view::npos ? std::string_view{} : line.substr(first), key)) {
      if (!placed) rewritten.append(portLines);
      placed = true;
      continue;
    }
    // Every kept line ends with a newline, even if the old last line had none. Otherwise a block
    // appended after the loop would run on from that line.
    rewritten.append(line).push_back('\n');
  }
  if (!placed) rewritten.append(portLines);
  if (replaceFile(path, rewritten, temporaryName) != 0) {
    LOG_AT(TraceLevel::Config, kUnableToOpen, configPath(temporaryName).c_str());
    return CORE_ERR_WRITE_FAILED;
  }
  return CORE_STATUS_GOOD;
}

bool writtenLater(const discoTargetList_t* node, const DISCOVERED_TARGET& target,
                  const std::string& address) {
  // Only nodes after the given one are searched, so duplicates inside a single node are not
  // matched. Name, address and ISID make the identity; port and TPGID are ignored. The caller
  // passes the address as text because it has already formatted it.
  for (const discoTargetList_t* later = node->next.get(); later; later = later->next.get()) {
    for (uint32_t index = 0; index < later->count; ++index) {
      const DISCOVERED_TARGET& other = later->targets[index];
      if (strncmp(other.Name, target.Name, sizeof target.Name) == 0 &&
          addressText(other.IPADD) == address &&
          memcmp(other.InitSess, target.InitSess, sizeof target.InitSess) == 0) {
        return true;
      }
    }
  }
  return false;
}

void pauseIfWanted() {
  if (checkPause() == CORE_STATUS_GOOD) ui_pause(nullptr);
}

/// One discovery of a marked send target into `buffer`; the records found in `*found`.
RVXGT_STATUS discover(hbaEntry_t* hba, sendTarget_t& target,
                      std::unique_ptr<DISCOVERED_TARGET[]>& buffer, uint32_t& room,
                      uint32_t* found) {
  LOG_TRACE("in hbaTgtDisco_saveSendTargets  Device=%ld (0x%x)\n", long(hba->device),
            unsigned(hba->device));
  LOG_TRACE("in hbaTgtDisco_saveSendTargets  sendTarget->chapIndex=%ld (0x%x)\n",
            long(target.chapIndex), unsigned(target.chapIndex));
  LOG_TRACE("in hbaTgtDisco_saveSendTargets  sendTarget->bidiChap=%ld (0x%x)\n",
            long(target.bidiChap), unsigned(target.bidiChap));
  // Sent as 16 bits, the same width that is saved and read back.
  const auto chapIndex = static_cast<uint16_t>(target.chapIndex);
  // In and out: the capacity goes in, the number of records comes back, or the number needed when
  // the buffer is too small.
  uint32_t count = room;
  RVXGT_STATUS status = RVSetSendTarget(hba->device, target.address, chapIndex, target.bidiChap,
                                        buffer.get(), &count);
  LOG_AT(TraceLevel::Low, "DBG: RVSetSendTarget status=0x%x count=%u\n", unsigned(status),
         unsigned(count));
  if (status == RVXGT_BUFFER_TOO_SMALL) {
    // With room for 300 and an answer of 450, the buffer is replaced by one of 450 and the query
    // is sent again. The old buffer is released even if the new allocation fails.
    buffer.reset(new (std::nothrow) DISCOVERED_TARGET[count]());
    if (!buffer) {
      // The null buffer together with this status tells the caller that memory ran out, as opposed
      // to a second answer that was again too large.
      room = 0;
      return RVXGT_BUFFER_TOO_SMALL;
    }
    // Must follow the allocation: it caps the count handed back, and the caller clears this many
    // records before the next query.
    room = count;
    status = RVSetSendTarget(hba->device, target.address, chapIndex, target.bidiChap, buffer.get(),
                             &count);
    LOG_AT(TraceLevel::Low, "DBG: RVSetSendTarget again status=0x%x count=%u\n", unsigned(status),
           unsigned(count));
  }
  LOG_TRACE("in hbaTgtDisco_saveSendTargets; returning ...  numTargets=%ld (0x%x)\n", long(count),
            unsigned(count));
  *found = count < room ? count : room;
  return status;
}

/// The answer of one send target replaces every node it found before, split ones included.
int32_t takeAnswer(hbaEntry_t* hba, sendTarget_t& target, const DISCOVERED_TARGET* records,
                   uint32_t count) {
  for (discoTargetList_t* node = hba->discoTgtList.get(); node;) {
    // Read before the node may be freed, since its next pointer is gone afterwards.
    discoTargetList_t* next = node->next.get();
    // Compared by pointer, so a node loaded without a link to its send target is not replaced
    // here.
    if (node->sendTarget == &target) freeDiscoTarget(node, hba);
    node = next;
  }
  if (count > 0) {
    std::unique_ptr<discoTargetList_t> node = newNode(count, &target);
    // Leaves the target marked, so the next save queries it again.
    if (!node) return CORE_ERR_MEM_FAIL;
    memcpy(node->targets.get(), records, sizeof(DISCOVERED_TARGET) * count);
    // Flags coming with the answer are discarded, because saving skips a record whose logged-in or
    // removed bit is set. markLoggedIn then sets the bit from the port's own slots.
    for (uint32_t index = 0; index < count; ++index) node->targets[index].Flags = 0;
    markLoggedIn(hba, *node);
    appendDiscoTarget(hba, std::move(node));
  }
  // Clears the mark that requested the query. Reached for an empty answer too, where the old nodes
  // are dropped and none is added.
  target.modified = 0;
  return CORE_STATUS_GOOD;
}

}  // namespace

void discoPortKey(const hbaEntry_t* hba, char* key) {
  // The key is four characters for "MAC." plus seventeen for the address, as in
  // "MAC.00-11-22-33-44-55", so the buffer must hold kPortKeySize characters with the terminator.
  const uint8_t* mac = hba->PortalInfo.MacAddr;
  snprintf(key, kPortKeySize, kPortKeyFormat, mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

void set_send_target_info(hbaEntry_t* hba) {
  if (hba == nullptr) return;
  LOG_ENTER();
  // Adds to the list without emptying it first, unlike set_disco_target_info, so a second call on
  // the same port would append the entries again.
  FileEntries entries;
  if (!entries.read(configPath(kSendTargetsFile))) return;
  char key[kPortKeySize] = {};
  discoPortKey(hba, key);
  bool inBlock = false;
  for (uint64_t index = 0; index < entries.size(); ++index) {
    const cfg_name_value_t& line = entries.at(index);
    if (!ownedBy(line.name ? line.name : "", key)) {
      // A port's lines stand together, so the first foreign line after them ends the search.
      if (inBlock) return;
      continue;
    }
    inBlock = true;
    const std::vector<std::string> fields = splitFields(line.value ? line.value : "");
    for (uint32_t field = 0; field < kSendTargetFields; ++field) {
      // A line with missing fields ends the loading; targets appended before it stay. An
      // unreadable address, by contrast, skips only its own line.
      if (verifyToken(fieldAt(fields, field), ",") != 0) return;
    }
    const std::optional<ISCSIIPADDR> address = parseAddress(fields[kSendTargetAddress].c_str());
    if (!address) continue;
    auto target = std::unique_ptr<sendTarget_t>(new (std::nothrow) sendTarget_t{});
    if (!target) return;
    target->address = *address;
    target->chapIndex = decimal(fields[kSendTargetChapIndex].c_str()) & 0xFFFF;
    target->bidiChap = decimal(fields[kSendTargetBidi].c_str());
    appendSendTarget(hba, std::move(target));
  }
}

void set_disco_target_info(hbaEntry_t* hba) {
  if (hba == nullptr) return;
  LOG_ENTER();
  // Happens before the file is opened, so the list ends up empty if the file cannot be read.
  // Pointers to the old nodes or their records are invalid after this call.
  freeDiscoTargets(hba);
  FileEntries entries;
  if (!entries.read(configPath(kDiscoTargetsFile))) return;
  char key[kPortKeySize] = {};
  discoPortKey(hba, key);
  bool inBlock = false;
  for (uint64_t index = 0; index < entries.size(); ++index) {
    const cfg_name_value_t& line = entries.at(index);
    const std::string_view name = line.name ? line.name : "";
    if (!ownedBy(name, key)) {
      if (inBlock) return;
      continue;
    }
    inBlock = true;
    // Also steps over the records left behind by a header whose count was refused, since they
    // carry no mark.
    if (name.find(kDiscoHeaderMark) == std::string_view::npos) continue;
    const uint32_t count = decimal(line.value ? line.value : "");
    if (count < kDiscoMinRecordsPerHeader || count > kDiscoMaxRecordsPerHeader) continue;
    const std::vector<std::string> header = splitFields(name);
    const char* addressField = fieldAt(header, kDiscoHeaderAddress);
    const std::optional<ISCSIIPADDR> address =
        addressField ? parseAddress(addressField) : std::nullopt;
    // The link is found in the send targets already loaded. Without it the node would be saved
    // under the "no send target" address and a new answer would not replace it.
    std::unique_ptr<discoTargetList_t> node =
        newNode(count, address ? sendTargetAt(hba, *address) : nullptr);
    if (!node) return;
    uint32_t read = 0;
    bool corrupt = false;
    while (read < count) {
      if (index + 1 >= entries.size()) {
        corrupt = true;
        break;
      }
      // Looks one entry ahead and advances only after the record was accepted. A header at entry
      // 10 with TargetCount=3 consumes 11 to 13, and the outer loop goes on at 14.
      const cfg_name_value_t& record = entries.at(index + 1);
      // A record of another port is never taken as this port's.
      if (!ownedBy(record.name ? record.name : "", key) ||
          readRecord(record, node->targets[read]) != RecordRead::kRead) {
        corrupt = true;
        break;
      }
      ++index;
      ++read;
    }
    // A node cut short keeps the records read, so that a later rewrite loses no more.
    node->count = read;
    markLoggedIn(hba, *node);
    if (read > 0) appendDiscoTarget(hba, std::move(node));
    // Stops altogether, because after a broken record the position of the next header is
    // uncertain. Nodes appended so far are kept.
    if (corrupt) {
      LOG_ERROR(kDiscoCorruptMessage, kDiscoTargetsFile);
      return;
    }
  }
}

void save_send_target_info(const hbaEntry_t* hba, std::string& content) {
  char key[kPortKeySize] = {};
  discoPortKey(hba, key);
  int32_t number = 0;
  for (const sendTarget_t* target = hba->sendTgtList.get(); target; target = target->next.get()) {
    content.append(formatText(kSendTargetLine, key, number++, addressText(target->address).c_str(),
                              int32_t(target->chapIndex & 0xFFFF), int32_t(target->bidiChap)));
  }
}

int32_t saveSendTargetByHBA(hbaEntry_t* hba) {
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  LOG_ENTER();
  // A port with no send targets yields empty text, which removes its block from the file.
  std::string lines;
  save_send_target_info(hba, lines);
  return rewritePortBlock(hba, kSendTargetsFile, kSendTargetsTemporaryFile, lines);
}

int32_t saveAllHBASendTargets() {
  LOG_ENTER();
  // The file's text is built from the port table in one go, without reading the old file as
  // rewritePortBlock does.
  std::string content;
  for (const std::unique_ptr<hbaEntry_t>& hba : HBA_hbaTable) {
    if (hba) save_send_target_info(hba.get(), content);
  }
  const std::string path = configPath(kSendTargetsFile);
  if (path.empty()) return CORE_ERR_WRITE_FAILED;
  const DirectoryLock lock(path);
  if (!lock.held() || replaceFile(path, content, kSendTargetsTemporaryFile) != 0) {
    LOG_AT(TraceLevel::Config, kUnableToOpen, path.c_str());
    return CORE_ERR_WRITE_FAILED;
  }
  return CORE_STATUS_GOOD;
}

int32_t save_disco_target_info(const hbaEntry_t* hba, std::string& content) {
  char key[kPortKeySize] = {};
  discoPortKey(hba, key);
  int32_t shadowed = 0;
  // Runs across all nodes of the port and counts written records only, whereas nodeNumber also
  // advances for a node that writes nothing.
  int32_t running = 0;
  int32_t nodeNumber = 0;
  for (const discoTargetList_t* node = hba->discoTgtList.get(); node;
       node = node->next.get(), ++nodeNumber) {
    const std::string sendAddress =
        node->sendTarget ? addressText(node->sendTarget->address) : kNoSendTargetAddress;
    // Collected before anything is written because the header, which comes first, must state how
    // many records follow it.
    std::vector<const DISCOVERED_TARGET*> written;
    for (uint32_t index = 0; index < node->count; ++index) {
      const DISCOVERED_TARGET& target = node->targets[index];
      if ((target.Flags & (kTargetLoggedIn | kTargetRemoved)) != 0) continue;
      const std::string address = addressText(target.IPADD);
      if (writtenLater(node, target, address)) {
        shadowed = 1;
        continue;
      }
      const std::string_view name(target.Name, strnlen(target.Name, kDiscoNameChars));
      if (!discoNameWritable(name)) {
        LOG_WARNING("A target found at %s has a name that %s cannot hold; it is not saved\n",
                    address.c_str(), kDiscoTargetsFile);
        continue;
      }
      written.push_back(&target);
    }
    // A header announces at most kDiscoMaxRecordsPerHeader records, so a larger node is written
    // as several that read back as separate nodes of the same send target.
    for (size_t first = 0; first < written.size(); first += kDiscoMaxRecordsPerHeader) {
      // With 1200 records the parts are 512, 512 and 176, under three headers with the same node
      // number and send-target address.
      const size_t part = std::min<size_t>(kDiscoMaxRecordsPerHeader, written.size() - first);
      content.append(
          formatText(kDiscoHeaderLine, key, sendAddress.c_str(), nodeNumber, int32_t(part)));
      for (size_t index = first; index < first + part; ++index) {
        const DISCOVERED_TARGET& target = *written[index];
        const std::string name(target.Name, strnlen(target.Name, kDiscoNameChars));
        const uint8_t* isid = target.InitSess;
        content.append(formatText(
            kDiscoRecordLine, key, running++, nodeNumber, addressText(target.IPADD).c_str(),
            int32_t(target.Port), int32_t(target.TPGID), name.c_str(), int32_t(target.CHAPIdx),
            int32_t(target.bidiCHAP), isid[0], isid[1], isid[2], isid[3], isid[4], isid[5]));
      }
    }
  }
  return shadowed;
}

int32_t saveDiscoTargetByHBA(hbaEntry_t* hba, int32_t* shadowed) {
  if (shadowed != nullptr) *shadowed = 0;
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  LOG_ENTER();
  std::string lines;
  // Tells whether records were left out as duplicates of a later node; they are still in memory at
  // this point.
  const int32_t left = save_disco_target_info(hba, lines);
  const int32_t result =
      rewritePortBlock(hba, kDiscoTargetsFile, kDiscoTargetsTemporaryFile, lines);
  // Reported only after a successful write: the caller answers it by reloading from the file,
  // which after a failed write would bring back the older list.
  if (result == CORE_STATUS_GOOD && shadowed != nullptr) *shadowed = left;
  return result;
}

int32_t verifyToken(const char* text, [[maybe_unused]] const char* separator) {
  // Tests for presence only: an empty field passes, and the separator has no effect.
  return text == nullptr ? 1 : 0;
}

int32_t hbaTgtDisco_saveSendTargets(hbaEntry_t* hba) {
  LOG_ENTER();
  if (hba == nullptr) return CORE_ERR_NO_HBA;
  if (hba_suppress_InteractiveSendTargets_For_oPXAPI() == 1) {
    LOG_TRACE("Feature not supported for this release.\n");
    return CORE_ERR_OPERATION_NOT_SUPPORTED;
  }
  bool marked = false;
  for (const sendTarget_t* target = hba->sendTgtList.get(); target && !marked;
       target = target->next.get()) {
    marked = target->modified != 0;
  }
  // Returns before the privilege check, so a user without write privilege gets success when there
  // is nothing to query.
  if (!marked) return CORE_STATUS_GOOD;
  // The discovery logs the adapter in to the portals and the answers rewrite both files.
  if (const int32_t gate = HBA_checkWritePrivilege(); gate != CORE_STATUS_GOOD) return gate;
  uint32_t room = kSendTargetsAnswerRecords;
  std::unique_ptr<DISCOVERED_TARGET[]> buffer(new (std::nothrow) DISCOVERED_TARGET[room]());
  if (!buffer) return CORE_ERR_MEM_FAIL;

  int32_t result = CORE_STATUS_GOOD;
  bool answered = false;
  for (sendTarget_t* target = hba->sendTgtList.get(); target; target = target->next.get()) {
    if (target->modified == 0) continue;
    // The buffer is shared by all queries, so it is cleared to keep one portal's records from
    // showing up in the next answer. It uses room, which discover may have raised.
    memset(buffer.get(), 0, sizeof(DISCOVERED_TARGET) * room);
    uint32_t found = 0;
    const RVXGT_STATUS status = discover(hba, *target, buffer, room, &found);
    // Tested before the general failure below, which would report a failed save instead of the
    // memory error; the missing buffer also rules out further queries.
    if (status == RVXGT_BUFFER_TOO_SMALL && !buffer) {
      result = CORE_ERR_MEM_FAIL;
      break;
    }
    if (status != RVXGT_NONE) {
      LOG_ERROR("Saving the Send Target Failed.\n");
      if (status == RVXGT_DEVICE_NOT_READY) {
        LOG_ERROR("The device login failed or could otherwise not be connected to.\n");
      }
      if (in_interactive_mode() == 1) pauseIfWanted();
      result = CORE_ERR_DDB_SAVE_FAIL;
      // Targets not yet queried keep their mark and are taken up by the next save.
      break;
    }
    // An empty answer replaces the old one too, and the later portals still get theirs.
    result = takeAnswer(hba, *target, buffer.get(), found);
    if (result != CORE_STATUS_GOOD) break;
    answered = true;
  }
  // The answers taken before a failure are kept in the files as well; the failure stays the
  // result.
  if (answered) {
    const int32_t sendSaved = saveSendTargetByHBA(hba);
    int32_t shadowed = 0;
    const int32_t discoSaved = saveDiscoTargetByHBA(hba, &shadowed);
    // Brings memory in line with the file, dropping the duplicates the save left out. It must come
    // after both saves and frees every node the port had.
    if (shadowed == 1) set_disco_target_info(hba);
    // The earliest failure wins: discovery first, then the send-target file, then the discovery
    // file. Both writes have been tried by now, even if the first one failed.
    if (result == CORE_STATUS_GOOD) result = sendSaved != 0 ? sendSaved : discoSaved;
  }
  return result;
}
