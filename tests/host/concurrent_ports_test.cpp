// Eight tarvex processes at once on one simulated host, each changing only its own port: every
// port keeps exactly its own last settings and send target, and the config file and the two
// discovery files keep every port's lines whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "support/scratch.h"
#include "support/tarvex_run.h"

namespace {

// The three two-port adapters share a reset between their ports; 6 and 7 are first-generation
// ports. Ports 8 to 10 are left alone.
constexpr int kChangedPorts = 8;
constexpr int kHostPorts = 11;
constexpr int kRounds = 6;
constexpr const char* kPortal = "192.0.2.100";
constexpr int kDiscoveredTargets = 3;

constexpr int kKeepAliveBase = 100;
constexpr int kTtlBase = 40;
constexpr int kRoundStep = 10;

struct Settings {
  std::string keepAlive;
  std::string ttl;
  std::string alias;
  bool operator==(const Settings&) const = default;
};

void PrintTo(const Settings& settings, std::ostream* out) {
  *out << "KeepAliveTO " << settings.keepAlive << ", IPv4TTL " << settings.ttl << ", alias "
       << settings.alias;
}

Settings settingsOf(int port, int round) {
  return {std::to_string(kKeepAliveBase + kRoundStep * round + port),
          std::to_string(kTtlBase + kRoundStep * round + port),
          "p" + std::to_string(port) + "r" + std::to_string(round)};
}

// Half of the ports change settings while the other half discover, and the halves swap every
// round, so that both files and the access lock are wanted at the same moment. The two ports of
// an adapter change their settings together.
bool changesSettings(int port, int round) { return (port / 2 + round) % 2 == 0; }

std::vector<std::string> commandOf(int port, int round) {
  const std::string number = std::to_string(port);
  if (changesSettings(port, round)) {
    const Settings settings = settingsOf(port, round);
    return {"tarvex",  "-n",         number,        "KeepAliveTO", settings.keepAlive,
            "IPv4TTL", settings.ttl, "iSCSI_Alias", settings.alias};
  }
  // Each port meets its first discovery round in round 0 or 1.
  if (round < 2) return {"tarvex", "-stadd", number, kPortal};
  return {"tarvex", "-strd", number, "1"};
}

Settings lastSettingsOf(int port) {
  int last = 0;
  for (int round = 0; round < kRounds; ++round) {
    if (changesSettings(port, round)) last = round;
  }
  return settingsOf(port, last);
}

struct Finished {
  int status;
  std::string text;
};

// Starts every line on the simulated host before it waits for any: each child waits at a pipe
// that the parent closes once all are forked.
std::vector<Finished> runAtOnce(const std::vector<std::vector<std::string>>& lines,
                                const std::string& name) {
  const std::string runner = builtProgram("tarvsim");
  std::vector<std::vector<char*>> arguments(lines.size());
  std::vector<std::vector<std::string>> words = lines;
  std::vector<std::string> logs;
  for (size_t index = 0; index < lines.size(); ++index) {
    arguments[index].push_back(const_cast<char*>(runner.c_str()));
    for (std::string& word : words[index]) arguments[index].push_back(word.data());
    arguments[index].push_back(nullptr);
    logs.push_back(scratchPath(name + "-" + std::to_string(index)));
  }
  int barrier[2];
  if (pipe(barrier) != 0) return {};
  std::vector<pid_t> children;
  for (size_t index = 0; index < lines.size(); ++index) {
    const pid_t child = fork();
    if (child == 0) {
      close(barrier[1]);
      char byte = 0;
      while (read(barrier[0], &byte, 1) > 0) {
      }
      const int log = open(logs[index].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (log >= 0 && dup2(log, STDOUT_FILENO) >= 0 && dup2(log, STDERR_FILENO) >= 0) {
        execv(runner.c_str(), arguments[index].data());
      }
      _exit(127);
    }
    children.push_back(child);
  }
  close(barrier[0]);
  close(barrier[1]);
  std::vector<Finished> finished;
  for (size_t index = 0; index < children.size(); ++index) {
    int status = 0;
    waitpid(children[index], &status, 0);
    finished.push_back({WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(logs[index])});
  }
  return finished;
}

/// Every value -c shows for a port's setting; the basic settings repeat some.
std::vector<std::string> shownValues(const std::string& text, const std::string& name) {
  std::vector<std::string> values;
  const std::regex line("\n" + name + " +: +(\\S*)");
  for (auto match = std::sregex_iterator(text.begin(), text.end(), line);
       match != std::sregex_iterator(); ++match) {
    values.push_back((*match)[1].str());
  }
  return values;
}

/// The port's settings as a new process shows them; a setting shown twice with two values, or
/// never, gives "?".
Settings shownSettings(int port) {
  const ProgramRun shown = runTarvex({"-c", std::to_string(port)});
  const auto one = [&](const char* name) {
    const std::vector<std::string> values = shownValues(shown.text, name);
    const bool agree = !values.empty() &&
                       std::all_of(values.begin(), values.end(),
                                   [&](const std::string& value) { return value == values[0]; });
    return agree ? values[0] : std::string("?");
  };
  return {one("KeepAliveTO"), one("IPv4TTL"), one("iSCSI_Alias")};
}

/// The file keys of the ports, in lower case, from the load lines of a run.
std::vector<std::string> portKeys(const std::string& text) {
  std::vector<std::string> keys(kHostPorts);
  const std::regex line("Loading iSCSI Instance: (\\d+) .*, ([0-9A-F-]{17})\\)");
  for (auto match = std::sregex_iterator(text.begin(), text.end(), line);
       match != std::sregex_iterator(); ++match) {
    const int port = std::stoi((*match)[1].str()) - 1;
    std::string mac = (*match)[2].str();
    std::transform(mac.begin(), mac.end(), mac.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (port >= 0 && port < kHostPorts) keys[port] = "MAC." + mac;
  }
  return keys;
}

std::string sendTargetsBlock(const std::string& key) { return key + ".0=" + kPortal + ",0,0\n"; }

std::string discoTargetsBlock(const std::string& key) {
  std::string block =
      key + "," + kPortal + ",0,TargetCount=" + std::to_string(kDiscoveredTargets) + "\n";
  for (int disk = 0; disk < kDiscoveredTargets; ++disk) {
    const std::string number = std::to_string(disk);
    block += key + "," + number + ",0=" + kPortal + ",3260,1,iqn.2026-01.example.store:disk" +
             number + ",0,0,000000000000\n";
  }
  return block;
}

/// The file cut into the blocks of consecutive lines that begin with the same port key, each
/// under its key; a key met in two places, or a line of no port, is reported as "?".
std::map<std::string, std::string> blocksOf(const std::string& content,
                                            const std::vector<std::string>& keys) {
  std::map<std::string, std::string> blocks;
  std::string current;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    end = end == std::string::npos ? content.size() : end + 1;
    const std::string line = content.substr(start, end - start);
    start = end;
    std::string owner = "?";
    for (const std::string& key : keys) {
      if (line.starts_with(key + ".") || line.starts_with(key + ",")) owner = key;
    }
    if (owner != current && blocks.count(owner) != 0) owner = "?";
    blocks[owner] += line;
    current = owner;
  }
  return blocks;
}

/// The config file with the boot time that each load records, and that may differ by a second
/// from one load to the next, left out.
std::string withoutBootTime(const std::string& config) {
  return std::regex_replace(config, std::regex("(boot\\.time = )[0-9]+\n"), "$1\n");
}

TEST(ConcurrentPorts, EightProcessesAtOnceLoseNoSettingAndNoLine) {
  std::vector<Settings> before;
  std::vector<std::string> keys;
  for (int port = 0; port < kHostPorts; ++port) {
    before.push_back(shownSettings(port));
    if (port == 0) keys = portKeys(runTarvex({"-i"}).text);
  }
  ASSERT_EQ(std::count(keys.begin(), keys.end(), ""), 0);
  const std::string configPath = scratchPath("sim/tarvex.cfg");
  const std::string config = fileText(configPath);
  ASSERT_FALSE(config.empty());

  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::vector<std::string>> lines;
    for (int port = 0; port < kChangedPorts; ++port) lines.push_back(commandOf(port, round));
    const std::vector<Finished> finished = runAtOnce(lines, "round" + std::to_string(round));
    ASSERT_EQ(finished.size(), lines.size());
    for (int port = 0; port < kChangedPorts; ++port) {
      EXPECT_EQ(finished[port].status, 0)
          << "round " << round << " " << lines[port][1] << " " << port << "\n"
          << finished[port].text;
    }
  }

  for (int port = 0; port < kHostPorts; ++port) {
    SCOPED_TRACE(port);
    EXPECT_EQ(shownSettings(port), port < kChangedPorts ? lastSettingsOf(port) : before[port]);
  }
  EXPECT_EQ(withoutBootTime(fileText(configPath)), withoutBootTime(config));

  std::map<std::string, std::string> sendTargets, discoTargets;
  for (int port = 0; port < kChangedPorts; ++port) {
    sendTargets[keys[port]] = sendTargetsBlock(keys[port]);
    discoTargets[keys[port]] = discoTargetsBlock(keys[port]);
  }
  EXPECT_EQ(blocksOf(fileText(scratchPath("sim/sendTargets.cfg")), keys), sendTargets);
  EXPECT_EQ(blocksOf(fileText(scratchPath("sim/discoTargets.cfg")), keys), discoTargets);
}

}  // namespace
