#pragma once

#include <utility>

// Runs a function when the scope ends: for the clean-up that no owner type fits.
template <class Function> class ScopeExit {
public:
  explicit ScopeExit(Function function) noexcept : function_(std::move(function)) {}
  ScopeExit(const ScopeExit &) = delete;
  ScopeExit &operator=(const ScopeExit &) = delete;
  ~ScopeExit() { function_(); }

private:
  Function function_;
};
