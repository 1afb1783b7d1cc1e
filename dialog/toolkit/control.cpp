#include "dialog/toolkit/control.h"

#include "dialog/toolkit/twips.h"
#include "win/hresult.h"

#include <optional>

void Control::CreateWindowOn(ControlParent &parent, const wchar_t *className, std::wstring_view text, DWORD style,
                             DWORD extendedStyle, const ControlPlace &place, int pixelHeight) {
  const std::wstring caption(text);
  const int id = parent.Adopt(*this);
  id_ = id;
  parent_ = &parent;
  place_ = place;
  const int height = pixelHeight >= 0 ? pixelHeight : PixelsAtDpi(place.height);
  // Each control is a group of its own: the arrow keys never move the focus to another control.
  const HWND window = CreateWindowExW(
      extendedStyle, className, caption.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_GROUP | style,
      PixelsAtDpi(place.left), PixelsAtDpi(place.top), PixelsAtDpi(place.width), height, parent.ParentWindow(),
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  CheckWin32(window != nullptr, "CreateWindowExW");
  window_.Attach(window, parent, [this](UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlMessage(message, wParam, lParam);
  });
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(parent.Font()), FALSE);
}

int Control::PixelsAtDpi(double twips) const {
  return parent_ != nullptr ? TwipsToPixelsAt(twips, parent_->Dpi()) : TwipsToPixelsY(twips);
}

void Control::MoveToPlace(int pixelHeight) const {
  SetWindowPos(hWnd(), nullptr, PixelsAtDpi(place_.left), PixelsAtDpi(place_.top), PixelsAtDpi(place_.width),
               pixelHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::FollowDpi() {
  if (hWnd() == nullptr || parent_ == nullptr)
    return;
  SendMessageW(hWnd(), WM_SETFONT, reinterpret_cast<WPARAM>(parent_->Font()), FALSE);
  MoveToPlace(PixelsAtDpi(place_.height));
  InvalidateRect(hWnd(), nullptr, TRUE);
}

Control::~Control() {
  // The window may outlive this object by a moment (the form destroys its window after the
  // controls are gone): it goes on without the subclass, and the parent no longer routes to it.
  window_.Detach();
  if (parent_ != nullptr)
    parent_->Forget(*this);
}

void Control::SetFocus() const {
  if (hWnd() != nullptr)
    ::SetFocus(hWnd());
}

void Control::SetWindowTextOf(std::wstring_view text) const {
  if (hWnd() != nullptr)
    SetTextOf(hWnd(), std::wstring(text));
}

LRESULT Control::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETOBJECT) {
    if (const std::optional<LRESULT> reply = accessibleLabel_.AnswerGetObject(wParam, lParam))
      return *reply;
  } else if (message == WM_DESTROY) {
    accessibleLabel_.Clear();
  }
  return WindowProc(message, wParam, lParam);
}

void Control::SetAccessibleLabel(std::wstring_view name, std::wstring_view shortcut) {
  if (hWnd() != nullptr)
    accessibleLabel_.Set(hWnd(), name, shortcut);
}
