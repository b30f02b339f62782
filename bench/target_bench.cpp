// The host-configuration file with many targets: saving the host, reading the file back and
// listing the port's targets, for 0, 64 and 510 targets on the first port of a converged adapter;
// and the read of such a file against the XML parser alone, fed the same lines.
#include <expat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_run.h"
#include "control/sim_control.h"
#include "hostconfig/host_reader.h"
#include "hostconfig/host_writer.h"
#include "hostconfig/import_sets.h"
#include "osdep/file.h"
#include "ports/port_table.h"
#include "targets/target_table.h"

namespace bench {
namespace {

constexpr uint32_t kTargetPort = 0;
/// The network offers three targets; the entries take them in turn.
constexpr uint32_t kNetworkTargets = 3;
/// The line buffer of the host file's reader, and the characters it reads into it at once.
constexpr int kReaderLineRoom = 1023;

std::string hostFile(const char* name) { return hostFolder(kTargetHost) + "/" + name; }

/// Loads the host with `count` targets in the port's table; false when they are not there.
bool loadTargets(int count) {
  startLikeTarvex();
  for (int index = 0; index < count; ++index) {
    if (!simctl::addTarget(kTargetPort, index, index % kNetworkTargets)) return false;
  }
  HBA_cleanHBATable();
  if (HBA_initHBATable() != 0 || HBA_LoadDDBs(kTargetPort, kTgtLoadRam) != 0) return false;
  const hbaEntry_t* hba = HBA_getHBA(kTargetPort);
  if (!hba || !hba->TgtTbl) return false;
  int loaded = 0;
  for (uint32_t slot = 0; slot < kTargetSlots; ++slot) loaded += hba->TgtTbl[slot].dev ? 1 : 0;
  return loaded == count;
}

/// Reads the host file into records and releases them; false when the read fails.
bool readHostFile(const std::string& path) {
  ParsedPorts records;
  uint32_t count = 0;
  const int32_t result = hbaImport_ImportHbaFromFile(records, &count, path.c_str());
  hbaImport_freeHbas(records);
  return result == 0 && count > 0;
}

void SaveParseList(benchmark::State& state) {
  const int targets = static_cast<int>(state.range(0));
  if (!loadTargets(targets)) {
    state.SkipWithError("the targets could not be put on the port");
    return;
  }
  const std::string path = hostFile("targets.xml");
  for (auto _ : state) {
    if (hbaImport_writeHostFile(path.c_str()) != 0 || !readHostFile(path)) {
      state.SkipWithError("the host file could not be saved and read");
      break;
    }
    HBATGT_genDispPersistTgts(kTargetPort, kTgtListVerbose, 0);
  }
  state.counters["targets"] = targets;
}
BENCHMARK(SaveParseList)
    ->Arg(0)
    ->Arg(kFewTargets)
    ->Arg(kManyTargets)
    ->Unit(benchmark::kMillisecond);

/// The host file with the most targets, written once.
const std::string& fullHostFile() {
  static const std::string path = [] {
    const std::string file = hostFile("full.xml");
    if (!loadTargets(kManyTargets) || hbaImport_writeHostFile(file.c_str()) != 0)
      return std::string();
    return file;
  }();
  return path;
}

void HostFileParse(benchmark::State& state) {
  const std::string& path = fullHostFile();
  if (path.empty()) {
    state.SkipWithError("the host file could not be written");
    return;
  }
  for (auto _ : state) {
    if (!readHostFile(path)) {
      state.SkipWithError("the host file could not be read");
      break;
    }
  }
}
BENCHMARK(HostFileParse)->Unit(benchmark::kMillisecond);

struct ParserFree {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// The parser without handlers, fed the file line by line as the reader feeds it.
void BareExpatPass(benchmark::State& state) {
  const std::string& path = fullHostFile();
  if (path.empty()) {
    state.SkipWithError("the host file could not be written");
    return;
  }
  char line[kReaderLineRoom] = {};
  for (auto _ : state) {
    const UniqueFile file(fopen(path.c_str(), "r"));
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    bool parsed = file && parser;
    while (parsed && fgets(line, sizeof line, file.get())) {
      parsed = XML_Parse(parser.get(), line, static_cast<int>(strlen(line)), 0) != XML_STATUS_ERROR;
    }
    if (!parsed || XML_Parse(parser.get(), "", 0, 1) == XML_STATUS_ERROR) {
      state.SkipWithError("the host file is not well formed");
      break;
    }
  }
}
BENCHMARK(BareExpatPass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
