#pragma once
// A window of the host's own: a visible top-level form, or a child window on one, as containers
// and forms place controls in.

#include <windows.h>

#include <string_view>

class HostWindow {
public:
  // A top-level window with this caption, or a child window filling part of `parent`.
  explicit HostWindow(std::wstring_view caption = L"Host form", HWND parent = nullptr);
  ~HostWindow() { Destroy(); }
  HostWindow(const HostWindow &) = delete;
  HostWindow &operator=(const HostWindow &) = delete;

  HWND get() const { return window_; }
  void Destroy();

private:
  HWND window_ = nullptr;
};

// How often another program's window has taken the activation from this thread's host windows
// (WM_ACTIVATEAPP). The tests running beside this one share the display: while a window of theirs
// is in front, this thread has no active window, and no window of its own can take that back.
int TimesAnotherProgramCameToTheFront();

// Handles the thread's pending messages for a moment.
void PumpHostMessages(int milliseconds = 50);
