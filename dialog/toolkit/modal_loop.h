#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

class Form;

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

// Runs the thread's messages until done() holds. Tab and Shift+Tab move the focus through the
// form's tab order; the form's KeyDown previews the other keys (KeyPreview); Enter and Escape
// reach the focused control like any other key and press no button. Returns the exit code of a WM_QUIT that ended the
// loop early.
std::optional<int> RunModalLoop(Form &form, const std::function<bool()> &done);
