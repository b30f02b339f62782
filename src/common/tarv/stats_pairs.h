// The statistics report of a port split into key/value pairs for the host's array.
#pragma once

#include <string_view>

#include "tarv/tarv.h"

/// Splits `report` into words at tabs, newlines, colons and blanks; the odd words are keys, the
/// even ones their values. Fills the entries of `list` up to its capacity (a key without a value
/// is written but not counted as filled) and stores the entries filled and the pairs found, also
/// those past the capacity.
void statsPairsFromReport(std::string_view report, TARV_STATS_LIST* list);
