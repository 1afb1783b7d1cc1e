#include "dialog/toolkit/list_view.h"

#include "dialog/toolkit/event_scope.h"
#include "dialog/toolkit/image_list.h"
#include "dialog/toolkit/label_width_meter.h"
#include "dialog/toolkit/twips.h"
#include "win/unique_handle.h"

#include <algorithm>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

DWORD ViewStyle(int view) {
  switch (view) {
  case kIconView:
    return LVS_ICON;
  case kSmallIconView:
    return LVS_SMALLICON;
  case kReportView:
    return LVS_REPORT;
  default:
    return LVS_LIST;
  }
}

int ShiftState(WPARAM keys) {
  int shift = 0;
  if (keys & MK_SHIFT)
    shift |= kShiftMask;
  if (keys & MK_CONTROL)
    shift |= kCtrlMask;
  if (GetKeyState(VK_MENU) & 0x8000)
    shift |= kAltMask;
  return shift;
}

// An item of list view is its small icon, its label and the control's gaps around them.
constexpr int kSmallIconWidth = 16;
constexpr int kListItemPadding = 26;
constexpr int kNarrowestListColumn = 64;

} // namespace

void ListView::Create(Form &form, const ControlPlace &place, bool multiSelect) {
  const DWORD style = LVS_OWNERDATA | LVS_SHAREIMAGELISTS | LVS_SHOWSELALWAYS | ViewStyle(view_) | WS_TABSTOP |
                      (multiSelect ? 0 : LVS_SINGLESEL);
  CreateWindowOn(form, WC_LISTVIEWW, L"", style, WS_EX_CLIENTEDGE, place);
  HookMessages();
  controlCount_ = 0;
  metricsTaken_ = false;
  measuredItems_ = 0;
  widestLabel_ = 0;
  listColumnWidth_ = 0;
  countStale_ = !items_.empty();
}

ListView::ItemRecord &ListView::Record(int position) {
  if (position < 0 || position >= static_cast<int>(items_.size()))
    throw std::out_of_range("list item " + std::to_string(position + 1) + " does not exist");
  return items_[static_cast<std::size_t>(position)];
}

void ListView::SyncItemCount() {
  if (hWnd() == nullptr || !countStale_ || syncingCount_)
    return;
  syncingCount_ = true;
  const CodeChange change(*this);
  if (!metricsTaken_ && !items_.empty())
    PrepareItemMetrics();
  CallOriginal(LVM_SETITEMCOUNT, items_.size(), LVSICF_NOSCROLL);
  controlCount_ = items_.size();
  if (measuredItems_ < items_.size()) {
    LabelWidthMeter meter(reinterpret_cast<HFONT>(CallOriginal(WM_GETFONT, 0, 0)));
    std::wstring label; // one buffer for every label, so measuring allocates nothing per item
    for (; measuredItems_ < items_.size(); ++measuredItems_) {
      const ItemRecord &record = items_[measuredItems_];
      if (labelFormat_ == nullptr) {
        widestLabel_ = std::max(widestLabel_, meter.Width(record.name));
        continue;
      }
      // A format changes letter case only: a name no wider in any spelling than the widest label
      // so far cannot be the widest, and most names of a big folder need no label made.
      if (meter.WidestSpelling(record.name) <= widestLabel_)
        continue;
      WriteLabel(record, label);
      widestLabel_ = std::max(widestLabel_, meter.Width(label));
    }
  }
  countStale_ = false;
  ApplyListColumnWidth();
  syncingCount_ = false;
}

// In list view the control sizes its columns to the widest label. Left to itself it measures
// every item's label at its first paint with items, and again at each switch of the view:
// seconds for 100,000 items. So it takes its first measures while it holds one item, it
// changes the view while it holds none, and the column width comes from the labels measured
// here.
void ListView::PrepareItemMetrics() {
  CallOriginal(LVM_SETITEMCOUNT, 1, LVSICF_NOSCROLL);
  UniqueDC canvas;
  UniqueBitmap pixel;
  {
    const UniqueWindowDC screen = WindowDCOf(hWnd());
    canvas.reset(CreateCompatibleDC(screen.get().handle));
    pixel.reset(CreateCompatibleBitmap(screen.get().handle, 1, 1));
  }
  const SelectionRestore selected = SelectInto(canvas.get(), pixel.get());
  CallOriginal(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.get()), PRF_CLIENT);
  metricsTaken_ = true;
}

void ListView::WriteLabel(const ItemRecord &record, std::wstring &label) const {
  label.assign(record.name);
  if (labelFormat_ != nullptr)
    labelFormat_(label, label.data());
}

std::wstring ListView::Label(const ItemRecord &record) const {
  std::wstring label;
  WriteLabel(record, label);
  return label;
}

void ListView::NoteLabel(const ItemRecord &record) {
  if (hWnd() == nullptr)
    return;
  LabelWidthMeter meter(reinterpret_cast<HFONT>(Send(WM_GETFONT, 0, 0)));
  widestLabel_ = std::max(widestLabel_, meter.Width(Label(record)));
  ApplyListColumnWidth();
}

// The columns of list view are as wide as the widest label, but never wider than the list: the
// control scrolls list view a whole column at a time, so a wider column would leave the end of
// every label, and under Wine the columns beyond the first, with no scroll range to reach them.
// A longer label ends in an ellipsis instead, as the control draws any label cut short.
//
// Wine's list takes a new column width without laying out its scroll bar again: the range and
// the page stay those of the old width, and the columns past them cannot be scrolled to. Telling
// it its item count again makes it lay the scroll bar out for the width.
void ListView::ApplyListColumnWidth() {
  if (view_ != kListView || hWnd() == nullptr)
    return;
  RECT client{};
  GetClientRect(hWnd(), &client);
  int width = std::max(kNarrowestListColumn, widestLabel_ + kSmallIconWidth + kListItemPadding);
  if (client.right > 0)
    width = std::min(width, static_cast<int>(client.right));
  if (width == listColumnWidth_)
    return;
  listColumnWidth_ = width;
  const CodeChange change(*this);
  CallOriginal(LVM_SETCOLUMNWIDTH, 0, width);
  CallOriginal(LVM_SETITEMCOUNT, static_cast<WPARAM>(CallOriginal(LVM_GETITEMCOUNT, 0, 0)),
               LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
}

void ListView::Clear() {
  // The records' storage goes with them: kept, it would add to the next listing's peak (40 MB
  // for a million items) while that listing holds the folder's entries.
  std::vector<ItemRecord>().swap(items_);
  countStale_ = false;
  measuredItems_ = 0;
  widestLabel_ = 0;
  const CodeChange change(*this);
  Send(LVM_DELETEALLITEMS, 0, 0);
  controlCount_ = 0;
}

void ListView::SetItemState(int position, UINT state, UINT mask) {
  LVITEMW item{};
  item.stateMask = mask;
  item.state = state;
  const CodeChange change(*this);
  Send(LVM_SETITEMSTATE, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
}

void ListView::RedrawItem(int position) const {
  Send(LVM_REDRAWITEMS, static_cast<WPARAM>(position), static_cast<LPARAM>(position));
}

std::optional<ListItem> ListView::SelectedItem() {
  LRESULT position = Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
  if (position < 0)
    position = Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  if (position < 0 || position >= static_cast<LRESULT>(items_.size()))
    return std::nullopt;
  return ListItem(*this, static_cast<int>(position));
}

void ListView::SetSelectedItem(const ListItem &item) {
  Record(item.position_);
  SetItemState(item.position_, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
}

std::vector<ListItem> ListView::SelectedItems() {
  std::vector<ListItem> selected;
  // A whole selection (Ctrl+A, a Shift+click from end to end) is known from one question.
  const auto count = static_cast<std::size_t>(Send(LVM_GETSELECTEDCOUNT, 0, 0));
  if (count == items_.size()) {
    selected.reserve(count);
    for (std::size_t position = 0; position < count; ++position)
      selected.emplace_back(*this, static_cast<int>(position));
    return selected;
  }
  for (LRESULT position = Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
       position >= 0 && position < static_cast<LRESULT>(items_.size());
       position = Send(LVM_GETNEXTITEM, static_cast<WPARAM>(position), LVNI_SELECTED))
    selected.emplace_back(*this, static_cast<int>(position));
  return selected;
}

// With redraw on, the control invalidates every item on its own, one window-system call each:
// seconds for 100,000 items under Wine. The list is drawn again once instead.
void ListView::SelectAll() {
  if (items_.empty())
    return;
  Send(WM_SETREDRAW, FALSE, 0);
  SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
  Send(WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hWnd(), nullptr, TRUE);
}

void ListView::SetView(int view) {
  view_ = view;
  if (hWnd() == nullptr)
    return;
  SyncItemCount();
  // The control measures every item when its view changes (see PrepareItemMetrics), so it
  // changes while the control holds no items; the selection, the focus and the scroll position
  // are put back afterwards.
  std::vector<int> selected;
  for (LRESULT position = Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED); position >= 0;
       position = Send(LVM_GETNEXTITEM, static_cast<WPARAM>(position), LVNI_SELECTED))
    selected.push_back(static_cast<int>(position));
  const int focused = static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  const int top = static_cast<int>(Send(LVM_GETTOPINDEX, 0, 0));
  const CodeChange change(*this);
  Send(WM_SETREDRAW, FALSE, 0);
  CallOriginal(LVM_SETITEMCOUNT, 0, LVSICF_NOSCROLL);
  controlCount_ = 0;
  const LONG_PTR style = GetWindowLongPtrW(hWnd(), GWL_STYLE);
  SetWindowLongPtrW(hWnd(), GWL_STYLE, (style & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | ViewStyle(view));
  listColumnWidth_ = 0;
  countStale_ = !items_.empty();
  SyncItemCount();
  ApplyListColumnWidth();
  if (!selected.empty() && selected.size() == items_.size()) {
    SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
  } else {
    for (const int position : selected)
      SetItemState(position, LVIS_SELECTED, LVIS_SELECTED);
  }
  if (focused >= 0)
    SetItemState(focused, LVIS_FOCUSED, LVIS_FOCUSED);
  if (top > 0)
    Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(focused >= 0 ? focused : top), FALSE);
  Send(WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hWnd(), nullptr, TRUE);
}

std::optional<ListItem> ListView::HitTest(float x, float y) {
  LVHITTESTINFO hit{};
  hit.pt = POINT{TwipsToPixelsX(x), TwipsToPixelsY(y)};
  const LRESULT position = Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (position < 0 || position >= static_cast<LRESULT>(items_.size()) || (hit.flags & LVHT_ONITEM) == 0)
    return std::nullopt;
  return ListItem(*this, static_cast<int>(position));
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
  column.cx = HimetricToPixelsX(widthHimetric);
  const LRESULT count = SendMessageW(reinterpret_cast<HWND>(Send(LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0);
  Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(count < 0 ? 0 : count), reinterpret_cast<LPARAM>(&column));
}

void ListView::SetLabelFormat(LabelFormat format) {
  labelFormat_ = format;
  measuredItems_ = 0;
  widestLabel_ = 0;
  countStale_ = countStale_ || !items_.empty();
  if (hWnd() != nullptr)
    InvalidateRect(hWnd(), nullptr, TRUE);
}

void ListView::SetForeColor(OleColor color) { Send(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ToColorRef(color))); }

void ListView::SetBackColor(OleColor color) {
  Send(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(ToColorRef(color)));
  Send(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(ToColorRef(color)));
}

void ListView::FillDisplayInfo(LVITEMW &item) const {
  if (item.iItem < 0 || item.iItem >= static_cast<int>(items_.size()))
    return;
  const ItemRecord &record = items_[static_cast<std::size_t>(item.iItem)];
  if ((item.mask & LVIF_TEXT) && item.pszText != nullptr && item.cchTextMax > 0) {
    const std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
    const std::size_t length = record.name.size() < room ? record.name.size() : room;
    record.name.copy(item.pszText, length);
    if (labelFormat_ != nullptr)
      labelFormat_({item.pszText, length}, item.pszText);
    item.pszText[length] = L'\0';
  }
  if (item.mask & LVIF_IMAGE) {
    // The large-icon view draws the icon, every other view the small icon.
    const int image = view_ == kIconView ? record.icon : record.smallIcon;
    item.iImage = image - 1;
  }
}

// Type-ahead: the first item from the start position on (wrapping round) whose name begins
// with the typed text, ignoring letter case (so a label format, which changes only letter case,
// need not be applied).
int ListView::FindItem(const NMLVFINDITEMW &search) const {
  const LVFINDINFOW &find = search.lvfi;
  const int count = static_cast<int>(items_.size());
  if ((find.flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || find.psz == nullptr || count == 0)
    return -1;
  const std::size_t typed = std::wcslen(find.psz);
  const bool partial = (find.flags & LVFI_PARTIAL) != 0;
  const int start = search.iStart >= 0 && search.iStart < count ? search.iStart : 0;
  for (int step = 0; step < count; ++step) {
    const int position = (start + step) % count;
    const std::wstring &text = items_[static_cast<std::size_t>(position)].name;
    if (partial ? text.size() >= typed && _wcsnicmp(text.c_str(), find.psz, typed) == 0
                : _wcsicmp(text.c_str(), find.psz) == 0)
      return position;
    if (step + 1 == count - start && (find.flags & LVFI_WRAP) == 0)
      break;
  }
  return -1;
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

LRESULT ListView::HandleKey(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool outermost = keysInProgress_ == 0;
  if (outermost)
    keyChangedSelection_ = false;
  ++keysInProgress_;
  LRESULT result;
  try {
    result = CallOriginal(message, wParam, lParam);
  } catch (...) {
    --keysInProgress_;
    throw;
  }
  --keysInProgress_;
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

void ListView::RaiseMouseDown(int button, WPARAM keys, LPARAM point) {
  const int x = static_cast<short>(LOWORD(point));
  const int y = static_cast<short>(HIWORD(point));
  RaiseEvent(MouseDown, button, ShiftState(keys), PixelsToTwipsX(x), PixelsToTwipsY(y));
}

LRESULT ListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Whatever comes next (paint, input, a question about the items) sees every added item.
  if (message != WM_DESTROY && message != WM_NCDESTROY)
    SyncItemCount();
  switch (message) {
  case WM_KEYDOWN:
    return RaiseKeyDown(wParam, lParam);
  case WM_CHAR:
    if (std::exchange(keyTaken_, false))
      return 0;
    return HandleKey(message, wParam, lParam);
  case WM_LBUTTONDOWN:
    RaiseMouseDown(kLeftButton, wParam, lParam);
    break;
  case WM_RBUTTONDOWN:
    RaiseMouseDown(kRightButton, wParam, lParam);
    break;
  case WM_MBUTTONDOWN:
    RaiseMouseDown(kMiddleButton, wParam, lParam);
    break;
  case WM_SIZE: {
    const LRESULT result = CallOriginal(message, wParam, lParam);
    ApplyListColumnWidth();
    return result;
  }
  case WM_LBUTTONDBLCLK: {
    const LRESULT result = CallOriginal(message, wParam, lParam);
    RaiseEvent(DblClick);
    return result;
  }
  default:
    break;
  }
  return CallOriginal(message, wParam, lParam);
}
