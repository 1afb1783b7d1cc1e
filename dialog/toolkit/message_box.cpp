#include "dialog/toolkit/message_box.h"

#include "dialog/toolkit/toolkit_module.h"

#include <windows.h>

#include <string>

void ShowMessage(std::wstring_view text) {
  const std::wstring message(text);
  const ToolkitControlsScope controls;
  // Owned by the host's active window, so the host cannot be used until the box is closed.
  MessageBoxW(GetActiveWindow(), message.c_str(), L"Vostrel", MB_OK);
}
