#include "dialog/toolkit/buttons.h"

#include "dialog/toolkit/event_scope.h"

#include <utility>

void PictureButton::Create(Form &form, const ControlPlace &place) {
  CreateWindowOn(form, L"Button", L"", BS_PUSHBUTTON | BS_BITMAP | BS_CENTER | BS_VCENTER | WS_TABSTOP, 0, place);
  HookMessages();
}

void PictureButton::SetToolTipText(std::wstring_view text) {
  SetWindowTextOf(text);
  if (hWnd() != nullptr)
    toolTip_.Show(hWnd(), text);
}

LRESULT PictureButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A dialog presses a focused push button on Enter; the form has no dialog manager to do so.
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    RaiseEvent(Click);
    return 0;
  }
  // The form's tooltips go with it, before its controls' windows.
  if (message == WM_DESTROY)
    toolTip_.Close();
  return CallOriginal(message, wParam, lParam);
}

void PictureButton::SetPicture(StdPicture picture) {
  picture_ = std::move(picture);
  if (hWnd() != nullptr)
    SendMessageW(hWnd(), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_.Handle()));
}

LRESULT PictureButton::OnCommand(WORD code) {
  if (code == BN_CLICKED)
    RaiseEvent(Click);
  return 0;
}

void CheckBox::Create(Form &form, const ControlPlace &place, std::wstring_view caption) {
  // Not an automatic check box: the press goes through SetValue, like a change from code.
  CreateWindowOn(form, L"Button", caption, BS_CHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 0, place);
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
