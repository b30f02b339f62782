// Port records of the simulated host put into the port table by hand, as the load fills them, so
// that the adapter-model operations run on real simulated ports without the whole load.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ports/port_table.h"

/// Opens simulated port `instance` through the driver and fills the record's identity (portal,
/// chip, model, board type, the block and its ACB mark) into slot `instance`, with a one-port
/// adapter of its own, or the adapter of `partner` when given. The test fails when the port does
/// not open.
hbaEntry_t& loadSimulatedPort(uint32_t instance, hbaEntry_t* partner = nullptr);
/// The instance of the first simulated port of the model, loaded.
hbaEntry_t& loadFirstPortOf(std::string_view model);
/// Closes every loaded port and empties the table, the adapters and the current port.
void unloadPorts();

/// Everything bound for the console while it lives.
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  std::string text() const { return buffer_.c_str(); }

 private:
  std::string buffer_;
};
