#include "dialog/toolkit/buttons.h"

#include "dialog/toolkit/event_scope.h"
#include "dialog/toolkit/key_events.h"

#include <utility>

void PictureButton::Create(ControlParent &parent, const ControlPlace &place) {
  CreateWindowOn(parent, L"Button", L"", BS_PUSHBUTTON | BS_ICON | BS_CENTER | BS_VCENTER | WS_TABSTOP, 0, place);
}

PictureButton::~PictureButton() {
  if (hWnd() != nullptr && Parent() != nullptr)
    Parent()->ToolTips().Remove(hWnd());
}

void PictureButton::SetToolTipText(std::wstring_view text) {
  SetWindowTextOf(text);
  if (hWnd() != nullptr && Parent() != nullptr)
    Parent()->ToolTips().Show(hWnd(), text);
}

// NOLINTNEXTLINE(bugprone-exception-escape): runs inside the subclass's RunGuarded, which records a handler's failure
LRESULT PictureButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Enter presses a focused push button, as in a dialog; the dialog navigation leaves it to the
  // button, which it would otherwise send to the form as IDOK.
  if (message == WM_GETDLGCODE) {
    const MSG *key = KeyDownAskedAbout(lParam);
    return CallNext(message, wParam, lParam) | (key != nullptr && key->wParam == VK_RETURN ? DLGC_WANTMESSAGE : 0);
  }
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    RaiseEvent(Click);
    return 0;
  }
  // The button's tool goes with its window.
  if (message == WM_DESTROY && Parent() != nullptr)
    Parent()->ToolTips().Remove(hWnd());
  return CallNext(message, wParam, lParam);
}

void PictureButton::SetPicture(StdPicture picture) {
  picture_ = std::move(picture);
  UniqueIcon shown;
  if (!picture_.Empty()) {
    const std::optional<COLORREF> mask = maskColor_ ? std::optional<COLORREF>(ToColorRef(*maskColor_)) : std::nullopt;
    shown = IconWithClearField(picture_, mask ? &*mask : nullptr);
  }
  if (hWnd() != nullptr)
    SendMessageW(hWnd(), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(shown.get()));
  // The button no longer draws the icon it showed before.
  shown_ = std::move(shown);
}

LRESULT PictureButton::OnCommand(WORD code) {
  if (code == BN_CLICKED)
    RaiseEvent(Click);
  return 0;
}

void CheckBox::Create(ControlParent &parent, const ControlPlace &place, std::wstring_view caption) {
  // Not an automatic check box: the press goes through SetValue, like a change from code.
  CreateWindowOn(parent, L"Button", caption, BS_CHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 0, place);
}

int CheckBox::Value() const {
  return hWnd() != nullptr && SendMessageW(hWnd(), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void CheckBox::SetValue(int value) {
  const int newValue = value != 0 ? 1 : 0;
  if (hWnd() == nullptr || newValue == Value())
    return;
  SendMessageW(hWnd(), BM_SETCHECK, newValue == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
  RaiseEvent(Click);
}

LRESULT CheckBox::OnCommand(WORD code) {
  if (code == BN_CLICKED)
    SetValue(1 - Value());
  return 0;
}

wchar_t CheckBox::AccessKey() const { return AccessKeyOf(WindowText()); }

// The press of a click, the button taking the focus as under the mouse.
void CheckBox::PressAccessKey() {
  if (hWnd() != nullptr)
    SendMessageW(hWnd(), BM_CLICK, 0, 0);
}
