// The layout of a port's shared event area, which every process of the host lays out the same:
// the time stamps, the entries of the ring and the reader slots.
#pragma once

#include <cstddef>
#include <cstdint>

/// When an entry arrived or a reader last read.
struct AenTimeStamp {
  uint64_t seconds;  ///< since 1970
  uint16_t milliseconds;
  int16_t minutesWest;
  int16_t daylight;
  uint8_t Reserved[2];
};
static_assert(sizeof(AenTimeStamp) == 16);

inline constexpr uint32_t kAenEventSize = 32;  ///< eight mailbox registers, the code first

struct AenEntry {
  uint32_t event[kAenEventSize / 4];
  AenTimeStamp arrived;
  uint8_t Reserved[8];
};
static_assert(sizeof(AenEntry) == 56);

inline constexpr uint32_t kAenReaderFree = 0xFFFFFFFF;

struct AenReaderSlot {
  AenTimeStamp lastRead;
  uint32_t pollIntervalMs;
  uint32_t readerId;  ///< kAenReaderFree when the slot is free
  uint8_t Reserved[8];
};
static_assert(sizeof(AenReaderSlot) == 32);

inline constexpr uint32_t kAenRingEntries = 256;
inline constexpr uint32_t kAenReaderSlots = 10;
inline constexpr uint32_t kAenLayoutVersion = 1;
/// Event words of the out-of-sync notice.
inline constexpr uint32_t kAenOutOfSyncCode = 0x7001;
inline constexpr uint32_t kAenOutOfSyncWord1 = 1;
inline constexpr uint32_t kAenOutOfSyncWord2 = 0x60320;
/// The driver's event fetch and its on/off record.
inline constexpr uint32_t kAenFetchSize = 8192;
inline constexpr uint32_t kAenRegisterSize = 16;
inline constexpr uint32_t kAenDeliveryOff = 0xFFFFFFFF;
inline constexpr uint32_t kAenDeliveryOn = 0;

/// The shared event area of one port; every process lays out the same bytes.
struct AENSharedArea {
  uint32_t version;  ///< kAenLayoutVersion
  uint8_t Reserved0;
  uint8_t readersToNotify;  ///< readers still to be shown the out-of-sync notice
  uint8_t Reserved1[2];
  AenEntry outOfSync;
  uint8_t Reserved2[200];
  AenEntry ring[kAenRingEntries];
  uint32_t head;        ///< the entry written next
  uint32_t generation;  ///< grows with every fetch from the driver
  uint32_t readers;
  uint8_t Reserved3[4];
  uint8_t mac[6];
  uint8_t Reserved4[2];
  AenReaderSlot slots[kAenReaderSlots];
  uint8_t Reserved5[16];
};
static_assert(sizeof(AENSharedArea) == 14960);
static_assert(offsetof(AENSharedArea, readersToNotify) == 5);
static_assert(offsetof(AENSharedArea, outOfSync) == 8);
static_assert(offsetof(AENSharedArea, ring) == 264);
static_assert(offsetof(AENSharedArea, head) == 14600);
static_assert(offsetof(AENSharedArea, generation) == 14604);
static_assert(offsetof(AENSharedArea, readers) == 14608);
static_assert(offsetof(AENSharedArea, mac) == 14616);
static_assert(offsetof(AENSharedArea, slots) == 14624);
