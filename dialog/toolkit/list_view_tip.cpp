#include "dialog/toolkit/list_view.h"

#include "win/hresult.h"
#include "win/module.h"

#include <algorithm>
#include <optional>

// The label tip: while the mouse rests on an item whose label the list cuts short (an ellipsis in
// list view; in report view also the end the list's edge hides), a tip over the label shows the
// whole label, as the system's label tips do; screen readers read the tip's text. One tool covers
// the list; the tip asks for its text each time it comes up, and goes when the mouse moves to
// another item. A tip wider than the item's monitor wraps, and every tip stays inside the
// monitor's work area. The tip's window is made when the mouse first moves over the list: a list the
// mouse never reaches needs none, and the dialog opens without making it.

namespace {
// The gap the list leaves between a label's box and its text, on each side.
constexpr int kLabelTextMargin = 2;
constexpr UINT_PTR kTipTool = 1;

TTTOOLINFOW ListTool(HWND list, const RECT &area) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  // The list hands the tip its mouse messages (a tip's own watch would stay on the list's window
  // after the tip), and the tip lets them through where it lies over the list.
  tool.uFlags = TTF_TRANSPARENT;
  tool.hwnd = list;
  tool.uId = kTipTool;
  tool.rect = area;
  tool.hinst = ThisModule();
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  return tool;
}
} // namespace

void ListView::CreateLabelTip() {
  CloseLabelTip();
  labelTip_ =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetParent(hWnd()), nullptr, ThisModule(), nullptr);
  CheckWin32(labelTip_ != nullptr, "CreateWindowExW");
  RECT client{};
  GetClientRect(hWnd(), &client);
  TTTOOLINFOW tool = ListTool(hWnd(), client);
  CheckWin32(SendMessageW(labelTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE, "TTM_ADDTOOLW");
  // The list's font, so that the whole label reads as the cut one does.
  SendMessageW(labelTip_, WM_SETFONT, static_cast<WPARAM>(Send(WM_GETFONT, 0, 0)), FALSE);
  tipItem_ = -1;
}

void ListView::CloseLabelTip() noexcept {
  if (labelTip_ != nullptr && IsWindow(labelTip_))
    DestroyWindow(labelTip_);
  labelTip_ = nullptr;
  tipItem_ = -1;
}

// A mouse move to a point in the list's client pixels, or -1 when the items moved under the mouse
// (a new size, a scroll, another view or listing) or a click put the tip away.
void ListView::TrackLabelTip(LPARAM point) {
  if (labelTip_ == nullptr) {
    if (point == -1)
      return;
    CreateLabelTip();
  }
  int item = -1;
  if (point != -1) {
    LVHITTESTINFO hit{};
    hit.pt = POINT{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    const LRESULT position = Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (position >= 0 && position < ItemCount() && (hit.flags & LVHT_ONITEMLABEL) != 0)
      item = static_cast<int>(position);
  } else {
    RECT client{};
    GetClientRect(hWnd(), &client);
    TTTOOLINFOW tool = ListTool(hWnd(), client);
    SendMessageW(labelTip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  if (item != tipItem_) {
    // Brought up again after its delay, with the new item's text.
    tipItem_ = item;
    SendMessageW(labelTip_, TTM_POP, 0, 0);
  }
  if (point != -1) {
    MSG move{hWnd(), WM_MOUSEMOVE, 0, point, 0, {}};
    SendMessageW(labelTip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  }
}

std::optional<RECT> ListView::LabelWorkArea(int position) const {
  RECT label{};
  label.left = LVIR_LABEL;
  if (!Send(LVM_GETITEMRECT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&label)))
    return std::nullopt;
  MapWindowPoints(hWnd(), nullptr, reinterpret_cast<POINT *>(&label), 2);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromRect(&label, MONITOR_DEFAULTTONEAREST), &monitor))
    return std::nullopt;
  return monitor.rcWork;
}

bool ListView::LabelCutShort(int position) const {
  RECT label{};
  label.left = LVIR_LABEL;
  if (!Send(LVM_GETITEMRECT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&label)))
    return false;
  RECT client{};
  GetClientRect(hWnd(), &client);
  const LONG shown = std::min(label.right, client.right) - std::max(label.left, client.left);
  const std::wstring text = ItemLabel(position);
  const auto width = static_cast<LONG>(Send(LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
  return width + 2 * kLabelTextMargin > shown;
}

LRESULT ListView::LabelTipNotification(const NMHDR &header) {
  switch (header.code) {
  case TTN_GETDISPINFOW: {
    auto &info = const_cast<NMTTDISPINFOW &>(reinterpret_cast<const NMTTDISPINFOW &>(header));
    // No text, no tip: a label shown whole needs none.
    tipText_.clear();
    if (tipItem_ >= 0 && tipItem_ < ItemCount() && LabelCutShort(tipItem_)) {
      tipText_ = ItemLabel(tipItem_);
      // A name wider than the item's monitor wraps there, so that its end (the extension) is
      // seen: the tip sizes itself to its text after this answer.
      if (const std::optional<RECT> area = LabelWorkArea(tipItem_)) {
        RECT frame{};
        SendMessageW(labelTip_, TTM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&frame));
        const LONG room = (area->right - area->left) - (frame.right - frame.left);
        SendMessageW(labelTip_, TTM_SETMAXTIPWIDTH, 0, std::max<LONG>(room, 1));
      }
    }
    info.lpszText = tipText_.data();
    info.hinst = nullptr;
    return 0;
  }
  case TTN_SHOW: {
    // Over the label, its text where the cut text stands.
    RECT label{};
    label.left = LVIR_LABEL;
    if (tipItem_ < 0 || !Send(LVM_GETITEMRECT, static_cast<WPARAM>(tipItem_), reinterpret_cast<LPARAM>(&label)))
      return FALSE;
    MapWindowPoints(hWnd(), nullptr, reinterpret_cast<POINT *>(&label), 2);
    SendMessageW(labelTip_, TTM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&label));
    POINT place{label.left, label.top};
    RECT tip{};
    const std::optional<RECT> area = LabelWorkArea(tipItem_);
    if (area && GetWindowRect(labelTip_, &tip)) {
      // Kept on the item's monitor: moved left (or up) from where the label stands as far as
      // its size needs, never past the work area's start.
      place.x = std::max(area->left, std::min(place.x, area->right - (tip.right - tip.left)));
      place.y = std::max(area->top, std::min(place.y, area->bottom - (tip.bottom - tip.top)));
    }
    SetWindowPos(labelTip_, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
  }
  default:
    return 0;
  }
}
