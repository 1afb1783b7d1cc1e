#pragma once

#include "hresult.h"

#include <unknwn.h>

#include <utility>

// Owns one reference to a COM interface.
template <class T> class ComPtr {
public:
  ComPtr() noexcept = default;
  ComPtr(std::nullptr_t) noexcept {}
  ComPtr(const ComPtr &other) noexcept : pointer_(other.pointer_) { AddRefIfAny(); }
  ComPtr(ComPtr &&other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ~ComPtr() { reset(); }

  ComPtr &operator=(ComPtr other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }

  // Takes a new reference to pointer.
  static ComPtr Copy(T *pointer) noexcept {
    ComPtr result;
    result.pointer_ = pointer;
    result.AddRefIfAny();
    return result;
  }

  // Takes over the reference the caller holds.
  void attach(T *pointer) noexcept {
    reset();
    pointer_ = pointer;
  }
  T *detach() noexcept { return std::exchange(pointer_, nullptr); }
  void reset() noexcept {
    if (T *old = std::exchange(pointer_, nullptr))
      old->Release();
  }

  T *get() const noexcept { return pointer_; }
  T *operator->() const noexcept { return pointer_; }
  explicit operator bool() const noexcept { return pointer_ != nullptr; }

  // The address to receive a new pointer; releases the one held.
  T **put() noexcept {
    reset();
    return &pointer_;
  }
  void **put_void() noexcept { return reinterpret_cast<void **>(put()); }

  // Hands a new reference to an out parameter, as a COM method returns an interface; null too.
  template <class U> void copy_to(U **out) const noexcept {
    *out = pointer_;
    if (pointer_ != nullptr)
      pointer_->AddRef();
  }

  template <class U> ComPtr<U> try_as() const noexcept {
    ComPtr<U> result;
    if (pointer_ != nullptr)
      pointer_->QueryInterface(__uuidof(U), result.put_void());
    return result;
  }

  // The object's interface U; throws HResultError with the QueryInterface result when it has none.
  template <class U> ComPtr<U> as() const {
    ComPtr<U> result;
    const HRESULT found = pointer_ == nullptr ? E_POINTER : pointer_->QueryInterface(__uuidof(U), result.put_void());
    ThrowIfFailed(found, "QueryInterface");
    return result;
  }

private:
  void AddRefIfAny() noexcept {
    if (pointer_ != nullptr)
      pointer_->AddRef();
  }

  T *pointer_ = nullptr;
};
