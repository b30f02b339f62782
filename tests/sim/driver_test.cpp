// The simulated driver, driven through its node with raw requests whose byte offsets are written
// here afresh, so that a wrong offset in the simulator shows.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sim_control.h"
#include "support/scratch.h"

namespace {

// The tests pair this code with a sub-code: 8 asks for the 80-byte chip record, 2 for the 692-byte
// record that holds the port's address, MAC and model.
constexpr uint32_t kQuery = 0xC06A7A00;
constexpr uint32_t kIntGetData = 0xC06A7A10;
constexpr uint32_t kIntSetData = 0xC06A7A11;
constexpr uint32_t kScsi = 0xC06A7A05;
constexpr uint32_t kHbaCount = 0xC06A7AFF;
// A pass-through record is 16 + 16384 = 16400 bytes however little it transfers. The data starts
// at byte 12, so 12 of the frame bytes lie before the data area and 4 after it.
constexpr size_t kPassFrame = 16;
constexpr size_t kPassData = 16384;

// The words read back from the request record at bytes 16, 20 and 32. The last one shares its
// place with the output length sent in, so the driver's answer overwrites the caller's figure.
struct Reply {
  uint32_t status;
  uint32_t detail;
  uint32_t returned;
};

// The top byte is widened to unsigned before its shift, which makes the whole expression unsigned.
// Bytes 00 40 00 00 give 0x40 << 8 = 0x4000, the mailbox success value used below.
uint32_t le32(const uint8_t* bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24;
}
uint16_t le16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
// Copies in host byte order, so the result is little-endian on a little-endian machine, as the
// fields that request() copies are too. Going through memcpy lets the destination be unaligned.
void putLe32(uint8_t* bytes, uint32_t value) { memcpy(bytes, &value, 4); }

// The node and one request at a time, laid out as the driver expects them.
class Node {
 public:
  Node() : fd_(open("/dev/oxajxxx", O_RDWR)) {}
  ~Node() {
    if (fd_ >= 0) close(fd_);
  }
  // The trailing underscore matters: a member named open would hide the system call from the
  // constructor, which calls it unqualified. Tests that check this first get a clear failure
  // instead of one from each ioctl.
  bool open_() const { return fd_ >= 0; }

  // Sends one record and reads the reply from the same bytes. The ioctl itself is expected to
  // return 0 even when the request is refused; a refusal, such as a busy reply, shows in the
  // returned status, so callers must check that.
  Reply request(uint32_t code, uint16_t subCode, uint16_t port, void* in, uint32_t inLength,
                void* out, uint32_t outLength) {
    // 106 is 0x6A, the argument size that the Linux encoding of these ioctl codes carries:
    // 0xC06A7A00 has 0x6A in its size bits. The record's length and the codes have to change
    // together.
    uint8_t record[106] = {};
    memcpy(record, "OXBREL", 6);
    record[8] = 2;   // address width
    record[10] = 6;  // version
    memcpy(record + 12, &subCode, 2);
    // Addresses travel as 64-bit values, so the 8-byte copies below are right for any pointer
    // width, and a null buffer is sent as 0.
    const uint64_t inAddress = reinterpret_cast<uintptr_t>(in);
    const uint64_t outAddress = reinterpret_cast<uintptr_t>(out);
    memcpy(record + 28, &inLength, 4);
    memcpy(record + 32, &outLength, 4);
    memcpy(record + 36, &inAddress, 8);
    memcpy(record + 44, &outAddress, 8);
    memcpy(record + 52, &port, 2);
    EXPECT_EQ(ioctl(fd_, code, record), 0);
    return {le32(record + 16), le32(record + 20), le32(record + 32)};
  }

  // One pass-through record: read or write `length` bytes of a data type and offset.
  Reply passthru(bool write, uint16_t port, uint32_t typeAndOffset, std::vector<uint8_t>& data) {
    // Zero-filled at full size for both directions. The caller's vector may hold at most 16384
    // bytes, since nothing here checks its size before the copies.
    std::vector<uint8_t> record(kPassFrame + kPassData);
    putLe32(&record[0], 1);
    putLe32(&record[4], static_cast<uint32_t>(data.size()));
    // The callers put the type in the top byte and OR the offset in below it: 0x14000000 | 224
    // means offset 224 of type 0x14.
    putLe32(&record[8], typeAndOffset);
    if (write) memcpy(&record[12], data.data(), data.size());
    const uint32_t size = static_cast<uint32_t>(record.size());
    // A write names no output buffer. A read passes the record as both input and output, so the
    // answer lands over the request and its data is again at byte 12.
    const Reply reply = request(write ? kIntSetData : kIntGetData, 1, port, record.data(), size,
                                write ? nullptr : record.data(), write ? 0 : size);
    // The vector's size on entry sets how much is read, and it keeps that size. The copy happens
    // whatever the status, so the contents mean something only after the caller has checked it.
    if (!write) memcpy(data.data(), &record[12], data.size());
    return reply;
  }

  // A mailbox command and its reply (64 words and data).
  std::vector<uint8_t> mailbox(uint16_t port, std::vector<uint32_t> words, size_t replyData = 0) {
    // The command is 16 words, and words not given stay zero. A list longer than 16 would write
    // past the buffer.
    std::vector<uint8_t> command(64);
    for (size_t i = 0; i < words.size(); ++i) putLe32(&command[4 * i], words[i]);
    // The command is written and its reply then read with the same type word, so the two calls
    // form a pair. Status 0 here means only that the transfer worked; the mailbox's own result is
    // the word at byte 32 of the reply, 0x4000 on success, with reply data from byte 64.
    EXPECT_EQ(passthru(true, port, 0x83000000, command).status, 0u);
    std::vector<uint8_t> reply(64 + replyData);
    EXPECT_EQ(passthru(false, port, 0x83000000, reply).status, 0u);
    return reply;
  }

 private:
  int fd_;
};

// What a port is expected to report. The index in the table below is the port number sent in
// requests, so the order of the rows is part of the expectation.
struct PortIdentity {
  uint16_t deviceId;
  const char* model;
  uint16_t boardId;  // as the converged system information or the chip record gives it
};

// The default adapters, Y512 Y623 Y734 J315 J327 J339, as instances 0 to 10.
constexpr PortIdentity kPorts[] = {
    {0x6102, "OXEY512", 37}, {0x6102, "OXEY512", 37}, {0x6202, "OXEY623", 48},
    {0x6202, "OXEY623", 48}, {0x6302, "OXEY734", 66}, {0x6302, "OXEY734", 66},
    {0x3315, "OXAJ315", 2},  {0x3327, "OXAJ327", 8},  {0x3327, "OXAJ327", 8},
    {0x3339, "OXAJ339", 21}, {0x3339, "OXAJ339", 21},
};
// Port numbers start at 0, so this count is also the first number that has no port, and the tests
// use it as such to provoke a refusal.
constexpr uint16_t kPortCount = std::size(kPorts);

// Checks each port's identity from independent sources, the chip record, the address record and
// the NVRAM, and then checks that no two ports share a MAC.
TEST(SimDriver, EveryPortOfTheSixModelsReportsItsIdentity) {
  Node node;
  ASSERT_TRUE(node.open_());
  uint16_t count = 0;
  ASSERT_EQ(node.request(kHbaCount, 0, 0, nullptr, 0, &count, 2).status, 0u);
  EXPECT_EQ(count, kPortCount);
  EXPECT_NE(node.request(kHbaCount, 0, kPortCount, nullptr, 0, &count, 2).status, 0u);

  // Sets drop duplicates, so comparing their sizes with the port count at the end proves that no
  // value came up twice.
  std::set<std::vector<uint8_t>> macs;
  // Holds the first four MAC bytes as a number plus the last two bytes. Different MACs can give
  // one sum, for instance when they differ only in ending 01 02 or 02 01, so distinct MACs do not
  // prove distinct keys and both are checked.
  std::set<uint32_t> eventKeys;
  for (uint16_t port = 0; port < kPortCount; ++port) {
    SCOPED_TRACE(port);
    uint8_t chip[80] = {};
    ASSERT_EQ(node.request(kQuery, 8, port, nullptr, 0, chip, sizeof chip).status, 0u);
    EXPECT_EQ(le16(chip + 0), 0x4F58);
    EXPECT_EQ(le16(chip + 2), kPorts[port].deviceId);
    EXPECT_EQ(le16(chip + 10) & 0x4000, 0x4000);

    uint8_t portal[692] = {};
    ASSERT_EQ(node.request(kQuery, 2, port, nullptr, 0, portal, sizeof portal).status, 0u);
    std::vector<uint8_t> mac(portal + 20, portal + 26);
    // A single port with an all-zero MAC would still be unique, so the size check at the end would
    // miss it.
    EXPECT_NE(mac, std::vector<uint8_t>(6, 0));
    macs.insert(mac);
    eventKeys.insert(le32(portal + 20) + portal[24] + portal[25]);
    EXPECT_STREQ(reinterpret_cast<char*>(portal + 160), kPorts[port].model);
    // The last byte follows the port number: 10 for port 0 up to 20 for port 10.
    const uint8_t ip[4] = {192, 0, 2, static_cast<uint8_t>(10 + port)};
    EXPECT_EQ(memcmp(portal, ip, 4), 0);

    // The system information at NVRAM address 8 (converged) or the board word at 24 (first
    // generation, where it is no converged board id).
    const bool converged = kPorts[port].deviceId >> 12 == 0x6;
    // The words give the start address and the length: 64 bytes from 8 for a converged port, 32
    // bytes from 0 otherwise. Room for 64 data bytes is asked for in both cases, so the offsets
    // below stay inside the reply.
    std::vector<uint8_t> nvram =
        node.mailbox(port, {0x78, 1, 0, converged ? 8u : 0u, converged ? 64u : 32u}, 64);
    EXPECT_EQ(le32(&nvram[32]), 0x4000u);
    if (converged) {
      // Reply data starts at byte 64 and the read began at NVRAM address 8, so this is address 8 +
      // 16 = 24, the same address the other branch reads from a start of 0.
      EXPECT_EQ(le16(&nvram[64 + 16]), kPorts[port].boardId);
      EXPECT_EQ(memcmp(&nvram[64 + 22], mac.data(), 6), 0);
    } else {
      // Skipping three characters turns "OXAJ315" into "J315". The string is built with an
      // explicit length because the four bytes need not be followed by a terminator.
      EXPECT_EQ(std::string(reinterpret_cast<char*>(&nvram[64]), 4), kPorts[port].model + 3);
      EXPECT_EQ(le16(&nvram[64 + 24]), kPorts[port].boardId);
    }
  }
  EXPECT_EQ(macs.size(), kPortCount);
  EXPECT_EQ(eventKeys.size(), kPortCount);
}

// Ports 7 and 8 are the two J327 ports and ports 0 and 1 the two Y512 ports, so each half of the
// test crosses from one port of an adapter to the other.
TEST(SimDriver, BothPortsOfAnAdapterShareOneSerialAndOneFlash) {
  Node node;
  std::vector<uint8_t> serial0(16), serial1(16);
  // The J327's firmware system information carries the serial number at 336.
  std::vector<uint8_t> info(356);
  ASSERT_EQ(node.passthru(false, 7, 0x02000000, info).status, 0u);
  serial0.assign(&info[336], &info[352]);
  ASSERT_EQ(node.passthru(false, 8, 0x02000000, info).status, 0u);
  serial1.assign(&info[336], &info[352]);
  EXPECT_EQ(serial0, serial1);
  // Without this, two blank serial numbers would count as equal and pass.
  EXPECT_NE(serial0[0], 0);

  std::vector<uint8_t> written = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(node.passthru(true, 0, 0x8E700000, written).status, 0u);
  std::vector<uint8_t> read(8);
  ASSERT_EQ(node.passthru(false, 1, 0x8E700000, read).status, 0u);
  EXPECT_EQ(read, written);
}

// Walks from the layout header to its entries, from there to the VPD region, and then checks the
// VPD's serial number and checksum.
TEST(SimDriver, TheLayoutTableAndTheVpdOfAConvergedPortAreWellFormed) {
  Node node;
  std::vector<uint8_t> header(8);
  ASSERT_EQ(node.passthru(false, 0, 0x8E3F1000, header).status, 0u);
  EXPECT_EQ(le16(&header[0]), 1);
  // The header's second field counts 4-byte words, so a value of 40 would mean 160 bytes, or ten
  // 16-byte entries. The entries follow the 8-byte header directly, hence the read at 0x8E3F1008.
  std::vector<uint8_t> entries(le16(&header[2]) * 4);
  ASSERT_EQ(node.passthru(false, 0, 0x8E3F1008, entries).status, 0u);
  uint32_t vpdStart = 0;
  // Requiring a whole entry keeps the start address at byte 8 in bounds and passes over a partial
  // entry at the end. Zero doubles as "not found", which the assertion after the loop relies on.
  for (size_t at = 0; at + 16 <= entries.size(); at += 16) {
    if (entries[at] == 0x81) vpdStart = le32(&entries[at + 8]);
  }
  ASSERT_NE(vpdStart, 0u);
  std::vector<uint8_t> vpd(1024);
  ASSERT_EQ(node.passthru(false, 0, 0x8E000000 | vpdStart, vpd).status, 0u);
  EXPECT_EQ(vpd[0], 0x82);
  const std::string text(vpd.begin(), vpd.end());
  // A VPD keyword is two letters, then one length byte, then the value. The length is therefore at
  // +2 and the text at +3, and a length of 10 yields the ten characters expected here.
  const size_t serial = text.find("SN");
  ASSERT_NE(serial, std::string::npos);
  EXPECT_EQ(text.substr(serial + 3, vpd[serial + 2]), "SIMY512000");
  const size_t checksum = text.find("RV");
  ASSERT_NE(checksum, std::string::npos);
  uint8_t sum = 0;
  // The checksum is the first value byte of RV, at +3, and is included in the sum. All bytes from
  // the start of the VPD through it must add up to 0 modulo 256: if the earlier ones come to 0x2C,
  // it has to be 0xD4.
  for (size_t i = 0; i <= checksum + 3; ++i) sum = static_cast<uint8_t>(sum + vpd[i]);
  EXPECT_EQ(sum, 0);
}

TEST(SimDriver, AFlashWriteSurvivesANewProcessAndAPowerCycle) {
  std::vector<uint8_t> pattern = {0xA5, 0x5A, 0x11, 0x22};
  // The child opens its own node and leaves through _exit, so it skips the test framework's exit
  // handlers and hands back its result as the exit code alone.
  const pid_t child = fork();
  if (child == 0) {
    Node node;
    _exit(node.passthru(true, 9, 0x8E1F0000, pattern).status == 0 ? 0 : 1);
  }
  // Starting at -1 makes the assertion below fail if waitpid does not fill it in.
  int status = -1;
  waitpid(child, &status, 0);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(simctl::powerCycle());
  Node node;
  std::vector<uint8_t> read(4);
  // The write went through port 9 and this read goes through port 10, the other port of the same
  // J339.
  ASSERT_EQ(node.passthru(false, 10, 0x8E1F0000, read).status, 0u);
  EXPECT_EQ(read, pattern);
}

TEST(SimDriver, TwoProcessesSeeOneRunningState) {
  // A target logged in by one process is logged out by another.
  ASSERT_TRUE(simctl::addTarget(2, 5, 1));
  const pid_t child = fork();
  if (child == 0) {
    Node node;
    // The first byte is the target's slot, the 5 given to addTarget above, and the port 2 goes in
    // the request itself.
    uint8_t logout[12] = {5, 0, 0, 0, 4, 0};
    _exit(node.request(0xC06A7A16, 0, 2, logout, sizeof logout, nullptr, 0).status == 0 ? 0 : 1);
  }
  int status = -1;
  waitpid(child, &status, 0);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(simctl::targetState(2, 5), 0);
}

/// A descriptor of this process on the folder's lock file, or -1.
int lockDescriptor() {
  // Finds the descriptor by reading where each link in /proc/self/fd points. Entries that are not
  // links, such as "." and "..", fail in readlink and are skipped; if several match, the last one
  // listed is returned.
  int found = -1;
  if (DIR* folder = opendir("/proc/self/fd")) {
    while (const dirent* entry = readdir(folder)) {
      // readlink adds no terminator, so the buffer is zeroed and one byte is held back from it.
      char target[4096] = {};
      const std::string link = std::string("/proc/self/fd/") + entry->d_name;
      if (readlink(link.c_str(), target, sizeof target - 1) <= 0) continue;
      if (std::string_view(target).ends_with("/lock")) found = atoi(entry->d_name);
    }
    closedir(folder);
  }
  return found;
}

TEST(SimDriver, AForkedChildWaitsForTheLockItsParentHolds) {
  // The parent's requests leave it a descriptor on the lock file; the parent holds the lock through
  // it, so a child that took its parent's descriptor along would not wait.
  ASSERT_GE(simctl::requestCount(0), 0);
  const int lock = lockDescriptor();
  ASSERT_GE(lock, 0);
  // An flock lock belongs to the open file description, which fork shares. A child using the
  // inherited descriptor would already hold the lock, whereas one that opens the file anew must
  // wait.
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  const pid_t child = fork();
  if (child == 0) _exit(simctl::requestCount(0) >= 0 ? 0 : 1);
  // Waits in real time, because an ordinary sleep passes at once under the simulator and would
  // give the child no chance to finish wrongly.
  simctl::realSleepMs(200);
  int status = -1;
  // With WNOHANG, 0 means the child is still running, so it is blocked on the lock. After the
  // unlock below it must finish with status 0.
  EXPECT_EQ(waitpid(child, &status, WNOHANG), 0);
  ASSERT_EQ(flock(lock, LOCK_UN), 0);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(status, 0);
}

TEST(SimDriver, TheNthRequestFailsAndChangesNothing) {
  const std::string log = scratchPath("requests.log");
  setenv("TARVSIM_LOG", log.c_str(), 1);
  // The second request is to fail: of the read, write and read that follow, that is the write, and
  // the last read shows that the flash kept its bytes.
  setenv("TARVSIM_FAIL", "2", 1);
  Node node;
  std::vector<uint8_t> before(4);
  ASSERT_EQ(node.passthru(false, 0, 0x8E700100, before).status, 0u);
  std::vector<uint8_t> changed = {9, 9, 9, 9};
  EXPECT_EQ(node.passthru(true, 0, 0x8E700100, changed).status, 1u);
  std::vector<uint8_t> after(4);
  ASSERT_EQ(node.passthru(false, 0, 0x8E700100, after).status, 0u);
  EXPECT_EQ(after, before);
  // Returns at once but is logged in milliseconds, which accounts for the last line of the
  // expected log.
  sleep(3);
  // After the request's name come the sub-code, the port, the status and the type with its offset.
  // The write's 0x1 is the injected failure.
  EXPECT_EQ(fileText(log),
            "request INT_CC_GET_DATA 1 0 0 0x8e700100\n"
            "request INT_CC_SET_DATA 1 0 0x1 0x8e700100\n"
            "request INT_CC_GET_DATA 1 0 0 0x8e700100\n"
            "sleep 3000\n");
}

// Two layers of failure: a busy port answers in the request's status, while a bad mailbox command
// is transferred with status 0 and fails in the reply's words at bytes 32 and 36.
TEST(SimDriver, BusyRepliesComeFirstAndAFailedMailboxCarriesADetail) {
  Node node;
  ASSERT_TRUE(simctl::setBusyReplies(3, 2));
  uint8_t chip[80];
  EXPECT_EQ(node.request(kQuery, 8, 3, nullptr, 0, chip, sizeof chip).status, 2u);
  EXPECT_EQ(node.request(kQuery, 8, 3, nullptr, 0, chip, sizeof chip).status, 2u);
  EXPECT_EQ(node.request(kQuery, 8, 3, nullptr, 0, chip, sizeof chip).status, 0u);

  const std::vector<uint8_t> unknown = node.mailbox(3, {0x7F});
  EXPECT_NE(le32(&unknown[32]), 0x4000u);
  EXPECT_NE(le32(&unknown[36]), 0u);
  // An NVRAM read past the end of a first-generation port's NVRAM.
  const std::vector<uint8_t> beyond = node.mailbox(7, {0x78, 1, 0, 2040, 16}, 16);
  EXPECT_NE(le32(&beyond[32]), 0x4000u);
  EXPECT_NE(le32(&beyond[36]), 0u);
}

TEST(SimDriver, TheTargetTableCountsExactlyAndAnEmptySlotSucceeds) {
  Node node;
  ASSERT_TRUE(simctl::addTarget(0, 3, 0));
  ASSERT_TRUE(simctl::addTarget(0, 7, 2));
  // The second word picks the slot. Slot 1 is empty, yet the command succeeds and still reports
  // the 2 assigned entries and slot 3 as the next one in use.
  const std::vector<uint8_t> empty = node.mailbox(0, {0x64, 1, 1}, 464);
  EXPECT_EQ(le32(&empty[32]), 0x4000u);
  EXPECT_EQ(le32(&empty[40]), 2u);  // assigned entries
  EXPECT_EQ(le32(&empty[44]), 3u);  // the next assigned one
  EXPECT_EQ(le32(&empty[48]), 0u);  // state of slot 1
  const std::vector<uint8_t> used = node.mailbox(0, {0x64, 7, 1}, 464);
  EXPECT_EQ(le32(&used[48]), 4u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&used[64 + 192]), "iqn.2026-01.example.store:disk2");
}

// Sends commands to one LUN that exists and to one that does not, to tell a request that fails
// from a SCSI command that fails.
TEST(SimDriver, ScsiCommandsReachTheLunsOfALoggedInTarget) {
  Node node;
  ASSERT_TRUE(simctl::addTarget(4, 0, 1));
  auto send = [&](std::vector<uint8_t> cdb, uint16_t lun, size_t dataIn, Reply& reply) {
    // 306 bytes of fixed fields are followed by the data the command returns. The same buffer is
    // input and output, so the caller finds that data at byte 306 of the returned record.
    std::vector<uint8_t> record(306 + dataIn);
    record[2] = 0;  // target: RAM entry 0
    record[4] = static_cast<uint8_t>(lun);
    record[16] = 1;
    record[17] = static_cast<uint8_t>(cdb.size());
    memcpy(&record[18], cdb.data(), cdb.size());
    const uint32_t size = static_cast<uint32_t>(record.size());
    reply = node.request(kScsi, 0, 4, record.data(), size, record.data(), size);
    return record;
  };
  Reply reply{};
  // 0x25 is READ CAPACITY(10), which answers with the address of the last block, big-endian,
  // rather than with the number of blocks.
  std::vector<uint8_t> capacity = send({0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 8, reply);
  ASSERT_EQ(reply.status, 0u);
  EXPECT_EQ(reply.detail, 0u);
  const uint32_t lastBlock =
      uint32_t(capacity[306]) << 24 | capacity[307] << 16 | capacity[308] << 8 | capacity[309];
  // 2097152 blocks of 512 bytes are 1 GiB, so 4 GiB is 8388608 blocks and the last address is
  // 8388607.
  EXPECT_EQ(lastBlock, 2u * 2u * 2097152u - 1u);  // disk1, LUN 1: 4 GiB of 512-byte blocks

  std::vector<uint8_t> sense = send({0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2, 8, reply);
  EXPECT_EQ(reply.status, 0u);
  // The request succeeds although the LUN does not exist; 0x2 is the SCSI status CHECK CONDITION.
  // The fixed-format sense data starts at byte 50, which puts the sense key at 50 + 2 and the
  // additional sense code at 50 + 12.
  EXPECT_EQ(reply.detail, 0x2u);
  EXPECT_EQ(sense[50], 0x70);
  EXPECT_EQ(sense[52], 0x05);  // illegal request
  EXPECT_EQ(sense[62], 0x25);  // LUN not supported
}

TEST(SimDriver, TheClosedLibraryOpensEveryPortOverTheSameModel) {
  const std::string path = std::string(getenv("TARVSIM_DIR")) + "/libopxapi.so";
  char link[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", link, sizeof link - 1), 0);
  // rfind with position 0 matches only at the start, so this checks that the running test program
  // itself lies under the simulator's folder.
  EXPECT_EQ(std::string(link).rfind(getenv("TARVSIM_DIR"), 0), 0u);
  Node node;  // makes the folder, with its link to the closed library
  void* library = dlopen(path.c_str(), RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  using Open = uint32_t (*)(uint32_t, uint32_t*, void*);
  using Chip = uint32_t (*)(uint32_t, void*);
  auto* openPort = reinterpret_cast<Open>(dlsym(library, "OPXOpenDeviceiSCSI"));
  auto* chipInfo = reinterpret_cast<Chip>(dlsym(library, "OPXGetChipInfo"));
  ASSERT_TRUE(openPort && chipInfo);
  for (uint32_t port = 0; port < kPortCount; ++port) {
    SCOPED_TRACE(port);
    uint8_t info[388] = {};
    // 99 is no port's number, so an open call that left the handle untouched would be noticed.
    uint32_t handle = 99;
    ASSERT_EQ(openPort(port, &handle, info), 0u);
    EXPECT_EQ(handle, port);
    EXPECT_STREQ(reinterpret_cast<char*>(info + 22), kPorts[port].model);
    EXPECT_STREQ(reinterpret_cast<char*>(info + 60), "/dev/oxajxxx");
    // Host numbers run 3 ahead of port numbers: port 0 is host3 and port 1 is host4.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(info + 316)),
              "/sys/devices/host" + std::to_string(3 + port));
    uint8_t chip[80] = {};
    ASSERT_EQ(chipInfo(handle, chip), 0u);
    EXPECT_EQ(le16(chip + 2), kPorts[port].deviceId);
  }
  uint32_t handle = 0;
  uint8_t info[388];
  EXPECT_NE(openPort(kPortCount, &handle, info), 0u);
  dlclose(library);
}

// Asks for a given key and for mode 0666, and expects the segment to have neither: a different key
// and access for the owner alone.
TEST(SimDriver, EventAreasGetAKeyOfTheFolderAndMode0600) {
  const key_t asked = 0x1234567;
  const int id = shmget(asked, 4096, IPC_CREAT | 0666);
  ASSERT_GE(id, 0);
  shmid_ds info{};
  ASSERT_EQ(shmctl(id, IPC_STAT, &info), 0);
  EXPECT_NE(info.shm_perm.__key, asked);
  EXPECT_EQ(info.shm_perm.mode & 0777, 0600u);
  // A System V segment outlives the process that made it, so it has to be removed explicitly.
  shmctl(id, IPC_RMID, nullptr);
}

TEST(SimDriver, AHostWithoutAdaptersHasNoNode) {
  // The settings stand in front of the command, so they apply to that child alone. The shell's
  // test exits with 0 when the node is absent, which makes system return 0.
  const std::string command = "TARVSIM_DIR=" + scratchPath("empty") + " TARVSIM_ADAPTERS=none " +
                              simctl::runnerPath() + " /bin/sh -c 'test ! -e /dev/oxajxxx'";
  EXPECT_EQ(system(command.c_str()), 0);
}

}  // namespace

namespace {

constexpr uint32_t kGetData = 0xC06A7A03;
constexpr uint32_t kDcbxTlv = 0xC06A7A29;
constexpr uint32_t kIsnsBufferSize = 16672;

TEST(SimDriver, TheIsnsServerAnswersOnceConfiguredAndInjectedResponsesReplaceItsOwn) {
  Node node;
  std::vector<uint8_t> buffer(kIsnsBufferSize);
  // The same request succeeds further down; the difference is the server address written in
  // between.
  EXPECT_EQ(node.request(kGetData, 15, 0, nullptr, 0, buffer.data(), kIsnsBufferSize).status, 26u);

  std::vector<uint8_t> server = {192, 0, 2, 53};
  ASSERT_EQ(node.passthru(true, 0, 0x14000000 | 224, server).status, 0u);
  // A query is answered one response per request, and byte 0 says whether the buffer holds one.
  // After three of them the fourth request still has status 0 but a 0 there, which ends the query.
  for (int response = 0; response < 3; ++response) {
    ASSERT_EQ(node.request(kGetData, 15, 0, nullptr, 0, buffer.data(), kIsnsBufferSize).status, 0u);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[288 + 2] << 8 | buffer[288 + 3], 0x8002);  // DevAttrQryRsp, big-endian
  }
  ASSERT_EQ(node.request(kGetData, 15, 0, nullptr, 0, buffer.data(), kIsnsBufferSize).status, 0u);
  EXPECT_EQ(buffer[0], 0) << "the end of the query";

  std::vector<uint8_t> malformed(kIsnsBufferSize, 0xEE);
  // Port 1 has had no server address written in this test, so what it returns is the injected
  // response. The single one is followed at once by the end marker.
  ASSERT_TRUE(simctl::setIsnsResponses(1, {malformed}));
  ASSERT_EQ(node.request(kGetData, 15, 1, nullptr, 0, buffer.data(), kIsnsBufferSize).status, 0u);
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[1000], 0xEE);
  ASSERT_EQ(node.request(kGetData, 15, 1, nullptr, 0, buffer.data(), kIsnsBufferSize).status, 0u);
  EXPECT_EQ(buffer[0], 0);
}

TEST(SimDriver, DcbxTlvsComeFromBrisaAndCorraAndAnInjectedOneReplacesItsKind) {
  Node node;
  auto fetch = [&](uint16_t port, uint32_t command, uint32_t selector, std::vector<uint8_t>& out) {
    // 320 bytes are a 64-byte header and the 256 data bytes announced at byte 16. The buffer is
    // cleared on each call, so nothing from an earlier reply can satisfy a check.
    out.assign(320, 0);
    putLe32(&out[0], command);
    putLe32(&out[4], selector);
    putLe32(&out[16], 256);
    return node.request(kDcbxTlv, 0, port, out.data(), 320, out.data(), 320);
  };
  std::vector<uint8_t> reply;
  ASSERT_EQ(fetch(0, 0x132, 0x200001, reply).status, 0u);
  EXPECT_NE(le32(&reply[32]), 0x4000u) << "a Y512 has no DCBX mailbox";
  ASSERT_EQ(fetch(2, 0x132, 0xE00001, reply).status, 0u);
  ASSERT_EQ(le32(&reply[32]), 0x4000u);
  // The TLV type takes the upper seven bits of the first byte, so a first byte of 8 or 9 gives 4.
  EXPECT_EQ(reply[64] >> 1, 4) << "the application TLV first";
  const uint32_t length = le32(&reply[48]);
  EXPECT_GT(length, 30u);

  const std::vector<uint8_t> swapped = {0x00, 0x15, 0x04, 0x00, 0, 0, 0, 0};
  ASSERT_TRUE(simctl::setDcbxTlv(2, 2, swapped));
  ASSERT_EQ(fetch(2, 0x132, 0x200001, reply).status, 0u);
  // This selector returns exactly the 8 injected bytes, so both the reported length and the
  // contents can be compared in full.
  EXPECT_EQ(le32(&reply[48]), swapped.size());
  EXPECT_EQ(std::vector<uint8_t>(&reply[64], &reply[64] + swapped.size()), swapped);
}

TEST(SimDriver, CorruptedFlashIsWhatTheNextReadSees) {
  Node node;
  const std::vector<uint8_t> badHeader = {0, 0, 0xFF, 0xFF};
  // Written through port 4 and read back through port 5, the other port of the same adapter, at
  // the address the layout test uses.
  ASSERT_TRUE(simctl::writeFlash(4, simctl::kLayoutHeaderAddress, badHeader));
  std::vector<uint8_t> header(4);
  ASSERT_EQ(node.passthru(false, 5, 0x8E3F1000, header).status, 0u);
  EXPECT_EQ(header, badHeader);

  const int64_t vpd = simctl::regionStart(4, simctl::kRegionVpd);
  ASSERT_GT(vpd, 0);
  const std::vector<uint8_t> truncated = {0x82, 0xFF, 0x03};
  ASSERT_TRUE(simctl::writeRegion(4, simctl::kRegionVpd, 0, truncated));
  std::vector<uint8_t> read(3);
  ASSERT_EQ(node.passthru(false, 4, 0x8E000000 | static_cast<uint32_t>(vpd), read).status, 0u);
  EXPECT_EQ(read, truncated);
  EXPECT_FALSE(simctl::writeRegion(7, simctl::kRegionVpd, 0, truncated)) << "first generation";
  EXPECT_FALSE(simctl::writeRegion(4, simctl::kRegionVpd, 0x1000, truncated)) << "past the end";
}

TEST(SimDriver, SendTargetsThroughTheClosedLibraryNamesTheNetworksTargetsOrAnInjectedResponse) {
  Node node;
  void* library = dlopen((std::string(getenv("TARVSIM_DIR")) + "/libopxapi.so").c_str(), RTLD_NOW);
  ASSERT_NE(library, nullptr);
  using SendTargets = uint32_t (*)(uint32_t, void*, uint32_t, uint32_t*, uint32_t*, uint8_t*);
  auto* send = reinterpret_cast<SendTargets>(dlsym(library, "OPXSetInteractiveSendTarget"));
  ASSERT_NE(send, nullptr);
  uint8_t request[552] = {};
  const uint8_t portal[4] = {192, 0, 2, 100};
  // The portal address sits at byte 40 + 48 = 88 of the request; the end of the test changes just
  // these four bytes.
  memcpy(request + 40 + 48, portal, 4);
  std::vector<uint8_t> buffer(3 * 304);
  uint32_t bytes = 0, state = 0;
  // 608 is room for two 304-byte entries, though the buffer holds three. The call is expected to
  // report 912 bytes for all three targets and to leave the third entry's space untouched.
  ASSERT_EQ(send(0, request, 608, &bytes, &state, buffer.data()), 0u);
  EXPECT_EQ(state, 1u);
  EXPECT_EQ(bytes, 3u * 304u) << "all three, though two fit";
  EXPECT_STREQ(reinterpret_cast<char*>(&buffer[304]), "iqn.2026-01.example.store:disk1");
  EXPECT_EQ(le16(&buffer[304 + 278]), 3260);
  EXPECT_EQ(buffer[2 * 304], 0) << "nothing past the buffer size";

  // The zero bytes are added as characters, because a string literal would be cut at its first
  // one. Each key and value pair ends in a zero byte.
  const std::string text = std::string("TargetName=iqn.x") + '\0' + "TargetAddress=bad" + '\0';
  ASSERT_TRUE(
      simctl::setTextResponse(0, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
  state = 0;
  ASSERT_EQ(send(0, request, 912, &bytes, &state, buffer.data()), 0u);
  EXPECT_EQ(state, 0u);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + bytes), text);

  const uint8_t elsewhere[4] = {198, 51, 100, 1};
  memcpy(request + 40 + 48, elsewhere, 4);
  // Clears the injected text first, so that the failure expected next comes from the unknown
  // portal address.
  ASSERT_TRUE(simctl::setTextResponse(0, {}));
  EXPECT_NE(send(0, request, 912, &bytes, &state, buffer.data()), 0u);
  dlclose(library);
}

TEST(SimDriver, AProcessStartsAtTheLatestTimeItsFolderHasSeen) {
  const time_t before = time(nullptr);
  // The child's sleep moves the time kept for the folder forward without any real waiting. The
  // bash started next prints its own current time, which must include those 1000 seconds.
  ASSERT_EQ(system("sleep 1000"), 0);
  const std::string out = scratchPath("later");
  ASSERT_EQ(system(("bash -c 'printf \"%(%s)T\" -1' > " + out).c_str()), 0);
  EXPECT_GE(atol(fileText(out).c_str()), before + 1000);
  EXPECT_LT(time(nullptr), before + 1000) << "this process's own clock did not move";
}

}  // namespace

namespace {

TEST(SimDriver, SavedMiniDumpsLieInTheDumpDirectoryOfTheSimulatedHost) {
  Node node;
  const std::string content = "dump of host 4";
  // The dump is saved for port 1, and the file name checked below carries host 4, in line with the
  // offset of 3 in the device paths.
  ASSERT_TRUE(simctl::saveMiniDump(
      1, "20260101", {reinterpret_cast<const uint8_t*>(content.data()), content.size()}));
  DIR* directory = opendir("/opt/Oxbrel_Corporation/FW_Dumps/");
  ASSERT_NE(directory, nullptr);
  std::set<std::string> names;
  while (const dirent* entry = readdir(directory)) names.insert(entry->d_name);
  closedir(directory);
  EXPECT_TRUE(names.count("oxajxxx_fw_dump_4_20260101.bin.gz"));
  // gzip runs as a separate process, so this also shows that child processes see the dump
  // directory of the simulated host.
  const std::string command =
      "gzip -dc /opt/Oxbrel_Corporation/FW_Dumps/oxajxxx_fw_dump_4_20260101.bin.gz > " +
      scratchPath("dump");
  ASSERT_EQ(system(command.c_str()), 0);
  EXPECT_EQ(fileText(scratchPath("dump")), content);
  EXPECT_EQ(access("/lib/udev/oxajxxx_udev.sh", R_OK), 0);
}

}  // namespace

namespace {

TEST(SimDriver, ASleepTakesNoTimeAndATimedWaitEndsAtItsDeadlineInRealTime) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  sleep(1000);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The default condition variable measures its deadline on the realtime clock, so the deadline is
  // built from that clock, while the elapsed time is taken from the monotonic one.
  timespec deadline = now;
  deadline.tv_nsec += 50 * 1000000;
  // Nanoseconds must stay below one second or the wait is rejected as invalid. 980000000 +
  // 50000000 = 1030000000 becomes 30000000 with one second carried.
  if (deadline.tv_nsec >= 1000000000) {
    deadline.tv_nsec -= 1000000000;
    ++deadline.tv_sec;
  }
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t condition = PTHREAD_COND_INITIALIZER;
  pthread_mutex_lock(&mutex);
  EXPECT_EQ(pthread_cond_timedwait(&condition, &mutex, &deadline), ETIMEDOUT);
  pthread_mutex_unlock(&mutex);
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &end);
  const double seconds = double(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
  // The 1000 simulated seconds plus the 50 ms wait should give about 1000.05, so the lower bound
  // leaves 10 ms of slack.
  EXPECT_GE(seconds, 1000.04);
  EXPECT_LT(seconds, 1010.0) << "the wait took its 50 ms, not the sleep's 1000 s again";
}

}  // namespace
