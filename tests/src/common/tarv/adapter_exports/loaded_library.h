// The library started as a program without a console starts it, every adapter of the simulated
// host loaded, and what its exports print captured into a text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/sim_control.h"
#include "ports/port_table.h"
#include "tarv/tarv.h"

/// Starts the library non-interactively and loads the adapters; the case stops when either fails.
class LoadedLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    TARV_INIT_PARAMS params{};
    params.nonInteractive = 1;
    ASSERT_EQ(tarv_Initialize(&params), TARV_STATUS_SUCCESS);
    ASSERT_EQ(tarv_ReLoadAdapters(1), 0);
  }
};

/// The loaded library with the list of discovered adapters read, so that a case finds a port by
/// its model.
class ListedAdaptersTest : public LoadedLibraryTest {
 protected:
  void SetUp() override {
    LoadedLibraryTest::SetUp();
    if (HasFatalFailure()) return;
    uint32_t count = 0;
    ASSERT_EQ(tarv_GetDiscoveredAdaptersInfo(&count, records_, kListRoom), 0);
    count_ = count;
  }

  /// The instance of the first listed port whose model contains `model`; fails the case and
  /// answers 0 when there is none.
  uint32_t instanceOf(const char* model) const {
    for (uint32_t at = 0; at < count_; ++at) {
      if (strstr(records_[at].model, model) != nullptr) return at;
    }
    ADD_FAILURE() << "no " << model << " in " << count_;
    return 0;
  }

  static constexpr uint32_t kListRoom = 32;
  TARV_DISCOVERED_ADAPTER records_[kListRoom]{};
  uint32_t count_ = 0;
};

/// The listed adapters as the simulated host's root user sees them. Tear-down forgets the user
/// and the closed library's driver mask that the load read.
class RootListedAdaptersTest : public ListedAdaptersTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simctl::available());
    setenv("TARVSIM_USER", "root", 1);
    ListedAdaptersTest::SetUp();
  }
  void TearDown() override {
    g_DriverMaskActive = 0;
    unsetenv("TARVSIM_USER");
  }
};

/// What `call` printed into the output buffer it is given, and its result.
template <typename Call>
int32_t report(Call call, std::string* text) {
  constexpr size_t kReportRoom = 1 << 16;
  std::vector<char> buffer(kReportRoom, '\0');
  TARV_OUTPUT output{};
  output.mode = TARV_OUTPUT_BUFFER;
  output.buffer = buffer.data();
  output.size = buffer.size();
  const int32_t rc = call(&output);
  *text = buffer.data();
  return rc;
}

/// What an Interactive export called by `call` printed, captured as a Formatted one would be, and
/// its result.
template <typename Call>
int32_t printedBy(Call call, std::string* text) {
  return report(
      [&](const TARV_OUTPUT* output) {
        EXPECT_EQ(tarv_SetOutput(output), 0);
        const int32_t rc = call();
        tarv_SetOutput(nullptr);  // detaches the buffer
        return rc;
      },
      text);
}
