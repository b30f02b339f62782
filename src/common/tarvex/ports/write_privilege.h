// The one privilege gate of every write to an adapter's flash or NVRAM and of every reset. It
// lies with the port model so that the target and CHAP tables, below the adapter model, pass it
// too.
#pragma once

#include <cstdint>

/// 0 or 169 (with "User not privileged for this operation.\n" at level 50): the one gate that
/// every write of an adapter's flash or NVRAM, and every reset, passes before its first change.
int32_t HBA_checkWritePrivilege();
