#include "control/com_error.h"

#include "win/com_ptr.h"

#include <windows.h>

#include <oleauto.h>

#include <string>

HRESULT RuntimeErrorResult(int number) {
  return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, static_cast<unsigned>(number) & 0xFFFF);
}

std::wstring WideFromNarrow(const char *text) {
  const std::string narrow(text);
  return std::wstring(narrow.begin(), narrow.end()); // descriptions are ASCII
}

HRESULT ReportError(HRESULT result, std::wstring_view description) {
  ComPtr<ICreateErrorInfo> create;
  if (SUCCEEDED(CreateErrorInfo(create.put()))) {
    const std::wstring text(description);
    create->SetDescription(const_cast<LPOLESTR>(text.c_str()));
    create->SetSource(const_cast<LPOLESTR>(L"Vostrel"));
    if (auto info = create.try_as<IErrorInfo>()) {
      SetErrorInfo(0, info.get());
    }
  }
  return result;
}
