#include "dialog/toolkit/list_items.h"

#include "dialog/toolkit/list_view.h"

#include <utility>

std::wstring ListItem::Text() const { return view_->ItemLabel(position_); }
std::wstring_view ListItem::Name() const { return view_->ItemName(position_); }
int ListItem::Icon() const { return view_->ItemIcon(position_); }
int ListItem::SmallIcon() const { return view_->ItemSmallIcon(position_); }
bool ListItem::Selected() const { return view_->ItemSelected(position_); }
void ListItem::SetSelected(bool selected) const { view_->SetItemSelected(position_, selected); }
void ListItem::EnsureVisible() const { view_->EnsureItemVisible(position_); }

int ListItemCollection::Count() const noexcept { return view_.ItemCount(); }

void ListItemCollection::Clear() { view_.ClearItems(); }

ListItem ListItemCollection::Add(std::wstring_view name, int icon, int smallIcon) {
  view_.AddItem(name, icon, smallIcon);
  return ListItem(view_, Count() - 1);
}

void ListItemCollection::Reserve(std::size_t count) { view_.ReserveItems(count); }

void ListItemCollection::Assign(NameArena names, std::vector<ListItemRecord> records, std::optional<int> widestLabel) {
  view_.AssignItems(std::move(names), std::move(records), widestLabel);
}

void ListItemCollection::Prepare(const std::function<void()> &look) { view_.PrepareItems(look); }

ListItem ListItemCollection::operator()(int position) const {
  view_.ItemName(position - 1); // throws outside 1 to Count()
  return ListItem(view_, position - 1);
}
