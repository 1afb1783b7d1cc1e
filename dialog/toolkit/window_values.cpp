#include "dialog/toolkit/window_values.h"

#include "win/hresult.h"

LONG_PTR WindowValue(HWND window, int index) {
  SetLastError(ERROR_SUCCESS);
  const LONG_PTR value = GetWindowLongPtrW(window, index);
  CheckWin32(value != 0 || GetLastError() == ERROR_SUCCESS, "GetWindowLongPtrW");
  return value;
}

bool TrySetWindowValue(HWND window, int index, LONG_PTR value) noexcept {
  SetLastError(ERROR_SUCCESS);
  return SetWindowLongPtrW(window, index, value) != 0 || GetLastError() == ERROR_SUCCESS;
}

void SetWindowValue(HWND window, int index, LONG_PTR value) {
  CheckWin32(TrySetWindowValue(window, index, value), "SetWindowLongPtrW");
}
