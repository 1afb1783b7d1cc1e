#pragma once

#include <string_view>

// The system's message box as every message of the component shows it: the text alone, one OK
// button, no icon, the caption "Vostrel", modal to the window that is active on this thread.
void ShowMessage(std::wstring_view text);
