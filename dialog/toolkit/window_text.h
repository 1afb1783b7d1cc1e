#pragma once

#include <windows.h>

#include <string>

// The text of a window (a caption, an edit field's text); empty for no window. Throws
// HResultError when the system cannot give it: a text read as empty would be taken for one.
std::wstring WindowTextOf(HWND window);

// Sets a window's text; throws HResultError when the window does not take it.
void SetTextOf(HWND window, const std::wstring &text);
