#include "access/device_call.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "base/ids.h"
#include "base/trace.h"
#include "support/device_fixtures.h"

namespace {

constexpr RVXGT_HANDLE kOpenPort = 2;

class DeviceCallTest : public testing::Test {
 protected:
  void SetUp() override {
    traceDeviceLibrary(kDevTrace);
    globalDevice[kOpenPort].handle = open("/dev/null", O_RDONLY);
    globalDevice[kOpenPort].hbaModel = kModelY623;
  }
  void TearDown() override { close(globalDevice[kOpenPort].handle); }

  TestLockSet set;
};

TEST_F(DeviceCallTest, HoldsTheLockAndTracesEntryAndExit) {
  {
    DeviceCall call(kOpenPort, "RVGetThing");
    ASSERT_FALSE(call.failed());
    EXPECT_EQ(set.value(kLockSemaphore), 0);
    EXPECT_EQ(RVGetTraceDevice(), kOpenPort);
    EXPECT_TRUE(call.isConverged());
    EXPECT_FALSE(call.isJ315());
    EXPECT_FALSE(call.viaLibrary());
    {
      DeviceCall inner(kOpenPort, "RVGetOther", kOwnLines);
      EXPECT_FALSE(inner.failed());
      EXPECT_EQ(set.value(kDepthSemaphore), 97);
      EXPECT_EQ(inner.finish(RVXGT_NONE), RVXGT_NONE);
    }
    EXPECT_EQ(call.finish(RVXGT_FW_MAILBOX), RVXGT_FW_MAILBOX);
  }
  EXPECT_EQ(set.value(kLockSemaphore), 1);
  EXPECT_EQ(set.value(kDepthSemaphore), 99);

  const std::string text = deviceTraceText();
  EXPECT_NE(text.find("Enter: RVGetThing\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Exit: RVGetThing, rc = 0x2000006f\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("RVGetOther"), std::string::npos) << text;
}

TEST_F(DeviceCallTest, WriteLinesShowTheStatusTheirWay) {
  {
    DeviceCall call(kOpenPort, "RVSetThing", kWriteLines);
    call.finish(RVXGT_INVALID_PARAMETER);
  }
  EXPECT_NE(deviceTraceText().find("Exit: RVSetThing: ret = 20000064\n"), std::string::npos);
}

TEST_F(DeviceCallTest, RefusesAHandleOfNoOpenPortWithoutTheLock) {
  for (RVXGT_HANDLE device : {RVXGT_HANDLE(kDeviceSlots), RVXGT_HANDLE(kDeviceTableSize - 1),
                              RVXGT_HANDLE(0xFFFFFFFF), RVXGT_HANDLE(0)}) {
    DeviceCall call(device, "RVGetThing");
    EXPECT_TRUE(call.failed()) << device;
    EXPECT_EQ(call.status(), RVXGT_INVALID_HANDLE) << device;
    EXPECT_EQ(set.value(kLockSemaphore), 1) << device;
  }
  EXPECT_EQ(deviceTraceText().find("Enter: "), std::string::npos);

  // A closed-library port has no descriptor.
  globalDevice[5].isOPXAPIMode = 1;
  DeviceCall call(5, "RVGetThing");
  EXPECT_FALSE(call.failed());
  EXPECT_TRUE(call.viaLibrary());
}

TEST_F(DeviceCallTest, ALockThatCannotBeTakenIsReported) {
  set.remove();
  DeviceCall call(kOpenPort, "RVGetThing");
  EXPECT_EQ(call.status(), RVXGT_CANNOT_RESERVE_MUTEX);
  const std::string text = deviceTraceText();
  EXPECT_NE(text.find("RVGetThing: Cannot reserve mutex\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Enter: "), std::string::npos) << text;
}

}  // namespace
