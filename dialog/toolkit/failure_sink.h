#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// Where a window's handlers put what they throw: no exception may cross the system's window
// procedures, so the failure is kept and handed to the code that showed the window.
class FailureSink {
public:
  // Holds the sink's owner alive while a handler runs, as a handler may drop the last outside
  // reference to it; may hold nothing.
  virtual std::shared_ptr<const void> KeepAlive() noexcept = 0;
  virtual void RecordFailure(std::exception_ptr failure) noexcept = 0;

protected:
  ~FailureSink() = default;
};

// The one guard of the toolkit's handlers: runs a handler of a window message with the sink's
// owner kept alive, and records what it throws. Empty when the handler failed.
template <typename Handler>
auto RunGuarded(FailureSink &sink, Handler &&handler) noexcept -> std::optional<std::invoke_result_t<Handler &>> {
  const std::shared_ptr<const void> keepAlive = sink.KeepAlive();
  try {
    return handler();
  } catch (...) {
    sink.RecordFailure(std::current_exception());
    return std::nullopt;
  }
}
