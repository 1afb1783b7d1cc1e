// A name too long for the list's column, which the list cuts with "...", shown whole in a tip when
// the mouse rests on it, in both views, and whole in what the list tells screen readers. The tip
// stays on the item's monitor: a name wider than the screen wraps, so its end is seen.
#include "tests/dialog_handlers/show_open_fixture.h"

#include "win/automation.h"

#include <oleacc.h>

#include <array>
#include <string>

namespace {

// A name far wider than the list's 380 pixels, in proper case already.
const std::wstring kLongName = L"A Name Long Enough To Be Cut Short In Either View Of The List, Whatever The Font And "
                               L"Whatever The Screen It Is Shown On.txt";
// One of 231 characters, wider than the whole screen in one line.
const std::wstring kScreenWideName =
    L"Recording Of The Evening Concert In The Old Town Hall, Part One Of Three, With The Orchestra And Choir, "
    L"Remastered From The Original Tapes In Full Length, Including The Applause, The Announcements And The "
    L"Encore Pieces Of 1987b.wav";

struct ViewCase {
  const char *name;
  HWND DialogWindows::*viewButton;
  const std::wstring *longName;
};

void PrintTo(const ViewCase &test, std::ostream *out) { *out << test.name; }

// The width of the text in one line, in the tip's own font, and the height of a line.
SIZE OneLineExtent(HWND tip, const std::wstring &text) {
  SIZE extent{};
  HDC dc = GetDC(tip);
  const HGDIOBJ before = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(tip, WM_GETFONT, 0, 0)));
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, before);
  ReleaseDC(tip, dc);
  return extent;
}

RECT WorkAreaOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

class WholeNameOnHover : public ShowOpenTest, public testing::WithParamInterface<ViewCase> {
protected:
  void SetUp() override {
    folder_.AddFile(L"a.txt");
    folder_.AddFile(*GetParam().longName);
    ShowOpenTest::SetUp();
  }
};

// The mouse's own input, as the system delivers it to the window under it.
void MoveMouseTo(POINT screen) {
  INPUT move{};
  move.type = INPUT_MOUSE;
  move.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  move.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &move, sizeof(move));
}

struct ShownTip {
  HWND window = nullptr;
  std::wstring text;
};

BOOL CALLBACK FindShownTip(HWND window, LPARAM found) {
  std::array<wchar_t, 64> className{};
  GetClassNameW(window, className.data(), static_cast<int>(className.size()));
  if (std::wstring(className.data()) != TOOLTIPS_CLASSW || !IsWindowVisible(window)) {
    return TRUE;
  }
  auto &tip = *reinterpret_cast<ShownTip *>(found);
  tip.window = window;
  tip.text = TextOf(window);
  return FALSE;
}

// The name a screen reader reads for a window.
std::wstring AccessibleNameOf(HWND window) {
  ComPtr<IAccessible> object;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                        object.put_void()))) {
    return L"(no object)";
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  UniqueBstr name;
  object->get_accName(self, name.put());
  return std::wstring(name.view());
}

TEST_P(WholeNameOnHover, TheTipShowsTheWholeNameOfACutItem) {
  const ViewCase &test = GetParam();
  const std::wstring &kLongName = *test.longName;
  RECT tipRect{};
  RECT workArea{};
  RECT tipText{};
  SIZE oneLine{};
  ShownTip tip;
  std::wstring tipName;
  std::wstring itemText;
  RECT label{};
  int longItem = -1;
  bool cutShort = false;
  DWORD restingSince = 0;
  bool tipOverAShortName = false;
  ShowOpen({
      Do([&](const DialogWindows &w) { PressButton(w.*test.viewButton); }),
      [&](const DialogWindows &w) {
        // From somewhere else first: a cursor sent where it already is moves nowhere, and the
        // tip sees no mouse come to rest on the item.
        if (GetActiveWindow() != w.form) {
          SetActiveWindow(w.form);
          return false;
        }
        SetCursorPos(0, 0);
        return true;
      },
      // A name shown whole brings no tip, however long the mouse rests on it (three times the tip's
      // delay, which is the double-click time).
      Do([&](const DialogWindows &w) {
        const RECT shortLabel = ItemRect(w.LV, PositionOf(w.LV, L"A.txt"), LVIR_LABEL);
        POINT onLabel{shortLabel.left + 4, (shortLabel.top + shortLabel.bottom) / 2};
        ClientToScreen(w.LV, &onLabel);
        MoveMouseTo(onLabel);
        restingSince = GetTickCount();
      }),
      [&](const DialogWindows &) {
        ShownTip shown;
        EnumThreadWindows(GetCurrentThreadId(), FindShownTip, reinterpret_cast<LPARAM>(&shown));
        tipOverAShortName = tipOverAShortName || !shown.text.empty();
        return GetTickCount() - restingSince > 3 * GetDoubleClickTime();
      },
      Do([&](const DialogWindows &w) {
        longItem = PositionOf(w.LV, kLongName);
        std::array<wchar_t, 512> text{};
        LVITEMW item{};
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        SendMessageW(w.LV, LVM_GETITEMTEXTW, static_cast<WPARAM>(longItem), reinterpret_cast<LPARAM>(&item));
        itemText = text.data();
        label = ItemRect(w.LV, longItem, LVIR_LABEL);
        cutShort = SendMessageW(w.LV, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(kLongName.c_str())) >
                   label.right - label.left;
        POINT onLabel{label.left + 20, (label.top + label.bottom) / 2};
        ClientToScreen(w.LV, &onLabel);
        MoveMouseTo(onLabel);
      }),
      // Shown after the tip's delay: waited for, up to the time limit.
      [&](const DialogWindows &w) {
        EnumThreadWindows(GetCurrentThreadId(), FindShownTip, reinterpret_cast<LPARAM>(&tip));
        if (tip.text != kLongName) {
          return false;
        }
        tipName = AccessibleNameOf(tip.window);
        GetWindowRect(tip.window, &tipRect);
        GetClientRect(tip.window, &tipText);
        workArea = WorkAreaOf(w.LV);
        oneLine = OneLineExtent(tip.window, kLongName);
        return true;
      },
      Do([](const DialogWindows &w) { PressButton(w.cmdCanc); }),
  });
  EXPECT_GE(longItem, 0);
  EXPECT_TRUE(cutShort) << "the list shows the name cut short";
  EXPECT_FALSE(tipOverAShortName) << "a name shown whole brought a tip";
  EXPECT_EQ(itemText, kLongName) << "the list tells its whole name";
  EXPECT_EQ(tip.text, kLongName) << "a tip came up with the whole name";
  EXPECT_EQ(tipName, kLongName) << "and screen readers read it";
  // All of it on the screen: inside the work area of the item's monitor, wrapped where one line
  // is wider than that.
  EXPECT_GE(tipRect.left, workArea.left);
  EXPECT_LE(tipRect.right, workArea.right) << "the tip runs past the monitor's right edge";
  EXPECT_GE(tipRect.top, workArea.top);
  EXPECT_LE(tipRect.bottom, workArea.bottom);
  if (oneLine.cx > workArea.right - workArea.left) {
    EXPECT_GE(tipText.bottom - tipText.top, 2 * oneLine.cy) << "a name wider than the screen wraps";
  }
}

INSTANTIATE_TEST_SUITE_P(Views, WholeNameOnHover,
                         testing::Values(ViewCase{"ListView", &DialogWindows::cmdList, &kLongName},
                                         ViewCase{"ReportView", &DialogWindows::cmdReport, &kLongName},
                                         ViewCase{"ListViewScreenWide", &DialogWindows::cmdList, &kScreenWideName},
                                         ViewCase{"ReportViewScreenWide", &DialogWindows::cmdReport, &kScreenWideName}),
                         [](const testing::TestParamInfo<ViewCase> &info) { return info.param.name; });

} // namespace
