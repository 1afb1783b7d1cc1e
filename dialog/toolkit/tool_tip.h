#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>

// The tooltips of a form's controls: one tooltip window for the form, with one tool per control,
// that shows the control's text while the mouse rests on it. Owns the tooltip window, made with
// the first text; it goes with this object, with Close, or with the form that owns it, whichever
// comes first.
class ToolTip {
public:
  ToolTip() = default;
  ~ToolTip();
  ToolTip(const ToolTip &) = delete;
  ToolTip &operator=(const ToolTip &) = delete;

  // Shows text for the control's window (a child of a form); replaces what it showed for that
  // control before.
  void Show(HWND control, std::wstring_view text);
  // The control shows no tip any more; for the control's window going, so that no tool is kept
  // past its window.
  void Remove(HWND control) noexcept;
  // Destroys the tooltip, if the form has not already, and forgets every tool; for the form's
  // window going.
  void Close() noexcept;

private:
  HWND window_ = nullptr;
  std::map<HWND, std::wstring> texts_; // each control's text, which its tool points to
};
