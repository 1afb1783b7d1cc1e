#include "dialog/toolkit/child_hook.h"

#include "dialog/toolkit/form.h"
#include "win/hresult.h"

#include <exception>
#include <utility>

namespace {
// The window's own user data may belong to its class, so the hook is found through a property.
constexpr wchar_t kHookProperty[] = L"Vostrel.NormDialog.ChildHook";
} // namespace

ChildHook::~ChildHook() { Release(); }

void ChildHook::Attach(HWND window, Form &form, Handler handler) {
  Release();
  form_ = &form;
  handler_ = std::move(handler);
  CheckWin32(SetPropW(window, kHookProperty, this) != FALSE, "SetPropW");
  window_ = window;
  original_ =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChildHook::Proc)));
  if (original_ == nullptr) {
    RemovePropW(window, kHookProperty);
    window_ = nullptr;
    CheckWin32(false, "SetWindowLongPtrW");
  }
}

void ChildHook::Release() noexcept {
  if (window_ == nullptr)
    return;
  if (IsWindow(window_)) {
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    RemovePropW(window_, kHookProperty);
  }
  window_ = nullptr;
}

LRESULT CALLBACK ChildHook::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto *hook = static_cast<ChildHook *>(GetPropW(window, kHookProperty));
  if (hook == nullptr || hook->window_ != window)
    return DefWindowProcW(window, message, wParam, lParam);
  const WNDPROC original = hook->original_;
  if (message == WM_NCDESTROY) {
    hook->Release();
    return CallWindowProcW(original, window, message, wParam, lParam);
  }
  Form *form = hook->form_;
  const auto keepAlive = form->KeepAlive();
  try {
    if (const std::optional<LRESULT> reply = hook->handler_(message, wParam, lParam))
      return *reply;
  } catch (...) {
    form->RecordFailure(std::current_exception());
    return 0;
  }
  return CallWindowProcW(original, window, message, wParam, lParam);
}
