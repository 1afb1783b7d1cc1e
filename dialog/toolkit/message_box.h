#pragma once

#include <windows.h>

#include <string_view>

// The system's message box as every message of the component shows it: the text alone, one OK
// button, no icon, the caption "Vostrel", modal to `owner`: the window that is active on this
// thread when none is given (the host's, for a property setter).
void ShowMessage(std::wstring_view text);
void ShowMessage(std::wstring_view text, HWND owner);
