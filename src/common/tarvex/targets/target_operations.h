// The operations on a whole target behind the target menu, the target exports and the target
// switches: bind a dynamic target as a persistent one, delete one or all targets (both only mark
// slots), and disable or enable a target (both write at once).
#pragma once

#include <cstdint>

/// The target id argument that asks the user.
inline constexpr int32_t kTgtPrompt = -1;
/// The result of a disable or enable whose target is not in the state it needs.
inline constexpr int32_t kTgtWrongState = -1;
/// The pause between the disable's logout and its write.
inline constexpr uint32_t kDisableSettleSeconds = 1;

/// Menu item "Bind Target": a dynamic target moved to a free persistent slot. 0, 103 without
/// current port, or the failure (111: no free slot).
uint32_t HBATGT_TgtPersist();
/// Menu item "Delete Target": one target or "ALL" unbound, boot targets dropped from the boot
/// settings. 0, 103, or the failure.
uint32_t HBATGT_TgtDelete();
/// Unbinds every slot of the port; 0, 103 without port, or the first unbind failure other than 100.
int32_t HBATGT_RemoveAllTgts(uint32_t instance, uint32_t unused);
/// Disables a logged-in target (`targetId` or kTgtPrompt): logout with kTgtLogoutDisable, then
/// the entry written disabled. 0, 100, 103, kTgtWrongState ("Target is not in enabled state.") or
/// the device failure; a boot target while boot is enabled gives the notice and 151; a user
/// without write privilege gets 169 before the session is touched. Defined beside the commit
/// (adapter/target_state.cpp): it passes the privilege gate and uses the one-port refresh.
int32_t hbaTgt_logoutTgtByInstance(uint32_t instance, int32_t targetId);
/// Enables a disabled target; the same codes ("Target is not in disabled stated.").
int32_t hbaTgt_enableTgtByInstance(uint32_t instance, int32_t targetId);
/// Menu items "Disable a Target" and "Enable a Target": the current port, prompting.
uint32_t HBATGT_logoutTgt();
uint32_t HBATGT_enableTgt();
