#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "access/scsi.h"
#include "base/trace.h"
#include "base/utilities.h"
#include "support/device_fixtures.h"

namespace {

struct RecordWithData {
  ScsiPassThruRecord header;
  uint8_t data[600];
};

class ScsiTrace : public testing::Test {
 protected:
  void SetUp() override {
    traceDeviceLibrary(kDevTrace);
    record.header.bus = 1;
    record.header.target = 2;
    record.header.lun = 3;
    record.header.direction = kScsiDataIn;
    record.header.cdbLength = 16;
    record.header.cdb[0] = 0x9E;
    record.header.cdb[15] = 0x77;
    record.header.sense[0] = 0x70;
    record.header.sense[63] = 0x3F;
    for (size_t i = 0; i < sizeof record.data; ++i) record.data[i] = uint8_t(i);
  }
  const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(&record); }

  RecordWithData record{};
};

TEST_F(ScsiTrace, ShowsTheHeaderTheSenseAndTheResponse) {
  EXPECT_EQ(oxutil_SCSI_PassThroughToLogging(bytes(), "inquiry", 0, 10, 1), RVXGT_NONE);
  const std::string text = deviceTraceText();
  for (const char* line : {
           "\nSCSI PassThru Data - inquiry \n",
           "inquiry: Bus=1, Target=2, LUN=3, Direction=1, CdbLength=16\n",
           "Byte 0: 9e 00 00 00 00 00 00 00\n",
           "Byte 8: 00 00 00 00 00 00 00 77\n",
           "00- 70 00 00 00 00 00 00 00\n",
           "56- 00 00 00 00 00 00 00 3f\n",
           "This is the SCSI Response Buffer After SCSI PassThru Call (size=10:10):\n",
           "00- 00 01 02 03 04 05 06 07\n",
           "08- 08 09\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
}

TEST_F(ScsiTrace, ShowsAtMost512BytesOfTheRequest) {
  oxutil_SCSI_PassThroughToLogging(bytes(), "write", 600, 0, 0);
  const std::string text = deviceTraceText();
  EXPECT_NE(text.find("Before SCSI PassThru Call (size=600:512):\n"), std::string::npos) << text;
  EXPECT_NE(text.find("504- f8 f9 fa fb fc fd fe ff\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("512- "), std::string::npos) << text;
}

TEST_F(ScsiTrace, SaysWhenThereIsNoDataToShow) {
  oxutil_SCSI_PassThroughToLogging(bytes(), "tur", 8, 0, 1);
  EXPECT_NE(deviceTraceText().find("The Request and Response Buffer Sizes are Both Zero\n"),
            std::string::npos);
}

}  // namespace
