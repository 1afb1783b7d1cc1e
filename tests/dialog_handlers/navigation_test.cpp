// Moving between folders in the real dialog: up one level, double-clicks on folders and files,
// and the path list that navigation grows.
#include "tests/dialog_handlers/file_association.h"
#include "tests/dialog_handlers/show_open_fixture.h"

#include "helpers/letter_case.h"

#include <algorithm>

namespace {
class NavigationTest : public ShowOpenTest {
protected:
  void SetUp() override {
    folder_.AddFolder(L"SUB DIR");
    folder_.AddFile(L"SUB DIR\\inner.txt");
    folder_.AddFile(L"top.txt");
    ShowOpenTest::SetUp();
  }

  // What the dialog shows at a moment.
  struct View {
    std::wstring path;
    std::vector<std::wstring> items;
    std::vector<std::wstring> paths;
    std::vector<int> selected;
  };
  static View Capture(const DialogWindows &w) {
    View view{TextOf(w.cboPath), ItemTexts(w.LV), ComboItems(w.cboPath), SelectedPositions(w.LV)};
    std::sort(view.paths.begin(), view.paths.end());
    return view;
  }
  // A path typed into the path box and listed with Enter.
  static void EnterPath(const DialogWindows &w, const std::wstring &path) {
    TypeText(w.cboPath, path);
    SetFocus(EditFieldOf(w.cboPath));
    PressKey(EditFieldOf(w.cboPath), VK_RETURN);
  }
};

TEST_F(NavigationTest, DoubleClickingAFolderListsItAndUpOneLevelComesBack) {
  View inside;
  View back;
  ShowOpen({
      Do([](const DialogWindows &w) { DoubleClickItem(w.LV, PositionOf(w.LV, L"Sub Dir")); }),
      Do([&](const DialogWindows &w) {
        inside = Capture(w);
        PressButton(w.cmdBack);
      }),
      Do([&](const DialogWindows &w) {
        back = Capture(w);
        PressButton(w.cmdCanc);
      }),
  });
  EXPECT_EQ(inside.path, ShownFolder() + L"\\SUB DIR") << "the name as it is on disk";
  EXPECT_EQ(inside.items, std::vector<std::wstring>{L"Inner.txt"});
  EXPECT_EQ(back.path, ShownFolder());
  EXPECT_EQ(back.items, (std::vector<std::wstring>{L"Sub Dir", L"Top.txt"}));
  // The folder visited joined the path list; coming back added nothing.
  EXPECT_NE(std::find(back.paths.begin(), back.paths.end(), inside.path), back.paths.end());
  EXPECT_EQ(std::count(back.paths.begin(), back.paths.end(), ShownFolder()), 1);
}

TEST_F(NavigationTest, PathsDifferingInLetterCaseShareOneEntryButATrailingBackslashMakesAnother) {
  PutText(&_NormDialog::put_InitDir, folder_.Path() + L"\\");
  View end;
  ShowOpen({
      // From "<folder>\" the double-click lists "<folder>\Sub Dir" (one backslash).
      Do([](const DialogWindows &w) { DoubleClickItem(w.LV, PositionOf(w.LV, L"Sub Dir")); }),
      Do([](const DialogWindows &w) { PressButton(w.cmdBack); }), // "<folder>": a new entry
      // Named in capitals, listed as the disk holds it: already there.
      Do([&](const DialogWindows &w) { EnterPath(w, UpperCase(ShownFolder()) + L"\\SUB DIR"); }),
      Do([](const DialogWindows &w) { PressButton(w.cmdBack); }),
      Do([&](const DialogWindows &w) {
        end = Capture(w);
        PressButton(w.cmdCanc);
      }),
  });
  // The folder named in capitals is listed as the disk holds it.
  EXPECT_EQ(end.path, ShownFolder());
  const auto countOf = [&](const std::wstring &path) { return std::count(end.paths.begin(), end.paths.end(), path); };
  EXPECT_EQ(countOf(ShownFolder() + L"\\"), 1);
  EXPECT_EQ(countOf(ShownFolder()), 1);
  EXPECT_EQ(countOf(ShownFolder() + L"\\SUB DIR"), 1);
  EXPECT_EQ(countOf(UpperCase(ShownFolder())), 0);
}

TEST_F(NavigationTest, UpOneLevelAtADriveRootDoesNothingAndAtADriveOrEmptyTextShowsTheEmptyPath) {
  PutText(&_NormDialog::put_InitDir, L"C:\\");
  View atRoot;
  View before;
  View afterDrive;
  View afterEmpty;
  ShowOpen({
      Do([](const DialogWindows &w) { ClickItem(w.LV, 0); }),
      Do([&](const DialogWindows &w) {
        before = Capture(w);
        PressButton(w.cmdBack);
      }),
      Do([&](const DialogWindows &w) {
        atRoot = Capture(w); // still listed as before, the selection kept
        EnterPath(w, L"C:");
      }),
      Do([](const DialogWindows &w) { PressButton(w.cmdBack); }),
      Do([&](const DialogWindows &w) {
        afterDrive = Capture(w);
        PressButton(w.cmdBack);
      }),
      Do([&](const DialogWindows &w) {
        afterEmpty = Capture(w);
        PressButton(w.cmdCanc);
      }),
  });
  ASSERT_FALSE(before.items.empty());
  EXPECT_EQ(atRoot.items, before.items);
  EXPECT_EQ(atRoot.selected, std::vector<int>{0});
  EXPECT_EQ(atRoot.path, L"C:\\");
  EXPECT_EQ(afterDrive.path, L"");
  EXPECT_EQ(std::count(afterDrive.paths.begin(), afterDrive.paths.end(), L""), 1);
  EXPECT_EQ(std::count(afterEmpty.paths.begin(), afterEmpty.paths.end(), L""), 1);
}

TEST_F(NavigationTest, UpOneLevelFromAFolderOnADriveRootListsTheRoot) {
  PutText(&_NormDialog::put_InitDir, L"c:\\windows");
  View up;
  ShowOpen({
      Do([&](const DialogWindows &w) { PressButton(w.cmdBack); }),
      Do([&](const DialogWindows &w) {
        up = Capture(w);
        PressButton(w.cmdCanc);
      }),
  });
  EXPECT_EQ(up.path, L"C:\\");
  EXPECT_NE(std::find(up.items.begin(), up.items.end(), L"Windows"), up.items.end());
}

// A folder of the test's own at the root of drive C:.
class RootFolder {
public:
  RootFolder() : path_(L"C:\\nd root " + std::to_wstring(GetCurrentProcessId())) {
    CheckWin32(CreateDirectoryW(path_.c_str(), nullptr) != FALSE, "CreateDirectoryW");
  }
  ~RootFolder() { RemoveTree(path_); }
  RootFolder(const RootFolder &) = delete;
  RootFolder &operator=(const RootFolder &) = delete;

private:
  std::wstring path_;
};

TEST_F(NavigationTest, DoubleClickingAFolderOfADriveRootListsItWithOneBackslash) {
  const RootFolder atRoot;
  PutText(&_NormDialog::put_InitDir, L"C:\\");
  const std::wstring pid = std::to_wstring(GetCurrentProcessId());
  const std::wstring name = L"nd root " + pid;
  View inside;
  ShowOpen({
      Do([&](const DialogWindows &w) { DoubleClickItem(w.LV, PositionOf(w.LV, L"Nd Root " + pid)); }),
      Do([&](const DialogWindows &w) {
        inside = Capture(w);
        PressButton(w.cmdCanc);
      }),
  });
  EXPECT_EQ(inside.path, L"C:\\" + name);
}

TEST_F(NavigationTest, DoubleClickWhereNoItemLiesDoesNothing) {
  View before;
  View after;
  ShowOpen({
      Do([&](const DialogWindows &w) {
        before = Capture(w);
        RECT client{};
        GetClientRect(w.LV, &client);
        DoubleClickAt(w.LV, POINT{client.right - 5, client.bottom - 5});
      }),
      Do([&](const DialogWindows &w) {
        after = Capture(w);
        PressButton(w.cmdCanc);
      }),
  });
  EXPECT_EQ(after.path, before.path);
  EXPECT_EQ(after.items, before.items);
}

TEST_F(NavigationTest, DoubleClickingAFileOpensItThroughTheShellAndTheDialogStaysAsItWas) {
  const FileAssociation association(L".ndopen", folder_.Path() + L"\\opened.log");
  folder_.AddFile(L"PLAY LIST.ndopen");
  View before;
  View after;
  std::wstring opened;
  ShowOpen({
      Do([&](const DialogWindows &w) {
        before = Capture(w);
        DoubleClickItem(w.LV, PositionOf(w.LV, L"Play List.ndopen"));
      }),
      [&](const DialogWindows &) {
        opened = association.OpenedFile();
        return !opened.empty();
      },
      Do([&](const DialogWindows &w) {
        after = Capture(w);
        PressButton(w.cmdCanc);
      }),
  });
  EXPECT_EQ(opened, ShownFolder() + L"\\PLAY LIST.ndopen");
  EXPECT_EQ(after.path, before.path);
  EXPECT_EQ(after.items, before.items);
}
} // namespace
