// The ways out of a dialog, driven through the real window: Open with a selection, Open with
// none, Cancel and the close box, the host's quit message, and several dialogs in a row.
#include "tests/dialog_handlers/show_open_fixture.h"

#include <commctrl.h>

#include <thread>

namespace {
const std::wstring kNoFiles = L"No Files Selected";

class WaysOutTest : public ShowOpenTest {
protected:
  void SetUp() override {
    folder_.AddFile(L"b.txt");
    folder_.AddFile(L"a.txt");
    folder_.AddFolder(L"docs");
    ShowOpenTest::SetUp();
  }
  // The path of an entry as the host gets it: the folder shown, then the name as it is on disk.
  std::wstring PathOf(const std::wstring &name) const { return ShownFolder() + L"\\" + name; }
};

bool ButtonUp(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }

TEST_F(WaysOutTest, OpenStoresTheSelectedPathsInListOrderAndTheBoxShowsThem) {
  std::wstring shownText;
  const HRESULT shown = ShowOpen({
      Do([](const DialogWindows &w) { ClickItem(w.LV, PositionOf(w.LV, L"B.txt")); }),
      Do([](const DialogWindows &w) { ClickItem(w.LV, PositionOf(w.LV, L"A.txt"), MK_CONTROL); }),
      Do([&](const DialogWindows &w) {
        shownText = TextOf(w.txtFilename);
        PressButton(w.cmdOpen);
      }),
  });
  EXPECT_EQ(shown, S_OK);
  EXPECT_EQ(shownText, PathOf(L"a.txt") + L" " + PathOf(L"b.txt"));
  const DialogResults results = Results();
  EXPECT_EQ(results.cancelled, VARIANT_FALSE);
  EXPECT_EQ(results.fileCount, 2);
  ASSERT_EQ(results.filesRead, S_OK);
  EXPECT_EQ(results.lowerBound, 1);
  EXPECT_EQ(results.files, (std::vector<std::wstring>{PathOf(L"a.txt"), PathOf(L"b.txt")}));
}

TEST_F(WaysOutTest, ASelectedFolderIsStoredAsItsFullPath) {
  ShowOpen({
      Do([](const DialogWindows &w) { ClickItem(w.LV, PositionOf(w.LV, L"Docs")); }),
      Do([](const DialogWindows &w) { PressButton(w.cmdOpen); }),
  });
  EXPECT_EQ(Results().files, std::vector<std::wstring>{PathOf(L"docs")});
}

TEST_F(WaysOutTest, OpenWithNothingSelectedShowsItsMessageAndTheDialogStaysOpen) {
  bool stillOpen = false;
  bool buttonUp = false;
  ShowOpen({
      Do([](const DialogWindows &w) { PressButton(w.cmdOpen); }),
      [](const DialogWindows &w) { return IsWindowEnabled(w.form) != FALSE; }, // the box has gone
      Do([&](const DialogWindows &w) {
        stillOpen = IsWindowVisible(w.form) != FALSE;
        buttonUp = ButtonUp(w.cmdOpen);
        PressButton(w.cmdCanc);
      }),
  });
  EXPECT_EQ(boxes_.TakeTexts(), std::vector<std::wstring>{kNoFiles});
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(buttonUp);
  const DialogResults results = Results();
  EXPECT_EQ(results.cancelled, VARIANT_TRUE);
  EXPECT_EQ(results.fileCount, 0);
  EXPECT_EQ(results.filesRead, static_cast<HRESULT>(0x800A0009)); // nothing was stored
}

TEST_F(WaysOutTest, CancelAndTheCloseBoxMarkTheDialogCancelledAndStoreNothing) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    ShowOpen({
        Do([](const DialogWindows &w) { ClickItem(w.LV, PositionOf(w.LV, L"A.txt")); }),
        Do([closeBox](const DialogWindows &w) {
          if (closeBox) {
            CloseWithCloseBox(w.form);
          } else {
            PressButton(w.cmdCanc);
          }
        }),
    });
    const DialogResults results = Results();
    EXPECT_EQ(results.cancelled, VARIANT_TRUE);
    EXPECT_EQ(results.fileCount, 0);
    EXPECT_TRUE(results.files.empty());
  }
}

// A host that ends its program while the dialog is open (its own code posting the quit, or another
// of its threads): the dialog ends as Cancel ends it, so a host that reads the names only when
// not Cancelled reads none, and the quit reaches the host's own loop once, with its code.
TEST_F(WaysOutTest, AQuitMessageEndsTheDialogAsCancelledAndReachesTheHostsLoop) {
  const DWORD hostThread = GetCurrentThreadId();
  for (const bool fromOtherThread : {false, true}) {
    SCOPED_TRACE(fromOtherThread ? "posted by another thread" : "PostQuitMessage");
    const HRESULT shown = ShowOpen({
        Do([](const DialogWindows &w) { ClickItem(w.LV, PositionOf(w.LV, L"A.txt")); }),
        Do([&](const DialogWindows &) {
          if (fromOtherThread) {
            std::thread([hostThread] { PostThreadMessageW(hostThread, WM_QUIT, 42, 0); }).join();
          } else {
            PostQuitMessage(42);
          }
        }),
    });
    EXPECT_EQ(shown, S_OK);
    MSG quit{};
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the host's loop gets the quit";
    EXPECT_EQ(quit.wParam, 42u);
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "once";
    const DialogResults results = Results();
    EXPECT_EQ(results.cancelled, VARIANT_TRUE);
    EXPECT_EQ(results.fileCount, 0);
    EXPECT_EQ(results.filesRead, static_cast<HRESULT>(0x800A0009)); // no names
  }
}

TEST_F(WaysOutTest, EveryDialogStartsWithNoResults) {
  const auto open = [](const wchar_t *name) {
    return std::vector<DialogStep>{
        Do([name](const DialogWindows &w) { ClickItem(w.LV, PositionOf(w.LV, name)); }),
        Do([](const DialogWindows &w) { PressButton(w.cmdOpen); }),
    };
  };
  ShowOpen(open(L"A.txt"));
  ShowOpen(open(L"B.txt"));
  DialogResults results = Results();
  EXPECT_EQ(results.files, std::vector<std::wstring>{PathOf(L"b.txt")});
  EXPECT_EQ(results.fileCount, 1);

  ShowOpen({Do([](const DialogWindows &w) { PressButton(w.cmdCanc); })});
  EXPECT_EQ(Results().cancelled, VARIANT_TRUE);
  ShowOpen(open(L"A.txt"));
  results = Results();
  EXPECT_EQ(results.cancelled, VARIANT_FALSE);
  EXPECT_EQ(results.files, std::vector<std::wstring>{PathOf(L"a.txt")});
}

TEST_F(WaysOutTest, TheWindowOpensAtDialogXAndYWithDialogCaption) {
  ASSERT_EQ(control_->put_DialogX(1500), S_OK);
  ASSERT_EQ(control_->put_DialogY(750), S_OK);
  RECT rect{};
  std::wstring caption;
  ShowOpen({Do([&](const DialogWindows &w) {
    GetWindowRect(w.form, &rect);
    caption = TextOf(w.form);
    PressButton(w.cmdCanc);
  })});
  const HDC screen = GetDC(nullptr);
  const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
  const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(rect.left, MulDiv(1500, dpiX, 1440));
  EXPECT_EQ(rect.top, MulDiv(750, dpiY, 1440));
  EXPECT_EQ(caption, L"Pick files");
}

// Where DialogX and DialogY would put part of the window outside the work area, it moves just
// inside: a modal window nobody can see leaves the host looking hung.
TEST_F(WaysOutTest, AWindowPositionOffTheScreenMovesJustInsideTheWorkArea) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT work = monitor.rcWork;
  const HDC screen = GetDC(nullptr);
  const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
  const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  constexpr LONG kHighest = 0x7FFFFFFF;
  constexpr LONG kLowest = -0x7FFFFFFF - 1;
  // Where the window's left (or top) edge must be, given its width (or height): "exact" is the
  // position asked for, in pixels.
  enum class Edge { Exact, Low, High };
  struct PositionCase {
    LONG x, y;
    Edge left, top;
  };
  const PositionCase cases[] = {
      {0, 0, Edge::Exact, Edge::Exact},
      {1500, 750, Edge::Exact, Edge::Exact},
      {kHighest, kHighest, Edge::High, Edge::High},
      {kLowest, kLowest, Edge::Low, Edge::Low},
      {30000, -30000, Edge::High, Edge::Low},
      {-30000, 30000, Edge::Low, Edge::High},
      {-15, 0, Edge::Low, Edge::Exact},
      {0, 30000, Edge::Exact, Edge::High},
  };
  for (const PositionCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "DialogX " << c.x << ", DialogY " << c.y);
    ASSERT_EQ(control_->put_DialogX(c.x), S_OK);
    ASSERT_EQ(control_->put_DialogY(c.y), S_OK);
    RECT rect{};
    ShowOpen({Do([&](const DialogWindows &w) {
      GetWindowRect(w.form, &rect);
      PressButton(w.cmdCanc);
    })});
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    const auto expected = [](Edge edge, LONG exact, LONG low, LONG high, LONG size) {
      return edge == Edge::Exact ? exact : edge == Edge::Low ? low : high - size;
    };
    EXPECT_EQ(rect.left, expected(c.left, MulDiv(c.x, dpiX, 1440), work.left, work.right, width));
    EXPECT_EQ(rect.top, expected(c.top, MulDiv(c.y, dpiY, 1440), work.top, work.bottom, height));
    EXPECT_EQ(GetLong(&_NormDialog::get_DialogX), c.x) << "the settings keep what the host set";
  }
}

TEST_F(WaysOutTest, ShowOpenWhileTheDialogIsOpenIsRefused) {
  HRESULT nested = S_OK;
  std::wstring description;
  ShowOpen({Do([&](const DialogWindows &w) {
    nested = control_->ShowOpen();
    ComPtr<IErrorInfo> error;
    if (GetErrorInfo(0, error.put()) == S_OK) {
      UniqueBstr text;
      error->GetDescription(text.put());
      description = std::wstring(text.view());
    }
    PressButton(w.cmdCanc);
  })});
  EXPECT_EQ(nested, E_UNEXPECTED);
  EXPECT_FALSE(description.empty());
  EXPECT_EQ(Results().cancelled, VARIANT_TRUE);
}
} // namespace
