#pragma once

#include <windows.h>

// The values a window keeps (GWL_STYLE, GWLP_USERDATA, GWLP_HWNDPARENT): both calls answer 0 for
// a value of 0 and for a failure, and only a failure sets the last error; these tell them apart.

// Throws HResultError when the system cannot give the value.
LONG_PTR WindowValue(HWND window, int index);

// Sets the value; throws HResultError when the window does not take it.
void SetWindowValue(HWND window, int index, LONG_PTR value);

// As SetWindowValue, for code that cannot throw (a window procedure's creation message): false
// when the window did not take the value, with the last error saying why.
bool TrySetWindowValue(HWND window, int index, LONG_PTR value) noexcept;
