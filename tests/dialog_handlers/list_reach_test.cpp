// Every item of the real dialog's list within reach, whatever the length of the names, and the
// list showing its first item at the top left after every way of listing a folder.
#include "tests/dialog_handlers/show_open_fixture.h"

#include "helpers/letter_case.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <tuple>

namespace {

// Names of 74 and 255 characters (the longest a file system takes), in proper case already.
std::wstring LongName(std::size_t length, wchar_t first) {
  std::wstring name = std::wstring(1, first) + L" long name";
  while (name.size() < length - 4) {
    name += L" and more";
  }
  name.resize(length - 4, L'x');
  return name + L".txt";
}

// A folder holding files whose names are too long for a path of MAX_PATH characters.
void AddLongNamedFile(const TempFolder &folder, const std::wstring &relative) {
  CheckWin32(CreateEmptyFile(L"\\\\?\\" + folder.Path() + L"\\" + relative), "CreateFileW");
}

RECT ClientOf(HWND list) {
  RECT client{};
  GetClientRect(list, &client);
  if ((GetWindowLongW(list, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT) {
    RECT header{};
    GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
    client.top = header.bottom - header.top;
  }
  return client;
}

bool Inside(const RECT &inner, const RECT &outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Where an item lies once brought into view: wholly inside the list's client area in list
// view; in report view its row between the header and the bottom edge, from the left edge on
// (the row is the column's width, a few pixels wider than the list).
bool InView(HWND list, int position) {
  const RECT client = ClientOf(list);
  RECT item = ItemRect(list, position);
  if ((GetWindowLongW(list, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT) {
    item.right = std::min(item.right, client.right);
  }
  return Inside(item, client);
}

// Names of the folders that first left items out of reach: short names with one long name
// among them, where the folder's order puts it, so that the list measures a short first item.
std::vector<std::wstring> Numbered(int last, int longAt, const std::wstring &longName) {
  std::vector<std::wstring> names;
  for (int i = 1; i <= last; ++i) {
    wchar_t number[8];
    swprintf(number, 8, L"f%02d", i);
    names.push_back(i == longAt ? longName : std::wstring(number) + L".txt");
  }
  return names;
}

const std::wstring kLongFifth = L"f05 the one file whose name is long enough to need its own wide column.txt";

std::wstring NameOfLength(const std::wstring &start, std::size_t length) {
  std::wstring name = start;
  while (name.size() < length - 4) {
    name += L" and more";
  }
  name.resize(length - 4, L'x');
  return name + L".txt";
}

struct ReachCase {
  const char *name;
  std::vector<std::wstring> files;
};

void PrintTo(const ReachCase &test, std::ostream *out) { *out << test.name; }

const std::vector<ReachCase> kReachFolders = {
    // The long name sorts first: the list measures it before the others.
    {"LongNamesFirstAmongNine",
     {L"track 12.mp3", L"track 13.mp3", L"track 14.mp3", L"track 15.mp3", L"track 16.mp3", L"track 17.mp3",
      L"track 18.mp3", LongName(74, L'M'), LongName(255, L'N')}},
    // Eight items: one column too many for the list's height once the long one sets the width.
    {"ALongFifthAmongEight", Numbered(8, 5, kLongFifth)},
    {"ALongFifthAmongThirtyOne", Numbered(31, 5, kLongFifth)},
    {"A200CharacterNameAmongFortyThree", Numbered(43, 22, NameOfLength(L"f22 a name of two hundred characters", 200))},
    {"ALongNameLastAmongTwenty", Numbered(20, 20, NameOfLength(L"f20 the last and longest", 120))},
};

// What the user can see of the list, or why an item was out of it.
std::string Where(HWND list, int position) {
  const RECT client = ClientOf(list);
  const RECT item = ItemRect(list, position);
  SCROLLINFO bar{};
  bar.cbSize = sizeof(bar);
  bar.fMask = SIF_ALL;
  GetScrollInfo(list, SB_HORZ, &bar);
  return "item " + std::to_string(position) + " at " + std::to_string(item.left) + "," + std::to_string(item.top) +
         "-" + std::to_string(item.right) + "," + std::to_string(item.bottom) + ", client " +
         std::to_string(client.right) + "x" + std::to_string(client.bottom) + ", scroll range " +
         std::to_string(bar.nMin) + ".." + std::to_string(bar.nMax) + " page " + std::to_string(bar.nPage) + " at " +
         std::to_string(bar.nPos);
}

int Focused(HWND list) {
  return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

// A key handled at once by the list, as its window gets it from the input queue.
void SendKey(HWND list, UINT key) {
  const auto scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  SendMessageW(list, WM_KEYDOWN, key, 1 | (scan << 16));
  SendMessageW(list, WM_KEYUP, key, 1 | (scan << 16) | (3 << 30));
}

// The wheel turned towards the user (or away, for a negative count), one message a notch as the
// mouse sends them.
void TurnWheel(HWND list, int notches) {
  RECT window{};
  GetWindowRect(list, &window);
  const LPARAM at = MAKELPARAM((window.left + window.right) / 2, (window.top + window.bottom) / 2);
  const auto delta = static_cast<WORD>(static_cast<short>(notches > 0 ? -WHEEL_DELTA : WHEEL_DELTA));
  for (int notch = 0; notch < std::abs(notches); ++notch) {
    SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), at);
  }
}

class ItemReach : public ShowOpenTest, public testing::WithParamInterface<std::tuple<ReachCase, bool>> {
protected:
  void SetUp() override {
    for (const std::wstring &name : std::get<0>(GetParam()).files) {
      AddLongNamedFile(folder_, name);
    }
    ShowOpenTest::SetUp();
  }
  void TearDown() override {
    // The tree is removed with paths the system takes at any length.
    for (const std::wstring &name : std::get<0>(GetParam()).files) {
      DeleteFileW((L"\\\\?\\" + folder_.Path() + L"\\" + name).c_str());
    }
  }
};

// Every item brought into view by each way a user or a host has of getting there lies wholly
// inside the list's client area: its rectangle, not only the point a click goes to.
TEST_P(ItemReach, EveryItemComesIntoViewEveryWayAndTakesAClick) {
  const std::vector<std::wstring> &files = std::get<0>(GetParam()).files;
  const bool reportView = std::get<1>(GetParam());
  const int count = static_cast<int>(files.size());
  std::vector<std::wstring> texts;
  std::vector<std::wstring> shown;
  std::vector<std::string> faults;
  const auto expectInView = [&](HWND list, int position, const std::string &how) {
    if (!InView(list, position)) {
      faults.push_back(how + ": " + Where(list, position));
    }
  };
  const auto expectFocusedInView = [&](HWND list, int position, const std::string &how) {
    if (Focused(list) != position) {
      faults.push_back(how + ": the focus on item " + std::to_string(Focused(list)) + ", not " +
                       std::to_string(position));
    } else {
      expectInView(list, position, how);
    }
  };
  std::vector<DialogStep> steps;
  steps.push_back(Do([&](const DialogWindows &w) {
    if (reportView) {
      PressButton(w.cmdReport);
    }
  }));
  steps.push_back(Do([&](const DialogWindows &w) { texts = ItemTexts(w.LV); }));
  // The mouse: each item brought into view by the host, then clicked where it shows.
  for (int position = 0; position <= count; ++position) {
    steps.push_back(Do([&, position](const DialogWindows &w) {
      if (position > 0) {
        if (SelectedPositions(w.LV) != std::vector<int>{position - 1}) {
          faults.push_back("a click did not select " + Where(w.LV, position - 1));
        }
        shown.push_back(TextOf(w.txtFilename));
      }
      if (position < count) {
        SendMessageW(w.LV, LVM_ENSUREVISIBLE, static_cast<WPARAM>(position), FALSE);
        expectInView(w.LV, position, "LVM_ENSUREVISIBLE");
        ClickItem(w.LV, position);
      }
    }));
  }
  // The keys, the wheel and the scroll bar, each from the first item.
  steps.push_back(Do([&](const DialogWindows &w) {
    SetFocus(w.LV);
    SendKey(w.LV, VK_HOME);
    expectFocusedInView(w.LV, 0, "Home");
    for (int position = 1; position < count; ++position) {
      SendKey(w.LV, VK_DOWN);
      expectFocusedInView(w.LV, position, "Down");
    }
    SendKey(w.LV, VK_HOME);
    SendKey(w.LV, VK_END);
    expectFocusedInView(w.LV, count - 1, "End");
    SendKey(w.LV, VK_HOME);
    expectFocusedInView(w.LV, 0, "Home after End");
    for (int press = 0; press < count && Focused(w.LV) < count - 1; ++press) {
      SendKey(w.LV, VK_NEXT);
      expectInView(w.LV, Focused(w.LV), "Page Down");
    }
    expectFocusedInView(w.LV, count - 1, "Page Down to the end");
    for (int press = 0; press < count && Focused(w.LV) > 0; ++press) {
      SendKey(w.LV, VK_PRIOR);
      expectInView(w.LV, Focused(w.LV), "Page Up");
    }
    expectFocusedInView(w.LV, 0, "Page Up to the start");
    if (!reportView) {
      // In list view Right goes a column on, as far as there is one.
      for (int before = -1; before != Focused(w.LV);) {
        before = Focused(w.LV);
        SendKey(w.LV, VK_RIGHT);
        expectInView(w.LV, Focused(w.LV), "Right");
      }
      SendKey(w.LV, VK_HOME);
    }
    TurnWheel(w.LV, count);
    expectInView(w.LV, count - 1, "the wheel turned to the end");
    TurnWheel(w.LV, -count);
    expectInView(w.LV, 0, "the wheel turned back");
    const int bar = reportView ? WM_VSCROLL : WM_HSCROLL;
    for (int page = 0; page < count; ++page) {
      SendMessageW(w.LV, bar, SB_PAGEDOWN, 0);
    }
    expectInView(w.LV, count - 1, "the scroll bar paged to the end");
    for (int line = 0; line < count; ++line) {
      SendMessageW(w.LV, bar, SB_LINEUP, 0);
    }
    expectInView(w.LV, 0, "the scroll bar's arrow back to the start");
    for (int line = 0; line < count; ++line) {
      SendMessageW(w.LV, bar, SB_LINEDOWN, 0);
    }
    expectInView(w.LV, count - 1, "the scroll bar's arrow to the end");
    PressButton(w.cmdCanc);
  }));
  ShowOpen(std::move(steps));

  ASSERT_EQ(static_cast<int>(texts.size()), count);
  std::string firstFaults;
  for (std::size_t i = 0; i < faults.size() && i < 5; ++i) {
    firstFaults += "\n  " + faults[i];
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first:" << firstFaults;
  ASSERT_EQ(shown.size(), texts.size());
  std::vector<std::wstring> expected;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The box gives the names as listed, the list their proper case.
    expected.push_back(UpperCase(ShownFolder() + L"\\" + texts[i]));
    shown[i] = UpperCase(shown[i]);
  }
  EXPECT_EQ(shown, expected) << "the box after each click";
}

INSTANTIATE_TEST_SUITE_P(Folders, ItemReach, testing::Combine(testing::ValuesIn(kReachFolders), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<ReachCase, bool>> &info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "InReportView" : "InListView");
                         });

// The reach tests run again at 120 and 144 DPI, each in a prefix of its own (run_at_dpi.sh): a
// setting that did not take must not pass as that DPI.
TEST(ItemReachAtThisDpi, TheScreenHasTheDpiTheRunAskedFor) {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  const char *expected = std::getenv("NORMDIALOG_EXPECTED_DPI");
  EXPECT_EQ(dpi, expected != nullptr ? std::atoi(expected) : 96);
}

// The first item at the top left: the list scrolled to its start in both directions.
bool FirstItemAtTopLeft(HWND list) {
  const RECT client = ClientOf(list);
  const RECT first = ItemRect(list, 0);
  return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0 && first.left == client.left && first.top == client.top;
}

// Scrolled as far as it goes, so that a listing has something to put right.
void ScrollToTheEnd(HWND list) {
  SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) - 1), FALSE);
  SendMessageW(list, WM_HSCROLL, SB_RIGHT, 0);
}

struct ListingCase {
  const char *name;
  const wchar_t *start;  // the folder the dialog opens in, under the test's folder
  const wchar_t *listed; // the folder listed in the end
  bool reportView;
  std::function<void(const DialogWindows &, const std::wstring &folder)> list; // none: the opening
};

void PrintTo(const ListingCase &test, std::ostream *out) { *out << test.name; }

// The folder holds a sub-folder and many long names; so does the sub-folder.
class TopInView : public ShowOpenTest, public testing::WithParamInterface<ListingCase> {
protected:
  void SetUp() override {
    folder_.AddFolder(L"sub");
    for (int i = 0; i < 40; ++i) {
      const std::wstring name = LongName(i % 2 == 0 ? 74 : 255, static_cast<wchar_t>(L'A' + i % 26));
      const std::wstring numbered = std::to_wstring(10 + i) + name.substr(2);
      AddLongNamedFile(folder_, numbered);
      AddLongNamedFile(folder_, L"sub\\" + numbered);
      longNames_.push_back(numbered);
    }
    ShowOpenTest::SetUp();
  }
  void TearDown() override {
    for (const std::wstring &name : longNames_) {
      DeleteFileW((L"\\\\?\\" + folder_.Path() + L"\\" + name).c_str());
      DeleteFileW((L"\\\\?\\" + folder_.Path() + L"\\sub\\" + name).c_str());
    }
  }
  std::vector<std::wstring> longNames_;
};

TEST_P(TopInView, TheListShowsItsFirstItemAtTheTopLeftAfterTheListing) {
  const ListingCase &test = GetParam();
  PutText(&_NormDialog::put_Filter, L"All|*.*|Text|*.txt");
  PutText(&_NormDialog::put_InitDir, folder_.Path() + test.start);
  bool atStart = false;
  std::wstring listed;
  std::vector<DialogStep> steps;
  if (test.list) {
    steps.push_back(Do([&](const DialogWindows &w) {
      if (test.reportView) {
        PressButton(w.cmdReport);
      }
    }));
    steps.push_back(Do([&](const DialogWindows &w) {
      ScrollToTheEnd(w.LV);
      test.list(w, ShownFolder());
    }));
  }
  steps.push_back(Do([&](const DialogWindows &w) {
    listed = TextOf(w.cboPath);
    atStart = FirstItemAtTopLeft(w.LV);
    PressButton(w.cmdCanc);
  }));
  ShowOpen(std::move(steps));
  EXPECT_EQ(listed, ShownFolder() + test.listed);
  EXPECT_TRUE(atStart);
}

const std::vector<ListingCase> kListings = {
    {"Opening", L"", L"", false, nullptr},
    {"PathList", L"", L"", false,
     [](const DialogWindows &w, const std::wstring &folder) {
       const std::vector<std::wstring> paths = ComboItems(w.cboPath);
       ChooseComboItem(w.cboPath, static_cast<int>(std::find(paths.begin(), paths.end(), folder) - paths.begin()));
     }},
    {"UpOneLevel", L"\\sub", L"", false, [](const DialogWindows &w, const std::wstring &) { PressButton(w.cmdBack); }},
    {"UpOneLevelInReportView", L"\\sub", L"", true,
     [](const DialogWindows &w, const std::wstring &) { PressButton(w.cmdBack); }},
    {"FolderDoubleClick", L"", L"\\sub", false,
     [](const DialogWindows &w, const std::wstring &) {
       const int sub = PositionOf(w.LV, L"Sub");
       SendMessageW(w.LV, LVM_ENSUREVISIBLE, static_cast<WPARAM>(sub), FALSE);
       DoubleClickItem(w.LV, sub);
     }},
    {"FilterChange", L"\\sub", L"\\sub", false,
     [](const DialogWindows &w, const std::wstring &) { ChooseComboItem(w.cboFilter, 1); }},
    {"F5InReportView", L"\\sub", L"\\sub", true,
     [](const DialogWindows &w, const std::wstring &) { PressKey(w.LV, VK_F5); }},
};

INSTANTIATE_TEST_SUITE_P(Listings, TopInView, testing::ValuesIn(kListings),
                         [](const testing::TestParamInfo<ListingCase> &info) { return info.param.name; });

} // namespace

namespace {
class FileNameBox : public ShowOpenTest {
protected:
  void SetUp() override {
    for (int i = 0; i < 5'000; ++i) {
      folder_.AddFile(L"File " + std::to_wstring(10'000 + i) + L".txt");
    }
    ShowOpenTest::SetUp();
  }
};

// The edit control's own limit (30,000 characters) left the box blank at a few thousand paths.
TEST_F(FileNameBox, AShiftClickSelectingFiveThousandItemsShowsEveryPath) {
  std::wstring shown;
  std::vector<std::wstring> texts;
  ShowOpen({
      Do([](const DialogWindows &w) { ClickItem(w.LV, 0); }),
      Do([](const DialogWindows &w) {
        SendMessageW(w.LV, LVM_ENSUREVISIBLE, 4'999, FALSE);
        ClickItem(w.LV, 4'999, MK_SHIFT);
      }),
      Do([&](const DialogWindows &w) {
        shown = TextOf(w.txtFilename);
        texts = ItemTexts(w.LV);
        PressButton(w.cmdCanc);
      }),
  });
  ASSERT_EQ(texts.size(), 5'000u);
  std::wstring expected;
  for (const std::wstring &text : texts) {
    expected += (expected.empty() ? L"" : L" ") + ShownFolder() + L"\\" + text;
  }
  EXPECT_GT(expected.size(), 30'000u);
  EXPECT_EQ(shown.size(), expected.size());
  EXPECT_TRUE(shown == expected);
}
} // namespace
