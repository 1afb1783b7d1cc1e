#pragma once

#include "dialog/toolkit/control.h"
#include "dialog/toolkit/key_events.h"
#include "dialog/toolkit/list_items.h"
#include "dialog/toolkit/ole_color.h"
#include "listing/name_measure.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ImageList;

// How a list shows the names of its items: writes the label of a name into label, which holds
// name.size() characters. It may change letter case only (type-ahead goes by the names, ignoring
// case). The two may be the same storage.
using LabelFormat = void (*)(std::wstring_view name, wchar_t *label);

// The views of a list view, by the component model's numbers for them.
enum class ViewMode : int { Icon = 0, SmallIcon = 1, List = 2, Report = 3 };

// The button MouseDown tells of, by the component model's numbers for the buttons.
enum class MouseButton : int { Left = 1, Right = 2, Middle = 4 };

// A list view whose items live here, not in the control: the control is an owner-data list that
// asks for what it shows, and keeps only the selection and the focus. So filling it with
// 100,000 items costs no window message per item, and clearing it is one message.
//
// Its events come from the user only:
// - ItemClick(Item): a left click on an item (NM_CLICK with the item hit), and a change of the
//   selection made with the keyboard (LVN_ITEMCHANGED or LVN_ODSTATECHANGED while the list
//   handles a key), once per key, with the focused item;
// - MouseDown(Button, Shift, x, y): a button pressed in the list (WM_xBUTTONDOWN), before the
//   list acts on it; x and y in twips from the list's top-left corner;
// - DblClick: a left double click anywhere in the list (WM_LBUTTONDBLCLK), after the list has
//   acted on it;
// - KeyDown(KeyCode, Shift): a key pressed while the list has the focus, before the list acts on
//   it; a handler that sets KeyCode to 0 takes the key, and the list sees neither it nor the
//   character it types.
// Changes from code (adding, clearing, selecting, scrolling) raise none of them.
class ListView : public Control {
public:
  ListView() : listItems_(*this) {}
  // The label tip goes with the list, and its watch on the list's window with it.
  ~ListView() override { CloseLabelTip(); }

  std::function<void(ListItem Item)> ItemClick;
  std::function<void(MouseButton Button, ShiftState Shift, float x, float y)> MouseDown;
  std::function<void()> DblClick;
  std::function<void(int &KeyCode, ShiftState Shift)> KeyDown;

  void Create(ControlParent &parent, const ControlPlace &place, bool multiSelect);

  ListItemCollection &ListItems() noexcept { return listItems_; }
  // The current (focused) item; failing that the first selected one; or none.
  std::optional<ListItem> SelectedItem();
  // Makes the item the current one and selects it.
  void SetSelectedItem(const ListItem &item);
  // The selected items in list order, found without asking about every item.
  std::vector<ListItem> SelectedItems();
  // Selects every item at once; like any change from code it raises nothing.
  void SelectAll();
  ViewMode View() const noexcept { return view_; }
  void SetView(ViewMode view);
  // The item at a point in twips from the list's top-left corner, or none.
  std::optional<ListItem> HitTest(float x, float y);

  void SetIcons(const ImageList &images);
  void SetSmallIcons(const ImageList &images);
  void AddColumnHeader(std::wstring_view text, double widthHimetric);
  // Shows every item's name through the format; by default a label is the name itself. The items
  // keep their names as added, so a format changes what is shown, never what is stored.
  void SetLabelFormat(LabelFormat format);
  // The list's name for screen readers: its window text, which a list view does not draw.
  void SetAccessibleName(std::wstring_view name) const { SetWindowTextOf(name); }
  void SetForeColor(OleColor color);
  void SetBackColor(OleColor color);

  // The items by position from 0, which ListItem and ListItemCollection present. Every position
  // outside 0 to ItemCount() - 1 throws IndexOutOfRange.
  int ItemCount() const noexcept { return static_cast<int>(items_.size()); }
  // Appends an item; no window message is sent per item, the control learns its new length once,
  // before anything shows or reads it.
  void AddItem(std::wstring_view name, int icon, int smallIcon);
  void ReserveItems(std::size_t count) { items_.reserve(count); }
  // Replaces every item with these, taking over the arena their names stand in. widestLabel, when
  // given, is what a LabelMeasure of this list made of every name: the list then measures none.
  // One made before the list's font or label format changed since is left aside.
  void AssignItems(NameArena names, std::vector<ListItemRecord> records, std::optional<int> widestLabel = std::nullopt);
  // Measures names as this list shows their labels, folding each into the width of the widest
  // label, for a reading to run while it reads them (on any one thread: it has a copy of the list's
  // font of its own). Empty while the list has no window.
  NameMeasure LabelMeasure();
  // Removes every item at once.
  void ClearItems();
  // Lets the control learn of the items added and takes their labels' measures now, rather than
  // at the next message, running look every few tens of thousands of items: a million labels
  // take a tenth of a second.
  void PrepareItems(const std::function<void()> &look);
  std::wstring_view ItemName(int position) const { return NameOf(Record(position)); }
  std::wstring ItemLabel(int position) const;
  int ItemIcon(int position) const { return Record(position).icon; }
  int ItemSmallIcon(int position) const { return Record(position).smallIcon; }
  bool ItemSelected(int position) const;
  void SetItemSelected(int position, bool selected);
  void EnsureItemVisible(int position);

  LRESULT OnNotify(const NMHDR &header) override;
  // At a new DPI the columns take their widths anew and the labels are measured in the new font.
  void FollowDpi() override;

protected:
  // NOLINTNEXTLINE(bugprone-exception-escape): runs inside the subclass's RunGuarded, which records a handler's failure
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  using ItemRecord = ListItemRecord;

  // Marks a change made by code, during which the list's notifications are no user action.
  class CodeChange {
  public:
    explicit CodeChange(ListView &view) noexcept : view_(view) { ++view_.codeChanges_; }
    ~CodeChange() { --view_.codeChanges_; }
    CodeChange(const CodeChange &) = delete;
    CodeChange &operator=(const CodeChange &) = delete;

  private:
    ListView &view_;
  };

  // Keeps the control from drawing while code changes it (WM_SETREDRAW); at the end of the
  // outermost pause the control draws again, the whole list at once.
  class RedrawPause {
  public:
    explicit RedrawPause(ListView &view);
    ~RedrawPause();
    RedrawPause(const RedrawPause &) = delete;
    RedrawPause &operator=(const RedrawPause &) = delete;

  private:
    ListView &view_;
  };

  const ItemRecord &Record(int position) const;
  std::wstring_view NameOf(const ItemRecord &record) const noexcept { return names_.Name(record.name); }
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessageW(hWnd(), message, wParam, lParam);
  }
  // A question that changes nothing (which items are selected), put to the list's own procedure
  // past the subclasses: through them each costs two window-property look-ups in Wine's server,
  // about 25 microseconds against a third of one, which a walk over a million items repeats.
  LRESULT Ask(UINT message, WPARAM wParam, LPARAM lParam) const;
  // list_view_view.cpp: the control's style for a view.
  static DWORD ViewStyleOf(ViewMode view);
  // list_view_measure.cpp: the item count the control knows, and the width of list view's columns.
  void SyncItemCount(const std::function<void()> *look = nullptr);
  void PrepareItemMetrics();
  void MeasureLabels(const std::function<void()> *look);
  // Gives list view's columns their width and has the control lay out its scroll bar for it.
  void ApplyListColumnWidth();
  // The width alone; true when it changed, and the control has yet to learn its item count again.
  bool SetListColumnWidth();
  // list_view_header.cpp: the header's texts, which the list draws itself.
  void DrawHeaderTextHere(int column) const;
  void DrawHeaderText(const DRAWITEMSTRUCT &item) const;
  // The label shown for an item: its name in the label format, written over what label held.
  void WriteLabel(const ItemRecord &record, std::wstring &label) const;
  void SetItemState(int position, UINT state, UINT mask);
  // list_view_tip.cpp: the whole name of an item the list cuts short, in a tip over its label
  // while the mouse rests on it.
  void CreateLabelTip();
  void CloseLabelTip() noexcept;
  void TrackLabelTip(LPARAM point);
  LRESULT LabelTipNotification(const NMHDR &header);
  // The work area of the monitor that shows the item's label, where its tip must stay.
  std::optional<RECT> LabelWorkArea(int position) const;
  bool LabelCutShort(int position) const;
  void FillDisplayInfo(LVITEMW &item) const;
  int FindItem(const NMLVFINDITEMW &search) const;
  LRESULT HandleKey(UINT message, WPARAM wParam, LPARAM lParam);
  // What tells one selection from another after the list's own range selection.
  struct SelectionMark {
    LRESULT count;
    LRESULT current;
    LRESULT anchor;
    bool operator==(const SelectionMark &) const = default;
  };
  SelectionMark MarkSelection() const;
  // A Shift key the list handles itself, with drawing paused.
  LRESULT SelectRangeAsTheListDoes(UINT message, WPARAM wParam, LPARAM lParam);
  // A range key that selects every item, done as SelectAll does; false for any other.
  bool SelectEverythingTo(WPARAM key, LRESULT anchor);
  LRESULT RaiseKeyDown(WPARAM wParam, LPARAM lParam);
  void RaiseMouseDown(MouseButton button, WPARAM keys, LPARAM point);

  // The items and how they show: their names stand one after another in names_.
  NameArena names_;
  std::vector<ItemRecord> items_;
  ListItemCollection listItems_;
  LabelFormat labelFormat_ = nullptr;
  std::vector<double> columnWidths_; // in HIMETRIC units
  ViewMode view_ = ViewMode::List;
  // What the control knows of them.
  bool countStale_ = false; // items were added since the control last learnt the count
  bool syncingCount_ = false;
  bool metricsTaken_ = false;     // the control has measured its items once
  std::size_t measuredItems_ = 0; // the items whose label widths are in widestLabel_
  // Counts the changes of font and label format: a label measure made at one count measures as
  // the list does while the count stays.
  std::uint64_t labelLooks_ = 0;
  std::uint64_t labelMeasureLooks_ = 0; // the count when the last label measure was made
  int widestLabel_ = 0;
  int listColumnWidth_ = 0;
  WNDPROC ownProcedure_ = nullptr; // the list class's procedure, for Ask
  // What the user is doing to them.
  int codeChanges_ = 0;
  int redrawPauses_ = 0;
  int keysInProgress_ = 0;
  bool keyChangedSelection_ = false;
  bool keyTaken_ = false; // a KeyDown handler took the key: its character goes nowhere
  // The label tip.
  HWND labelTip_ = nullptr;
  int tipItem_ = -1;     // the item under the mouse
  std::wstring tipText_; // the tip keeps a pointer to it
};
