// Switching the list's view: the control's style for each, and what a switch keeps.
#include "dialog/toolkit/list_view.h"
#include "dialog/toolkit/window_values.h"

#include <vector>

DWORD ListView::ViewStyleOf(ViewMode view) {
  switch (view) {
  case ViewMode::Icon:
    return LVS_ICON;
  case ViewMode::SmallIcon:
    return LVS_SMALLICON;
  case ViewMode::Report:
    return LVS_REPORT;
  case ViewMode::List:
    break;
  }
  return LVS_LIST;
}

void ListView::SetView(ViewMode view) {
  const bool sameView = view == view_;
  view_ = view;
  if (hWnd() == nullptr)
    return;
  // An empty list already in the view (as the window was made) has nothing to change or put back.
  if (sameView && items_.empty() && Send(LVM_GETITEMCOUNT, 0, 0) == 0 &&
      static_cast<DWORD>(WindowValue(hWnd(), GWL_STYLE) & LVS_TYPEMASK) == ViewStyleOf(view))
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
  // A style read as 0 (a failure) would leave the list without WS_CHILD and WS_VISIBLE.
  const LONG_PTR style = WindowValue(hWnd(), GWL_STYLE);
  const CodeChange change(*this);
  const RedrawPause pause(*this);
  Send(LVM_SETITEMCOUNT, 0, LVSICF_NOSCROLL);
  SetWindowValue(hWnd(), GWL_STYLE, (style & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | ViewStyleOf(view));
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
}
