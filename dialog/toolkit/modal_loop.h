#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

// What the modal loop asks of the window it runs for: its handle, a look at each key before the
// window does, and the focus given back before the dialog navigation moves it on. The form is
// one; the loop knows no more of it.
class ModalWindow {
public:
  virtual HWND hWnd() const noexcept = 0;
  // True when the key is taken: the loop neither navigates with it nor dispatches it.
  virtual bool PreviewKey(const MSG &message) = 0;
  virtual void ReturnFocus() = 0;

protected:
  ~ModalWindow() = default;
};

// Disables the calling thread's other enabled, visible top-level windows, and the modal window's
// owner (which may belong to another thread), for its lifetime, as a modal window must, and
// enables them again at its end.
class OtherWindowsDisabled {
public:
  explicit OtherWindowsDisabled(HWND modalWindow, HWND owner = nullptr);
  ~OtherWindowsDisabled();
  OtherWindowsDisabled(const OtherWindowsDisabled &) = delete;
  OtherWindowsDisabled &operator=(const OtherWindowsDisabled &) = delete;

private:
  std::vector<HWND> disabled_;
};

// Runs the thread's messages until done() holds, through the system's dialog navigation: Tab and
// Shift+Tab move the focus through the window's tab order; the window previews the other keys;
// Enter and Escape press no button, as the window has no default or cancel button, and reach
// the controls that take them (a list, a combo box's edit field). Returns the exit code of a
// WM_QUIT that ended the loop early; throws HResultError when the thread's queue cannot be read.
std::optional<int> RunModalLoop(ModalWindow &window, const std::function<bool()> &done);
