// Reading and rewriting a port's block of sendTargets.cfg and discoTargets.cfg
// (targets/discovery_format.h), and the SendTargets save: discovery on the adapter for every send
// target marked for it, the answers turned into discovered-target nodes.
//
// A file is read whole, lines of any length, and replaced as the config file is: the new copy
// written beside it, synced and renamed over it, under the directory's lock held from the read to
// the rename, so that two processes never lose each other's ports. A rewrite that fails leaves
// the old file and gives 125.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "ports/port_record.h"

/// The port's key into `key` (kPortKeySize bytes).
void discoPortKey(const hbaEntry_t* hba, char* key);

/// Appends a sendTarget_t per line of the port's block of sendTargets.cfg to `sendTgtList`. Called
/// by the table load after the target and CHAP tables.
void set_send_target_info(hbaEntry_t* hba);
/// Frees the port's nodes and reads them again from discoTargets.cfg, linked to the send targets
/// by address; a damaged file gets its message and leaves the port with the records read before
/// the damage.
void set_disco_target_info(hbaEntry_t* hba);
/// Rewrites the port's block of sendTargets.cfg; 0 or 125.
int32_t saveSendTargetByHBA(hbaEntry_t* hba);
/// The port's send-target lines, appended to `content`.
void save_send_target_info(const hbaEntry_t* hba, std::string& content);
/// A new sendTargets.cfg with every port's block; 0 or 125. Nothing calls it.
int32_t saveAllHBASendTargets();
/// Rewrites the port's block of discoTargets.cfg; 0, or 125. `*shadowed` (when given) becomes 1
/// when a record was left out because a later node holds the same target.
int32_t saveDiscoTargetByHBA(hbaEntry_t* hba, int32_t* shadowed = nullptr);
/// The port's header and record lines, appended to `content`; 1 when a record was shadowed.
int32_t save_disco_target_info(const hbaEntry_t* hba, std::string& content);
/// 1 when the field is missing (the reader then reports the file corrupt), else 0.
int32_t verifyToken(const char* text, const char* separator);
/// Discovery for every marked send target; a portal that answers nothing loses its mark and the
/// others go on. Then discoTargets.cfg is rewritten. 0 (also with nothing marked), 101, 103, 122
/// (a discovery failed), 125, 161 (the send-target feature is switched off), 169 (no write
/// privilege, before the first discovery).
int32_t hbaTgtDisco_saveSendTargets(hbaEntry_t* hba);
