#include "base/utilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/ids.h"
#include "base/status.h"

namespace {

TEST(DeviceUtilities, FamilyTestsByModel) {
  const struct {
    int32_t model;
    int gen2, gen3, gen4;
  } cases[] = {
      {kModelJ315, 0, 0, 0}, {kModelJ327, 0, 0, 0}, {kModelJ339, 0, 0, 0}, {kModelY512, 1, 0, 0},
      {kModelY623, 1, 1, 0}, {kModelY734, 1, 1, 1}, {0, 0, 0, 0},          {-1, 0, 0, 0},
  };
  for (const auto& one : cases) {
    EXPECT_EQ(oxutil_IsiSCSIGen2ChipSupported(one.model), one.gen2) << std::hex << one.model;
    EXPECT_EQ(oxutil_IsiSCSIGen3ChipSupported(one.model), one.gen3) << std::hex << one.model;
    EXPECT_EQ(oxutil_IsiSCSIGen4ChipSupported(one.model), one.gen4) << std::hex << one.model;
  }
}

TEST(DeviceUtilities, AnAddressMustLieInThePortsSubnetAndNameAHost) {
  const uint8_t port[4] = {10, 1, 1, 5};
  const uint8_t mask[4] = {255, 255, 255, 0};
  const struct {
    uint8_t address[4];
    uint32_t check;
    RVXGT_STATUS expected;
  } cases[] = {
      {{10, 1, 1, 9}, 1, RVXGT_NONE},
      {{10, 1, 1, 0}, 1, RVXGT_INVALID_PARAMETER},
      {{10, 1, 1, 255}, 1, RVXGT_INVALID_PARAMETER},
      {{10, 1, 2, 9}, 1, RVXGT_INVALID_PARAMETER},
      {{0, 0, 0, 0}, 1, RVXGT_INVALID_PARAMETER},
      {{10, 1, 2, 9}, 0, RVXGT_NONE},
      {{10, 1, 1, 0}, 0, RVXGT_NONE},
      {{255, 1, 2, 9}, 0, RVXGT_INVALID_PARAMETER},
      {{0, 0, 0, 0}, 0, RVXGT_INVALID_PARAMETER},
  };
  for (const auto& one : cases) {
    EXPECT_EQ(oxutil_IsIPv4AddressValid(port, mask, one.address, one.check), one.expected)
        << int(one.address[2]) << "." << int(one.address[3]) << " check " << one.check;
  }
  const uint8_t address[4] = {0xC0, 0x00, 0x02, 0x0A};
  EXPECT_EQ(oxutil_getPackedLongIPAddress(address), 0xC000020Au);
}

TEST(DeviceUtilities, AddressStateTextsAreCutToTheBuffer) {
  char text[8];
  memset(text, 'x', sizeof text);
  EXPECT_EQ(oxutil_PortIPAddrString(5, sizeof text, text), RVXGT_NONE);
  EXPECT_STREQ(text, "Valid A");
  char whole[32];
  EXPECT_EQ(oxutil_PortIPAddrString(0, sizeof whole, whole), RVXGT_NONE);
  EXPECT_STREQ(whole, "Unconfigured Address");
  EXPECT_EQ(oxutil_PortIPAddrString(6, sizeof whole, whole), RVXGT_NONE);
  EXPECT_STREQ(whole, "Disabling Address");
  EXPECT_EQ(oxutil_PortIPAddrString(7, sizeof whole, whole), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(oxutil_PortIPAddrString(1, 0, whole), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(oxutil_PortIPAddrString(1, sizeof whole, nullptr), RVXGT_INVALID_PARAMETER);
}

TEST(DeviceUtilities, TheHostDeviceIsTheThirdPartOfThePath) {
  const struct {
    const char* path;
    uint32_t size;
    const char* expected;
  } cases[] = {
      {"/a/b/host3", 32, "host3"},
      {"//sys//class/host12/device", 32, "host12"},
      {"/a/b", 32, ""},
      {"/a/b/host1234", 5, "host"},
      {"", 32, ""},
  };
  for (const auto& one : cases) {
    char buffer[32];
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(oxutil_ExtractHostDevice(one.path, one.size, buffer), RVXGT_NONE) << one.path;
    EXPECT_STREQ(buffer, one.expected) << one.path;
  }
  // Only the first 63 characters of the path count.
  const std::string path = "/" + std::string(60, 'p') + "/q/host5";
  char buffer[32];
  EXPECT_EQ(oxutil_ExtractHostDevice(path.c_str(), sizeof buffer, buffer), RVXGT_NONE);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(oxutil_ExtractHostDevice(nullptr, sizeof buffer, buffer), RVXGT_INVALID_PARAMETER);
  EXPECT_EQ(oxutil_ExtractHostDevice("/a/b/c", sizeof buffer, nullptr), RVXGT_INVALID_PARAMETER);
}

TEST(DeviceUtilities, DriverVersionTextBecomesANumber) {
  EXPECT_EQ(oxutil_GetDriverVersion("5.02.11\n"), 50211u);
  EXPECT_EQ(oxutil_GetDriverVersion("5 2\t1"), 50201u);
  EXPECT_EQ(oxutil_GetDriverVersion("7"), 70000u);
  EXPECT_EQ(oxutil_GetDriverVersion(""), 0u);
  EXPECT_EQ(oxutil_GetDriverVersion(nullptr), 0u);
}

TEST(DeviceUtilities, MemoryIsClearedAndPointersNeverSetAreLeftAlone) {
  EXPECT_EQ(ioxutil_Malloc(0), nullptr);
  auto* block = static_cast<uint8_t*>(ioxutil_ZMalloc(64));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::count(block, block + 64, 0), 64);
  void* pointer = block;
  ioxutil_PtrFree(&pointer);
  EXPECT_EQ(pointer, nullptr);
  ioxutil_PtrFree(&pointer);
  ioxutil_PtrFree(nullptr);

  void* unset = reinterpret_cast<void*>(uintptr_t(0xFFFFFFFF));
  ioxutil_PtrFree(&unset);
  EXPECT_EQ(unset, reinterpret_cast<void*>(uintptr_t(0xFFFFFFFF)));
  void* uninitialised = reinterpret_cast<void*>(uintptr_t(0xCCCCCCCC));
  ioxutil_PtrFree(&uninitialised);
  ioxutil_Free(uninitialised);
  ioxutil_Free(nullptr);
  EXPECT_EQ(uninitialised, reinterpret_cast<void*>(uintptr_t(0xCCCCCCCC)));
  ioxutil_Free(ioxutil_Malloc(8));
}

}  // namespace
