#include "dialog/toolkit/win32_error.h"

#include <windows.h>

#include <system_error>

void CheckWin32(bool ok, const char *what) {
  if (!ok)
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}
