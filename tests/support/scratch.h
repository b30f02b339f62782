// Files of a test. Every case runs in a process of its own, in an empty scratch folder that is its
// current directory and is removed afterwards.
#pragma once

#include <string>
#include <string_view>

/// The absolute path of `name` in the scratch folder.
std::string scratchPath(std::string_view name);

/// The content of a file; empty when it is missing.
std::string fileText(const std::string& path);

/// Writes a file and returns its path.
std::string writeText(const std::string& path, std::string_view text);

/// Makes `text`, followed by the end of input, this process's standard input; an end of input met
/// before is forgotten, so that the next prompt reads `text`.
void typeInput(std::string_view text);
