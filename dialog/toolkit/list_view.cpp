#include "dialog/toolkit/list_view.h"

#include "dialog/toolkit/event_scope.h"
#include "dialog/toolkit/image_list.h"
#include "dialog/toolkit/key_events.h"
#include "dialog/toolkit/twips.h"
#include "win/scope_exit.h"

#include <string>
#include <utility>

// The list's window: its creation and settings, and the user's input turned into its events.
// The items are in list_view_items.cpp, the item count and column widths in list_view_measure.cpp,
// the switch of view in list_view_view.cpp, the DPI in list_view_dpi.cpp, the header in
// list_view_header.cpp.

void ListView::Create(ControlParent &parent, const ControlPlace &place, bool multiSelect) {
  const DWORD style = LVS_OWNERDATA | LVS_SHAREIMAGELISTS | LVS_SHOWSELALWAYS | ViewStyleOf(view_) | WS_TABSTOP |
                      (multiSelect ? 0 : LVS_SINGLESEL);
  countStale_ = false;
  metricsTaken_ = false;
  measuredItems_ = 0;
  widestLabel_ = 0;
  ++labelLooks_;
  listColumnWidth_ = 0;
  // The label tip of an earlier window goes; this one's comes with the mouse (TrackLabelTip).
  CloseLabelTip();
  CreateWindowOn(parent, WC_LISTVIEWW, L"", style, WS_EX_CLIENTEDGE, place);
  ownProcedure_ = reinterpret_cast<WNDPROC>(GetClassLongPtrW(hWnd(), GCLP_WNDPROC));
  countStale_ = !items_.empty();
}

LRESULT ListView::Ask(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (ownProcedure_ == nullptr)
    return Send(message, wParam, lParam);
  return CallWindowProcW(ownProcedure_, hWnd(), message, wParam, lParam);
}

ListView::RedrawPause::RedrawPause(ListView &view) : view_(view) {
  if (view_.redrawPauses_++ == 0)
    view_.Send(WM_SETREDRAW, FALSE, 0);
}

ListView::RedrawPause::~RedrawPause() {
  if (--view_.redrawPauses_ != 0)
    return;
  view_.Send(WM_SETREDRAW, TRUE, 0);
  InvalidateRect(view_.hWnd(), nullptr, TRUE);
}

void ListView::SetIcons(const ImageList &images) {
  Send(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images.Handle()));
}

void ListView::SetSmallIcons(const ImageList &images) {
  Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images.Handle()));
}

void ListView::AddColumnHeader(std::wstring_view text, double widthHimetric) {
  std::wstring caption(text);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = caption.data();
  column.cx =
      Parent() != nullptr ? HimetricToPixelsAt(widthHimetric, Parent()->Dpi()) : HimetricToPixelsX(widthHimetric);
  columnWidths_.push_back(widthHimetric);
  const LRESULT count = SendMessageW(reinterpret_cast<HWND>(Send(LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0);
  const LRESULT position =
      Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(count < 0 ? 0 : count), reinterpret_cast<LPARAM>(&column));
  DrawHeaderTextHere(static_cast<int>(position));
}

void ListView::SetLabelFormat(LabelFormat format) {
  labelFormat_ = format;
  measuredItems_ = 0;
  widestLabel_ = 0;
  ++labelLooks_;
  countStale_ = countStale_ || !items_.empty();
  if (hWnd() != nullptr)
    InvalidateRect(hWnd(), nullptr, TRUE);
}

void ListView::SetForeColor(OleColor color) { Send(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ToColorRef(color))); }

void ListView::SetBackColor(OleColor color) {
  Send(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(ToColorRef(color)));
  Send(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(ToColorRef(color)));
}

LRESULT ListView::OnNotify(const NMHDR &header) {
  switch (header.code) {
  case LVN_GETDISPINFOW:
    FillDisplayInfo(const_cast<NMLVDISPINFOW &>(reinterpret_cast<const NMLVDISPINFOW &>(header)).item);
    return 0;
  case LVN_ODFINDITEMW:
    return FindItem(reinterpret_cast<const NMLVFINDITEMW &>(header));
  case LVN_DELETEALLITEMS:
    return TRUE; // no notification per item
  case LVN_ITEMCHANGED: {
    const auto &change = reinterpret_cast<const NMLISTVIEW &>(header);
    if (keysInProgress_ > 0 && codeChanges_ == 0 && (change.uChanged & LVIF_STATE) &&
        ((change.uNewState ^ change.uOldState) & LVIS_SELECTED))
      keyChangedSelection_ = true;
    return 0;
  }
  case LVN_ODSTATECHANGED: {
    const auto &change = reinterpret_cast<const NMLVODSTATECHANGE &>(header);
    if (keysInProgress_ > 0 && codeChanges_ == 0 && ((change.uNewState ^ change.uOldState) & LVIS_SELECTED))
      keyChangedSelection_ = true;
    return 0;
  }
  case NM_CLICK: {
    const auto &click = reinterpret_cast<const NMITEMACTIVATE &>(header);
    if (codeChanges_ == 0 && click.iItem >= 0 && click.iItem < static_cast<int>(items_.size()))
      RaiseEvent(ItemClick, ListItem(*this, click.iItem));
    return 0;
  }
  default:
    return 0;
  }
}

namespace {
// The keys that, with Shift held, select the range from the anchor to the item they move to.
bool MovesTheCurrentItem(WPARAM key) {
  switch (key) {
  case VK_HOME:
  case VK_END:
  case VK_PRIOR:
  case VK_NEXT:
  case VK_UP:
  case VK_DOWN:
  case VK_LEFT:
  case VK_RIGHT:
    return true;
  default:
    return false;
  }
}
} // namespace

ListView::SelectionMark ListView::MarkSelection() const {
  return SelectionMark{Ask(LVM_GETSELECTEDCOUNT, 0, 0), Ask(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED),
                       Ask(LVM_GETSELECTIONMARK, 0, 0)};
}

LRESULT ListView::SelectRangeAsTheListDoes(UINT message, WPARAM wParam, LPARAM lParam) {
  // The list selects a range item by item, and with drawing on invalidates each one: seconds for
  // 100,000 items. It draws once, at the end, instead; and since the list tells of a range in an
  // owner-data list with one notification at most (Wine's with none), the change is seen by
  // comparing the selection's count, the current item and the anchor before and after.
  const SelectionMark before = MarkSelection();
  LRESULT result = 0;
  {
    const RedrawPause pause(*this);
    if (!SelectEverythingTo(wParam, before.anchor))
      result = CallNext(message, wParam, lParam);
  }
  if (codeChanges_ == 0 && MarkSelection() != before)
    keyChangedSelection_ = true;
  return result;
}

bool ListView::SelectEverythingTo(WPARAM key, LRESULT anchor) {
  // Shift+End from the first item, or Shift+Home from the last, selects every item: as Ctrl+A
  // does, in one change (the list's own range costs a fifth more per item), and the end it moves
  // to becomes current as the list makes it, the anchor kept. With Ctrl held too the list adds
  // its range as it does.
  const int last = ItemCount() - 1;
  const bool toEnd = key == VK_END && anchor == 0;
  const bool toStart = key == VK_HOME && anchor == last;
  if (last < 1 || KeyHeld(VK_CONTROL) || (!toEnd && !toStart))
    return false;
  const int end = toEnd ? last : 0;
  LVITEMW selected{};
  selected.stateMask = selected.state = LVIS_SELECTED;
  CallNext(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&selected));
  LVITEMW focused{};
  focused.stateMask = focused.state = LVIS_FOCUSED | LVIS_SELECTED;
  CallNext(LVM_SETITEMSTATE, static_cast<WPARAM>(end), reinterpret_cast<LPARAM>(&focused));
  CallNext(LVM_SETSELECTIONMARK, 0, anchor);
  CallNext(LVM_ENSUREVISIBLE, static_cast<WPARAM>(end), FALSE);
  return true;
}

LRESULT ListView::HandleKey(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool outermost = keysInProgress_ == 0;
  if (outermost)
    keyChangedSelection_ = false;
  LRESULT result;
  {
    ++keysInProgress_;
    const ScopeExit keyHandled([this] { --keysInProgress_; });
    if (message == WM_KEYDOWN && KeyHeld(VK_SHIFT) && MovesTheCurrentItem(wParam))
      result = SelectRangeAsTheListDoes(message, wParam, lParam);
    else
      result = CallNext(message, wParam, lParam);
  }
  if (outermost && keyChangedSelection_) {
    keyChangedSelection_ = false;
    if (const std::optional<ListItem> current = SelectedItem())
      RaiseEvent(ItemClick, *current);
  }
  return result;
}

LRESULT ListView::RaiseKeyDown(WPARAM wParam, LPARAM lParam) {
  keyTaken_ = false;
  int keyCode = static_cast<int>(wParam);
  RaiseEvent(KeyDown, keyCode, HeldShiftKeys());
  if (keyCode == 0) {
    keyTaken_ = true;
    return 0;
  }
  return HandleKey(WM_KEYDOWN, wParam, lParam);
}

void ListView::RaiseMouseDown(MouseButton button, WPARAM keys, LPARAM point) {
  const int x = static_cast<short>(LOWORD(point));
  const int y = static_cast<short>(HIWORD(point));
  const int dpi = Parent() != nullptr ? Parent()->Dpi() : LogicalDpi();
  RaiseEvent(MouseDown, button, MouseShiftKeys(keys), PixelsToTwipsAt(x, dpi), PixelsToTwipsAt(y, dpi));
}

// NOLINTNEXTLINE(bugprone-exception-escape): runs inside the subclass's RunGuarded, which records a handler's failure
LRESULT ListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Whatever comes next (paint, input, a question about the items) sees every added item.
  if (message != WM_DESTROY)
    SyncItemCount();
  switch (message) {
  case WM_GETDLGCODE: {
    // KeyDown sees every key but Tab, also Enter and Escape, which the dialog navigation would
    // otherwise send to the form.
    const MSG *key = KeyDownAskedAbout(lParam);
    return CallNext(message, wParam, lParam) | (key != nullptr && key->wParam != VK_TAB ? DLGC_WANTMESSAGE : 0);
  }
  case WM_KEYDOWN:
    return RaiseKeyDown(wParam, lParam);
  case WM_CHAR:
    if (std::exchange(keyTaken_, false))
      return 0;
    return HandleKey(message, wParam, lParam);
  case WM_LBUTTONDOWN:
    RaiseMouseDown(MouseButton::Left, wParam, lParam);
    // A Shift-click selects the range up to the item clicked (NM_CLICK tells of it, once).
    if ((wParam & MK_SHIFT) != 0) {
      const RedrawPause pause(*this);
      return CallNext(message, wParam, lParam);
    }
    break;
  case WM_RBUTTONDOWN:
    RaiseMouseDown(MouseButton::Right, wParam, lParam);
    break;
  case WM_MBUTTONDOWN:
    RaiseMouseDown(MouseButton::Middle, wParam, lParam);
    break;
  case WM_SIZE: {
    const LRESULT result = CallNext(message, wParam, lParam);
    ApplyListColumnWidth();
    TrackLabelTip(-1);
    return result;
  }
  case WM_MOUSEMOVE:
    TrackLabelTip(lParam);
    break;
  // A click puts the tip away, as any tip goes; the items move under the mouse with a scroll or
  // another view.
  case WM_LBUTTONUP:
  case WM_RBUTTONUP:
  case WM_MBUTTONUP:
  case WM_VSCROLL:
  case WM_HSCROLL:
  case WM_MOUSEWHEEL:
  case WM_STYLECHANGED:
    TrackLabelTip(-1);
    break;
  case WM_NOTIFY:
    if (reinterpret_cast<const NMHDR *>(lParam)->hwndFrom == labelTip_ && labelTip_ != nullptr)
      return LabelTipNotification(*reinterpret_cast<const NMHDR *>(lParam));
    break;
  case WM_DESTROY:
    // The form's tips go with it, before its controls' windows.
    CloseLabelTip();
    break;
  case WM_SETFONT:
    // Labels measured in another font measure nothing now.
    ++labelLooks_;
    // The tip reads as the list does, at any DPI.
    if (labelTip_ != nullptr)
      SendMessageW(labelTip_, WM_SETFONT, wParam, FALSE);
    break;
  case WM_DRAWITEM: {
    const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
    if (item.CtlType == ODT_HEADER) {
      DrawHeaderText(item);
      return TRUE;
    }
    break;
  }
  case WM_LBUTTONDBLCLK: {
    const LRESULT result = CallNext(message, wParam, lParam);
    RaiseEvent(DblClick);
    return result;
  }
  default:
    break;
  }
  return CallNext(message, wParam, lParam);
}
