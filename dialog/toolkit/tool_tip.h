#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// A tooltip window that shows one text while the mouse rests on one control. Owns the tooltip
// window; it goes with this object, or with the form that owns it, whichever goes first.
class ToolTip {
public:
  ToolTip() = default;
  ~ToolTip();
  ToolTip(const ToolTip &) = delete;
  ToolTip &operator=(const ToolTip &) = delete;

  // Shows text for the control's window (a child of a form); replaces what was shown before.
  void Show(HWND control, std::wstring_view text);

private:
  HWND window_ = nullptr;
  std::wstring text_; // the tooltip keeps a pointer to it
};
