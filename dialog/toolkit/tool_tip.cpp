#include "dialog/toolkit/tool_tip.h"

#include "dialog/toolkit/toolkit_module.h"
#include "win/hresult.h"
#include "win/module.h"

#include <commctrl.h>

namespace {
TTTOOLINFOW ToolFor(HWND control, std::wstring *text) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  // The tooltip watches the control's own mouse messages, so nothing has to pass them on.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(control);
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.hinst = ThisModule();
  tool.lpszText = text != nullptr ? text->data() : nullptr;
  return tool;
}
} // namespace

ToolTip::~ToolTip() { Close(); }

void ToolTip::Close() noexcept {
  if (window_ != nullptr && IsWindow(window_))
    DestroyWindow(window_);
  window_ = nullptr;
}

void ToolTip::Show(HWND control, std::wstring_view text) {
  if (window_ == nullptr) {
    window_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetParent(control), nullptr,
                              ThisModule(), nullptr);
    CheckWin32(window_ != nullptr, "CreateWindowExW");
  } else {
    TTTOOLINFOW old = ToolFor(control, nullptr);
    SendMessageW(window_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&old));
  }
  text_.assign(text);
  TTTOOLINFOW tool = ToolFor(control, &text_);
  CheckWin32(SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE, "TTM_ADDTOOLW");
}
