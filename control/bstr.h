#pragma once

#include <windows.h>

#include <oleauto.h>

#include <new>
#include <string_view>

// The characters of an automation string; a null BSTR is the empty text. The length is the
// string's own, so embedded NULs are kept.
inline std::wstring_view BstrView(BSTR text) noexcept {
  return text == nullptr ? std::wstring_view() : std::wstring_view(text, SysStringLen(text));
}

// A new automation string holding the text; the caller owns it.
inline BSTR NewBstr(std::wstring_view text) {
  BSTR result = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (result == nullptr) {
    throw std::bad_alloc();
  }
  return result;
}
