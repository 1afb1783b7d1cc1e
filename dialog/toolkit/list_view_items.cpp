#include "dialog/toolkit/list_view.h"

#include "dialog/toolkit/toolkit_errors.h"
#include "dialog/toolkit/twips.h"

#include <cwchar>
#include <string>
#include <utility>

// The list's item interface: the records of the items, their selection in the control, and what
// the control asks of them (the text and image of an item it draws, type-ahead).

const ListView::ItemRecord &ListView::Record(int position) const {
  if (position < 0 || position >= ItemCount())
    throw IndexOutOfRange("list item " + std::to_string(position + 1) + " does not exist");
  return items_[static_cast<std::size_t>(position)];
}

void ListView::AddItem(std::wstring_view name, int icon, int smallIcon) {
  items_.push_back(ItemRecord{names_.Add(name), icon, smallIcon});
  countStale_ = true;
}

void ListView::AssignItems(NameArena names, std::vector<ItemRecord> records, std::optional<int> widestLabel) {
  ClearItems();
  names_ = std::move(names);
  items_ = std::move(records);
  countStale_ = !items_.empty();
  if (widestLabel && labelMeasureLooks_ == labelLooks_) {
    widestLabel_ = *widestLabel;
    measuredItems_ = items_.size();
  }
}

void ListView::ClearItems() {
  // The records' storage goes with them: kept, it would add to the next listing's peak (40 MB
  // for a million items) while that listing holds the folder's entries.
  std::vector<ItemRecord>().swap(items_);
  names_.Clear();
  countStale_ = false;
  measuredItems_ = 0;
  widestLabel_ = 0;
  const CodeChange change(*this);
  // A control that holds nothing has nothing to delete; Wine's list would still lay itself out
  // again (the first listing's clear, a few milliseconds of the opening).
  if (Send(LVM_GETITEMCOUNT, 0, 0) != 0)
    Send(LVM_DELETEALLITEMS, 0, 0);
  TrackLabelTip(-1);
}

std::wstring ListView::ItemLabel(int position) const {
  std::wstring label;
  WriteLabel(Record(position), label);
  return label;
}

bool ListView::ItemSelected(int position) const {
  Record(position);
  return (Ask(LVM_GETITEMSTATE, static_cast<WPARAM>(position), LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void ListView::SetItemSelected(int position, bool selected) {
  Record(position);
  SetItemState(position, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void ListView::EnsureItemVisible(int position) {
  Record(position);
  const CodeChange change(*this);
  Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(position), FALSE);
}

void ListView::SetItemState(int position, UINT state, UINT mask) {
  LVITEMW item{};
  item.stateMask = mask;
  item.state = state;
  const CodeChange change(*this);
  Send(LVM_SETITEMSTATE, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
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
  const int position = item.Index() - 1;
  Record(position);
  SetItemState(position, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
}

std::vector<ListItem> ListView::SelectedItems() {
  std::vector<ListItem> selected;
  if (hWnd() == nullptr)
    return selected;
  SyncItemCount();
  // A whole selection (Ctrl+A, a Shift+click from end to end) is known from one question.
  const auto count = static_cast<std::size_t>(Ask(LVM_GETSELECTEDCOUNT, 0, 0));
  selected.reserve(count);
  if (count == items_.size()) {
    for (std::size_t position = 0; position < count; ++position)
      selected.emplace_back(*this, static_cast<int>(position));
    return selected;
  }
  for (LRESULT position = Ask(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
       position >= 0 && position < static_cast<LRESULT>(items_.size());
       position = Ask(LVM_GETNEXTITEM, static_cast<WPARAM>(position), LVNI_SELECTED))
    selected.emplace_back(*this, static_cast<int>(position));
  return selected;
}

// With redraw on, the control invalidates every item on its own, one window-system call each:
// seconds for 100,000 items under Wine. The list is drawn again once instead.
void ListView::SelectAll() {
  if (items_.empty())
    return;
  const RedrawPause pause(*this);
  SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
}

std::optional<ListItem> ListView::HitTest(float x, float y) {
  LVHITTESTINFO hit{};
  const int dpi = Parent() != nullptr ? Parent()->Dpi() : LogicalDpi();
  hit.pt = POINT{TwipsToPixelsAt(x, dpi), TwipsToPixelsAt(y, dpi)};
  const LRESULT position = Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (position < 0 || position >= static_cast<LRESULT>(items_.size()) || (hit.flags & LVHT_ONITEM) == 0)
    return std::nullopt;
  return ListItem(*this, static_cast<int>(position));
}

void ListView::WriteLabel(const ItemRecord &record, std::wstring &label) const {
  label.assign(NameOf(record));
  if (labelFormat_ != nullptr)
    labelFormat_(label, label.data());
}

void ListView::FillDisplayInfo(LVITEMW &item) const {
  if (item.iItem < 0 || item.iItem >= static_cast<int>(items_.size()))
    return;
  const ItemRecord &record = items_[static_cast<std::size_t>(item.iItem)];
  if ((item.mask & LVIF_TEXT) && item.pszText != nullptr && item.cchTextMax > 0) {
    const std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
    const std::wstring_view name = NameOf(record);
    const std::size_t length = name.size() < room ? name.size() : room;
    name.copy(item.pszText, length);
    if (labelFormat_ != nullptr)
      labelFormat_({item.pszText, length}, item.pszText);
    item.pszText[length] = L'\0';
  }
  if (item.mask & LVIF_IMAGE) {
    // The large-icon view draws the icon, every other view the small icon.
    const int image = view_ == ViewMode::Icon ? record.icon : record.smallIcon;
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
    const std::wstring_view text = NameOf(items_[static_cast<std::size_t>(position)]);
    if ((partial ? text.size() >= typed : text.size() == typed) && _wcsnicmp(text.data(), find.psz, typed) == 0)
      return position;
    if (step + 1 == count - start && (find.flags & LVFI_WRAP) == 0)
      break;
  }
  return -1;
}
