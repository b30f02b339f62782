#include "core/xml_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/config.h"
#include "core/trace.h"
#include "support/scratch.h"

namespace {

class XmlLines : public testing::Test {
 protected:
  void SetUp() override { stream = fopen(path.c_str(), "w"); }
  void TearDown() override {
    if (stream) fclose(stream);
  }
  std::string written() {
    fflush(stream);
    return fileText(path);
  }

  std::string path = scratchPath("host.xml");
  FILE* stream = nullptr;
};

TEST_F(XmlLines, NestingSetsTheIndentation) {
  EXPECT_EQ(CoreWriteXmlTag(stream, nullptr, kXmlOpen, 0, "Host"), 0);
  EXPECT_EQ(CoreWriteXmlTag(stream, "node1", kXmlElement, kXmlText, "Name"), 0);
  EXPECT_EQ(CoreWriteXmlTag(stream, "00,01", kXmlElement, kXmlNumber, "Port"), 0);
  EXPECT_EQ(CoreWriteXmlTag(stream, "x", kXmlElement, 7, "Odd"), 0);
  EXPECT_EQ(CoreWriteXmlTag(stream, nullptr, kXmlClose, 0, "Host"), 0);
  EXPECT_EQ(CoreWriteXmlComment(stream, "end"), 0);
  EXPECT_EQ(written(),
            "<Host>\n"
            "  <sName>node1</sName>\n"
            "  <bPort>00,01</bPort>\n"
            "  <?Odd>x</?Odd>\n"
            "</Host>\n"
            "<!-- end -->\n");
  EXPECT_EQ(CoreXmlDepth(), 0);
}

TEST_F(XmlLines, ValuesAreEscapedAndUnprintableOnesWrittenEmpty) {
  std::string tabbed = "a\tb";
  EXPECT_EQ(CoreWriteXmlTag(stream, "a<b>&c", kXmlElement, kXmlText, "Alias"), 0);
  EXPECT_EQ(CoreWriteXmlTag(stream, tabbed.c_str(), kXmlElement, kXmlText, "Alias"), 0);
  EXPECT_EQ(CoreWriteXmlTag(stream, "100%s%n", kXmlElement, kXmlText, "Alias"), 0);
  EXPECT_EQ(written(),
            "<sAlias>a&lt;b&gt;&amp;c</sAlias>\n"
            "<sAlias></sAlias>\n"
            "<sAlias>100%s%n</sAlias>\n");
  EXPECT_EQ(tabbed, "a\tb");
}

TEST_F(XmlLines, ArraysAndAddresses) {
  const uint8_t bytes[] = {0xde, 0xad, 0x01};
  EXPECT_EQ(CoreWriteArrayXML(stream, bytes, 3, "Raw"), 0);
  ISCSIIPADDR v4{{192, 0, 2, 10}, kAddressIPv4};
  ISCSIIPADDR v6{{0x20, 0x01, 0x0d, 0xb8}, kAddressIPv6};
  v6.IPAddress[15] = 1;
  EXPECT_EQ(CoreWriteIPAddressXML(stream, &v4, "IP"), 0);
  EXPECT_EQ(CoreWriteIPAddressXML(stream, &v6, "IP"), 0);
  EXPECT_EQ(written(),
            "<aRaw>de,ad,01</aRaw>\n"
            "<aIP>c0,00,02,0a</aIP>\n"
            "<aIP>20,01,0d,b8,00,00,00,00,00,00,00,00,00,00,00,01</aIP>\n");
}

TEST_F(XmlLines, WriteErrorsAndBadStreamsFail) {
  EXPECT_EQ(CoreWriteXmlTag(nullptr, "v", kXmlElement, kXmlText, "A"), -1);
  EXPECT_EQ(CoreWriteXmlComment(nullptr, "c"), -1);

  FILE* full = fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  setvbuf(full, nullptr, _IONBF, 0);
  EXPECT_EQ(CoreWriteXmlTag(full, "v", kXmlElement, kXmlText, "A"), -1);
  EXPECT_EQ(CoreWriteXmlComment(full, "c"), -1);
  fclose(full);
}

TEST_F(XmlLines, DepthLimitWritesNothing) {
  cfg_init_trace_cfg_values();
  trace_init_glob_vars();
  for (int i = 0; i <= kXmlMaxDepth; ++i) {
    ASSERT_EQ(CoreWriteXmlTag(stream, nullptr, kXmlOpen, 0, "L"), 0);
  }
  const std::string before = written();
  testing::internal::CaptureStderr();
  EXPECT_EQ(CoreWriteXmlTag(stream, "v", kXmlElement, kXmlText, "Deep"), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("XML depth too large"), std::string::npos);
  EXPECT_EQ(written(), before);
}

}  // namespace
