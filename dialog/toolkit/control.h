#pragma once

#include <windows.h>

#include <string>
#include <string_view>

class Form;

// A control's place on its form: left and top edges from the client area's top-left corner,
// width and height, all in twips.
struct ControlPlace {
  int left;
  int top;
  int width;
  int height;
};

// The part every control shares: its child window on a form, the form's notifications routed
// to it, and, for the controls that need it, a hook into the window's own messages.
class Control {
public:
  Control() = default;
  virtual ~Control();
  Control(const Control &) = delete;
  Control &operator=(const Control &) = delete;

  HWND hWnd() const noexcept { return window_; }
  Form *Parent() const noexcept { return form_; }
  void SetFocus() const;

  // Whether Tab can move the focus here now: a tab stop that is visible and enabled.
  bool CanTakeFocus() const;

  // Called by the form for WM_COMMAND and WM_NOTIFY from this control. Returns the reply.
  virtual LRESULT OnCommand(WORD /*code*/) { return 0; }
  virtual LRESULT OnNotify(const NMHDR & /*header*/) { return 0; }

  // The form forgets its window; so does every control on it.
  void Detach() noexcept { window_ = nullptr; }

  // The control behind one of the toolkit's child windows, or null.
  static Control *FromWindow(HWND window) noexcept;

protected:
  // Creates the child window at its place on the form, next in the form's tab order.
  void CreateWindowOn(Form &form, const wchar_t *className, std::wstring_view text, DWORD style, DWORD extendedStyle,
                      const ControlPlace &place, int pixelHeight = -1);

  // Routes every message of the window through WindowProc first.
  void HookMessages();
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallOriginal(message, wParam, lParam);
  }
  LRESULT CallOriginal(UINT message, WPARAM wParam, LPARAM lParam) const;

  std::wstring WindowText() const;
  void SetWindowTextOf(std::wstring_view text) const;

private:
  static LRESULT CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  Form *form_ = nullptr;
  // The hooked window keeps its original procedure until its very last message, also after
  // the form has detached its controls.
  HWND hooked_ = nullptr;
  WNDPROC original_ = nullptr;
};
