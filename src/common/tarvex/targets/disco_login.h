// Login, duplication and removal of discovered targets: a shown discovered record becomes a new
// persistent target entry (pending until the commit), a persistent or discovered target is copied
// into a new discovered record with a fresh ISID qualifier, and records are removed. Also the test
// whether a discovered record is already logged in.
//
// An ISID qualifier is the top three bits of ISID byte 3 (values 0 to 7); two entries with the
// same name never carry the same ISID, so one name is logged in at most eight times from a port.
//
// The menu items and workers below that change anything pass the write-privilege gate first: 169
// for a user without it, before anything is listed, asked or changed.
#pragma once

#include <cstdint>

#include "base/api_records.h"
#include "ports/port_record.h"

inline constexpr uint32_t kIsidQualifierByte = 3;
inline constexpr uint8_t kIsidQualifierShift = 5;
inline constexpr uint8_t kIsidQualifierKeep = 0x1F;
inline constexpr uint8_t kIsidQualifierCount = 8;

/// Menu item "Login and persist a discovered target" (the -TGT number outside interactive
/// mode); 0, 100, 112, or the persisting step's result.
uint32_t hbaTgtDisco_LoginTgt();
/// Logs in every shown record; 0 or the first failing persist.
int32_t hbaTgtDisco_loginAllTgts(hbaEntry_t* hba);
/// Builds a persistent entry from the record in a free slot; 0, 99, 101, 111, 117 (an IPv6
/// record on a model without IPv6 targets).
int32_t hbaTgtDisco_loginPersist(hbaEntry_t* hba, DISCOVERED_TARGET* target);
/// Menu item "Duplicate a Persistent Target" and its worker; 0, 100, 101, 103, 111, 112, or a
/// verify result.
uint32_t hbaTgtDisco_DupTgt();
int32_t hbaTgtDisco_DupTgtByHBA(hbaEntry_t* hba);
/// Menu item "Duplicate a Discovered Target" and its worker; 0, 99, 100, 101, 111, 112.
uint32_t hbaTgtDisco_DupDiscoTgt();
int32_t hbaTgtDisco_DupDiscoTgtByHBA(hbaEntry_t* hba);
/// Menu item "Remove Discovered Target" and its worker: the numbered record flagged removed (its
/// node dropped when none remains) and discoTargets.cfg rewritten; outside interactive mode the
/// records are counted, not listed. 0, 100, 103, 112, 125.
uint32_t hbaTgtDisco_RemDiscoTgt();
int32_t hbaTgtDisco_RemDiscoTgtByHBA(hbaEntry_t* hba);
/// 1 when a present slot has the record's name and address (and ISID, when the record has one).
int32_t isLoggedIn(const hbaEntry_t* hba, const DISCOVERED_TARGET* target);
/// 1 when any ISID byte of the record is non-zero.
int32_t existingISID(const DISCOVERED_TARGET* target);
/// 1 when the record's name and ISID pair is free among the slots (and, with `checkLists`, the
/// other unremoved records of every node), 0 when taken.
int32_t checkExistingISIDs(const hbaEntry_t* hba, const DISCOVERED_TARGET* target,
                           uint32_t checkLists);
/// Writes the first free qualifier into the record's ISID; 0, or 111 when all eight are taken.
int32_t getNewISID(const hbaEntry_t* hba, DISCOVERED_TARGET* target, uint32_t checkLists);
