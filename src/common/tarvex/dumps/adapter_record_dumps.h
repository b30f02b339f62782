// Dumps of the adapter records a port keeps, into the trace. Each takes the port instance, the
// level of its lines, the record and a heading printed first (null for none); the adapter model
// calls them at kAdapterDumpLevel.
#pragma once

#include <cstdint>

#include "base/api_records.h"
#include "base/isns_records.h"
#include "base/port_records.h"
#include "ports/port_record.h"

inline constexpr uint32_t kAdapterDumpLevel = 600;

/// `unused` is not read.
void dump_FW(uint32_t instance, uint32_t level, const FW* image, const void* unused,
             const char* heading);
/// The lines of `image`, each compared with `previous` (null: none).
void dump_FW_cmp(uint32_t instance, uint32_t level, const FW* image, const FW* previous,
                 const char* heading);
void dump_HBAISCSIPORTAL(uint32_t instance, uint32_t level, const HBAISCSIPORTAL* portal,
                         const char* heading);
void dump_HBAISCSINODE(uint32_t instance, uint32_t level, const HBAISCSINODE* node,
                       const char* heading);
void dump_CHIPINFO(uint32_t instance, uint32_t level, const CHIPINFO* chip, const char* heading);
void dump_HBA_PARAMS(uint32_t instance, uint32_t level, const HBA_PARAMS* params,
                     const char* heading);
void dump_RVX_ISNS_CONFIG(uint32_t instance, uint32_t level, const RVX_ISNS_CONFIG* isns,
                          const char* heading);
void dump_HBABOOTCODE(uint32_t instance, uint32_t level, const HBABOOTCODE* bootcode,
                      const char* heading);
/// Empty.
void dump_HBA(uint32_t instance, uint32_t level, const hbaEntry_t* hba, const char* heading);
void dump_DNS(uint32_t instance, uint32_t level, const DnsServer* dns, const char* heading);
