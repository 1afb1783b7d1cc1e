#include "dialog/toolkit/control.h"

#include "dialog/toolkit/form.h"
#include "dialog/toolkit/twips.h"
#include "win/hresult.h"

#include <exception>

namespace {
// Control ids start above IDOK and IDCANCEL, so no control answers to Enter or Escape.
constexpr int kFirstControlId = 100;
} // namespace

void Control::CreateWindowOn(Form &form, const wchar_t *className, std::wstring_view text, DWORD style,
                             DWORD extendedStyle, const ControlPlace &place, int pixelHeight) {
  const std::wstring caption(text);
  const int id = kFirstControlId + static_cast<int>(form.TabOrder().size());
  const int height = pixelHeight >= 0 ? pixelHeight : TwipsToPixelsY(place.height);
  window_ = CreateWindowExW(extendedStyle, className, caption.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                            TwipsToPixelsX(place.left), TwipsToPixelsY(place.top), TwipsToPixelsX(place.width), height,
                            form.hWnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  CheckWin32(window_ != nullptr, "CreateWindowExW");
  form_ = &form;
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  form.AddToTabOrder(*this);
}

Control::~Control() {
  // The window may outlive this object by a moment (the form destroys its window after the
  // controls are gone): it must not reach this object any more.
  const HWND window = hooked_ != nullptr ? hooked_ : window_;
  if (window != nullptr && IsWindow(window)) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (hooked_ != nullptr)
      SetWindowLongPtrW(hooked_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  }
}

Control *Control::FromWindow(HWND window) noexcept {
  if (window == nullptr)
    return nullptr;
  return reinterpret_cast<Control *>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Control::SetFocus() const {
  if (window_ != nullptr)
    ::SetFocus(window_);
}

bool Control::CanTakeFocus() const {
  return window_ != nullptr && (GetWindowLongW(window_, GWL_STYLE) & WS_TABSTOP) != 0 && IsWindowVisible(window_) &&
         IsWindowEnabled(window_);
}

void Control::HookMessages() {
  hooked_ = window_;
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Control::HookProc)));
  CheckWin32(original_ != nullptr, "SetWindowLongPtrW");
}

LRESULT Control::CallOriginal(UINT message, WPARAM wParam, LPARAM lParam) const {
  return CallWindowProcW(original_, hooked_, message, wParam, lParam);
}

LRESULT CALLBACK Control::HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Control *control = FromWindow(window);
  if (control == nullptr || control->hooked_ != window)
    return DefWindowProcW(window, message, wParam, lParam);
  // A handler may release the form; it stays alive until this message is done.
  Form *form = control->form_;
  const auto keepAlive = form->KeepAlive();
  try {
    const LRESULT result = control->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
      control->window_ = nullptr;
      control->hooked_ = nullptr;
    }
    return result;
  } catch (...) {
    // Exceptions cannot cross the system's window procedures: the form ends its modal show and
    // passes the failure on to the code that showed it.
    form->RecordFailure(std::current_exception());
    return 0;
  }
}

std::wstring Control::WindowText() const {
  if (window_ == nullptr)
    return {};
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void Control::SetWindowTextOf(std::wstring_view text) const {
  const std::wstring copy(text);
  if (window_ != nullptr)
    SetWindowTextW(window_, copy.c_str());
}
