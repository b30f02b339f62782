// A switch run as the parser runs it, for the tests of the switch handlers: the parameter handler
// with the positional words, then the handler when they were accepted.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "framework/menu.h"

inline uint32_t runSwitch(MenuParamHandler check, MenuHandler handler,
                          std::initializer_list<std::string> words) {
  std::vector<std::string> texts(words);
  std::vector<char*> arguments;
  for (std::string& text : texts) arguments.push_back(text.data());
  arguments.push_back(nullptr);
  const uint32_t checked =
      check != nullptr ? check(static_cast<uint32_t>(texts.size()), arguments.data()) : 0;
  return checked != 0 ? checked : handler();
}
