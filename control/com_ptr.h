#pragma once

#include <unknwn.h>

#include <stdexcept>
#include <utility>

// Owns one reference to a COM interface.
template <class T> class ComPtr {
public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  ComPtr(const ComPtr &other) : pointer_(other.pointer_) { AddRefIfAny(); }
  ComPtr(ComPtr &&other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ~ComPtr() { ReleaseIfAny(); }

  ComPtr &operator=(ComPtr other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }

  // Takes a new reference to pointer.
  static ComPtr Copy(T *pointer) {
    ComPtr result;
    result.pointer_ = pointer;
    result.AddRefIfAny();
    return result;
  }

  // Takes over the reference the caller holds.
  void attach(T *pointer) {
    ReleaseIfAny();
    pointer_ = pointer;
  }
  T *detach() noexcept { return std::exchange(pointer_, nullptr); }

  T *get() const noexcept { return pointer_; }
  T *operator->() const noexcept { return pointer_; }
  explicit operator bool() const noexcept { return pointer_ != nullptr; }

  // The address to receive a new pointer; releases the one held.
  T **put() {
    ReleaseIfAny();
    return &pointer_;
  }
  void **put_void() { return reinterpret_cast<void **>(put()); }

  template <class U> ComPtr<U> try_as() const {
    ComPtr<U> result;
    if (pointer_ != nullptr) {
      pointer_->QueryInterface(__uuidof(U), result.put_void());
    }
    return result;
  }

  template <class U> ComPtr<U> as() const {
    ComPtr<U> result = try_as<U>();
    if (!result) {
      throw std::runtime_error("interface not supported");
    }
    return result;
  }

private:
  void AddRefIfAny() {
    if (pointer_ != nullptr) {
      pointer_->AddRef();
    }
  }
  void ReleaseIfAny() {
    if (T *old = std::exchange(pointer_, nullptr)) {
      old->Release();
    }
  }

  T *pointer_ = nullptr;
};
