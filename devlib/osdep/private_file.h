// A file that holds secrets: only its owner may read it.
#pragma once

#include <sys/types.h>

#include <string>

#include "osdep/file.h"

inline constexpr mode_t kPrivateFileMode = 0600;

/// Creates `path`, or truncates it, for reading and writing. A regular file gets mode
/// kPrivateFileMode even when it existed with another; a device or pipe is opened as it is. A
/// symbolic link in its place is refused (ELOOP), so the output never lands where a link points.
/// Returns 0 with the descriptor in `fd`, or the system error number.
int openPrivateFile(const std::string& path, UniqueFd& fd);
