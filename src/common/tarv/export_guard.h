// No exception leaves an export.
#pragma once

/// Runs the body of an export. The only exceptions are the standard library's failures to get
/// memory; they become the result `onFailure`.
template <typename Result, typename Body>
Result guarded(Result onFailure, Body body) noexcept {
  try {
    return static_cast<Result>(body());
  } catch (...) {
    return onFailure;
  }
}
