// Changes that end with their scope.
#pragma once

#include <type_traits>
#include <utility>

/// Runs an action when the scope ends.
template <typename Action>
class ScopeExit {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { action_(); }

 private:
  Action action_;
};

/// Gives a variable another value until the scope ends.
template <typename Value>
class ScopedValue {
 public:
  ScopedValue(Value& variable, std::type_identity_t<Value> value)
      : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = std::move(saved_); }

 private:
  Value& variable_;
  Value saved_;
};

/// For work that goes on after a failure: `result` keeps the first one.
template <typename Code>
constexpr void keepFirstFailure(Code& result, std::type_identity_t<Code> next) {
  if (result == Code{}) result = next;
}
