// Beaconing: the port's LEDs blink while it is on. The items of the beaconing menu, which the
// -beacon switch and the exports call as well.
#pragma once

#include <cstdint>

/// Switch beaconing on or off for the current port: 103 without a port, 0 with "Beaconing Test not
/// available for this adapter - %s.\n" when the K7K switch withdraws it, else the status of
/// RVSetBeaconing (0 on success), with the "About to set Beacon to: ..." and result lines. Pause
/// unless pauses are off (not after the withdrawal).
uint32_t HBA_StartBeaconingTest();
uint32_t HBA_StopBeaconingTest();
