#include "control/com_error.h"

#include "win/com_ptr.h"

#include <windows.h>

#include <oleauto.h>

#include <string>

HRESULT RuntimeErrorResult(int number) {
  return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, static_cast<unsigned>(number) & 0xFFFF);
}

namespace {
HRESULT SetThreadErrorInfo(const wchar_t *description) noexcept {
  ComPtr<ICreateErrorInfo> create;
  RETURN_IF_FAILED(CreateErrorInfo(create.put()));
  create->SetDescription(const_cast<LPOLESTR>(description));
  create->SetSource(const_cast<LPOLESTR>(L"Vostrel"));
  ComPtr<IErrorInfo> info = create.try_as<IErrorInfo>();
  return info ? SetErrorInfo(0, info.get()) : E_NOINTERFACE;
}
} // namespace

// Without memory for the description the failure still reaches the caller, only undescribed.
// Out of memory is never described: its code says all, and a description would need memory.
HRESULT ReportError(HRESULT result, std::wstring_view description) noexcept {
  if (result == E_OUTOFMEMORY) {
    SetErrorInfo(0, nullptr);
    return result;
  }
  try {
    SetThreadErrorInfo(std::wstring(description).c_str());
  } catch (...) {
    SetErrorInfo(0, nullptr);
  }
  return result;
}

HRESULT ReportError(HRESULT result, const char *description) noexcept {
  if (result == E_OUTOFMEMORY) {
    SetErrorInfo(0, nullptr);
    return result;
  }
  try {
    const std::string narrow(description);
    SetThreadErrorInfo(std::wstring(narrow.begin(), narrow.end()).c_str()); // descriptions are ASCII
  } catch (...) {
    SetErrorInfo(0, nullptr);
  }
  return result;
}
