#include "dialog/toolkit/window_subclass.h"

#include "dialog/toolkit/held_input.h"
#include "dialog/toolkit/system_libraries.h"
#include "win/hresult.h"

#include <commctrl.h>

#include <utility>

void WindowSubclass::Attach(HWND window, FailureSink &failures, Handler handler) {
  Detach();
  failures_ = &failures;
  handler_ = std::move(handler);
  // The object's address tells its subclass from any other on the same window.
  CheckWin32(RequireCommonControls().SetWindowSubclass(window, &WindowSubclass::Proc, reinterpret_cast<UINT_PTR>(this),
                                                       reinterpret_cast<DWORD_PTR>(this)) != FALSE,
             "SetWindowSubclass");
  window_ = window;
}

void WindowSubclass::Detach() noexcept {
  if (window_ == nullptr)
    return;
  // Attached, the common controls are loaded.
  const CommonControlsFunctions *commonControls = CommonControls();
  if (IsWindow(window_) && commonControls != nullptr)
    commonControls->RemoveWindowSubclass(window_, &WindowSubclass::Proc, reinterpret_cast<UINT_PTR>(this));
  window_ = nullptr;
}

LRESULT WindowSubclass::CallNext(UINT message, WPARAM wParam, LPARAM lParam) const {
  return RequireCommonControls().DefSubclassProc(window_, message, wParam, lParam);
}

LRESULT CALLBACK WindowSubclass::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR self) {
  auto *subclass = reinterpret_cast<WindowSubclass *>(self);
  if (message == WM_NCDESTROY) {
    // The window's last message: the subclass must be gone before the window is.
    subclass->Detach();
    const CommonControlsFunctions *commonControls = CommonControls();
    return commonControls != nullptr ? commonControls->DefSubclassProc(window, message, wParam, lParam) : 0;
  }
  if (HeldInput::HoldIfBusy(window, message, wParam, lParam))
    return 0;
  return RunGuarded(*subclass->failures_, [&] { return subclass->handler_(message, wParam, lParam); }).value_or(0);
}
