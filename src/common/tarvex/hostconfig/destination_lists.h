// The lists of ports an import goes to: the loaded ports, the ones a user named, and the turn of
// port numbers counted from 1 into instances. Lists are PortList words ended by kListEnd.
#pragma once

#include <cstdint>

#include "hostconfig/parsed_ports.h"

/// Lowers each of the first `count` entries by one, up to the first kListEnd, turning port numbers
/// counted from 1 into instances; a 0, which names no port, is dropped and the entries after it
/// move up, so the list is never cut short. A null list is ignored.
void nums_mod_as_index(uint32_t* list, uint32_t count);

/// Writes the instances of the loaded ports in slot order from the start of `output` (no end
/// marker: callers fill the list with kListEnd first). 0 when it wrote one, else 103.
int32_t get_hba_instances_for_ports(uint32_t* output);

/// Copies, in input order, every input number that is the instance of a loaded port; others are
/// dropped without message. 0 when one was copied, else 100.
int32_t create_hba_list_based_on_user_input(const uint32_t* input, uint32_t* output);
