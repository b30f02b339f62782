// Field output: messages are written exactly as formatted while a scope is open, and the previous
// form comes back when it ends.
#pragma once

#include <cstdint>

#include "core/trace.h"

class DisplayStringScope {
 public:
  DisplayStringScope() : previous_(trace_get_display_str_only()) { trace_set_display_str_only(1); }
  DisplayStringScope(const DisplayStringScope&) = delete;
  DisplayStringScope& operator=(const DisplayStringScope&) = delete;
  ~DisplayStringScope() { trace_set_display_str_only(previous_); }

 private:
  uint32_t previous_;
};
