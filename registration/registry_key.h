#pragma once

#include <windows.h>

#include <utility>

// Owns one open registry key.
class RegistryKey {
public:
  RegistryKey() = default;
  RegistryKey(const RegistryKey &) = delete;
  RegistryKey &operator=(const RegistryKey &) = delete;
  RegistryKey(RegistryKey &&other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
  RegistryKey &operator=(RegistryKey &&other) noexcept {
    std::swap(key_, other.key_);
    return *this;
  }
  ~RegistryKey() { Close(); }

  HKEY get() const noexcept { return key_; }
  explicit operator bool() const noexcept { return key_ != nullptr; }

  // The address to receive a newly opened key; closes the one held.
  HKEY *put() {
    Close();
    return &key_;
  }

private:
  void Close() {
    if (HKEY old = std::exchange(key_, nullptr)) {
      RegCloseKey(old);
    }
  }

  HKEY key_ = nullptr;
};
