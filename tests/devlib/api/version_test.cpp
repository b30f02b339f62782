#include "api/version.h"

#include <gtest/gtest.h>

TEST(DeviceLibraryVersion, TheTextIsCutToTheBufferAndTheNumberStays) {
  struct Case {
    uint32_t length;
    const char* text;
  };
  for (const Case& cut :
       {Case{128, "00.06.03.32 OXRVX.DLL 06 IOCTL"}, Case{5, "00.0"}, Case{1, ""}}) {
    char text[128];
    memset(text, 'x', sizeof text);
    EXPECT_EQ(RVGetVersioniSCSI(text, cut.length), 0x60320u);
    EXPECT_STREQ(text, cut.text);
  }
  char untouched[] = "keep";
  EXPECT_EQ(RVGetVersioniSCSI(untouched, 0), 0x60320u);
  EXPECT_STREQ(untouched, "keep");
  EXPECT_EQ(RVGetVersioniSCSI(nullptr, 128), 0x60320u);
}
