// Restores the current port when a display that walks every port ends.
#pragma once

#include "ports/port_table.h"

class CurrentPortScope {
 public:
  CurrentPortScope() : saved_(HBA_getCurrentInstance()) {}
  CurrentPortScope(const CurrentPortScope&) = delete;
  CurrentPortScope& operator=(const CurrentPortScope&) = delete;
  ~CurrentPortScope() {
    if (saved_ >= 0) {
      HBA_setCurrentInstance(static_cast<uint32_t>(saved_));
    } else {
      currentHBAInstance = saved_;
    }
  }

 private:
  int32_t saved_;
};
