#pragma once

#include <stdexcept>
#include <string>

// A run-time error with the number a Basic host knows it by. Helpers throw it; the control's
// COM entry points turn it into a failed HRESULT carrying the same number, so a script sees
// Err.Number with that value.
class RuntimeError : public std::runtime_error {
public:
  RuntimeError(int number, const std::string &description) : std::runtime_error(description), number_(number) {}

  static RuntimeError SubscriptOutOfRange() { return RuntimeError(kSubscriptOutOfRange, "Subscript out of range"); }

  int Number() const noexcept { return number_; }

  static constexpr int kSubscriptOutOfRange = 9;

private:
  int number_;
};
