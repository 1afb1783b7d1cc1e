#pragma once
// What a COM host in the tests holds beside win/'s owners: an apartment, typed variants to pass,
// and HRESULTs written for assertion messages.

#include "win/automation.h"
#include "win/com_ptr.h"

#include <windows.h>

#include <string>
#include <string_view>

// The calling thread's single-threaded apartment, for as long as the object lives.
class ComApartment {
public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_))
      CoUninitialize();
  }
  ComApartment(const ComApartment &) = delete;
  ComApartment &operator=(const ComApartment &) = delete;
  HRESULT Result() const { return result_; }

private:
  HRESULT result_;
};

inline UniqueVariant TextVariant(std::wstring_view text) {
  UniqueVariant result;
  result.get()->bstrVal = UniqueBstr(text).release();
  result.get()->vt = VT_BSTR;
  return result;
}

inline UniqueVariant LongVariant(LONG number) {
  UniqueVariant result;
  result.get()->vt = VT_I4;
  result.get()->lVal = number;
  return result;
}

inline UniqueVariant BoolVariant(VARIANT_BOOL truth) {
  UniqueVariant result;
  result.get()->vt = VT_BOOL;
  result.get()->boolVal = truth;
  return result;
}

// The text of an HRESULT for assertion messages.
inline std::string HresultText(HRESULT result) {
  char text[16];
  wsprintfA(text, "0x%08lX", static_cast<unsigned long>(result));
  return text;
}
