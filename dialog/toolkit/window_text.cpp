#include "dialog/toolkit/window_text.h"

#include "win/hresult.h"

// Both calls answer 0 for an empty text and for a failure; only a failure sets the last error.
std::wstring WindowTextOf(HWND window) {
  if (window == nullptr)
    return {};
  SetLastError(ERROR_SUCCESS);
  const int length = GetWindowTextLengthW(window);
  CheckWin32(length > 0 || GetLastError() == ERROR_SUCCESS, "GetWindowTextLengthW");
  if (length == 0)
    return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SetLastError(ERROR_SUCCESS);
  const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  // A text that is there and came back as none would be taken for an empty box.
  CheckWin32(copied > 0, "GetWindowTextW");
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

void SetTextOf(HWND window, const std::wstring &text) {
  CheckWin32(SetWindowTextW(window, text.c_str()) != FALSE, "SetWindowTextW");
}
