/*
 * Runs the set, check and read callbacks of the command-line option table against short lists of
 * texts and expected result codes. A set callback stores a value or refuses one it cannot hold,
 * and the matching check later judges what is stored, so the tests call them in that order, often
 * through one helper. The option rows, the port table, the current port and the typed-answer flag
 * are global state that the callbacks share. Tests about instances or link speed therefore fill
 * the port table first, and tests of missing values need rows that hold nothing when they start.
 */
#include "params/option_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/api_records.h"
#include "ports/port_table.h"
#include "support/scratch.h"

namespace {

/// Fills every slot of the port table with a copper port of its own instance, as a load would;
/// the instance checks ask the table.
void loadEveryPortSlot() {
  // Assigning a new entry frees the port that an earlier test left in the slot, so its media type
  // or instance cannot leak into this one.
  for (int32_t slot = 0; slot < kMaxPorts; ++slot) {
    HBA_hbaTable[slot] = std::make_unique<hbaEntry_t>();
    HBA_hbaTable[slot]->tableInst = slot;
    HBA_hbaTable[slot]->PortalInfo.Type = kMediaCopper;
  }
  currentHBAInstance = 0;
}

/// Stores a value as a command handler does, set then check; the first failure is the result.
uint32_t setThenCheck(ParamSetFn set, ParamCheckFn check, const char* text) {
  // After a failed set the check is not run, so the result tells a value refused while parsing
  // from one refused by its range only where the codes differ.
  const uint32_t stored = set(text);
  return stored != kParamOk ? stored : check();
}

// The result is null while the row holds no value, so a test must compare with nullptr and not
// with a string in that case. It fits only rows that store text, as other rows keep numbers in the
// same slot.
const char* textIn(uint32_t row) { return static_cast<const char*>(paramTable[row].value); }

// Code indexes the table by row id, so a row moved without its id would make callbacks use the
// wrong slot. The rows are in the hidden group, which makes the lookup by keyword fail even for a
// keyword that is in the table.
TEST(OptionTable, RowsStandAtTheirIdsAndNoneCanBeSetByName) {
  for (uint32_t row = 0; row < kOptRowCount; ++row) {
    EXPECT_EQ(paramTable[row].id, row);
    EXPECT_EQ(paramTable[row].groupMask, kParamHiddenGroup) << paramTable[row].optionName;
    int32_t index = 0;
    // Some rows may have no keyword, and there is nothing to look up for them.
    if (paramTable[row].keyword != nullptr) {
      EXPECT_EQ(FW_findParam(paramTable, paramTable[row].keyword, &index), kParamInvalid);
    }
  }
  // The end mark does not close the array: two more option rows stand behind it, and a walk that
  // stops at kParamEndId does not reach them.
  EXPECT_EQ(paramTable[kOptRowCount].id, kParamEndId);
  EXPECT_STREQ(paramTable[kOptRowCount].optionName, "-y");
  EXPECT_STREQ(paramTable[kOptRowCount + 1].optionName, "-z");
  EXPECT_STREQ(paramTable[kOptCoreDump].optionName, "-COREDUMP");
  EXPECT_STREQ(paramTable[kOptResetNoReset].optionName, "-RESNORES");
}

struct CheckCase {
  const char* what;
  ParamSetFn set;
  ParamCheckFn check;
  // The text is given as a user would type it, so parsing is tested along with the range.
  const char* text;
  uint32_t expected;
};

TEST(OptionTable, NumberRowsKeepTheirRanges) {
  // Some values are picked for what they would become if they were cut. 4294967301 is 2 to the
  // 32nd plus 5 and would pass as target 5, and 65537 has 1 in its low 16 bits. Both must be
  // refused at full width. A target past the end gives 1 where the other rows give kParamInvalid.
  const CheckCase cases[] = {
      {"-TGT last", setTGT, checkTGT, "511", kParamOk},
      {"-TGT past", setTGT, checkTGT, "512", 1},
      {"-TGT wrapping", setTGT, checkTGT, "4294967301", kParamInvalid},
      {"-STINST last", setTGTINSTANCE, checkTGTINSTANCE, "511", kParamOk},
      {"-STINST past", setTGTINSTANCE, checkTGTINSTANCE, "512", kParamInvalid},
      {"-PSIZE largest", setPacketSize, checkPacketSize, "64000", kParamOk},
      {"-PSIZE past", setPacketSize, checkPacketSize, "64001", kParamInvalid},
      {"-PSIZE low bits 1", setPacketSize, checkPacketSize, "65537", kParamInvalid},
      {"-PSIZE zero", setPacketSize, checkPacketSize, "0", kParamInvalid},
      {"-RWPAT below", setrwPat, checkrwPat, "0", kParamInvalid},
      {"-RWPAT last", setrwPat, checkrwPat, "4", kParamOk},
      {"-RWPAT past", setrwPat, checkrwPat, "5", kParamInvalid},
      {"-SRCADD last", app_setSRCADD, app_checkSRCADD, "3", kParamOk},
      {"-SRCADD past", app_setSRCADD, app_checkSRCADD, "4", kParamInvalid},
      {"-V6ADDRFLAG past", setv6AddressFlag, checkv6AddressFlag, "4", kParamInvalid},
      {"-ISNSPORT last", app_setISNSPORT, app_checkISNSPORT, "65535", kParamOk},
      {"-ISNSPORT past", app_setISNSPORT, app_checkISNSPORT, "65536", kParamInvalid},
      {"-CEINHEX", setCHAPEntryParam_INHEX, checkCHAPEntryParam_INHEX, "1", kParamOk},
      {"-CEINHEX past", setCHAPEntryParam_INHEX, checkCHAPEntryParam_INHEX, "2", kParamInvalid},
      {"-LUN signed", setLun, checkLun, "-1", kParamInvalid},
      {"-VENDORID 8", app_setVendorID, app_checkVendorID, "ABCDEFGH", kParamOk},
      {"-VENDORID 9", app_setVendorID, app_checkVendorID, "ABCDEFGHI", kParamInvalid},
      {"-CLIENTID 7", app_setAltClientID, app_checkAltClientID, "ABCDEFG", kParamOk},
      {"-CLIENTID 8", app_setAltClientID, app_checkAltClientID, "ABCDEFGH", kParamInvalid},
      {"-RESNORES", setFW_RESET_NORESET, checkFW_RESET_NORESET, "ReSeT", kParamOk},
      {"-RESNORES no", setFW_RESET_NORESET, checkFW_RESET_NORESET, "NoReset", kParamOk},
      {"-RESNORES other", setFW_RESET_NORESET, checkFW_RESET_NORESET, "yes", kParamInvalid},
  };
  for (const CheckCase& c : cases) {
    EXPECT_EQ(setThenCheck(c.set, c.check, c.text), c.expected) << c.what;
  }
}

TEST(OptionTable, ARefusedValueLeavesNoValueForALaterCommand) {
  ASSERT_EQ(setTGT("7"), kParamOk);
  // The refusal also has to drop the 7 stored before. If that stayed, the next command would run
  // on a target that the user had just tried to replace.
  EXPECT_EQ(setTGT("4294967301"), kParamInvalid);
  EXPECT_EQ(paramTable[kOptTarget].value, nullptr);
  EXPECT_EQ(checkTGT(), 1u);
  EXPECT_EQ(setInstParam("x1"), kParamInvalid);
  EXPECT_EQ(checkInstParam(), kParamInvalid);
}

TEST(OptionTable, ChecksOfMissingValuesReportTheirOwnCodes) {
  // Callers can see two families of codes for a missing value, 1 and 100, so a check cannot be
  // moved from one to the other without changing what they receive.
  const std::vector<std::pair<ParamCheckFn, uint32_t>> checks = {
      {checkTGT, 1},         {checkLun, 1},           {checkCHAPEntryParam, 1},
      {app_checkPORT, 1},    {checkIPADDR, 100},      {checkFWFile, 100},
      {checkPause, 100},     {checkFieldOutput, 100}, {app_checkRestoreDefaults, 100},
      {checkInstParam, 100}, {checkLinkspeed, 100},   {app_checkListOfDestinationHba, 100},
  };
  for (const auto& [check, expected] : checks) EXPECT_EQ(check(), expected);
}

TEST(OptionTable, FileRowsNeedAnExistingFileAndHoldLongPaths) {
  // The set accepts the name and the check looks for the file, which is why a missing file has a
  // code of its own.
  EXPECT_EQ(setThenCheck(setFWFile, checkFWFile, "missing.bin"), kParamNoSuchFile);
  const std::string image = writeText(scratchPath("image.bin"), "x");
  EXPECT_EQ(setThenCheck(setROMFile, checkROMFile, image.c_str()), kParamOk);
  EXPECT_EQ(setThenCheck(setBootcodeFile, checkBootcodeFile, image.c_str()), kParamOk);

  const std::string longest(kParamFileNameChars, 'f');
  // Only the set is called, since no file of this name is created and the check would refuse it.
  EXPECT_EQ(setFWFile(longest.c_str()), kParamOk);
  EXPECT_EQ(textIn(kOptFirmwareFile), longest);
  // Cut, the name would be that of another file.
  EXPECT_EQ(setFWFile((longest + "g").c_str()), kParamInvalid);
  // The row is emptied and does not keep the earlier name, so no later command can pick up the
  // wrong file.
  EXPECT_EQ(textIn(kOptFirmwareFile), nullptr);

  // The iSCSI name follows the same rule at its own limit: the full length passes and one
  // character more is refused.
  const std::string name(kParamIscsiNameChars, 'n');
  EXPECT_EQ(setThenCheck(app_setINAME, app_checkINAME, name.c_str()), kParamOk);
  EXPECT_EQ(app_setINAME((name + "n").c_str()), kParamInvalid);
}

TEST(OptionTable, CoreDumpSharesTheNvramFileValue) {
  EXPECT_EQ(checkCoreFile(), kParamInvalid);
  // The core dump callback puts its text into the NVRAM file row. Whatever sets or clears that row
  // therefore changes the core dump name too.
  ASSERT_EQ(setCoreFile("dump.bin"), kParamOk);
  EXPECT_STREQ(textIn(kOptNvramFile), "dump.bin");
  EXPECT_EQ(paramTable[kOptCoreDump].value, nullptr);
  EXPECT_EQ(checkCoreFile(), kParamOk);
}

TEST(OptionTable, RestoreLettersAreUpperCasedAndUsedOnce) {
  // "FNTF" fails because F comes twice, and "AF" because A is accepted only by itself. Lower case
  // is fine here, as the set converts it.
  const std::vector<std::pair<const char*, uint32_t>> cases = {
      {"fnt", kParamOk}, {"FNTF", kParamInvalid}, {"AF", kParamInvalid}, {"A", kParamOk},
      {"", kParamOk},    {"fnitcv", kParamOk},    {"X", kParamInvalid},
  };
  for (const auto& [letters, expected] : cases) {
    EXPECT_EQ(setThenCheck(app_setRestoreDefaults, app_checkRestoreDefaults, letters), expected)
        << letters;
  }
  app_setRestoreDefaults("fnt");
  EXPECT_STREQ(textIn(kOptRestoreDefaults), "FNT");
}

TEST(OptionTable, ImportLettersTakeBootParametersOnlyWithTargets) {
  // B passes beside T but not alone, and A again excludes other letters. Unlike the restore
  // letters, lower case is refused: "hf" fails although H and F are both accepted in "HFNITCB".
  const std::vector<std::pair<const char*, uint32_t>> cases = {
      {"TB", kParamOk},      {"B", kParamInvalid},  {"hf", kParamInvalid}, {"A", kParamOk},
      {"HFNITCB", kParamOk}, {"TT", kParamInvalid}, {"AT", kParamInvalid}, {"V", kParamInvalid},
  };
  for (const auto& [letters, expected] : cases) {
    EXPECT_EQ(setThenCheck(app_setImportHba, app_checkImportHba, letters), expected) << letters;
  }
}

TEST(OptionTable, PortListsNameAllOrDecimalInstances) {
  struct ListCase {
    const char* text;
    uint32_t expected;
    std::vector<uint32_t> ports;
  };
  std::string many;
  // This makes 33 entries of one digit each, valid one by one, so it is their number that has to
  // be refused.
  for (int port = 0; port < 33; ++port) many += std::to_string(port % 10) + ",";
  // Blanks around a number are allowed, so only the length, one character over the limit, can make
  // this text fail.
  const std::string tooLong = std::string(kPortListChars, ' ') + "1";
  // An empty entry between separators is skipped, so "1,,2" gives 1 and 2, but an entry of blanks,
  // as in "1, ,2", makes the list invalid. 2147483647 is the largest instance that fits a signed
  // 32-bit number, and one more is refused.
  const ListCase cases[] = {
      {"all", kPortListAll, {}},
      {"aLl", kPortListAll, {}},
      {"1,3;5", kParamOk, {1, 3, 5}},
      {"1,,2", kParamOk, {1, 2}},
      {" 1 , 2 ;3 ", kParamOk, {1, 2, 3}},
      {"0", kParamOk, {0}},
      {"2147483647", kParamOk, {2147483647}},
      {"2147483648", kPortListInvalid, {}},
      {"x0", kPortListInvalid, {}},
      {"1x", kPortListInvalid, {}},
      {"-1", kPortListInvalid, {}},
      {"x", kPortListInvalid, {}},
      {"1, ,2", kPortListInvalid, {}},
      {"1,2; ", kPortListInvalid, {}},
      {",;", kPortListInvalid, {}},
      {"", kPortListInvalid, {}},
      {nullptr, kPortListInvalid, {}},
      {many.c_str(), kPortListInvalid, {}},
      {tooLong.c_str(), kPortListInvalid, {}},
  };
  for (const ListCase& c : cases) {
    uint32_t ports[kPortSlots] = {};
    // The null case needs a printable name for the failure messages.
    const char* shown = c.text != nullptr ? c.text : "(null)";
    ASSERT_EQ(app_ALL_or_numberS(c.text, ports, kPortSlots), c.expected) << shown;
    if (c.expected == kParamOk) {
      // Only as many slots as the case expects are compared. The list function returns a status
      // and no count.
      EXPECT_EQ(std::vector<uint32_t>(ports, ports + c.ports.size()), c.ports) << shown;
    }
  }
  // The check folds the codes of the list function into its own: "all" has a code of its own there
  // but counts as success here, and a bad list becomes kParamInvalid.
  EXPECT_EQ(setThenCheck(app_setListOfDestinationHba, app_checkListOfDestinationHba, "ALL"), 0u);
  EXPECT_EQ(setThenCheck(app_setListOfDestinationHba, app_checkListOfDestinationHba, "0;2"), 0u);
  EXPECT_EQ(setThenCheck(app_setListOfDestinationHba, app_checkListOfDestinationHba, "0;x"),
            kParamInvalid);
}

TEST(OptionTable, LinkSpeedIsFixedOnlyWithAutoNegotiationOff) {
  loadEveryPortSlot();
  EXPECT_EQ(setLinkspeed("10"), kParamOk);
  EXPECT_EQ(checkLinkspeed(), kParamInvalid);  // no -AUTONEG
  // Only the exact texts "10" and "100" pass, and only with auto-negotiation off. A trailing blank
  // or 1000 is refused by the check, while the set stores them all.
  const std::vector<std::tuple<const char*, const char*, uint32_t>> cases = {
      {"off", "10", kParamOk},        {"off", "100", kParamOk},      {"on", "10", kParamInvalid},
      {"off", "1000", kParamInvalid}, {"off", "10 ", kParamInvalid},
  };
  for (const auto& [autoNeg, speed, expected] : cases) {
    ASSERT_EQ(setAutoNeg(autoNeg), kParamOk);
    ASSERT_EQ(setLinkspeed(speed), kParamOk);
    EXPECT_EQ(checkLinkspeed(), expected) << autoNeg << " " << speed;
  }
  // A fixed speed needs a current port, and a copper one.
  HBA_hbaTable[0]->PortalInfo.Type = kMediaCopper + 1;
  EXPECT_EQ(checkLinkspeed(), kParamInvalid);
  currentHBAInstance = kNoCurrentPort;
  EXPECT_EQ(checkLinkspeed(), kParamInvalid);
}

TEST(OptionTable, PauseIsSetByOnAndWithdrawnByOffAndSurvivesClears) {
  EXPECT_EQ(setPause("on"), kParamOk);
  EXPECT_EQ(checkPause(), kParamOk);
  // An unknown word or a null is accepted but changes nothing, so the pause stays on.
  EXPECT_EQ(setPause("maybe"), kParamOk);
  EXPECT_EQ(setPause(nullptr), kParamOk);
  EXPECT_EQ(checkPause(), kParamOk);
  // Clearing the table does not end the pause. Only an explicit "off" does, so it carries over
  // from one command to the next.
  FW_clearParamTbl(paramTable);
  EXPECT_EQ(checkPause(), kParamOk);
  EXPECT_EQ(setPause("off"), kParamOk);
  EXPECT_EQ(checkPause(), kParamInvalid);
  EXPECT_EQ(setPause("once"), kParamOk);  // only the first two letters count
  EXPECT_EQ(checkPause(), kParamOk);

  EXPECT_EQ(setFieldOutput("off"), kParamOk);  // a flag: any text raises it
  EXPECT_EQ(checkFieldOutput(), kParamOk);
  // The field output flag behaves the other way: it is dropped with the table and must be given
  // again for each command.
  FW_clearParamTbl(paramTable);
  EXPECT_EQ(checkFieldOutput(), kParamInvalid);
}

TEST(OptionTable, InstanceRangeAndPersistence) {
  loadEveryPortSlot();
  // Instances count from 0 on the command line, so 31 is the last of 32 and 32 is already outside.
  EXPECT_EQ(setThenCheck(setInstParam, checkInstParam, "31"), kParamOk);
  EXPECT_EQ(setThenCheck(setInstParam, checkInstParam, "32"), kParamInvalid);
  EXPECT_EQ(setInstParam(nullptr), kParamInvalid);
  EXPECT_EQ(setInstParamInt(0), kParamOk);
  FW_clearParamTbl(paramTable);
  ASSERT_NE(paramTable[kOptInstance].value, nullptr);
  // The chosen instance outlives a clear of the table, so a later command still works on the same
  // port.
  EXPECT_EQ(*static_cast<int32_t*>(paramTable[kOptInstance].value), 0);
  // 2147483648 is one more than a signed 32-bit instance can hold and would turn negative if it
  // were stored.
  EXPECT_EQ(setInstParamInt(2147483648u), kParamInvalid);
  // An instance is accepted only where a port is loaded, and the named port becomes current.
  HBA_hbaTable[5].reset();
  EXPECT_EQ(setThenCheck(setInstParam, checkInstParam, "5"), kParamInvalid);
  EXPECT_EQ(setThenCheck(setInstParam, checkInstParam, "7"), kParamOk);
  // It is the check, and not only the set, that has to run before other code may rely on the
  // current port.
  EXPECT_EQ(HBA_getCurrentInstance(), 7);
}

TEST(OptionTable, TypedInstancesCountFromOne) {
  loadEveryPortSlot();
  const std::vector<std::pair<const char*, uint32_t>> cases = {
      {"1\n", kParamOk}, {"32\n", kParamOk}, {"0\n", kParamInvalid}, {"33\n", kParamInvalid}};
  // The user sees ports numbered from 1, so a typed 1 means instance 0 and 32 means instance 31. 0
  // and 33 fall outside at either end.
  for (const auto& [typed, expected] : cases) {
    typeInput(typed);
    EXPECT_EQ(readInstParam(), expected) << typed;
    // The flag marks a typed answer that still counts from 1. It must be down after success and
    // failure alike.
    EXPECT_EQ(g_userSetFlag, 0u);
  }
}

TEST(OptionTable, AnAnswerThatIsNoNumberDoesNotShiftTheNextCheck) {
  loadEveryPortSlot();
  typeInput("abc\n");
  EXPECT_NE(readInstParam(), kParamOk);
  // If the flag stayed up after the bad answer, the next check would subtract one from a
  // command-line value, and instance 0 would become -1.
  EXPECT_EQ(g_userSetFlag, 0u);
  EXPECT_EQ(paramTable[kOptInstance].value, nullptr);
  // From the command line 0 is the first port, not the one before it.
  EXPECT_EQ(setThenCheck(setInstParam, checkInstParam, "0"), kParamOk);
}

TEST(OptionTable, ReadersOfRowsRunTheirChecks) {
  // 9 is outside the accepted address types, so it shows whether the reader wrote to its output
  // when it failed.
  uint32_t type = 9;
  EXPECT_EQ(app_getSRCADDfromParamTable(&type), kParamInvalid);
  EXPECT_EQ(type, 9u);
  app_setSRCADD("2");
  EXPECT_EQ(app_getSRCADDfromParamTable(&type), kParamOk);
  EXPECT_EQ(type, 2u);
  // The port number is the result itself, so a missing value needs a reserved number, kNoIsnsPort,
  // in place of a status code.
  EXPECT_EQ(app_getISNSPORT(), kNoIsnsPort);
  app_setISNSPORT("3205");
  EXPECT_EQ(app_getISNSPORT(), 3205u);
}

}  // namespace
