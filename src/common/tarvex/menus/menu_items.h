// What the menu tables are built from: the visible item, and the port selection and refresh that
// most menus offer.
#pragma once

#include <cstdint>

#include "framework/menu.h"

/// A visible item; `key` and `keyword` may be null. Option `row` is read before `handler` runs;
/// kParamListEnd reads none.
menuItem_t visibleItem(const char* key, const char* keyword, const char* label, uint32_t row,
                       MenuHandler handler);
/// A visible item that reads no option row.
menuItem_t plainItem(const char* key, const char* keyword, const char* label, MenuHandler handler);

/// Asks for the port to make current; the result of the selection.
uint32_t selectPort();
/// Reloads every port; the result of the refresh.
uint32_t refreshPorts();
