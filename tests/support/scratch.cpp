/*
 * Serves a test's files from the folder named by TARV_TEST_DIR, which must be set before a path is
 * asked for; typed input is also such a file, reopened as standard input.
 */
#include "support/scratch.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/menu.h"

std::string scratchPath(std::string_view name) {
  return std::string(getenv("TARV_TEST_DIR")) + "/" + std::string(name);
}

std::string fileText(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

std::string writeText(const std::string& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

void typeInput(std::string_view text) {
  if (!freopen(writeText(scratchPath("typed-input"), text).c_str(), "r", stdin)) abort();
  ui_resumeInput();
}
