/*
 * Fills the item records of the menu tables, with plainItem going through visibleItem, and casts
 * the results of port selection and refresh to the type that menu handlers return.
 */
#include "menus/menu_items.h"

#include "adapter/refresh.h"
#include "ports/port_table.h"

menuItem_t visibleItem(const char* key, const char* keyword, const char* label, uint32_t row,
                       MenuHandler handler) {
  // With kParamListEnd as `row`, the list begins with its end marker and is empty.
  menuItem_t item{0, key, keyword, label, {row, kParamListEnd}, {kParamListEnd}, handler};
  item.flags = kMenuItemVisible;
  return item;
}

menuItem_t plainItem(const char* key, const char* keyword, const char* label, MenuHandler handler) {
  return visibleItem(key, keyword, label, kParamListEnd, handler);
}

uint32_t selectPort() { return static_cast<uint32_t>(HBA_selectHBAInstance()); }
uint32_t refreshPorts() { return static_cast<uint32_t>(HBA_Refresh()); }
