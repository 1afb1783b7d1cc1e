#pragma once

#include "listing/name_arena.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ListView;

// An item as a list holds it: its name in the list's arena of names, and its icons.
struct ListItemRecord {
  NameRef name;
  int icon;
  int smallIcon;
};

// One item of a list view, by its position. Like the component model's list item object it is
// only a reference: it reads and writes the list's own record of the item, through the list's
// item interface.
class ListItem {
public:
  ListItem(ListView &view, int position) noexcept : view_(&view), position_(position) {}

  // The position in the list, counted from 1.
  int Index() const noexcept { return position_ + 1; }
  // The label shown: the name in the list's label format.
  std::wstring Text() const;
  // The name as added, which the label format leaves alone; valid until the list changes.
  std::wstring_view Name() const;
  int Icon() const;
  int SmallIcon() const;
  bool Selected() const;
  void SetSelected(bool selected) const;
  void EnsureVisible() const;

  friend bool operator==(const ListItem &left, const ListItem &right) noexcept {
    return left.view_ == right.view_ && left.position_ == right.position_;
  }

private:
  ListView *view_;
  int position_; // from 0
};

// The items of a list view: added at the end, addressed by position from 1, walked in order.
class ListItemCollection {
public:
  explicit ListItemCollection(ListView &view) noexcept : view_(view) {}
  ListItemCollection(const ListItemCollection &) = delete;
  ListItemCollection &operator=(const ListItemCollection &) = delete;

  int Count() const noexcept;
  // Removes every item at once.
  void Clear();
  // Appends an item with its name, copied into the list's arena; no window message is sent per
  // item.
  ListItem Add(std::wstring_view name, int icon = 0, int smallIcon = 0);
  void Reserve(std::size_t count);
  // Replaces every item with these, whose names stand in names: the list takes the arena over,
  // so a listing's names reach the list without being copied.
  // widestLabel: what the list's LabelMeasure made of every name, when it did (ListView::AssignItems).
  void Assign(NameArena names, std::vector<ListItemRecord> records, std::optional<int> widestLabel = std::nullopt);
  // Takes the items' measures now, with a look at the queue every few tens of thousands.
  void Prepare(const std::function<void()> &look);
  // The item at a position from 1; throws IndexOutOfRange outside 1 to Count().
  ListItem operator()(int position) const;

  class iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ListItem;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = ListItem;

    iterator(ListView &view, int position) noexcept : view_(&view), position_(position) {}
    ListItem operator*() const noexcept { return ListItem(*view_, position_); }
    iterator &operator++() noexcept {
      ++position_;
      return *this;
    }
    iterator operator++(int) noexcept {
      iterator before = *this;
      ++position_;
      return before;
    }
    friend bool operator==(const iterator &left, const iterator &right) noexcept {
      return left.position_ == right.position_;
    }

  private:
    ListView *view_;
    int position_;
  };
  iterator begin() const noexcept { return iterator(view_, 0); }
  iterator end() const noexcept { return iterator(view_, Count()); }

private:
  ListView &view_;
};
