// The keys in the real dialog: Backspace in the list, Enter in the path box, F5 and Ctrl+A, and
// Enter and Escape doing nothing anywhere else.
#include "tests/dialog_handlers/show_open_fixture.h"

#include <algorithm>

namespace {
class KeysTest : public ShowOpenTest {
protected:
  void SetUp() override {
    folder_.AddFolder(L"inner");
    folder_.AddFile(L"inner\\deep.txt");
    folder_.AddFile(L"a.txt");
    folder_.AddFile(L"b.txt");
    ShowOpenTest::SetUp();
  }

  std::wstring Inner() const { return ShownFolder() + L"\\Inner"; }

  struct View {
    std::wstring path;
    std::vector<std::wstring> items;
    std::vector<std::wstring> paths;
    std::vector<int> selected;
    std::wstring fileName;
    int topIndex = -1;
  };
  static View Capture(const DialogWindows &w) {
    return View{TextOf(w.cboPath),     ItemTexts(w.LV),
                ComboItems(w.cboPath), SelectedPositions(w.LV),
                TextOf(w.txtFilename), static_cast<int>(SendMessageW(w.LV, LVM_GETTOPINDEX, 0, 0))};
  }
  static bool Has(const std::vector<std::wstring> &texts, const std::wstring &text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

TEST_F(KeysTest, BackspaceInTheListGoesUpOneLevelAndInThePathBoxDeletesACharacter) {
  PutText(&_NormDialog::put_InitDir, folder_.Path() + L"\\inner");
  View up;
  View edited;
  ShowOpen({
      Do([](const DialogWindows &w) { PressKey(w.LV, VK_BACK); }),
      Do([&](const DialogWindows &w) {
        up = Capture(w);
        SendMessageW(EditFieldOf(w.cboPath), EM_SETSEL, up.path.size(), up.path.size());
        PressKey(EditFieldOf(w.cboPath), VK_BACK);
      }),
      Do([&](const DialogWindows &w) {
        edited = Capture(w);
        PressButton(w.cmdCanc);
      }),
  });
  EXPECT_EQ(up.path, ShownFolder());
  EXPECT_EQ(up.items, (std::vector<std::wstring>{L"Inner", L"A.txt", L"B.txt"}));
  EXPECT_EQ(edited.path, ShownFolder().substr(0, ShownFolder().size() - 1)) << "the box edits its text";
  EXPECT_EQ(edited.items, up.items) << "and lists nothing";
}

struct TypedPathCase {
  const char *name;
  const wchar_t *typed; // after the test's folder
  std::vector<std::wstring> items;
};

void PrintTo(const TypedPathCase &test, std::ostream *out) { *out << test.name; }

class EnterInThePathBox : public KeysTest, public testing::WithParamInterface<TypedPathCase> {};

TEST_P(EnterInThePathBox, ListsTheFolderTypedThereAsChoosingItFromThePathListDoes) {
  const TypedPathCase &test = GetParam();
  const std::wstring typed = ShownFolder() + test.typed;
  View after;
  ShowOpen({
      Do([&](const DialogWindows &w) {
        TypeText(w.cboPath, typed);
        SetFocus(EditFieldOf(w.cboPath));
        PressKey(EditFieldOf(w.cboPath), VK_RETURN);
      }),
      Do([&](const DialogWindows &w) {
        after = Capture(w);
        PressButton(w.cmdCanc);
      }),
  });
  EXPECT_EQ(after.path, typed);
  EXPECT_EQ(after.items, test.items);
  EXPECT_TRUE(Has(after.paths, typed)) << "the folder joined the path list";
  EXPECT_EQ(Results().cancelled, VARIANT_TRUE) << "Enter pressed no button";
}

INSTANTIATE_TEST_SUITE_P(Paths, EnterInThePathBox,
                         testing::Values(TypedPathCase{"AFolder", L"\\INNER", {L"Deep.txt"}},
                                         TypedPathCase{"AFolderThatCannotBeListed", L"\\missing", {}}),
                         [](const testing::TestParamInfo<TypedPathCase> &info) { return info.param.name; });

TEST_F(KeysTest, F5ListsTheCurrentFolderAgainWhereverTheFocusIs) {
  View first;
  View second;
  ShowOpen({
      Do([&](const DialogWindows &w) {
        folder_.AddFile(L"c.txt");
        PressKey(w.LV, VK_F5);
      }),
      Do([&](const DialogWindows &w) {
        first = Capture(w);
        folder_.AddFile(L"d.txt");
        SetFocus(w.txtFilename);
        PressKey(w.txtFilename, VK_F5);
      }),
      Do([&](const DialogWindows &w) {
        second = Capture(w);
        PressButton(w.cmdCanc);
      }),
  });
  EXPECT_EQ(first.path, ShownFolder());
  EXPECT_EQ(first.items, (std::vector<std::wstring>{L"Inner", L"A.txt", L"B.txt", L"C.txt"}));
  EXPECT_EQ(second.items, (std::vector<std::wstring>{L"Inner", L"A.txt", L"B.txt", L"C.txt", L"D.txt"}));
  EXPECT_EQ(second.topIndex, 0);
}

TEST_F(KeysTest, CtrlASelectsEveryItemAndTheBoxShowsThemAll) {
  View all;
  ShowOpen({
      Do([](const DialogWindows &w) {
        HoldControl(true);
        PressKey(w.LV, 'A');
      }),
      Do([&](const DialogWindows &w) {
        HoldControl(false);
        all = Capture(w);
        PressButton(w.cmdOpen);
      }),
  });
  EXPECT_EQ(all.selected, (std::vector<int>{0, 1, 2}));
  const std::wstring folder = ShownFolder() + L"\\";
  EXPECT_EQ(all.fileName, folder + L"inner " + folder + L"a.txt " + folder + L"b.txt") << "the names as listed";
  EXPECT_EQ(Results().fileCount, 3);
}

TEST_F(KeysTest, EnterAndEscapeDoNothingAnywhereElse) {
  std::vector<View> views;
  std::vector<DialogStep> steps;
  steps.push_back(Do([](const DialogWindows &w) { ClickItem(w.LV, 1); }));
  const auto where = {&DialogWindows::LV, &DialogWindows::txtFilename, &DialogWindows::cboFilter,
                      &DialogWindows::cmdBack, &DialogWindows::cmdOpen};
  for (HWND DialogWindows::*target : where) {
    steps.push_back(Do([target](const DialogWindows &w) {
      const HWND window = target == &DialogWindows::cboFilter ? EditFieldOf(w.cboFilter) : w.*target;
      SetFocus(window);
      PressKey(window, VK_RETURN);
      PressKey(window, VK_ESCAPE);
    }));
    steps.push_back(Do([&](const DialogWindows &w) { views.push_back(Capture(w)); }));
  }
  // Escape in the path box too; Enter there lists the folder, which is the same one.
  steps.push_back(Do([](const DialogWindows &w) { PressKey(EditFieldOf(w.cboPath), VK_ESCAPE); }));
  steps.push_back(Do([&](const DialogWindows &w) {
    views.push_back(Capture(w));
    PressButton(w.cmdCanc);
  }));
  ShowOpen(std::move(steps));
  ASSERT_EQ(views.size(), std::size(where) + 1);
  for (const View &view : views) {
    EXPECT_EQ(view.path, ShownFolder());
    EXPECT_EQ(view.items, (std::vector<std::wstring>{L"Inner", L"A.txt", L"B.txt"}));
    EXPECT_EQ(view.selected, std::vector<int>{1});
    EXPECT_EQ(view.fileName, ShownFolder() + L"\\a.txt");
  }
  EXPECT_TRUE(boxes_.TakeTexts().empty()) << "Open was not pressed";
  EXPECT_EQ(Results().fileCount, 0);
}
} // namespace
