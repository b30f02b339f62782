// Handlers of the network and iSNS switches: a port's IPv4 and IPv6 addressing, DHCP, and the
// iSNS displays. The addressing handlers turn the address options into pending values of HBAParam
// and commit the port; a refused address changes nothing.
#pragma once

#include <cstdint>

uint32_t cl_netconf();           ///< -netconf: ports without IPv6; 131 on an IPv6 port, 113 empty
uint32_t cl_netconf6();          ///< -netconf6: IPv6-capable ports; 131 otherwise, 100 ambiguous
uint32_t cl_ipdhcp();            ///< -ipdhcp: DHCP on and commit
uint32_t cl_dnsdhcp_obsolete();  ///< does nothing, 0
uint32_t cl_slp_obsolete();      ///< does nothing, 0
uint32_t cl_isns_info();         ///< -isnsinfo: the iSNS settings of one port or of every port
uint32_t cl_isns6_info();        ///< -isns6info: the same operation
/// -isnstable: the adapter's iSNS record of one port or of every port; 102 when a read failed,
/// every port still shown.
uint32_t cl_isnstable();

/// The adapter's iSNS record of one port into the output: 113 for an empty slot, 102 when the
/// read failed (its zeroed record is still shown), else 0.
int32_t cl_isnstable_implementation(uint32_t instance);

uint32_t cl_isns_info_params(uint32_t count, char** arguments);
uint32_t cl_isns6_info_params(uint32_t count, char** arguments);
uint32_t cl_isnstable_params(uint32_t count, char** arguments);
