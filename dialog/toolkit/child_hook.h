#pragma once

#include <windows.h>

#include <functional>
#include <optional>

class Form;

// Routes the messages of a window that belongs to a control (a combo box's edit field) through a
// handler first, while both this object and the window live. The handler's reply ends a message;
// without one the window handles it as before. A failing handler is recorded on the form, as for
// the controls' own windows.
class ChildHook {
public:
  using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wParam, LPARAM lParam)>;

  ChildHook() = default;
  ~ChildHook();
  ChildHook(const ChildHook &) = delete;
  ChildHook &operator=(const ChildHook &) = delete;

  void Attach(HWND window, Form &form, Handler handler);

private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Release() noexcept;

  HWND window_ = nullptr;
  WNDPROC original_ = nullptr;
  Form *form_ = nullptr;
  Handler handler_;
};
