#pragma once
// Small owners for what a COM host holds: an apartment, interface pointers, BSTRs and VARIANTs.
// The hosts keep their own, apart from the control's, so a fault in one does not hide in the other.

#include <windows.h>

#include <oleauto.h>
#include <unknwn.h>

#include <string>
#include <string_view>
#include <utility>

// The calling thread's single-threaded apartment, for as long as the object lives.
class ComApartment {
public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) {
      CoUninitialize();
    }
  }
  ComApartment(const ComApartment &) = delete;
  ComApartment &operator=(const ComApartment &) = delete;
  HRESULT Result() const { return result_; }

private:
  HRESULT result_;
};

// Owns one reference to a COM interface.
template <class T> class ComRef {
public:
  ComRef() = default;
  ComRef(const ComRef &other) : pointer_(other.pointer_) {
    if (pointer_ != nullptr) {
      pointer_->AddRef();
    }
  }
  ComRef(ComRef &&other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ~ComRef() { reset(); }
  ComRef &operator=(ComRef other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }

  T *get() const { return pointer_; }
  T *operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  // The address to receive a new reference; releases the one held.
  T **put() {
    reset();
    return &pointer_;
  }
  void **put_void() { return reinterpret_cast<void **>(put()); }
  T *detach() { return std::exchange(pointer_, nullptr); }
  void reset() {
    if (T *old = std::exchange(pointer_, nullptr)) {
      old->Release();
    }
  }

  // The object's interface U, or an empty reference when it has none.
  template <class U> ComRef<U> query() const {
    ComRef<U> result;
    if (pointer_ != nullptr) {
      pointer_->QueryInterface(__uuidof(U), result.put_void());
    }
    return result;
  }

private:
  T *pointer_ = nullptr;
};

// Owns a BSTR; a null one is the empty text.
class Bstr {
public:
  Bstr() = default;
  explicit Bstr(std::wstring_view text) : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr(const Bstr &) = delete;
  Bstr &operator=(const Bstr &) = delete;
  ~Bstr() { SysFreeString(text_); }

  BSTR get() const { return text_; }
  BSTR *put() {
    SysFreeString(text_);
    text_ = nullptr;
    return &text_;
  }
  std::wstring str() const { return text_ == nullptr ? std::wstring() : std::wstring(text_, SysStringLen(text_)); }

private:
  BSTR text_ = nullptr;
};

// Owns a VARIANT, cleared when the object goes.
class Variant {
public:
  Variant() { VariantInit(&value_); }
  Variant(const Variant &) = delete;
  Variant &operator=(const Variant &) = delete;
  ~Variant() { VariantClear(&value_); }

  VARIANT *get() { return &value_; }
  const VARIANT &operator*() const { return value_; }
  const VARIANT *operator->() const { return &value_; }
  VARIANT *put() {
    VariantClear(&value_);
    return &value_;
  }

  static Variant Text(std::wstring_view text) {
    Variant result;
    result.value_.vt = VT_BSTR;
    result.value_.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return result;
  }
  static Variant Long(LONG number) {
    Variant result;
    result.value_.vt = VT_I4;
    result.value_.lVal = number;
    return result;
  }
  static Variant Bool(VARIANT_BOOL truth) {
    Variant result;
    result.value_.vt = VT_BOOL;
    result.value_.boolVal = truth;
    return result;
  }
  Variant(Variant &&other) noexcept : value_(other.value_) { VariantInit(&other.value_); }

private:
  VARIANT value_;
};

// The text of an HRESULT for assertion messages.
inline std::string HresultText(HRESULT result) {
  char text[16];
  wsprintfA(text, "0x%08lX", static_cast<unsigned long>(result));
  return text;
}
