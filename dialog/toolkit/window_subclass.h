#pragma once

#include "dialog/toolkit/failure_sink.h"

#include <windows.h>

#include <functional>

// Routes a window's messages through a handler first, by the system's subclassing (comctl32's
// SetWindowSubclass): other subclasses, added before or after this one and removed in any order,
// go on working, and the window gets its own procedure back once the last of them is gone. The
// subclass ends with this object or with the window, whichever goes first; a failing handler is
// recorded on the sink and its message answered with 0.
class WindowSubclass {
public:
  using Handler = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

  WindowSubclass() = default;
  ~WindowSubclass() { Detach(); }
  WindowSubclass(const WindowSubclass &) = delete;
  WindowSubclass &operator=(const WindowSubclass &) = delete;

  void Attach(HWND window, FailureSink &failures, Handler handler);
  void Detach() noexcept;
  // The window while it is subclassed here, else null.
  HWND Window() const noexcept { return window_; }
  // For the handler: the rest of the window's handling of the message it is handling.
  LRESULT CallNext(UINT message, WPARAM wParam, LPARAM lParam) const;

private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR self);

  HWND window_ = nullptr;
  FailureSink *failures_ = nullptr;
  Handler handler_;
};
