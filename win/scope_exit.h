#pragma once

#include <utility>

// Runs a function when the scope ends, unless dismissed: for the clean-up that no owner type fits.
template <class Function> class ScopeExit {
public:
  explicit ScopeExit(Function function) noexcept : function_(std::move(function)) {}
  ScopeExit(const ScopeExit &) = delete;
  ScopeExit &operator=(const ScopeExit &) = delete;
  ~ScopeExit() {
    if (armed_)
      function_();
  }
  void dismiss() noexcept { armed_ = false; }

private:
  Function function_;
  bool armed_ = true;
};
