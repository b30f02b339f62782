// A port's target table lent out for a scope, for displays that read a table afresh (from flash
// or the running firmware) without touching the port's own.
#pragma once

#include <memory>
#include <utility>

#include "ports/port_record.h"

/// Lends the port an empty target table for the scope and gives it its own back afterwards, so
/// that a display read afresh leaves the table and its pending marks as they were.
class BorrowedTable {
 public:
  explicit BorrowedTable(hbaEntry_t& hba) : hba_(hba), own_(std::move(hba.TgtTbl)) {}
  BorrowedTable(const BorrowedTable&) = delete;
  BorrowedTable& operator=(const BorrowedTable&) = delete;
  ~BorrowedTable() { hba_.TgtTbl = std::move(own_); }

 private:
  hbaEntry_t& hba_;
  std::unique_ptr<TGTENTRY[]> own_;
};
