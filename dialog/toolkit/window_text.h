#pragma once

#include <windows.h>

#include <string>

// The text of a window (a caption, an edit field's text); empty for no window.
std::wstring WindowTextOf(HWND window);
