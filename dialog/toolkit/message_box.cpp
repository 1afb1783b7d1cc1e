#include "dialog/toolkit/message_box.h"

#include "dialog/toolkit/toolkit_module.h"

#include <string>

void ShowMessage(std::wstring_view text) {
  // Owned by the host's active window, so the host cannot be used until the box is closed.
  ShowMessage(text, GetActiveWindow());
}

void ShowMessage(std::wstring_view text, HWND owner) {
  const std::wstring message(text);
  const ToolkitControlsScope controls;
  MessageBoxW(owner, message.c_str(), L"Vostrel", MB_OK);
}
