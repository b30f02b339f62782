// Handlers of the switches that show a port's CHAP table and target links and that add, edit and
// delete CHAP entries, set the default BIDI entry and link an entry to a target. A secret given on
// the command line reaches only the secret row of ChapParam; no message or trace holds it.
#pragma once

#include <cstdint>

/// -dspchap: the port's CHAP table, or every port's.
uint32_t cl_displayCHAP();
/// -chapmap: the targets that use CHAP, with their entries.
uint32_t cl_displayCHAPmap();
/// -linkchap: the -CE entry linked to the -TGT target with the TGTBCA value.
uint32_t cl_linkCHAP();
/// -addchap: an entry added from ChapParam and the port saved.
uint32_t cl_addCHAP();
/// -defbidi: the default BIDI entry set, or deleted for an empty secret; saved.
uint32_t cl_defBIDI();
/// -edchap: the -CE entry edited from the pairs; a bad number gives 100, a failed save its code.
uint32_t cl_edCHAP();
/// -delchap: the -CE entry deleted and the port saved.
uint32_t cl_delCHAP();

/// None 0, else the first argument is the port.
uint32_t cl_displayCHAP_params(uint32_t count, char** arguments);
uint32_t cl_displayCHAPmap_params(uint32_t count, char** arguments);
/// Port, entry, target and an optional BIDI pair.
uint32_t cl_linkCHAP_params(uint32_t count, char** arguments);
/// Port, name, secret and an optional HEX.
uint32_t cl_addCHAP_params(uint32_t count, char** arguments);
/// Port and secret, exactly 2, else 100; the name always empty.
uint32_t cl_defBIDI_params(uint32_t count, char** arguments);
/// Port, entry, then name/value pairs.
uint32_t cl_edCHAP_params(uint32_t count, char** arguments);
/// None 103; port and entry, exactly 2, else 100.
uint32_t cl_delCHAP_params(uint32_t count, char** arguments);

/// Every present port's CHAP table or CHAP map under its heading, counted; 172 when none
/// succeeded.
uint32_t SHBA_DisplayAllCHAPs();
uint32_t SHBA_DisplayAllCHAP_MAPs();
