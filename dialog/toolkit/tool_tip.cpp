#include "dialog/toolkit/tool_tip.h"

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
  texts_.clear();
}

void ToolTip::Remove(HWND control) noexcept {
  const auto found = texts_.find(control);
  if (found == texts_.end())
    return;
  if (window_ != nullptr && IsWindow(window_)) {
    TTTOOLINFOW tool = ToolFor(control, nullptr);
    SendMessageW(window_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  texts_.erase(found);
}

void ToolTip::Show(HWND control, std::wstring_view text) {
  // A tooltip that went with the window that owned it is made again for this one.
  if (window_ != nullptr && !IsWindow(window_))
    Close();
  if (window_ == nullptr) {
    window_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetParent(control), nullptr,
                              ThisModule(), nullptr);
    CheckWin32(window_ != nullptr, "CreateWindowExW");
  } else {
    Remove(control);
  }
  std::wstring &stored = texts_[control];
  stored.assign(text);
  TTTOOLINFOW tool = ToolFor(control, &stored);
  if (SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) == FALSE) {
    texts_.erase(control);
    CheckWin32(false, "TTM_ADDTOOLW");
  }
}
