// The conversions of the exported address record that the record exports share.
#pragma once

#include "base/firmware_records.h"
#include "ports/port_record.h"
#include "tarv/tarv.h"

/// `out` cleared, the 16 address bytes copied, type 2 for the device's IPv6 type word, else 1.
void toExportedAddress(const ISCSIIPADDR& in, TARV_IPADDR& out);

/// The port number reported for a port: the one place where it is decided. Returns `port`.
int32_t tarv_AdjustCardPortInstance(const hbaEntry_t* hba, int32_t port);
