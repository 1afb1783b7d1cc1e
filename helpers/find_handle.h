#pragma once

#include <windows.h>

#include <utility>

// Owns a folder search handle from FindFirstFileExW and closes it once. An invalid handle is
// never passed to FindClose.
class FindHandle {
public:
  FindHandle() = default;
  explicit FindHandle(HANDLE handle) noexcept : handle_(handle) {}
  FindHandle(FindHandle &&other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  FindHandle &operator=(FindHandle &&other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  FindHandle(const FindHandle &) = delete;
  FindHandle &operator=(const FindHandle &) = delete;
  ~FindHandle() { Close(); }

  HANDLE get() const noexcept { return handle_; }
  bool valid() const noexcept { return handle_ != INVALID_HANDLE_VALUE; }

private:
  void Close() noexcept {
    if (valid())
      FindClose(std::exchange(handle_, INVALID_HANDLE_VALUE));
  }

  HANDLE handle_ = INVALID_HANDLE_VALUE;
};
