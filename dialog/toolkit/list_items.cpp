#include "dialog/toolkit/list_items.h"

#include "dialog/toolkit/list_view.h"

#include <stdexcept>
#include <utility>

std::wstring ListItem::Text() const { return view_->Label(view_->Record(position_)); }

std::wstring_view ListItem::Name() const { return view_->Record(position_).name; }

void ListItem::SetName(std::wstring name) const {
  ListView::ItemRecord &record = view_->Record(position_);
  record.name = std::move(name);
  view_->NoteLabel(record);
  view_->RedrawItem(position_);
}

int ListItem::Icon() const { return view_->Record(position_).icon; }

void ListItem::SetIcon(int icon) const {
  view_->Record(position_).icon = icon;
  view_->RedrawItem(position_);
}

int ListItem::SmallIcon() const { return view_->Record(position_).smallIcon; }

void ListItem::SetSmallIcon(int icon) const {
  view_->Record(position_).smallIcon = icon;
  view_->RedrawItem(position_);
}

bool ListItem::Selected() const {
  view_->Record(position_);
  return (view_->Send(LVM_GETITEMSTATE, static_cast<WPARAM>(position_), LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void ListItem::SetSelected(bool selected) const {
  view_->Record(position_);
  view_->SetItemState(position_, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void ListItem::EnsureVisible() const {
  view_->Record(position_);
  const ListView::CodeChange change(*view_);
  view_->Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(position_), FALSE);
}

int ListItemCollection::Count() const noexcept { return static_cast<int>(view_.items_.size()); }

void ListItemCollection::Clear() { view_.Clear(); }

ListItem ListItemCollection::Add(std::wstring name, int icon, int smallIcon) {
  view_.items_.push_back(ListView::ItemRecord{std::move(name), icon, smallIcon});
  view_.countStale_ = true;
  return ListItem(view_, Count() - 1);
}

void ListItemCollection::Reserve(std::size_t count) { view_.items_.reserve(count); }

ListItem ListItemCollection::operator()(int position) const {
  view_.Record(position - 1);
  return ListItem(view_, position - 1);
}
