// Commands that change an adapter, each with every driver request of its process failed in turn.
// The whole sweep is long and runs on request (--gtest_also_run_disabled_tests); the suite runs
// a short one and replays the requests that once found a fault.
#include "sweep/fault_sweep.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "oxfu/image_layout.h"
#include "support/scratch.h"
#include "support/tarvex_run.h"

namespace sweep {
namespace {

constexpr const char* kPortal = "192.0.2.100";
constexpr const char* kIsnsServer = "192.0.2.53";

/// A long flash write is sampled: every this many requests.
constexpr int64_t kFlashStride = 7;

struct NamedCase {
  const char* name;
  SweepCase sweepCase;
  int64_t stride = 1;
};

/// A valid update image of the kind for the model of `port`, made once in the scratch folder.
std::string image(int port, const char* kind) {
  const std::string model = port == kConvergedPort ? "Y512" : "J327";
  const std::string file = scratchPath(model + "-" + kind + ".img");
  if (!std::filesystem::exists(file)) {
    const ProgramRun made = runProgram(builtProgram("tarvimg"), {model, kind, "9.9.9", file});
    if (made.status != 0) abort();
  }
  return file;
}

/// The commands of the sweep on the port `port`, whose adapter's other port is `other`.
std::vector<NamedCase> sweepCases(int port, int other) {
  const std::string p = std::to_string(port), o = std::to_string(other);
  const std::string saved = scratchPath("source-host.xml");
  // The converged port is IPv6-capable and has the IPv6 forms of the address switches.
  const std::string netconf = port == kConvergedPort ? "-netconf6" : "-netconf";
  const std::string isns = port == kConvergedPort ? "-isns6" : "-isns";
  const std::vector<std::string> addChap{"-addchap", p, "sweepuser", "SweepSecret123"};
  const std::vector<std::string> addTarget{"-pa", p, kPortal, "-INAME",
                                           "iqn.2026-01.example.store:disk0"};
  // The source port of an import differs from the destination in every set; its adapter-level
  // values change again after the save, so that the set H of the same adapter has work to do.
  const std::vector<std::vector<std::string>> importSource{
      {"-n", o, "KATO", "77", "IALS", "source"},
      {"-nh", o, "HBAALIAS", "source", "HBATCPMWS", "16384"},
      {"-sbootcodevid", o, "srcvid"},
      {"-addchap", o, "srcuser", "SourceSecret12"},
      {"-pa", o, kPortal},
      {"-save", saved},
      {"-nh", o, "HBAALIAS", "changed"}};
  auto importCase = [&](const char* letters) {
    return SweepCase{importSource, {"-import", p, o, letters, saved}, port, other};
  };
  return {
      {"n", {{}, {"-n", p, "KATO", "55", "IALS", "swept"}, port, other}},
      {"pa", {{}, addTarget, port, other}},
      {"addchap", {{}, addChap, port, other}},
      {"tc", {{addTarget}, {"-tc", p, "2", "TGTKATO", "45"}, port, other}},
      {"dtlia", {{{"-stadd", p, kPortal}}, {"-dtlia", p}, port, other}},
      {"nh", {{}, {"-nh", p, "HBAALIAS", "swept", "HBATCPMWS", "8192"}, port, other}},
      {"netconf", {{}, {netconf, p, "-IP", "192.0.2.77", "-IPNM", "255.255.255.0"}, port, other}},
      {"isns", {{}, {isns, p, kIsnsServer}, port, other}},
      {"rdh", {{{"-n", p, "KATO", "55"}, addChap}, {"-rdh", p, "A"}, port, other}},
      {"import", importCase("A")},
      {"f", {{}, {"-f", p, image(port, "firmware"), "reset"}, port, other}, kFlashStride},
      {"bootcode", {{}, {"-bootcode", p, image(port, "bootcode")}, port, other}, kFlashStride},
      // The other parameter sets of the import, alone and together (B goes only with T), and an
      // image written without the reset. Only the whole sweep runs these.
      {"import-h", importCase("H")},
      {"import-n", importCase("N")},
      {"import-i", importCase("I")},
      {"import-f", importCase("F")},
      {"import-c", importCase("C")},
      {"import-t", importCase("T")},
      {"import-tb", importCase("TB")},
      {"import-hn", importCase("HN")},
      {"import-if", importCase("IF")},
      {"import-ct", importCase("CT")},
      {"import-nctb", importCase("NCTB")},
      {"f-noreset", {{}, {"-f", p, image(port, "firmware"), "noreset"}, port, other}, kFlashStride},
  };
}

const SweepCase& findCase(const std::vector<NamedCase>& cases, std::string_view name) {
  for (const NamedCase& named : cases) {
    if (named.name == name) return named.sweepCase;
  }
  abort();
}

void expectSoundSweep(const SweepCase& sweepCase, const SweepRange& range) {
  const SweepReport report = runSweep(scratchPath("sweep"), sweepCase, range);
  ASSERT_EQ(report.setupProblem, "");
  size_t exempt = 0;
  for (const SweepFinding& finding : report.findings) exempt += finding.exempt ? 1 : 0;
  std::printf("swept %s: %lld requests, %zu runs, %zu exempt\n", sweepCase.command.front().c_str(),
              static_cast<long long>(report.requests), report.findings.size(), exempt);
  EXPECT_EQ(describeProblems(report), "");
}

void sweepAll(int port, int other) {
  const char* only = getenv("TARV_SWEEP_ONLY");
  for (const NamedCase& named : sweepCases(port, other)) {
    // TARV_SWEEP_ONLY=n,pa sweeps just those commands.
    if (only != nullptr &&
        ("," + std::string(only) + ",").find("," + std::string(named.name) + ",") ==
            std::string::npos) {
      continue;
    }
    SCOPED_TRACE(named.name);
    expectSoundSweep(named.sweepCase, {1, 0, named.stride});
  }
}

// Findings that the behaviour of the device calls intends, which the whole sweep still shows:
// - a failed read of the boot code's version at the load or at the re-read after a commit is
//   not reported, so the port seems to have no DHCP-capable boot code: -rdh A and -import
//   succeed without writing the boot DHCP settings;
// - -nh on the first-generation port writes the alias and the adapter-level record as two
//   requests: a failure of the second leaves the alias written on both ports (125).
TEST(FaultSweep, DISABLED_EveryCommandOnTheConvergedPort) {
  sweepAll(kConvergedPort, kConvergedPort + 1);
}

TEST(FaultSweep, DISABLED_EveryCommandOnTheFirstGenerationPort) {
  sweepAll(kFirstGenerationPort, kFirstGenerationPort + 1);
}

// A short sweep of the requests after the load: the CHAP entry added to a first-generation port.
TEST(FaultSweep, AddedChapEntryOfAFirstGenerationPort) {
  const std::vector<NamedCase> cases = sweepCases(kFirstGenerationPort, kFirstGenerationPort + 1);
  expectSoundSweep(findCase(cases, "addchap"), {200, 0, 1});
}

/// A flash holding one image layout table (header, a region entry, the time stamp) at
/// `kTableAt`, stamped with `minute`; its checksum makes the words sum to zero as they do with
/// `checksumMinute`.
constexpr size_t kTableAt = 0x1800;
constexpr uint16_t kTableEntries = 2;
constexpr size_t kRegionByte = kIltEntrySize + 1;
constexpr uint8_t kErased = 0xFF;
constexpr uint16_t kStampYear = 2026;
constexpr uint8_t kStampHour = 12;
std::string stampedFlash(uint8_t minute, uint8_t checksumMinute, uint8_t regionByte = 0) {
  constexpr size_t kTableLength = kIltEntrySize * (kTableEntries + 1);
  ByteBuffer flash(kTableAt + kTableLength + kIltEntrySize, kErased);
  const MutableBytes table = MutableBytes(flash).subspan(kTableAt, kTableLength);
  std::ranges::fill(table, 0);
  ByteWriter writer(table);
  writer.bytes(0, Bytes(reinterpret_cast<const uint8_t*>(ILT_HEADER2), kIltSignatureSize));
  writer.le16(offsetof(ILT_Header_t, tableVersion), kIltVersion2);
  writer.le16(offsetof(ILT_Header_t, tableLength), kTableLength);
  writer.le16(offsetof(ILT_Header_t, numEntries), kTableEntries);
  writer.u8(kRegionByte, regionByte);
  const uint64_t stamp = iltTimestampOffset(kTableEntries);
  writer.le16(stamp + offsetof(ILT_Timestamp_t, year), kStampYear);
  writer.u8(stamp + offsetof(ILT_Timestamp_t, hour), kStampHour);
  writer.u8(stamp + offsetof(ILT_Timestamp_t, minute), checksumMinute);
  writer.le16(offsetof(ILT_Header_t, tableCheckSum),
              static_cast<uint16_t>(-sumOfWords<uint16_t>(table)));
  writer.u8(stamp + offsetof(ILT_Timestamp_t, minute), minute);
  return {flash.begin(), flash.end()};
}

// The update's time stamp follows the real clock: a faulted run in a later minute than the
// undisturbed one leaves the same flash, but a table whose checksum no longer fits, or another
// byte of it, still differs.
TEST(FaultSweep, FlashComparedWithoutTheUpdateMoment) {
  const std::string undisturbed = withoutUpdateMoments(stampedFlash(30, 30));
  EXPECT_NE(undisturbed, stampedFlash(30, 30));
  struct Case {
    const char* name;
    std::string flash;
    bool same;
  };
  const Case cases[] = {{"a later minute", stampedFlash(31, 31), true},
                        {"a stale checksum", stampedFlash(31, 30), false},
                        {"a changed region entry", stampedFlash(31, 31, 1), false}};
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    EXPECT_EQ(withoutUpdateMoments(one.flash) == undisturbed, one.same);
  }
}

/// Requests that once found a fault, each replayed alone: the command, the port, the request and
/// whether the sound run fails (else it leaves the undisturbed run's state).
struct ReplayedFault {
  const char* command;
  int port;
  int64_t request;
  bool fails;
};
constexpr ReplayedFault kReplayedFaults[] = {
    // The boot-settings read of the load: the restore's boot step must not write the cleared
    // copy (it left the DHCP settings stale and reported success).
    {"rdh", kConvergedPort, 54, true},
    // The portal read of the re-read after the first commit: the port must keep its firmware
    // version for the second commit (with a cleared one it wrote other boot DHCP settings).
    {"import-n", kConvergedPort, 366, false},
};

TEST(FaultSweep, RequestsThatOnceFoundAFault) {
  for (const ReplayedFault& fault : kReplayedFaults) {
    SCOPED_TRACE(std::string(fault.command) + " request " + std::to_string(fault.request));
    const std::vector<NamedCase> cases = sweepCases(fault.port, fault.port + 1);
    const SweepFinding finding =
        replayRequest(scratchPath("replay"), findCase(cases, fault.command), fault.request);
    EXPECT_EQ(finding.problem, "");
    EXPECT_FALSE(finding.exempt);
    EXPECT_EQ(finding.status != 0, fault.fails);
  }
}

}  // namespace
}  // namespace sweep
