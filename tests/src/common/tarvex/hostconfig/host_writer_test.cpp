/*
 * Saves the loaded ports through the writer itself and checks the text, the result codes and what
 * remains on disk. The cases with loaded ports first change the cached port records, then save
 * once and search the section cut out for one port, so every change has to come before the save.
 * Cases without loaded ports cover the empty host and names that cannot be opened. The last group
 * makes a save fail at a later point and compares an existing file with its old content.
 */
#include "hostconfig/host_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/ids.h"
#include "core/core_errors.h"
#include "support/loaded_ports_console.h"
#include "support/scratch.h"
#include "support/tarvex_run.h"
#include "tarv/tarv.h"

namespace {

constexpr const char* kXmlLint = "/usr/bin/xmllint";
// Its first nine characters are what kSecretBytes spells in hexadecimal, so the two must be
// changed together.
constexpr const char* kSecret = "TopSecretWord12";
/// kSecret as the file would carry its bytes.
constexpr const char* kSecretBytes = "54,6f,70,53,65,63,72,65,74";

// Clears the whole field and copies at most size - 1 characters, so the text is always terminated
// and a longer one is cut.
void setText(uint8_t* field, size_t size, const char* text) {
  memset(field, 0, size);
  strncpy(reinterpret_cast<char*>(field), text, size - 1);
}

/// A CHAP entry of the port's cache, with a secret.
void addChap(hbaEntry_t& hba, uint32_t index, const char* name, bool deleted = false) {
  auto entry = std::make_unique<ChapTblEntry>();
  setText(entry->ce.ChapName, sizeof entry->ce.ChapName, name);
  entry->ce.ChapSecretLength = uint8_t(strlen(kSecret));
  // The secret is copied without a terminator; its length of 15 is held by ChapSecretLength alone.
  memcpy(entry->ce.ChapSecret, kSecret, strlen(kSecret));
  // Two different bytes make the byte order visible: the file must show 12,34.
  entry->ce.Link = 0x1234;
  // A deleted entry stays in the cache with its flag set, so its presence alone does not mean that
  // it is to be written.
  entry->deleted = deleted ? 1 : 0;
  hba.ChapTbl.ct[index] = std::move(entry);
}

void addTarget(hbaEntry_t& hba, uint32_t slot, const char* name) {
  // The table is made on first use with all slots empty, and later calls add to it. The slot must
  // be below kTargetSlots.
  if (!hba.TgtTbl) hba.TgtTbl = std::make_unique<TGTENTRY[]>(kTargetSlots);
  auto entry = std::make_unique<DEVICEENTRYISCSI>();
  setText(entry->EntryInfo.iSCSIName, sizeof entry->EntryInfo.iSCSIName, name);
  // 3260 is 0x0CBC, found in the file as 0c,bc.
  entry->DeviceInfo.portNumber = 3260;
  hba.TgtTbl[slot].dev = std::move(entry);
}

/// The text of the hba section of `instance`, up to its end comment.
std::string hbaSection(const std::string& document, int instance) {
  // The closing part of the comment belongs to the search, otherwise instance 1 would also match
  // "No. 10".
  const std::string end = "<!-- End HBA No. " + std::to_string(instance) + " -->";
  const size_t stop = document.find(end);
  if (stop == std::string::npos) return "";
  // The end comment follows its section, so the nearest opening tag before it is the one that
  // belongs to this instance.
  const size_t start = document.rfind("<hba>", stop);
  return document.substr(start, stop - start);
}

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class HostWriterTest : public LoadedPortsConsoleTest {
 protected:
  // The file name is fixed because expectWellFormed reads the same file; it has to be called after
  // a save.
  std::string save() {
    const std::string path = scratchPath("host.xml");
    EXPECT_EQ(hbaImport_writeHostFile(path.c_str()), 0);
    return fileText(path);
  }
  /// xmllint's verdict on the saved file; skips the case when it is not installed.
  void expectWellFormed() {
    // GTEST_SKIP returns from this helper only, so statements after the call in the case still
    // run.
    if (access(kXmlLint, X_OK) != 0) GTEST_SKIP() << "no xmllint";
    const ProgramRun lint = runProgram(kXmlLint, {"--noout", scratchPath("host.xml")});
    EXPECT_EQ(lint.status, 0) << lint.text;
  }
};

TEST_F(HostWriterTest, SavedHostIsWellFormedAndEachFamilyWritesItsOwnTableSlots) {
  // Slot 70 lies beyond the persistent slots of a first-generation port.
  const struct {
    int32_t model;
    bool slot70Written;
  } cases[] = {{kModelJ315, false}, {kModelJ327, false}, {kModelJ339, false},
               {kModelY512, true},  {kModelY623, true},  {kModelY734, true}};
  for (const auto& c : cases) {
    hbaEntry_t& hba = current(c.model);
    hba.IFW->IFW_image.FWOptions = 0x0BB8;
    addChap(hba, 0, "");
    addChap(hba, 5, "user5");
    addChap(hba, 6, "gone", true);
    addChap(hba, 7, "");
    addTarget(hba, 3, "iqn.2026-01.example.store:three");
    addTarget(hba, 70, "iqn.2026-01.example.store:seventy");
  }
  const std::string document = save();
  ASSERT_TRUE(holds(document, "<Host>\n  <hba>\n    <port>\n      <sBoardType>"));
  // The closing tag and its line feed are eight characters, so nothing may follow them.
  EXPECT_EQ(document.substr(document.size() - 8), "</Host>\n");
  expectWellFormed();
  EXPECT_FALSE(holds(document, kSecret));
  EXPECT_FALSE(holds(document, kSecretBytes));

  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    const hbaEntry_t& hba = current(c.model);
    const std::string section = hbaSection(document, hba.tableInst);
    // An empty section would satisfy every check for absent text below, so the case stops here
    // instead.
    ASSERT_FALSE(section.empty());
    EXPECT_TRUE(holds(section, "<bFWOptions>0b,b8</bFWOptions>"));
    // These are the bytes of 192.0.2; the last byte of the address is left open.
    EXPECT_TRUE(holds(section, "<aIPAddr>c0,00,02,"));
    // The unnamed default BIDI entry is written for its secret; index 7 without name is not, nor
    // the deleted index 6; no entry carries its secret.
    EXPECT_TRUE(holds(section,
                      "<ChapEntry>\n          <bChapTableIndex>00,00</bChapTableIndex>\n"
                      "          <sChapName></sChapName>\n"
                      "          <aChapSecret></aChapSecret>\n"
                      "          <bChapSecretLength>00</bChapSecretLength>\n"));
    EXPECT_TRUE(holds(section, "<bChapTableIndex>00,05</bChapTableIndex>"));
    EXPECT_TRUE(holds(section, "<bLink>12,34</bLink>"));
    EXPECT_FALSE(holds(section, "<bChapTableIndex>00,06</bChapTableIndex>"));
    EXPECT_FALSE(holds(section, "<bChapTableIndex>00,07</bChapTableIndex>"));
    EXPECT_TRUE(holds(section, "<bTargetID>00,03</bTargetID>"));
    EXPECT_TRUE(holds(section, "<siSCSIName>iqn.2026-01.example.store:three</siSCSIName>"));
    // Slot 70 is 0x46. It is expected only from the models whose row says so, while slot 3 is
    // expected from all six.
    EXPECT_EQ(holds(section, "<bTargetID>00,46</bTargetID>"), c.slot70Written);
    EXPECT_TRUE(holds(section, "<bportNumber>0c,bc</bportNumber>"));
    // The two forms of the flow label, and the adapter-level values after the port section.
    EXPECT_TRUE(holds(section, "<aIPv6FlowLabel>"));
    EXPECT_TRUE(holds(section, "<bIPv6FlowLabel>"));
    // The alias at this indentation, right after the port section closes, is the adapter's and not
    // the port's own alias.
    EXPECT_TRUE(holds(section, "</port>\n    <sAlias>"));
    EXPECT_TRUE(holds(section, "<sprogramVersion>"));
  }
}

TEST_F(HostWriterTest, ValuesAreWrittenByTypeAndWidthAndTextsAreEscaped) {
  hbaEntry_t& hba = current(kModelJ327);
  FW& image = hba.IFW->IFW_image;
  // The address array is longer than four bytes; the IPv4 type is what limits the written value to
  // c0,a8,00,01.
  image.IPAddr = {{192, 168, 0, 1}, kAddressIPv4, 0};
  image.IPv6Address0 = {
      {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}, kAddressIPv6, 0};
  // The tab makes this an alias the file cannot carry, so its element is expected to be empty.
  setText(image.Alias, sizeof image.Alias, "tab\there");
  setText(image.iSCSIName, sizeof image.iSCSIName, "iqn.a&b<c>d");
  // The LUN is written as eight bytes with the highest first, so 1 ends up in the last of them.
  hba.BootcodeInfo.BootcodeData.PriLUN = 1;
  ASSERT_TRUE(hba.hbaParms);
  // A percent sign with a conversion letter would come out changed if the text were ever used as a
  // format string.
  strcpy(hba.hbaParms->hbaParms.Alias, "50%x");

  const std::string section = hbaSection(save(), hba.tableInst);
  const char* lines[] = {
      "<aIPAddr>c0,a8,00,01</aIPAddr>",
      "<aIPv6Address0>20,01,0d,b8,00,00,00,00,00,00,00,00,00,00,00,01</aIPv6Address0>",
      "<sAlias></sAlias>",
      "<siSCSIName>iqn.a&amp;b&lt;c&gt;d</siSCSIName>",
      "<bPriLUN>00,00,00,00,00,00,00,01</bPriLUN>",
      "\n    <sAlias>50%x</sAlias>\n",
  };
  for (const char* line : lines) EXPECT_TRUE(holds(section, line)) << line;
  // The record keeps the alias the file could not carry.
  EXPECT_STREQ(reinterpret_cast<const char*>(image.Alias), "tab\there");
  expectWellFormed();
}

TEST_F(HostWriterTest, PortWithoutTargetTableOrAdapterBlockStillGivesItsSections) {
  hbaEntry_t& hba = current(kModelJ315);
  hba.TgtTbl.reset();
  hba.hbaParms.reset();
  const std::string section = hbaSection(save(), hba.tableInst);
  // The target table keeps its tags when there is no table, whereas a missing adapter block leaves
  // nothing between the port's end and the hba's end.
  EXPECT_TRUE(holds(section, "      <TgtTbl>\n      </TgtTbl>\n    </port>\n  </hba>\n"));
  EXPECT_FALSE(holds(section, "<sprogramVersion>"));
}

TEST(HostWriter, EmptyHostGivesTheTwoLinesOfTheHostSection) {
  const std::string path = scratchPath("empty.xml");
  EXPECT_EQ(hbaImport_writeHostFile(path.c_str()), 0);
  EXPECT_EQ(fileText(path), "<Host>\n</Host>\n");
  // The nesting depth is back at zero, so a following document starts at the outermost level
  // again.
  EXPECT_EQ(CoreXmlDepth(), 0);
  EXPECT_EQ(hbaImport_SaveXMLPort(nullptr, nullptr), CORE_ERR_INV);
}

TEST(HostWriter, NamesThatCannotBeOpenedGive110AndCreateNothing) {
  const std::string folder = scratchPath("folder");
  mkdir(folder.c_str(), 0755);
  const std::string missingFolder = scratchPath("missing/host.xml");
  // The four names are null, empty, in a folder that does not exist, and a folder itself.
  const char* names[] = {nullptr, "", missingFolder.c_str(), folder.c_str()};
  for (const char* name : names) {
    EXPECT_EQ(hbaImport_writeHostFile(name), CORE_ERR_INVFILE) << (name ? name : "NULL");
  }
  struct stat status {};
  EXPECT_NE(stat(missingFolder.c_str(), &status), 0);
}

/// A save that fails after the file was opened: the result is 125 and an existing file keeps its
/// content.
class FailedWriteTest : public ::testing::Test {
 protected:
  // Puts the old content in place before each case, so that expectUntouched has something to
  // compare.
  void SetUp() override { writeText(path_, kOld); }
  void expectUntouched() { EXPECT_EQ(fileText(path_), kOld); }
  static constexpr const char* kOld = "<Host>\n  <hba>\n  </hba>\n</Host>\n";
  std::string path_ = scratchPath("kept.xml");
};

TEST_F(FailedWriteTest, FullDeviceGives125) {
  // The device opens normally and then reports no space on writing, so this is a write failure and
  // not an invalid file.
  EXPECT_EQ(hbaImport_writeHostFile("/dev/full"), CORE_ERR_WRITE_FAILED);
}

TEST_F(FailedWriteTest, FullDiskLeavesTheOldFile) {
  // A file size limit below the document stands for a full disk.
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit old = limit;
  // Only the soft limit is lowered, which lets the process raise it again. Even the empty host's
  // 15 bytes exceed 8, so the write must fail. SIGXFSZ is ignored because by default it would end
  // the process instead of letting the write return an error.
  limit.rlim_cur = 8;
  setrlimit(RLIMIT_FSIZE, &limit);
  const int32_t result = hbaImport_writeHostFile(path_.c_str());
  // The old limit comes back before the result is checked, so that reports and later cases can
  // write files again.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(result, CORE_ERR_WRITE_FAILED);
  expectUntouched();
}

TEST_F(FailedWriteTest, FolderThatTakesNoNewFileLeavesTheOldFile) {
  // The file may be written but nothing new may be made beside it; root may make files anywhere,
  // so the save runs as an ordinary user.
  constexpr uid_t kNobody = 65534;
  const std::string folder = scratchPath("locked");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  // The file has to exist before the folder loses its write permission. Its own mode then allows
  // writing, so the folder is the only obstacle.
  const std::string path = writeText(folder + "/kept.xml", kOld);
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  if (geteuid() == 0) {
    // The ordinary user must reach the folder through the case's own folder.
    ASSERT_EQ(chmod(scratchPath("").c_str(), 0711), 0);
    // Giving up root cannot be undone, so it happens in a child process and the test itself keeps
    // its rights.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group goes first, since an ordinary user could no longer change it. Status 1 marks a
      // failed switch, which cannot be mistaken for the expected 125.
      if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(1);
      // _exit ends the child without running the test program's exit handlers or flushing output
      // buffers copied from the parent. The result fits the eight bits of an exit status.
      _exit(hbaImport_writeHostFile(path.c_str()));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), CORE_ERR_WRITE_FAILED);
  } else {
    EXPECT_EQ(hbaImport_writeHostFile(path.c_str()), CORE_ERR_WRITE_FAILED);
  }
  EXPECT_EQ(fileText(path), kOld);
  chmod(folder.c_str(), 0755);
}

}  // namespace
