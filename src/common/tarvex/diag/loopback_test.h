// The loopback test of a port: the dialogue of the diagnostic menu and the worker of -lb. The
// adapter sends frames to itself inside the chip (internal) or through the cable (external) a
// given number of times; configuration switches withdraw either kind per chip family or board.
#pragma once

#include <array>
#include <cstdint>

#include "base/action_records.h"
#include "base/status.h"

/// The modes passed to the device: kLoopbackInternal (7), kLoopbackExternal (8), the latter with
/// kLoopbackOption for a copper test through a wrap plug.
inline constexpr uint32_t kLoopbackWrapPlug = kLoopbackOption;
/// The portal media type that is not copper: every other value counts as copper for the rule that
/// older boards test copper internally only (kMediaCopper is copper proper).
inline constexpr uint16_t kMediaNotCopper = 2;
/// The first J327 firmware that runs an external test on copper.
inline constexpr const char* kJ327CopperExternalFirmware = "1.0.0.8";

/// The counters of one run, from 0. They are as wide as the count a run takes, so a run of 65536
/// passes does not show 0.
struct loopbackResult_t {
  uint32_t spare;
  uint32_t successes;
  uint32_t failures;
};

/// One withdrawal row: a port the test applies to and the switches that withdraw each kind (1
/// when withdrawn). Asked in table order.
struct LoopbackWithdrawal {
  const char* family;                     ///< "K7K", "Brisa", "Corra", "Jorl Fennic"
  int32_t (*applies)(uint32_t instance);  ///< 1 when the row matches the port
  int32_t (*internal)();
  int32_t (*external)();
  bool pausesInWorker;  ///< the worker pauses after this row's refusal (the Jorl Fennic row)
};
/// The K7K, Brisa, Corra and Jorl Fennic rows, in that order.
extern const std::array<LoopbackWithdrawal, 4> kLoopbackWithdrawals;

/// Menu handler: the dialogue on the current port; its result.
uint32_t hbaDiag_loopbackTest();
/// The dialogue: warning and consent, count, kind (internal only for copper media of older
/// boards), copper wrap-plug choice, stop on error, then the run and its two counter lines. 113
/// without a port, 100 when withdrawn or for invalid input, 0 when the user declines, else the
/// run's result; pauses unless pauses are off (not after declining).
uint32_t hbaDiag_loopbackTestByInst(uint32_t instance);
/// The -lb worker, without questions: 103 without a port, 100 when the kind is withdrawn, else the
/// run's result with the counter lines.
uint32_t hbaDiag_loopbackTestWithAll(uint32_t instance, uint32_t mode, uint32_t stopOnError,
                                     uint32_t count);
/// Runs RVPerformLoopBackTest `count` times and counts into `result` (cleared first); with
/// `stopOnError` 1 the first failure ends the run. 0 when every run succeeded (also for a count of
/// 0 or below), else 133.
int32_t do_loopbackTest(RVXGT_HANDLE device, uint32_t mode, uint32_t stopOnError, int32_t count,
                        loopbackResult_t* result);
