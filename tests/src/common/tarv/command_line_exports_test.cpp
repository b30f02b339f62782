/*
 * Calls the library's exports for argument lists, command lines, output control, help and address
 * texts, and compares their status codes and printed text. The fixture starts the library for
 * non-interactive use and points its output at a buffer, so a test makes a call and then reads
 * what landed there. The output target, the pause, silence and the argument list belong to the
 * library and outlast a call, so the order of calls within a test matters. The address tests at
 * the end use no fixture, as they only convert bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/trace.h"
#include "params/option_table.h"
#include "program_copy.h"
#include "support/scratch.h"
#include "tarv/tarv.h"

namespace {

/// A started library whose console output lands in `captured`.
class Exports : public testing::Test {
 protected:
  void SetUp() override {
    TARV_INIT_PARAMS params{};
    params.nonInteractive = 1;
    ASSERT_EQ(tarv_Initialize(&params), TARV_STATUS_SUCCESS);
    capture(TARV_OUTPUT_BUFFER);
  }
  void TearDown() override { tarv_Cleanup(); }

  // Installs a fresh, zeroed buffer as the output. The library keeps writing into the string's own
  // memory, so the string must not be resized or replaced while the capture is in force, except by
  // calling this again.
  TARV_STATUS capture(uint32_t mode, uint8_t pause = 0) {
    captured.assign(kCaptureSize, '\0');
    TARV_OUTPUT output{};
    output.buffer = captured.data();
    output.size = captured.size();
    output.pause = pause;
    output.mode = mode;
    return tarv_SetOutput(&output);
  }

  static TARV_OUTPUT mode(uint32_t value, uint8_t pause = 0) {
    TARV_OUTPUT output{};
    output.mode = value;
    output.pause = pause;
    return output;
  }

  // Going through the C string stops at the first zero byte, so the result is the printed text and
  // not the whole megabyte.
  std::string text() const { return captured.c_str(); }

  static constexpr size_t kCaptureSize = 1 << 20;
  std::string captured;
};

TEST_F(Exports, TheArgumentListHoldsNinetyNineCopies) {
  // A start value other than 0 shows that success really writes the result.
  uint64_t rc = 7;
  TARV_ARGS* args = nullptr;
  for (int index = 0; index < 99; ++index) {
    const std::string word = "word" + std::to_string(index);
    // The word is destroyed at the end of each round, so the list has to hold copies; reading
    // entry 98 after the loop relies on that.
    args = tarv_GetBuiltArgsList(word.c_str(), &rc);
    ASSERT_NE(args, nullptr) << index;
    EXPECT_EQ(rc, 0u);
  }
  EXPECT_EQ(args->count, 99);
  EXPECT_EQ(args->capacity, 100);
  EXPECT_STREQ(args->args[98], "word98");

  // The capacity is 100, yet the hundredth word is refused. The call returns null but leaves the
  // list as it was, so the earlier pointer can still be read.
  EXPECT_EQ(tarv_GetBuiltArgsList("one too many", &rc), nullptr);
  EXPECT_EQ(rc, uint64_t{TARV_STATUS_UNABLE_TO_ALLOCATE_MEMORY});
  EXPECT_EQ(args->count, 99);

  // A null word empties the list instead of adding to it, and the result pointer may be null too.
  args = tarv_GetBuiltArgsList(nullptr, nullptr);
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args->count, 0);
  EXPECT_EQ(args->args, nullptr);
  // The record itself stays in place when the list is emptied: `args` is not assigned again here,
  // yet it shows the new word.
  ASSERT_NE(tarv_GetBuiltArgsList("again", nullptr), nullptr);
  EXPECT_STREQ(args->args[0], "again");
  tarv_GetBuiltArgsList(nullptr, nullptr);
}

TEST_F(Exports, ABuiltListRunsAsACommandLine) {
  tarv_GetBuiltArgsList("tarvex", nullptr);
  TARV_ARGS* args = tarv_GetBuiltArgsList("-ver", nullptr);
  const TARV_OUTPUT console = mode(TARV_OUTPUT_CONSOLE);
  // The console descriptor of this call does not end the fixture's capture, which is why the
  // version text can be read from the buffer.
  EXPECT_EQ(tarv_GetNonInteractiveArgsOutput(args->count, args->args, &console),
            TARV_STATUS_SUCCESS);
  EXPECT_EQ(text().rfind("Drifthold iSCSI HBA CLI\nProgram Version : 1.6.00.20\n", 0), 0u)
      << text();
  tarv_GetBuiltArgsList(nullptr, nullptr);
}

TEST_F(Exports, ACommandLineNeedsTheConsoleModeAndNonInteractiveUse) {
  char program[] = "tarvex", version[] = "-ver";
  char* line[] = {program, version};
  const TARV_OUTPUT console = mode(TARV_OUTPUT_CONSOLE), buffer = mode(TARV_OUTPUT_BUFFER),
                    silent = mode(TARV_OUTPUT_SILENT);
  EXPECT_EQ(tarv_GetNonInteractiveArgsOutput(2, nullptr, &console),
            TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_GetNonInteractiveArgsOutput(2, line, nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_GetNonInteractiveArgsOutput(2, line, &buffer),
            TARV_STATUS_FEATURE_NOT_IMPLEMENTED);
  EXPECT_EQ(tarv_GetNonInteractiveArgsOutput(2, line, &silent), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_SetInteractiveMode(1), TARV_STATUS_SUCCESS);
  EXPECT_EQ(tarv_GetNonInteractiveArgsOutput(2, line, &console),
            TARV_STATUS_INVALID_CALL_PARAMETER);
  // Covers the five refusals above together: each came before the command line printed anything.
  EXPECT_EQ(text(), "") << "nothing ran";
  EXPECT_EQ(tarv_SetInteractiveMode(0), TARV_STATUS_SUCCESS);
  // The same line now runs, so the refusal just before was due to the interactive mode and not to
  // the arguments.
  EXPECT_EQ(tarv_GetNonInteractiveArgsOutput(2, line, &console), TARV_STATUS_SUCCESS);
}

TEST_F(Exports, TheMenusNeedInteractiveUse) {
  tarv_SetInteractiveMode(0);
  EXPECT_EQ(tarv_RunMainMenu(), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(text(), "") << "no menu was drawn for a script";
}

TEST_F(Exports, TheUnimplementedExportsSaySo) {
  const TARV_OUTPUT console = mode(TARV_OUTPUT_CONSOLE);
  EXPECT_EQ(tarv_GetNonInteractiveCommandOutput("-ver", &console), TARV_STATUS_FN_NOT_IMPLEMENTED);
  EXPECT_EQ(tarv_GetXMLOutput(&console), TARV_STATUS_FN_NOT_IMPLEMENTED);
  EXPECT_EQ(tarv_ReloadConfigFile("tarvex.cfg"), TARV_STATUS_FN_NOT_IMPLEMENTED);
  EXPECT_EQ(tarv_SetDisplayLevel(400), TARV_STATUS_FN_NOT_IMPLEMENTED);
}

TEST_F(Exports, NullOutPointersAreRefused) {
  EXPECT_EQ(tarv_GetSilent(nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_GetVerbose(nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_GetPause(nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_GetInteractiveMode(nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
}

TEST_F(Exports, SilentAndVerboseAreOneSetting) {
  // 9 is neither on nor off, so a getter that wrote nothing would be noticed.
  uint8_t silent = 9, verbose = 9;
  EXPECT_EQ(tarv_SetVerbose(0), TARV_STATUS_SUCCESS);
  tarv_GetSilent(&silent);
  tarv_GetVerbose(&verbose);
  EXPECT_EQ(silent, 1);
  EXPECT_EQ(verbose, 0);
  // Text printed during silence is dropped, not held back: it does not turn up once silence ends.
  PRINT("hidden\n");
  EXPECT_EQ(tarv_SetSilent(0), TARV_STATUS_SUCCESS);
  tarv_GetVerbose(&verbose);
  EXPECT_EQ(verbose, 1);
  PRINT("shown\n");
  EXPECT_EQ(text(), "shown\n");
}

TEST_F(Exports, TheOutputDescriptorIsCheckedBeforeItIsApplied) {
  struct Case {
    uint32_t mode;
    bool withBuffer;
    TARV_STATUS expected;
    uint32_t pauseCheck;  ///< The pause byte is applied once the mode is known to be valid.
  };
  // checkPause gives 0 while the pause is on and 100 while it is off. The first row has a valid
  // mode and fails only on its size of 0, by which time the pause is already applied; the other
  // three fail on the mode and leave it off.
  const Case refused[] = {
      {TARV_OUTPUT_BUFFER, false, TARV_STATUS_INVALID_CALL_PARAMETER, 0},
      {3, true, TARV_STATUS_INVALID_CALL_PARAMETER, 100},
      {0, true, TARV_STATUS_INVALID_CALL_PARAMETER, 100},
      {TARV_OUTPUT_XML, true, TARV_STATUS_FEATURE_NOT_IMPLEMENTED, 100},
  };
  for (const Case& bad : refused) {
    SCOPED_TRACE(bad.mode);
    ASSERT_EQ(capture(TARV_OUTPUT_BUFFER), TARV_STATUS_SUCCESS);
    std::string other(16, '\0');
    TARV_OUTPUT output = mode(bad.mode, 1);
    output.buffer = other.data();
    output.size = bad.withBuffer ? other.size() : 0;
    EXPECT_EQ(tarv_SetOutput(&output), bad.expected);
    EXPECT_EQ(checkPause(), bad.pauseCheck);
    // The first row leaves the pause on, so it is dropped before anything is printed.
    setPause("off");
    PRINT("after\n");
    // A refused descriptor also removes the capture that was in force before, so the text reaches
    // neither the old buffer nor the new one.
    EXPECT_EQ(text(), "") << "no capture buffer is left installed";
    EXPECT_EQ(other.c_str(), std::string());
  }
  EXPECT_EQ(tarv_SetOutput(nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
}

TEST_F(Exports, TheConsoleModeEndsACapture) {
  PRINT("captured\n");
  const TARV_OUTPUT console = mode(TARV_OUTPUT_CONSOLE, 1), silent = mode(TARV_OUTPUT_SILENT, 1);
  // The results are stored and checked after the block, because a failing expectation would print
  // its message into the stdout being captured.
  TARV_STATUS toConsole, toSilence;
  uint32_t pauseOnConsole, pauseWhenSilent;
  std::string printed;
  {
    CapturedStdout out;
    toConsole = tarv_SetOutput(&console);
    pauseOnConsole = checkPause();
    PRINT("printed\n");
    toSilence = tarv_SetOutput(&silent);
    pauseWhenSilent = checkPause();
    PRINT("nowhere\n");
    printed = out.text();
  }
  EXPECT_EQ(toConsole, TARV_STATUS_SUCCESS);
  EXPECT_EQ(toSilence, TARV_STATUS_SUCCESS);
  EXPECT_EQ(text(), "captured\n");
  EXPECT_EQ(printed, "printed\n");
  EXPECT_EQ(pauseOnConsole, 0u);
  EXPECT_EQ(pauseWhenSilent, 100u) << "silent output never pauses";
}

TEST_F(Exports, TheHelpFollowsTheOutputInForce) {
  const TARV_OUTPUT console = mode(TARV_OUTPUT_CONSOLE), buffer = mode(TARV_OUTPUT_BUFFER),
                    xml = mode(TARV_OUTPUT_XML);
  EXPECT_EQ(tarv_GetHelp(nullptr), TARV_STATUS_INVALID_CALL_PARAMETER);
  // The codes differ from those of tarv_SetOutput: there XML is the mode that is not implemented,
  // here it is an invalid parameter and the buffer is not implemented.
  EXPECT_EQ(tarv_GetHelp(&xml), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_GetHelp(&buffer), TARV_STATUS_FEATURE_NOT_IMPLEMENTED);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(tarv_GetHelp(&console), TARV_STATUS_SUCCESS);
  EXPECT_NE(text().find("-ver"), std::string::npos);
}

TEST_F(Exports, InteractiveHelpPausesOnlyWhenAskedAndDropsThePauseAfterwards) {
  // Enough empty lines to answer each pause of the help, which would otherwise run out of input.
  typeInput(std::string(200, '\n'));
  tarv_SetInteractiveMode(1);
  tarv_SetPause(1);
  const TARV_OUTPUT pausing = mode(TARV_OUTPUT_CONSOLE, 1);
  EXPECT_EQ(tarv_GetHelp(&pausing), TARV_STATUS_SUCCESS);
  EXPECT_NE(text().find("Press the Enter key to continue."), std::string::npos);
  EXPECT_EQ(checkPause(), 100u);
}

TEST_F(Exports, TheErrorListStartsAtItsTable) {
  EXPECT_EQ(tarv_listAllErrorReturns(), TARV_STATUS_SUCCESS);
  EXPECT_EQ(text().rfind("Return\n", 0), 0u) << text().substr(0, 200);
  EXPECT_NE(text().find("A parameter was invalid."), std::string::npos);
}

TEST(AddressText, TheRecordTypeChoosesTheFamily) {
  TARV_IPADDR address{};
  const uint8_t bytes[16] = {192, 0, 2, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  memcpy(address.address, bytes, sizeof bytes);
  struct Case {
    uint8_t type;
    const char* text;
  };
  for (const Case& form : {Case{TARV_IPADDR_TYPE_IPV4, "192.0.2.10"},
                           Case{TARV_IPADDR_TYPE_IPV6, "c000:20a::1"}, Case{7, "c000:20a::1"}}) {
    address.type = form.type;
    EXPECT_STREQ(tarv_IPToStr(&address), form.text) << int{form.type};
  }
  // The type is still 7 from the last round. For such an unknown type the content decides: with a
  // 1 in the last byte it read as IPv6, and with bytes 4 to 15 zero it reads as IPv4.
  memset(address.address + 4, 0, 12);
  EXPECT_STREQ(tarv_IPToStr(&address), "192.0.2.10") << "type 7, bytes 4 to 15 zero";
  EXPECT_STREQ(tarv_IPToStr(nullptr), "");
  EXPECT_STREQ(tarv_IPv4ToStr(bytes), "192.0.2.10");
  EXPECT_STREQ(tarv_IPv6ToStr(bytes), "c000:20a::1");
  EXPECT_STREQ(tarv_IPv6ToStr(nullptr), "");
}

TEST(AddressText, TheImplementationChecksItsArguments) {
  const uint8_t bytes[16] = {198, 51, 100, 7};
  // Holds the longest plain IPv6 form: eight groups of four digits and seven colons make 39
  // characters, plus the terminator.
  char text[40] = {};
  EXPECT_EQ(tarv_IPAddToStr_Implementation(nullptr, text, 4), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_IPAddToStr_Implementation(bytes, nullptr, 4), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_EQ(tarv_IPAddToStr_Implementation(bytes, text, 5), TARV_STATUS_INVALID_CALL_PARAMETER);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(tarv_IPAddToStr_Implementation(bytes, text, 0), TARV_STATUS_SUCCESS);
  EXPECT_STREQ(text, "198.51.100.7");
  EXPECT_EQ(tarv_IPAddToStr_Implementation(bytes, text, 6), TARV_STATUS_SUCCESS);
  // In hexadecimal 198, 51, 100 and 7 are c6, 33, 64 and 07, and the twelve zero bytes after them
  // shrink to the closing double colon.
  EXPECT_STREQ(text, "c633:6407::");
}

}  // namespace
