// What a new adapter holds when it leaves the factory: its identity, flash and NVRAM.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/catalogue.h"

namespace sim {

/// A locally administered MAC, unique per adapter and port; its event-area key is unique too.
void macOf(uint32_t adapter, uint32_t physicalPort, uint8_t mac[6]);

/// The serial number that both ports of an adapter share.
std::string serialOf(const Model& model, uint32_t adapter);

/// The port's iSCSI name.
std::string iscsiNameOf(const std::string& serial, uint32_t physicalPort);

/// The initialise-firmware block of a port whose host instance is `instance`: a static address
/// 192.0.2.(10 + instance)/24, no DHCP.
void buildInitFw(const Model& model, uint32_t instance, const std::string& iscsiName,
                 std::span<uint8_t> block);

/// Fills a new adapter's flash; `firstInstance` is the host instance of its port 0.
void buildFlash(const Model& model, uint32_t adapter, uint32_t firstInstance,
                std::span<uint8_t> flash);

/// Fills a new first-generation adapter's NVRAM (converged adapters keep none that is read).
void buildNvram(const Model& model, uint32_t adapter, std::span<uint8_t> nvram);

/// The 1024 bytes of a well-formed VPD.
void buildVpd(const Model& model, const std::string& serial, std::span<uint8_t> vpd);

/// Sets the checksum byte of the VPD's "RV" field so that the bytes up to it add up to 0. Returns
/// false when there is no such field.
bool sealVpd(std::span<uint8_t> vpd);

}  // namespace sim
