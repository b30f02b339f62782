// What the event calls share: the answer before a call reaches the device, the reader slots of an
// area and the comparison of time stamps. Used only by the event ring and its poll.
#pragma once

#include <cstdint>

#include "access/event_ring.h"
#include "base/status.h"

/// Answers an event call that does not reach the device: 0 while events are switched off, and
/// `RVXGT_NOT_SUPPORTED_FOR_DRIVER_VERSION` for a port opened through the closed library, which
/// has no events. False when the call goes on.
bool aenCallAnswered(RVXGT_HANDLE device, const char* name, RVXGT_STATUS* answer);

/// The slot of the area that holds reader `id`, or null.
AenReaderSlot* aenFindSlot(AENSharedArea& area, uint32_t id);

/// Whether `stamp` is at or after the given time.
constexpr bool aenNotBefore(const AenTimeStamp& stamp, uint64_t seconds, uint16_t milliseconds) {
  return stamp.seconds > seconds ||
         (stamp.seconds == seconds && stamp.milliseconds >= milliseconds);
}
