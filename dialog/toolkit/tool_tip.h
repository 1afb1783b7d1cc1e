#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// A tooltip window that shows one text while the mouse rests on one control. Owns the tooltip
// window; it goes with this object, with Close, or with the form that owns it, whichever comes
// first.
class ToolTip {
public:
  ToolTip() = default;
  ~ToolTip();
  ToolTip(const ToolTip &) = delete;
  ToolTip &operator=(const ToolTip &) = delete;

  // Shows text for the control's window (a child of a form); replaces what was shown before.
  void Show(HWND control, std::wstring_view text);
  // Destroys the tooltip, if the form has not already; for the control's window going, so that
  // no handle is kept past its window.
  void Close() noexcept;

private:
  HWND window_ = nullptr;
  std::wstring text_; // the tooltip keeps a pointer to it
};
