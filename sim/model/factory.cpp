/*
 * Builds the flash and NVRAM contents of a simulated adapter as it would come from the factory.
 * The flash is first filled with the erased value, then one of two builders writes over it:
 * converged models get a layout table and regions found by code, first-generation models get fixed
 * addresses from a map. Both take their per-port settings block from the same function, with names
 * derived from the adapter's serial number. The NVRAM is built separately and has contents only on
 * first-generation models.
 */
#include "model/factory.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/ids.h"
#include "image/image_builder.h"
#include "model/field.h"
#include "model/wire.h"

namespace sim {
namespace {

constexpr uint8_t kMacPrefix[3] = {0x02, 0x7A, 0x52};  // locally administered
constexpr uint8_t kErased = 0xFF;
constexpr uint16_t kIscsiPort = 3260;
constexpr uint32_t kParameterBytes = 2048;

// The DCBX settings a new port has: DCBX on with per-priority pause; the storage traffic on
// priority 3 in group 1 with 40 percent.
constexpr size_t kDcbxEnabledByte = 32;
// Comes to 0x50: bit 4 is the enable and the value 2 sits from bit 5 up.
constexpr uint8_t kDcbxEnabledPerPriority = 0x10 | (2 << 5);
constexpr uint8_t kSanPriority = 3;
constexpr uint8_t kSanBandwidth = 40;

// The family decides how much is written: K7K has a short layout of its own and returns early, the
// other families share the next fields, and only Corra goes on to the last group. Bytes not set
// here stay 0.
void buildDcbx(const Model& model, MutableBytes region) {
  std::fill(region.begin(), region.end(), 0);
  put8(region, kDcbxEnabledByte, kDcbxEnabledPerPriority);
  if (model.family == Family::kK7K) {
    put8(region, 78, 0x1);  // willing
    put8(region, 86, kSanBandwidth);
    return;
  }
  // The low bit is combined with the priority in the upper four bits, which gives 0x31 for
  // priority 3.
  put8(region, 338, 0x1 | (kSanPriority << 4));
  // One byte of percentage per group, from the top: group 0 gets 60 and group 1 gets 40, so the
  // word is 0x3C280000. The shares are computed from one constant so that they add up to 100.
  put32(region, 344, (100u - kSanBandwidth) << 24 | uint32_t{kSanBandwidth} << 16);
  put32(region, 348, 0);
  put16(region, 372, 0x0001);  // priority 3 in group 1, the others in group 0
  put16(region, 378, 0x0000);
  if (model.family != Family::kCorra) return;
  // A bitmap with one bit per priority: 1 << 3 is 0x08, priority 3 alone.
  put8(region, 380, 1 << kSanPriority);
  put8(region, 381, 1 << kSanPriority);
  put8(region, 382, 1);
  put8(region, 383, 1 << kSanPriority);
  put32(region, 388, 0x00010000);  // priority 3 in traffic class 1
  put32(region, 392, (100u - kSanBandwidth) << 24 | uint32_t{kSanBandwidth} << 16);
  put32(region, 400, 0x02020000);  // both classes use ETS
  put8(region, 408, 1 << kSanPriority);
  put8(region, 409, 1 << kSanPriority);
  put8(region, 412, 0x3 | 0x8);  // ETS and PFC willing, IEEE DCBX on
  put8(region, 512, 1);
  put8(region, 513, 1 << kSanPriority);
}

// Zeros alone do not make an entry free: each one also needs the free marker. The loop bound
// leaves out a partial entry at the end, so a marker is never placed past the table.
void clearChapTable(MutableBytes table) {
  std::fill(table.begin(), table.end(), 0);
  for (size_t entry = 0; entry + wire::kChapEntrySize <= table.size();
       entry += wire::kChapEntrySize) {
    put16(table, entry + wire::kChapMarker, wire::kChapFree);
  }
}

void writeLayoutTable(const Model& model, MutableBytes flash) {
  const auto regions = flashRegions(model.family);
  const uint32_t listBytes = static_cast<uint32_t>(regions.size() * wire::kLayoutEntrySize);
  put16(flash, wire::kLayoutHeaderAddress, wire::kLayoutVersion);
  // The table's length is given in 32-bit words, not in bytes or entries.
  put16(flash, wire::kLayoutHeaderAddress + 2, static_cast<uint16_t>(listBytes / 4));
  put32(flash, wire::kLayoutHeaderAddress + 4, 0);
  size_t at = wire::kLayoutEntriesAddress;
  for (const FlashRegion& region : regions) {
    put8(flash, at, region.code);
    put8(flash, at + 1, 0);
    put8(flash, at + 2, 0);
    put8(flash, at + 3, 0);
    put32(flash, at + 4, region.length);
    put32(flash, at + 8, region.start);
    // The end address is that of the last byte in the region: a start of 0x1000 and a length of
    // 0x100 would give 0x10FF.
    put32(flash, at + 12, region.start + region.length - 1);
    at += wire::kLayoutEntrySize;
  }
}

// A code the family does not have gives an empty span, on which the fills below do nothing.
MutableBytes regionBytes(const Model& model, MutableBytes flash, uint8_t code) {
  const FlashRegion* region = findRegion(model.family, code);
  return region ? slice(flash, region->start, region->length) : MutableBytes{};
}

// The layout table and component images come first, then the settings that belong to this adapter.
// Regions that nothing here writes keep the erased value from buildFlash.
void buildConvergedFlash(const Model& model, uint32_t adapter, uint32_t firstInstance,
                         MutableBytes flash) {
  writeLayoutTable(model, flash);
  const std::string serial = serialOf(model, adapter);
  // Boot code, firmware and the other components, as an update image would bring them.
  for (uint8_t code : image::factoryRegionCodes(model)) {
    image::fillFactoryRegion(model, code, regionBytes(model, flash, code));
  }

  MutableBytes parameters = regionBytes(model, flash, kRegionParameters);
  // Only the first 2048 bytes are cleared and the rest of the region is left alone; the minimum
  // keeps the fill inside a smaller or absent region.
  std::fill_n(parameters.begin(), std::min<size_t>(kParameterBytes, parameters.size()), 0);

  MutableBytes initFw = regionBytes(model, flash, kRegionInitFw);
  for (uint32_t port = 0; port < model.ports; ++port) {
    // Two port numbers are in use: the instance counts on from firstInstance and sets the IP
    // address, while the iSCSI name takes the port's place on its own adapter.
    buildInitFw(model, firstInstance + port, iscsiNameOf(serial, port),
                slice(initFw, port * kInitFwPortStride, wire::kInitFwSize));
  }

  MutableBytes ddbs = regionBytes(model, flash, kRegionDdbs);
  std::fill(ddbs.begin(), ddbs.end(), 0);
  clearChapTable(regionBytes(model, flash, kRegionChap));
  for (uint32_t port = 0; port < model.ports; ++port) {
    buildDcbx(model, regionBytes(model, flash, kRegionDcbx[port]));
  }

  // A new adapter's FCoE functions do not boot from SAN; erased NVRAM would read as boot enabled.
  for (uint8_t code : kRegionFcoeNvram) {
    MutableBytes fcoe = regionBytes(model, flash, code);
    std::fill(fcoe.begin(), fcoe.end(), 0);
  }

  MutableBytes vpd = regionBytes(model, flash, kRegionVpd);
  buildVpd(model, serial, slice(vpd, 0, 1024));

  // The board information: the eight characters of the board name, where each generation of the
  // board-information layout keeps them.
  MutableBytes board = regionBytes(model, flash, kRegionBoardConfig);
  std::fill(board.begin(), board.end(), 0);
  const size_t nameAt = model.family == Family::kK7K ? 392 : 6168;
  putBytes(board, nameAt, textBytes(model.boardName.substr(0, 8)));
}

// There is no layout table here, so every address comes from the model's map. The target and CHAP
// tables are sized by the model's limits, and each port has its own of both.
void buildFirstGenFlash(const Model& model, uint32_t adapter, uint32_t firstInstance,
                        MutableBytes flash) {
  const FirstGenMap& map = firstGenMap(model);
  const std::string serial = serialOf(model, adapter);
  const image::ImageVersion version = image::factoryVersion(model);
  putBytes(flash, map.bootCode, image::buildBootImage(model, version));
  putBytes(flash, map.rom, image::buildRomImage(model, version));
  for (uint32_t port = 0; port < model.ports; ++port) {
    buildInitFw(model, firstInstance + port, iscsiNameOf(serial, port),
                slice(flash, map.initFw[port], wire::kInitFwSize));
    MutableBytes ddbs = slice(flash, map.ddbs[port], model.maxFlashDdbs * wire::kDdbSize);
    std::fill(ddbs.begin(), ddbs.end(), 0);
    clearChapTable(slice(flash, map.chap[port], model.maxChapEntries * wire::kChapEntrySize));
  }
}

}  // namespace

// Adapter and port each have their own byte, which keeps the addresses of a host distinct. The
// adapter's byte starts at 1 and is cut to eight bits, so it would repeat after 256 adapters.
void macOf(uint32_t adapter, uint32_t physicalPort, uint8_t mac[6]) {
  memcpy(mac, kMacPrefix, sizeof kMacPrefix);
  mac[3] = static_cast<uint8_t>(adapter + 1);
  mac[4] = 0;
  mac[5] = static_cast<uint8_t>(physicalPort);
}

// Takes at most four characters of the model name and pads the adapter to three digits: a name
// starting with ABCD and adapter 2 give SIMABCD002.
std::string serialOf(const Model& model, uint32_t adapter) {
  char serial[16];
  snprintf(serial, sizeof serial, "SIM%.4s%03u", model.name.data(), adapter);
  return serial;
}

std::string iscsiNameOf(const std::string& serial, uint32_t physicalPort) {
  std::string name = "iqn.2026-01.example.host:";
  // iSCSI names are compared in lower case, so the serial is lowered here. The cast to unsigned
  // char is needed because tolower is undefined for negative char values.
  for (char c : serial) name += static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return name + "-" + std::to_string(physicalPort);
}

// Fills one port's settings block. It clears the whole block first, so a setting not named below
// is 0, and the caller's block must be large enough for the highest field.
void buildInitFw(const Model& model, uint32_t instance, const std::string& iscsiName,
                 MutableBytes block) {
  std::fill(block.begin(), block.end(), 0);
  put8(block, wire::kInitFwVersion, 1);
  put16(block, wire::kInitFwThrottle, 128);
  put8(block, wire::kInitFwZio, 8);
  put16(block, wire::kInitFwMtu, 1500);
  put16(block, wire::kInitFwMaxRxSegment, 16);
  put8(block, wire::kInitFwTtl, 64);
  put8(block, wire::kInitFwAcbVersion, 1);
  put16(block, wire::kInitFwTaskTimeout, 10);
  put16(block, wire::kInitFwFirstBurst, 256);
  put16(block, wire::kInitFwTime2Wait, 2);
  put16(block, wire::kInitFwTime2Retain, 0);
  put16(block, wire::kInitFwMaxR2t, 1);
  put16(block, wire::kInitFwKeepAlive, 30);
  put16(block, wire::kInitFwPort, kIscsiPort);
  put16(block, wire::kInitFwMaxBurst, 512);
  // The last byte is 10 plus the instance, so instance 3 gets 13. It is cut to eight bits, and
  // instances up to 245 stay clear of wrapping.
  const uint8_t ip[4] = {192, 0, 2, static_cast<uint8_t>(10 + instance)};
  const uint8_t mask[4] = {255, 255, 255, 0};
  const uint8_t gateway[4] = {192, 0, 2, 1};
  putBytes(block, wire::kInitFwIp, ip);
  put8(block, wire::kInitFwIpState, wire::kAddressValid);
  // The static address is in use: IPv4 is enabled.
  constexpr uint16_t kIpOptionIPv4Enabled = 0x8000;
  put16(block, wire::kInitFwIpOptions, kIpOptionIPv4Enabled);
  putBytes(block, wire::kInitFwMask, mask);
  putBytes(block, wire::kInitFwGateway, gateway);
  putText(block, wire::kInitFwName, wire::kInitFwNameSize, iscsiName);
  put32(block, wire::kInitFwMarker, wire::kInitFwMarkerValue);
  // The two models named here have no IPv6, and their IPv6 port stays 0.
  if (model.code != kModelJ315 && model.code != kModelJ327) {  // IPv6-capable
    put16(block, wire::kInitFwIpv6Port, kIscsiPort);
  }
}

void buildFlash(const Model& model, uint32_t adapter, uint32_t firstInstance, MutableBytes flash) {
  // This must come before the builders, which write only their own areas: whatever they leave out
  // then reads as erased flash.
  std::fill(flash.begin(), flash.end(), kErased);
  if (isConverged(model)) {
    buildConvergedFlash(model, adapter, firstInstance, flash);
  } else {
    buildFirstGenFlash(model, adapter, firstInstance, flash);
  }
}

void buildNvram(const Model& model, uint32_t adapter, MutableBytes nvram) {
  std::fill(nvram.begin(), nvram.end(), 0);
  // A converged adapter's NVRAM is left all zeros.
  if (isConverged(model)) return;
  putBytes(nvram, kNvramChipType, textBytes(model.chipType.substr(0, 4)));
  putText(nvram, kNvramBoardText, 16, model.boardText);
  put16(nvram, kNvramBoardId, model.boardId);
  // The port count goes into the 16-bit word right after the board id.
  put16(nvram, kNvramBoardId + 2, model.ports);
  // The NVRAM holds a block for each of at most two ports.
  for (uint32_t port = 0; port < model.ports && port < std::size(kNvramPortBlock); ++port) {
    uint8_t mac[6];
    macOf(adapter, port, mac);
    putBytes(nvram, kNvramPortBlock[port] + kNvramPortMac, mac);
  }
}

}  // namespace sim
