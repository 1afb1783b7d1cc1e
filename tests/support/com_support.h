#pragma once
// What a COM host in the tests holds beside win/'s owners: an apartment, and HRESULTs written for
// assertion messages.

#include "win/automation.h"
#include "win/com_ptr.h"

#include <windows.h>

#include <string>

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
  // The thread is in a single-threaded apartment: entered here (S_OK) or already, by code that
  // stays in it (S_FALSE), such as the ATL container's AtlAxWinInit, which enters OLE for good.
  bool Entered() const { return result_ == S_OK || result_ == S_FALSE; }

private:
  HRESULT result_;
};

// The text of an HRESULT for assertion messages.
inline std::string HresultText(HRESULT result) {
  char text[16];
  wsprintfA(text, "0x%08lX", static_cast<unsigned long>(result));
  return text;
}
