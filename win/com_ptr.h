#pragma once

#include "hresult.h"

#include <unknwn.h>

#include <concepts>
#include <utility>

namespace win_detail {
// A U is a T: U is an interface derived from T, or a class that implements T once.
template <class U, class T>
concept PointsUpTo = std::convertible_to<U *, T *>;
} // namespace win_detail

// Owns one reference to a COM interface (or to an object of a COM class).
template <class T> class ComPtr {
public:
  ComPtr() noexcept = default;
  ComPtr(const ComPtr &other) noexcept : pointer_(other.pointer_) { AddRefIfAny(); }
  ComPtr(ComPtr &&other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  // From a pointer to an interface derived from T, or to a class that implements it.
  template <win_detail::PointsUpTo<T> U> ComPtr(const ComPtr<U> &other) noexcept : pointer_(other.get()) {
    AddRefIfAny();
  }
  template <win_detail::PointsUpTo<T> U> ComPtr(ComPtr<U> &&other) noexcept : pointer_(other.detach()) {}
  ~ComPtr() { reset(); }

  // Takes any of the above, so assignment converts as construction does.
  ComPtr &operator=(ComPtr other) noexcept {
    swap(other);
    return *this;
  }

  void swap(ComPtr &other) noexcept { std::swap(pointer_, other.pointer_); }
  friend void swap(ComPtr &first, ComPtr &second) noexcept { first.swap(second); }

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
  // An object's last Release may run any code: the thread's last error is kept.
  void reset() noexcept {
    if (T *old = std::exchange(pointer_, nullptr)) {
      const KeepLastError kept;
      old->Release();
    }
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
