#include "access/device_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/ids.h"
#include "base/text.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "support/device_fixtures.h"

namespace {

void setLimits(GLOBAL_DEVICE& port) {
  port.maxRamDDBs = 256;
  port.maxFlashDDBs = 64;
  port.maxCHAPEntries = 128;
  port.physicalPortNum = 1;
  port.NumIscsiPciFuncs = 2;
}

TEST(DeviceTable, LimitsComeFromTheRecord) {
  setLimits(globalDevice[4]);
  uint32_t ram = 0, flash = 0, chap = 0, reserved = 7;
  EXPECT_EQ(RVGetMaxDDBsCHAP(4, &ram, &flash, &chap, &reserved), RVXGT_NONE);
  EXPECT_EQ(ram, 256u);
  EXPECT_EQ(flash, 64u);
  EXPECT_EQ(chap, 128u);
  EXPECT_EQ(reserved, 0u);
  EXPECT_EQ(RVGetMaxDDBsCHAP(4, nullptr, nullptr, &chap, nullptr), RVXGT_NONE);
  EXPECT_EQ(RVGetMaxDDBsCHAP(kDeviceTableSize, &ram, &flash, &chap, &reserved),
            RVXGT_INVALID_HANDLE);

  uint32_t limits[5] = {};
  EXPECT_EQ(RVGetiDeviceLimits(4, limits), RVXGT_NONE);
  EXPECT_EQ(std::vector<uint32_t>(limits, limits + 5), (std::vector<uint32_t>{64, 256, 128, 1, 2}));
  EXPECT_EQ(RVGetiDeviceLimits(4, nullptr), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(RVGetiDeviceLimits(0x10000, limits), RVXGT_INVALID_PARAMETER);
}

TEST(DeviceTable, ClosedLibraryHandlesAreFoundByTheirRecord) {
  for (GLOBAL_DEVICE& port : globalDevice) port.OPXHandle = -1;
  globalDevice[6].OPXHandle = 6;
  globalDevice[6].hbaModel = kModelJ327;
  globalDevice[9].OPXHandle = 9;
  globalDevice[9].hbaModel = kModelY623;

  int32_t device = 0;
  EXPECT_EQ(UtilGetIRVXDeviceFromOPXDevice(&device, 9), 0);
  EXPECT_EQ(device, 9);
  EXPECT_EQ(UtilGetIRVXDeviceFromOPXDevice(&device, 40), 1);
  EXPECT_EQ(device, -1);

  int32_t model = 0x1234;
  EXPECT_EQ(UtilGetModelFromOPXDevice(&model, 40), 1);
  EXPECT_EQ(model, 0x1234);
  EXPECT_EQ(UtilGetModelFromOPXDevice(&model, 6), 0);
  EXPECT_EQ(model, kModelJ327);

  int32_t lookup = -5;
  EXPECT_EQ(UtilIsiSCSIGen2OPXChipSupported(40, &lookup), 1);
  EXPECT_EQ(lookup, 1);
  EXPECT_EQ(UtilIsiSCSIGen2OPXChipSupported(6, &lookup), 0);
  EXPECT_EQ(lookup, 0);
  EXPECT_EQ(UtilIsiSCSIGen2OPXChipSupported(9, &lookup), 1);
}

TEST(DeviceTable, TheVMwareFlagIsKept) {
  EXPECT_EQ(RVIsVMwareOS(), 0u);
  EXPECT_EQ(RVSetIsVMwareOS(1), RVXGT_NONE);
  EXPECT_EQ(RVIsVMwareOS(), 1u);
}

TEST(DeviceTable, TheRecordDumpNamesEveryFieldAndSetsTheHostName) {
  traceDeviceLibrary(kDevTrace);
  GLOBAL_DEVICE& port = globalDevice[3];
  copyText(port.phys_path, "/dev/oxajxxx");
  copyText(port.OSDeviceName, "/sys/class/host7/x");
  port.hbaModel = kModelJ327;
  port.DeviceID = 0x3327;
  port.OPXHandle = -1;
  memset(port.SerialNum, 'S', sizeof port.SerialNum);  // no terminator
  const uint8_t mac[6] = {0x00, 0x0e, 0x1e, 0x0a, 0xbc, 0xff};
  memcpy(port.mac_addr, mac, sizeof mac);

  hbaPortToLog(0, 3);
  EXPECT_STREQ(port.DevicePath, "host7");
  const std::string text = deviceTraceText();
  for (const char* line : {
           "globalDevice[].phys_path[MAX_PATH]=/dev/oxajxxx    \n",
           "globalDevice[].OSDeviceName=/sys/class/host7/x    \n",
           "ExtractHostDevice=host7\n",
           "globalDevice[].DevicePath=host7    \n",
           "globalDevice[].SerialNum=SSSSSSSSSSSSSSSS    \n",
           "globalDevice[].mac_addr=00:0e:1e:0a:bc:ff    \n",
           "globalDevice[].hbaModel=0x3327    \n",
           "globalDevice[].DeviceID=0x3327    \n",
           "globalDevice[].OPXHandle=-1    \n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
  EXPECT_LT(text.find("OSDeviceName="), text.find("DevicePath="));
  EXPECT_LT(text.find("DevicePath="), text.find("DriverVersion="));
  EXPECT_EQ(text.find("PCI_ID"), std::string::npos);
}

TEST(DeviceTable, AMacIsFoundInTheFirstRecordThatHoldsIt) {
  const uint8_t mac[6] = {0, 0x0e, 0x1e, 1, 2, 3};
  uint32_t index = 99;
  EXPECT_EQ(oxutil_MACInTable(globalDevice, mac, &index), 0);
  memcpy(globalDevice[12].mac_addr, mac, sizeof mac);
  memcpy(globalDevice[20].mac_addr, mac, sizeof mac);
  EXPECT_EQ(oxutil_MACInTable(globalDevice, mac, &index), 1);
  EXPECT_EQ(index, 12u);
}

// Port 0 of an adapter, a closed port of it, its other port opened through the closed library, and
// a port of another adapter.
class OtherPort : public testing::Test {
 protected:
  void SetUp() override {
    place(0, "SN-A", "VPD-A");
    place(1, "SN-A", "VPD-A");
    globalDevice[1].handle = 0;
    place(2, "SN-A", "VPD-A");
    globalDevice[2].isOPXAPIMode = 1;
    globalDevice[2].handle = 0;
    place(3, "SN-B", "VPD-B");
  }
  static void place(RVXGT_HANDLE device, const char* serial, const char* serialV2) {
    globalDevice[device].handle = 10 + int(device);
    copyText(globalDevice[device].SerialNum, serial);
    copyText(globalDevice[device].SerialNumV2, serialV2);
  }
  static uint32_t other(RVXGT_HANDLE device, RVXGT_HANDLE* found) {
    uint32_t flag = 7;
    *found = 99;
    EXPECT_EQ(oxutil_GetOtherPortDevice(device, found, &flag), RVXGT_NONE);
    return flag;
  }
};

TEST_F(OtherPort, FindsTheOpenPortWithTheSameSerialNumber) {
  RVXGT_HANDLE found;
  EXPECT_EQ(other(0, &found), 1u);
  EXPECT_EQ(found, 2u);
  EXPECT_EQ(other(3, &found), 0u);
  EXPECT_EQ(found, 99u);
}

TEST_F(OtherPort, TheVpdSerialNumberDecidesWhenThePortHasOne) {
  copyText(globalDevice[2].SerialNumV2, "VPD-C");
  RVXGT_HANDLE found;
  EXPECT_EQ(other(0, &found), 0u);

  copyText(globalDevice[0].SerialNumV2, "");
  EXPECT_EQ(other(0, &found), 1u);
  EXPECT_EQ(found, 2u);
  // Two ports without any serial number are not one adapter.
  copyText(globalDevice[0].SerialNum, "");
  copyText(globalDevice[2].SerialNum, "");
  EXPECT_EQ(other(0, &found), 0u);
}

}  // namespace
