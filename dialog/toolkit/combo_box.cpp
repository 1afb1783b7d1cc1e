#include "dialog/toolkit/combo_box.h"

#include "dialog/toolkit/event_scope.h"
#include "dialog/toolkit/key_events.h"
#include "dialog/toolkit/toolkit_errors.h"
#include "dialog/toolkit/twips.h"
#include "win/hresult.h"

#include <new>
#include <optional>
#include <utility>

namespace {
constexpr int kDroppedListItems = 8; // rows the opened list shows before it scrolls
} // namespace

void ComboBox::Create(ControlParent &parent, const ControlPlace &place, Order order) {
  const DWORD sorting = order == Order::Sorted ? CBS_SORT : 0;
  // A combo's window height includes its opened list; the closed height follows the font.
  const int closedHeight = TwipsToPixelsAt(place.height, parent.Dpi());
  CreateWindowOn(parent, L"ComboBox", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | sorting, 0, place,
                 closedHeight * (kDroppedListItems + 1));
  MatchDesignHeight(closedHeight);
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof(parts);
  CheckWin32(GetComboBoxInfo(hWnd(), &parts) != FALSE && parts.hwndItem != nullptr, "GetComboBoxInfo");
  editField_.Attach(parts.hwndItem, parent, [this](UINT message, WPARAM wParam, LPARAM lParam) {
    return EditFieldMessage(message, wParam, lParam);
  });
}

void ComboBox::SetAccessibleLabel(std::wstring_view name, std::wstring_view shortcut) {
  Control::SetAccessibleLabel(name, shortcut);
  if (editField_.Window() != nullptr)
    editFieldLabel_.Set(editField_.Window(), name, shortcut);
}

LRESULT ComboBox::EditFieldMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETOBJECT) {
    if (const std::optional<LRESULT> reply = editFieldLabel_.AnswerGetObject(wParam, lParam))
      return *reply;
  } else if (message == WM_DESTROY) {
    editFieldLabel_.Clear();
  }
  if (message == WM_GETDLGCODE) {
    // KeyPress sees the characters of Enter and Escape too: the dialog navigation leaves the keys
    // to the field.
    const MSG *key = KeyDownAskedAbout(lParam);
    const bool enterOrEscape = key != nullptr && (key->wParam == VK_RETURN || key->wParam == VK_ESCAPE);
    return editField_.CallNext(message, wParam, lParam) | (enterOrEscape ? DLGC_WANTMESSAGE : 0);
  }
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    // By the time its character comes the list has closed.
    enterClosesList_ = SendMessageW(hWnd(), CB_GETDROPPEDSTATE, 0, 0) != FALSE;
  } else if (message == WM_CHAR && !(wParam == VK_RETURN && std::exchange(enterClosesList_, false))) {
    int keyAscii = static_cast<int>(wParam);
    RaiseEvent(KeyPress, keyAscii);
    if (keyAscii == 0)
      return 0;
  } else if (message == WM_KILLFOCUS) {
    const LRESULT result = editField_.CallNext(message, wParam, lParam);
    const auto gaining = reinterpret_cast<HWND>(wParam);
    if (gaining != hWnd() && !IsChild(hWnd(), gaining) && IsOnItsForm(gaining))
      RaiseEvent(LostFocus);
    return result;
  }
  return editField_.CallNext(message, wParam, lParam);
}

bool ComboBox::IsOnItsForm(HWND window) const {
  if (window == nullptr || Parent() == nullptr)
    return false;
  const HWND form = Parent()->ParentWindow();
  return window == form || IsChild(form, window) != FALSE;
}

void ComboBox::FollowDpi() {
  if (hWnd() == nullptr || Parent() == nullptr)
    return;
  const int closedHeight = PixelsAtDpi(Place().height);
  SendMessageW(hWnd(), WM_SETFONT, reinterpret_cast<WPARAM>(Parent()->Font()), FALSE);
  MoveToPlace(closedHeight * (kDroppedListItems + 1));
  MatchDesignHeight(closedHeight);
  InvalidateRect(hWnd(), nullptr, TRUE);
}

// Sizes the edit field so that the closed combo is as high as designed.
void ComboBox::MatchDesignHeight(int pixelHeight) const {
  for (int attempt = 0; attempt < 3; ++attempt) {
    RECT closed;
    GetWindowRect(hWnd(), &closed);
    const int difference = pixelHeight - (closed.bottom - closed.top);
    if (difference == 0)
      return;
    const LRESULT fieldHeight = SendMessageW(hWnd(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    if (fieldHeight == CB_ERR || fieldHeight + difference <= 0)
      return;
    SendMessageW(hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), fieldHeight + difference);
  }
}

void ComboBox::AddItem(std::wstring_view text) {
  const std::wstring item(text);
  const LRESULT position = SendMessageW(hWnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  if (position == CB_ERRSPACE)
    throw std::bad_alloc();
  if (position == CB_ERR)
    throw ControlRefused("the combo box could not add the item");
  newIndex_ = static_cast<int>(position);
}

int ComboBox::ListCount() const { return static_cast<int>(SendMessageW(hWnd(), CB_GETCOUNT, 0, 0)); }

std::wstring ComboBox::List(int position) const {
  const LRESULT length = SendMessageW(hWnd(), CB_GETLBTEXTLEN, static_cast<WPARAM>(position), 0);
  if (length == CB_ERR)
    return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied =
      SendMessageW(hWnd(), CB_GETLBTEXT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == CB_ERR ? 0 : static_cast<std::size_t>(copied));
  return text;
}

LPARAM ComboBox::ItemData(int position) const {
  return static_cast<LPARAM>(SendMessageW(hWnd(), CB_GETITEMDATA, static_cast<WPARAM>(position), 0));
}

void ComboBox::SetItemData(int position, LPARAM data) const {
  SendMessageW(hWnd(), CB_SETITEMDATA, static_cast<WPARAM>(position), data);
}

int ComboBox::ListIndex() const { return static_cast<int>(SendMessageW(hWnd(), CB_GETCURSEL, 0, 0)); }

void ComboBox::SetListIndex(int position) {
  SendMessageW(hWnd(), CB_SETCURSEL, static_cast<WPARAM>(position), 0);
  if (position >= 0)
    SetText(List(position));
  RaiseEvent(Click);
}

void ComboBox::ShowList() const {
  if (hWnd() != nullptr)
    SendMessageW(hWnd(), CB_SHOWDROPDOWN, TRUE, 0);
}

LRESULT ComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallNext(message, wParam, lParam);
  // Like a dialog's: a combo box given the focus (with Tab, say) shows its whole text selected.
  if (message == WM_SETFOCUS)
    SendMessageW(hWnd(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  return result;
}

LRESULT ComboBox::OnCommand(WORD code) {
  if (code == CBN_SELCHANGE) {
    // The combo writes the chosen text into its edit field only after this notification; the
    // handler must already read it there.
    const int chosen = ListIndex();
    if (chosen >= 0) {
      SetText(List(chosen));
      RaiseEvent(Click);
    }
  }
  return 0;
}
