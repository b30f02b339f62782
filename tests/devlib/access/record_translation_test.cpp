// The firmware blocks and the API records on byte buffers: fields land at the firmware's offsets,
// the models without IPv6 keep their IPv6 bytes, a block read and written back is unchanged, the
// CHAP index keeps to the port's table, and the DHCP and address-control-block copies.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "access/device_table.h"
#include "access/record_translation.h"
#include "base/api_records.h"
#include "base/ids.h"

namespace {

// The offsets below are the firmware's, written out here so that a wrong constant shows.
constexpr uint32_t kBlockSize = 768;
constexpr uint32_t kDdbSize = 512;

using Block = std::vector<uint8_t>;

/// A block whose every byte differs from its neighbours and from 0.
Block patternBlock(uint32_t size) {
  Block block(size);
  for (uint32_t n = 0; n < size; ++n) block[n] = uint8_t(n * 7 + 1);
  return block;
}

uint32_t readLe(const Block& block, uint32_t offset, uint32_t size) {
  uint32_t value = 0;
  for (uint32_t n = 0; n < size; ++n) value |= uint32_t{block[offset + n]} << (8 * n);
  return value;
}

class Translation : public testing::Test {
 protected:
  /// Device record 0 as a port of `model` with the CHAP limit of its open.
  static RVXGT_HANDLE port(int32_t model, uint32_t chapEntries = 128) {
    globalDevice[0].hbaModel = model;
    globalDevice[0].maxCHAPEntries = chapEntries;
    globalDevice[0].acbNotSupported = 0;
    return 0;
  }
};

/// One field set in the API record and the bytes it must give at its place in the block.
struct FwPlacement {
  const char* name;
  std::function<void(FW&)> set;
  uint32_t offset;
  std::vector<uint8_t> bytes;
};

TEST_F(Translation, FwFieldsLandAtTheFirmwaresOffsets) {
  const FwPlacement kCases[] = {
      {"Version", [](FW& f) { f.Version = 0x12; }, 0, {0x12}},
      {"FWOptions", [](FW& f) { f.FWOptions = 0x1234; }, 2, {0x34, 0x12}},
      {"ZIO", [](FW& f) { f.ZIO = 0x21; }, 6, {0x21}},
      {"BlockWord16", [](FW& f) { f.BlockWord16 = 0xBEEF; }, 16, {0xEF, 0xBE}},
      {"TCPOptions", [](FW& f) { f.DeviceInfo.TCPOptions = 0x0201; }, 50, {0x01, 0x02}},
      {"ACBVersion", [](FW& f) { f.ACBVersion = 0x5A; }, 58, {0x5A}},
      {"keepAlive", [](FW& f) { f.DeviceInfo.keepAliveTimeout = 0x4321; }, 70, {0x21, 0x43}},
      {"IPAddr",
       [](FW& f) { memcpy(f.IPAddr.IPAddress, "\xC0\x00\x02\x0B", 4); },
       80,
       {0xC0, 0x00, 0x02, 0x0B}},
      {"TCI high byte first", [](FW& f) { f.TCI = 0x1234; }, 84, {0x12, 0x34}},
      {"Gateway",
       [](FW& f) { memcpy(f.Gateway.IPAddress, "\x0A\x00\x00\x01", 4); },
       112,
       {0x0A, 0x00, 0x00, 0x01}},
      {"Alias", [](FW& f) { memcpy(f.Alias, "port", 4); }, 144, {'p', 'o', 'r', 't'}},
      {"window scale", [](FW& f) { f.TCPWindowScaleFactor = 3; }, 201, {3}},
      {"iSCSIName", [](FW& f) { memcpy(f.iSCSIName, "iqn.x", 5); }, 256, {'i', 'q', 'n', '.', 'x'}},
      {"marker", [](FW&) {}, 512, {0x5A, 0xAD, 0xBE, 0x11}},
      {"IPv6 port", [](FW& f) { f.DeviceInfo.IPv6PortNumber = 3261; }, 516, {0xBD, 0x0C}},
      {"IPv6 VLAN high byte first",
       [](FW& f) { f.IPv6VLANTagControlInfo = 0xABCD; },
       544,
       {0xAB, 0xCD}},
      {"IPv6Address1", [](FW& f) { f.IPv6Address1.IPAddress[15] = 0x77; }, 591, {0x77}},
      {"RouterAdvLinkMTU", [](FW& f) { f.IPv6RouterAdvLinkMTU = 1500; }, 624, {0xDC, 0x05, 0, 0}},
  };
  const RVXGT_HANDLE device = port(kModelJ339);
  for (const FwPlacement& placement : kCases) {
    FW fw{};
    placement.set(fw);
    Block block(kBlockSize);
    ASSERT_EQ(translatePassthruInitFW(device, kToDevice, &fw, block.data()), RVXGT_NONE);
    EXPECT_EQ(Block(block.begin() + placement.offset,
                    block.begin() + placement.offset + placement.bytes.size()),
              placement.bytes)
        << placement.name;
  }
}

TEST_F(Translation, ABlockReadAndWrittenBackIsUnchanged) {
  // Everything but the marker, the name's last byte and the bytes no field names comes back.
  for (const int32_t model : {kModelJ327, kModelJ339, kModelY512}) {
    const RVXGT_HANDLE device = port(model);
    const Block original = patternBlock(kBlockSize);
    Block block = original;
    FW fw{};
    ASSERT_EQ(translatePassthruInitFW(device, kToApi, &fw, block.data()), RVXGT_NONE);
    Block written = original;
    ASSERT_EQ(translatePassthruInitFW(device, kToDevice, &fw, written.data()), RVXGT_NONE);
    for (uint32_t n = 0; n < kBlockSize; ++n) {
      if ((n >= 512 && n < 516) || n == 479) continue;
      EXPECT_EQ(written[n], original[n])
          << "model " << std::hex << model << " byte " << std::dec << n;
    }
    EXPECT_EQ(readLe(written, 512, 4), 0x11BEAD5Au);
    EXPECT_EQ(written[479], 0);
  }
}

TEST_F(Translation, AModelWithoutIPv6KeepsItsIPv6BytesBothWays) {
  const RVXGT_HANDLE device = port(kModelJ327);
  const Block original = patternBlock(kBlockSize);
  FW fw{};
  Block block = original;
  ASSERT_EQ(translatePassthruInitFW(device, kToApi, &fw, block.data()), RVXGT_NONE);
  EXPECT_EQ(fw.DeviceInfo.IPv6PortNumber, 0);
  EXPECT_EQ(fw.IPv6Address0.Type, 0);
  EXPECT_EQ(fw.IPv6RouterAdvLinkMTU, 0u);
  EXPECT_EQ(fw.iSCSIName[224], 0);
  EXPECT_EQ(fw.DeviceInfo.retryCount, 0);
  EXPECT_EQ(fw.IPAddr.Type, kAddressIPv4);

  fw.DeviceInfo.IPv6PortNumber = 3260;
  fw.IPv6RouterAdvLinkMTU = 9000;
  ASSERT_EQ(translatePassthruInitFW(device, kToDevice, &fw, block.data()), RVXGT_NONE);
  EXPECT_EQ(Block(block.begin() + 516, block.end()), Block(original.begin() + 516, original.end()));

  const RVXGT_HANDLE y512 = port(kModelY512);
  FW ipv6{};
  ASSERT_EQ(translatePassthruInitFW(y512, kToApi, &ipv6, block.data()), RVXGT_NONE);
  EXPECT_EQ(ipv6.DeviceInfo.IPv6PortNumber, readLe(original, 516, 2));
  EXPECT_EQ(ipv6.IPv6Address0.Type, kAddressIPv6);
  EXPECT_EQ(ipv6.IPv6Address0.IPAddress[0], original[560]);
  EXPECT_EQ(ipv6.IPv6iSNSServerIPAddr.IPAddress[0], original[608]);
}

TEST_F(Translation, AcbCarriesTheAddressStateOnlyWhereTheDeviceHandlesIt) {
  const RVXGT_HANDLE device = port(kModelY512);
  const Block original = patternBlock(kBlockSize);
  for (const uint32_t notSupported : {0u, uint32_t(RVXGT_NOT_SUPPORTED_FOR_HBA_MODEL)}) {
    globalDevice[device].acbNotSupported = notSupported;
    ACB acb{};
    Block block = original;
    ASSERT_EQ(translatePassthruACB(device, kToApi, &acb, block.data()), RVXGT_NONE);
    EXPECT_EQ(acb.IPv4AddrState, notSupported == 0 ? original[86] : 0);
    EXPECT_EQ(acb.TCI, (original[84] << 8) | original[85]);
    EXPECT_EQ(acb.iSCSIName[223], original[479]);
    EXPECT_EQ(acb.IPv6Address1.IPAddress[15], original[591]);

    acb.IPv4AddrState = 0x42;
    acb.iSCSIName[0] = 'n';
    acb.iSCSIName[223] = 'e';
    ASSERT_EQ(translatePassthruACB(device, kToDevice, &acb, block.data()), RVXGT_NONE);
    EXPECT_EQ(block[86], notSupported == 0 ? 0x42 : original[86]);
    EXPECT_EQ(block[256], 'n');
    EXPECT_EQ(block[479], 'e') << "the address control block keeps no terminator";
    EXPECT_EQ(block[224], original[224]) << "the iSNS address is read only";
    EXPECT_EQ(readLe(block, 512, 4), 0x11BEAD5Au);
  }
}

TEST_F(Translation, TargetEntriesTakeTheirKindFromTheOptionsAndTheModel) {
  Block block(kDdbSize);
  block[0] = 0x00;
  block[1] = 0x01;  // options 0x0100: an IPv6 entry where the model has IPv6
  block[10] = 0x11;
  block[12] = 0x22;
  block[40] = 0xBC;
  block[41] = 0x0C;
  for (uint32_t n = 0; n < 16; ++n) block[48 + n] = uint8_t(0xF0 + n);
  block[134] = 0x33;
  block[454] = 4;

  DEVICEENTRYISCSI j339{};
  ASSERT_EQ(translatePassthruDDB(port(kModelJ339), kToApi, &j339, block.data(), 0), RVXGT_NONE);
  EXPECT_EQ(j339.EntryInfo.IPAddr.Type, kAddressIPv6);
  EXPECT_EQ(j339.EntryInfo.IPAddr.IPAddress[15], 0xFF);
  EXPECT_EQ(j339.DeviceInfo.IPv6PortNumber, 3260);
  EXPECT_EQ(j339.DeviceInfo.portNumber, 0);
  EXPECT_EQ(j339.DeviceInfo.IPv6TCPOptions, 0x11);
  EXPECT_EQ(j339.DeviceInfo.IPv6Options, 0x22);
  EXPECT_EQ(j339.DeviceInfo.IPv6TrafficClass, 0x33);
  EXPECT_EQ(j339.DeviceInfo.IPv6TCPTxWindowScale, 4);
  EXPECT_EQ(j339.IPv6AddrLocal.Type, kAddressIPv6);

  DEVICEENTRYISCSI j327{};
  ASSERT_EQ(translatePassthruDDB(port(kModelJ327), kToApi, &j327, block.data(), 0), RVXGT_NONE);
  EXPECT_EQ(j327.EntryInfo.IPAddr.Type, kAddressIPv4);
  EXPECT_EQ(j327.EntryInfo.IPAddr.IPAddress[3], 0xF3);
  EXPECT_EQ(j327.EntryInfo.IPAddr.IPAddress[4], 0) << "an IPv4 address has four bytes";
  EXPECT_EQ(j327.DeviceInfo.portNumber, 3260);
  EXPECT_EQ(j327.DeviceInfo.TCPOptions, 0x11);
  EXPECT_EQ(j327.DeviceInfo.IPv4TOS, 0x33);

  // Written back as IPv4, the address keeps four bytes and clears the rest of its place.
  Block written(kDdbSize, 0xEE);
  ASSERT_EQ(translatePassthruDDB(port(kModelJ327), kToDevice, &j327, written.data(), 0),
            RVXGT_NONE);
  EXPECT_EQ(Block(written.begin() + 48, written.begin() + 52), Block({0xF0, 0xF1, 0xF2, 0xF3}));
  EXPECT_EQ(Block(written.begin() + 52, written.begin() + 64), Block(12, 0));
  EXPECT_EQ(written[40], 0xBC);
}

TEST_F(Translation, ATargetEntryRoundTripsWithItsSessionIdReversed) {
  Block original = patternBlock(kDdbSize);
  original[1] = 0x01;  // IPv6 entry
  original[450] = 3;   // a CHAP index inside every table
  original[451] = 0;
  const RVXGT_HANDLE device = port(kModelY512, 512);
  DEVICEENTRYISCSI entry{};
  ASSERT_EQ(translatePassthruDDB(device, kToApi, &entry, original.data(), 0), RVXGT_NONE);
  for (uint32_t n = 0; n < 6; ++n) EXPECT_EQ(entry.InitiatorSessID[n], original[37 - n]) << n;
  EXPECT_EQ(entry.ReservedFlags, readLe(original, 46, 2));
  EXPECT_EQ(entry.DDBLink, readLe(original, 448, 2));
  EXPECT_EQ(entry.EntryInfo.iSCSIName[0], original[192]);
  EXPECT_EQ(entry.EntryInfo.iSCSIName[224], 0);

  Block written = original;
  std::fill(written.begin(), written.begin() + 460, uint8_t{0});
  ASSERT_EQ(translatePassthruDDB(device, kToDevice, &entry, written.data(), 0), RVXGT_NONE);
  // The bytes no field names stay zero; the read-only flags too.
  for (const uint32_t n : {16u, 17u, 18u, 19u, 46u, 47u, 130u, 131u, 140u, 432u, 458u}) {
    EXPECT_EQ(written[n], 0) << n;
    written[n] = original[n];
  }
  for (uint32_t n = 0; n < 460; ++n) {
    if ((n >= 138 && n < 192) || (n >= 432 && n < 448) || n >= 456) written[n] = original[n];
  }
  EXPECT_EQ(written, original);
}

TEST_F(Translation, AChapIndexBeyondThePortsTableBecomesZero) {
  struct Case {
    int32_t model;
    uint32_t limit;
    uint16_t index;
    uint16_t expected;
  };
  const Case kCases[] = {
      {kModelJ327, 128, 127, 127},        {kModelJ327, 128, 128, 0},   {kModelJ327, 128, 200, 0},
      {kModelY512, 512, 200, 200},        {kModelY512, 512, 511, 511}, {kModelY512, 512, 512, 0},
      {kModelY512, kUnknownWord, 200, 0},
  };
  for (const Case& c : kCases) {
    const RVXGT_HANDLE device = port(c.model, c.limit);
    Block block(kDdbSize);
    block[450] = uint8_t(c.index);
    block[451] = uint8_t(c.index >> 8);
    DEVICEENTRYISCSI read{};
    ASSERT_EQ(translatePassthruDDB(device, kToApi, &read, block.data(), 0), RVXGT_NONE);
    EXPECT_EQ(read.CHAPTableIndex, c.expected) << c.index << " of " << c.limit;

    DEVICEENTRYISCSI entry{};
    entry.CHAPTableIndex = c.index;
    Block written(kDdbSize);
    ASSERT_EQ(translatePassthruDDB(device, kToDevice, &entry, written.data(), 0), RVXGT_NONE);
    EXPECT_EQ(readLe(written, 450, 2), c.expected) << c.index << " of " << c.limit;

    DEVICEENTRYISCSI merged{};
    ASSERT_EQ(mergeFlashAndRAMDDB(device, &merged, &entry, 0), RVXGT_NONE);
    EXPECT_EQ(merged.CHAPTableIndex, c.expected) << c.index << " of " << c.limit;
  }
}

TEST_F(Translation, TheKeepAddressFlagLeavesTheTargetsIdentity) {
  const RVXGT_HANDLE device = port(kModelY512, 512);
  DEVICEENTRYISCSI source{};
  source.Options = kEntryIPv6;
  source.exeCount = 9;
  source.DeviceInfo.IPv6PortNumber = 3261;
  source.DeviceInfo.portNumber = 1;
  memset(source.EntryInfo.IPAddr.IPAddress, 0xAB, 16);
  memset(source.EntryInfo.iSCSIName, 'n', sizeof source.EntryInfo.iSCSIName);
  memcpy(source.InitiatorSessID, "\1\2\3\4\5\6", 6);
  source.DDBLink = 7;

  DEVICEENTRYISCSI kept{};
  kept.EntryInfo.iSCSIName[0] = 'k';
  ASSERT_EQ(mergeFlashAndRAMDDB(device, &kept, &source, 1), RVXGT_NONE);
  EXPECT_EQ(kept.exeCount, 9);
  EXPECT_EQ(kept.DeviceInfo.IPv6PortNumber, 3261);
  EXPECT_EQ(kept.DeviceInfo.portNumber, 0) << "an IPv6 entry takes the IPv6 settings";
  EXPECT_EQ(kept.DDBLink, 7);
  EXPECT_EQ(kept.EntryInfo.iSCSIName[0], 'k');
  EXPECT_EQ(kept.InitiatorSessID[0], 0);
  EXPECT_EQ(kept.IPv6AddrLocal.Type, kAddressIPv6);

  DEVICEENTRYISCSI taken{};
  ASSERT_EQ(mergeFlashAndRAMDDB(device, &taken, &source, 0), RVXGT_NONE);
  EXPECT_EQ(taken.EntryInfo.IPAddr.Type, kAddressIPv6);
  EXPECT_EQ(taken.EntryInfo.IPAddr.IPAddress[15], 0xAB);
  EXPECT_EQ(taken.EntryInfo.iSCSIName[223], 'n');
  EXPECT_EQ(taken.EntryInfo.iSCSIName[224], 0);
  EXPECT_EQ(taken.InitiatorSessID[5], 6);

  Block block(kDdbSize);
  ASSERT_EQ(translatePassthruDDB(device, kToDevice, &source, block.data(), 0), RVXGT_NONE);
  DEVICEENTRYISCSI read{};
  read.EntryInfo.Alias[0] = 'a';
  read.EntryInfo.IPAddr.Type = 7;
  ASSERT_EQ(translatePassthruDDB(device, kToApi, &read, block.data(), 1), RVXGT_NONE);
  EXPECT_EQ(read.EntryInfo.Alias[0], 'a');
  EXPECT_EQ(read.EntryInfo.IPAddr.Type, 7);
  EXPECT_EQ(read.EntryInfo.iSCSIName[0], 0);
  EXPECT_EQ(read.exeCount, 9);
}

TEST_F(Translation, DhcpBootSettingsAreClampedToTheirPlaces) {
  Block block(kBlockSize);
  block[52] = 0xC0;  // root path bits
  block[53] = 0x0F;  // vendor ID bits and the alternate client ID bit
  block[212] = 14;
  for (uint32_t n = 0; n < 14; ++n) block[213 + n] = uint8_t('a' + n);
  block[244] = 12;
  for (uint32_t n = 0; n < 12; ++n) block[246 + n] = uint8_t('A' + n);

  BootcodeDhcpData dhcp{};
  ASSERT_EQ(translatePassthruBootcodeDHCP(kToApi, &dhcp, block.data()), RVXGT_NONE);
  EXPECT_EQ(dhcp.UseRequireVIDLearnIQN, 0x0700);
  EXPECT_EQ(dhcp.UseRequireRootPath, 0x00C0);
  EXPECT_EQ(dhcp.VendorIDLength, 11);
  EXPECT_EQ(std::string(dhcp.VendorID), "abcdefghijk");
  EXPECT_EQ(dhcp.AltClientIDLength, 10);
  EXPECT_EQ(std::string(dhcp.AltClientID), "ABCDEFGHIJ");

  BootcodeDhcpData out{};
  out.VendorIDLength = 14;
  memcpy(out.VendorID, "vendor-id-1", 11);
  out.UseRequireVIDLearnIQN = 0x0100;
  out.AltClientIDLength = 12;
  memcpy(out.AltClientID, "client-id-", 10);
  Block written(kBlockSize, 0xEE);
  ASSERT_EQ(translatePassthruBootcodeDHCP(kToDevice, &out, written.data()), RVXGT_NONE);
  EXPECT_EQ(written[212], 11) << "the stored length never exceeds the room for the ID";
  EXPECT_EQ(written[224], 0xEE);
  EXPECT_EQ(out.AltClientIDLength, 10);
  EXPECT_EQ(written[244], 11);
  EXPECT_EQ(written[245], 0);
  EXPECT_EQ(std::string(written.begin() + 246, written.begin() + 256), "client-id-");
  EXPECT_EQ(readLe(written, 52, 2), (0xEEEEu & ~0x7C0u) | 0x0100 | 0x0800);
  EXPECT_EQ(readLe(written, 512, 4), 0x11BEAD5Au);

  BootcodeDhcpData none{};
  ASSERT_EQ(translatePassthruBootcodeDHCP(kToDevice, &none, written.data()), RVXGT_NONE);
  EXPECT_EQ(written[212], 0);
  EXPECT_EQ(written[213], 0);
  EXPECT_EQ(written[244], 0);
  EXPECT_EQ(written[245], 1);
  EXPECT_EQ(readLe(written, 52, 2) & 0xFC0u, 0u);
}

TEST_F(Translation, InitFwToAcbCopiesTheSharedSettings) {
  FW fw{};
  fw.DeviceInfo.TCPOptions = 0x0200;
  fw.DeviceInfo.IPv6PortNumber = 3262;
  fw.TCI = 0x0123;
  memcpy(fw.IPAddr.IPAddress, "\xC0\x00\x02\x0C", 4);
  memset(fw.iSCSIName, 'q', sizeof fw.iSCSIName);
  fw.IPv6Address0.IPAddress[0] = 0xFE;
  fw.IPv6Address0.Type = kAddressIPv4;
  fw.IPv6NDStaleTimeoutMSec = 30000;
  fw.IPv6CacheID = 5;
  fw.DeviceInfo.IPv6FlowLabel[2] = 0x99;

  ACB acb{};
  acb.Reserved0 = 0x5555;
  acb.iSCSIName[250] = 'z';
  ASSERT_EQ(initFWToACB(&fw, &acb), RVXGT_NONE);
  EXPECT_EQ(acb.TCPOptions, 0x0200);
  EXPECT_EQ(acb.IPv6PortNumber, 3262);
  EXPECT_EQ(acb.TCI, 0x0123);
  EXPECT_EQ(acb.IPAddr.IPAddress[3], 0x0C);
  EXPECT_EQ(acb.iSCSIName[223], 'q');
  EXPECT_EQ(acb.iSCSIName[224], 0) << "the block holds 224 bytes of the name";
  EXPECT_EQ(acb.iSCSIName[250], 'z');
  EXPECT_EQ(acb.IPv6Address0.IPAddress[0], 0xFE);
  EXPECT_EQ(acb.IPv6Address0.Type, kAddressIPv6);
  EXPECT_EQ(acb.IPv6Address1.Type, kAddressIPv6);
  EXPECT_EQ(acb.IPv6NDStaleTimeoutMSec, 30000u);
  EXPECT_EQ(acb.IPv6CacheID, 5);
  EXPECT_EQ(acb.IPv6FlowLabel[2], 0x99);
  EXPECT_EQ(acb.Reserved0, 0x5555);
}

}  // namespace
