// Every item of the real dialog's list within reach, whatever the length of the names, and the
// list showing its first item at the top left after every way of listing a folder.
#include "tests/dialog_handlers/show_open_fixture.h"

#include "helpers/letter_case.h"

#include <algorithm>
#include <string>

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

struct ReachCase {
  const char *name;
  int files;
  bool reportView;
};

void PrintTo(const ReachCase &test, std::ostream *out) { *out << test.name; }

class ItemReach : public ShowOpenTest, public testing::WithParamInterface<ReachCase> {
protected:
  void SetUp() override {
    const ReachCase &test = GetParam();
    for (int i = 2; i < test.files; ++i) {
      folder_.AddFile(L"track " + std::to_wstring(10 + i) + L".mp3");
    }
    AddLongNamedFile(folder_, LongName(74, L'M'));
    AddLongNamedFile(folder_, LongName(255, L'N'));
    ShowOpenTest::SetUp();
  }
  void TearDown() override {
    // The tree is removed with paths the system takes at any length.
    for (const std::wstring &name : {LongName(74, L'M'), LongName(255, L'N')}) {
      DeleteFileW((L"\\\\?\\" + folder_.Path() + L"\\" + name).c_str());
    }
  }
};

TEST_P(ItemReach, EveryItemComesIntoViewAndTakesAClickAndTheKeysAndScrollBarReachTheLast) {
  const ReachCase &test = GetParam();
  int count = 0;
  std::vector<std::wstring> texts;
  std::vector<int> outOfView;
  std::vector<int> notSelectedByClick;
  std::vector<std::wstring> shown;
  bool lastInViewAfterEnd = false;
  bool firstInViewAfterHome = false;
  bool lastInViewAfterScrollBar = false;
  std::vector<DialogStep> steps;
  steps.push_back(Do([&](const DialogWindows &w) {
    if (test.reportView) {
      PressButton(w.cmdReport);
    }
  }));
  steps.push_back(Do([&](const DialogWindows &w) {
    texts = ItemTexts(w.LV);
    count = static_cast<int>(texts.size());
  }));
  for (int position = 0; position < test.files; ++position) {
    steps.push_back(Do([&, position](const DialogWindows &w) {
      SendMessageW(w.LV, LVM_ENSUREVISIBLE, static_cast<WPARAM>(position), FALSE);
      if (!InView(w.LV, position)) {
        outOfView.push_back(position);
      }
      ClickItem(w.LV, position);
    }));
    steps.push_back(Do([&, position](const DialogWindows &w) {
      if (SelectedPositions(w.LV) != std::vector<int>{position}) {
        notSelectedByClick.push_back(position);
      }
      shown.push_back(TextOf(w.txtFilename));
    }));
  }
  steps.push_back(Do([](const DialogWindows &w) {
    SendMessageW(w.LV, LVM_ENSUREVISIBLE, 0, FALSE);
    ClickItem(w.LV, 0);
    PressKey(w.LV, VK_END);
  }));
  steps.push_back(Do([&](const DialogWindows &w) {
    lastInViewAfterEnd = SelectedPositions(w.LV) == std::vector<int>{count - 1} && InView(w.LV, count - 1);
    PressKey(w.LV, VK_HOME);
  }));
  steps.push_back(Do([&](const DialogWindows &w) {
    firstInViewAfterHome = SelectedPositions(w.LV) == std::vector<int>{0} && InView(w.LV, 0);
    // Clicks on the scroll bar's track, a page at a time, as many as there are items.
    for (int page = 0; page < count; ++page) {
      PostMessageW(w.LV, test.reportView ? WM_VSCROLL : WM_HSCROLL, SB_PAGEDOWN, 0);
    }
  }));
  steps.push_back(Do([&](const DialogWindows &w) {
    lastInViewAfterScrollBar = InView(w.LV, count - 1);
    PressButton(w.cmdCanc);
  }));
  ShowOpen(std::move(steps));

  ASSERT_EQ(count, test.files);
  EXPECT_TRUE(outOfView.empty()) << outOfView.size() << " items stay out of view, the first " << outOfView.front();
  EXPECT_TRUE(notSelectedByClick.empty()) << notSelectedByClick.size() << " items did not take a click";
  ASSERT_EQ(shown.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The box gives the names as listed, the list their proper case.
    EXPECT_EQ(UpperCase(shown[i]), UpperCase(ShownFolder() + L"\\" + texts[i]));
  }
  EXPECT_TRUE(lastInViewAfterEnd);
  EXPECT_TRUE(firstInViewAfterHome);
  EXPECT_TRUE(lastInViewAfterScrollBar);
}

INSTANTIATE_TEST_SUITE_P(Folders, ItemReach,
                         testing::Values(ReachCase{"NineFilesInListView", 9, false},
                                         ReachCase{"ThirtyOneFilesInListView", 31, false},
                                         ReachCase{"NineFilesInReportView", 9, true},
                                         ReachCase{"ThirtyOneFilesInReportView", 31, true}),
                         [](const testing::TestParamInfo<ReachCase> &info) { return info.param.name; });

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
