// A path typed into the path box without Enter lists nothing, and whatever the user does next
// works on the folder the list shows: its items' paths, Open, the double-clicks and Up One Level
// take that folder, and the box shows it again once the focus leaves it.
#include "tests/dialog_handlers/file_association.h"
#include "tests/dialog_handlers/show_open_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {
// Folder A is listed; B, typed into the box, holds items of the same names, in a folder of its own
// (so that the level above it is another).
class TypedPathTest : public ShowOpenTest {
protected:
  void SetUp() override {
    for (const wchar_t *subFolder : {L"A", L"A\\sub", L"elsewhere", L"elsewhere\\B", L"elsewhere\\B\\sub"}) {
      folder_.AddFolder(subFolder);
    }
    folder_.AddFile(L"A\\alpha.ndtyped");
    folder_.AddFile(L"A\\sub\\inner.txt");
    folder_.AddFile(L"elsewhere\\B\\alpha.ndtyped");
    folder_.AddFile(L"elsewhere\\B\\sub\\other.txt");
    ShowOpenTest::SetUp();
    PutText(&_NormDialog::put_InitDir, Listed());
  }

  std::wstring Listed() const { return ShownFolder() + L"\\A"; }
  std::wstring Typed() const { return ShownFolder() + L"\\elsewhere\\B"; }

  // Types into the path box as the user does: the box takes the focus and its text is replaced,
  // character by character; no Enter.
  static void TypeIntoPathBox(const DialogWindows &w, const std::wstring &text) {
    const HWND field = EditFieldOf(w.cboPath);
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    for (const wchar_t character : text) {
      PostMessageW(field, WM_CHAR, character, 1);
    }
  }
};

// What the dialog shows once the steps after the typing have run.
struct Seen {
  std::wstring typedShown; // the box's text right after the typing
  std::wstring path;
  std::vector<std::wstring> items;
};

struct AfterTypingCase {
  const char *name;
  // Before the typing (the focus is then on the list), or nothing.
  std::function<void(const DialogWindows &)> before;
  // After it.
  std::function<void(const DialogWindows &)> after;
  bool opens;                      // the steps press Open: the dialog closes with the results
  std::wstring listedAfter;        // the box's text and the folder listed, after the test's folder
  std::vector<std::wstring> items; // the list's items then
};

void PrintTo(const AfterTypingCase &test, std::ostream *out) { *out << test.name; }

class AfterTyping : public TypedPathTest, public testing::WithParamInterface<AfterTypingCase> {};

TEST_P(AfterTyping, WorksOnTheListedFolder) {
  const AfterTypingCase &test = GetParam();
  Seen seen;
  std::vector<DialogStep> steps;
  if (test.before) {
    steps.push_back(Do(test.before));
  }
  steps.push_back(Do([&](const DialogWindows &w) { TypeIntoPathBox(w, Typed()); }));
  steps.push_back(Do([&](const DialogWindows &w) {
    seen.typedShown = TextOf(w.cboPath);
    test.after(w);
  }));
  if (!test.opens) {
    steps.push_back(Do([&](const DialogWindows &w) {
      seen.path = TextOf(w.cboPath);
      seen.items = ItemTexts(w.LV);
      PressButton(w.cmdCanc);
    }));
  }
  ShowOpen(std::move(steps));
  EXPECT_EQ(seen.typedShown, Typed()) << "the box took the typing";
  if (test.opens) {
    const DialogResults results = Results();
    EXPECT_EQ(results.files, std::vector<std::wstring>{Listed() + L"\\alpha.ndtyped"}) << "the item the user picked";
    EXPECT_EQ(results.cancelled, VARIANT_FALSE);
    return;
  }
  EXPECT_EQ(seen.path, ShownFolder() + test.listedAfter);
  EXPECT_EQ(seen.items, test.items);
}

const std::vector<std::wstring> kListedItems{L"Sub", L"Alpha.ndtyped"};

INSTANTIATE_TEST_SUITE_P(
    Steps, AfterTyping,
    testing::Values(
        AfterTypingCase{"AFileSelectedAndOpen",
                        {},
                        [](const DialogWindows &w) {
                          ClickItem(w.LV, PositionOf(w.LV, L"Alpha.ndtyped"));
                          PressButton(w.cmdOpen);
                        },
                        true,
                        {},
                        {}},
        // The item selected first, then the typing, and the access key pressed in the box: the box
        // keeps the focus and its text, and Open still takes the listed folder's item.
        AfterTypingCase{"AltOStraightFromTheBox",
                        [](const DialogWindows &w) { ClickItem(w.LV, PositionOf(w.LV, L"Alpha.ndtyped")); },
                        [](const DialogWindows &w) { PressAltKey(EditFieldOf(w.cboPath), 'O'); },
                        true,
                        {},
                        {}},
        AfterTypingCase{"AFolderDoubleClicked",
                        {},
                        [](const DialogWindows &w) { DoubleClickItem(w.LV, PositionOf(w.LV, L"Sub")); },
                        false,
                        L"\\A\\sub",
                        {L"Inner.txt"}},
        AfterTypingCase{
            "UpOneLevel", {}, [](const DialogWindows &w) { PressButton(w.cmdBack); }, false, {}, {L"A", L"Elsewhere"}},
        AfterTypingCase{"BackspaceInTheList",
                        {},
                        [](const DialogWindows &w) {
                          SetFocus(w.LV);
                          PressKey(w.LV, VK_BACK);
                        },
                        false,
                        {},
                        {L"A", L"Elsewhere"}},
        // F5 lists again what the list shows, from wherever the focus is.
        AfterTypingCase{"F5InTheBox",
                        {},
                        [](const DialogWindows &w) { PressKey(EditFieldOf(w.cboPath), VK_F5); },
                        false,
                        L"\\A",
                        kListedItems},
        // The focus leaves the box for the list: the box names the listed folder again, and
        // nothing is listed anew.
        AfterTypingCase{
            "TheFocusLeavingTheBox", {}, [](const DialogWindows &w) { SetFocus(w.LV); }, false, L"\\A", kListedItems},
        AfterTypingCase{"TabFromTheBox",
                        {},
                        [](const DialogWindows &w) { PressKey(EditFieldOf(w.cboPath), VK_TAB); },
                        false,
                        L"\\A",
                        kListedItems}),
    [](const testing::TestParamInfo<AfterTypingCase> &info) { return info.param.name; });

TEST_F(TypedPathTest, AFileDoubleClickedAfterTypingOpensTheListedFileThroughTheShell) {
  const FileAssociation association(L".ndtyped", ShownFolder() + L"\\opened.log");
  std::wstring opened;
  std::wstring shown;
  ShowOpen({
      Do([&](const DialogWindows &w) { TypeIntoPathBox(w, Typed()); }),
      Do([](const DialogWindows &w) { DoubleClickItem(w.LV, PositionOf(w.LV, L"Alpha.ndtyped")); }),
      [&](const DialogWindows &) {
        opened = association.OpenedFile();
        return !opened.empty();
      },
      Do([&](const DialogWindows &w) {
        shown = TextOf(w.cboPath);
        PressButton(w.cmdCanc);
      }),
  });
  EXPECT_EQ(opened, Listed() + L"\\alpha.ndtyped");
  EXPECT_EQ(shown, Listed());
}

// A message box, or another program, taking the focus is not the user leaving the box: the text
// stays to be corrected and listed with Enter.
TEST_F(TypedPathTest, ATextTypedStaysWhileAnotherWindowHasTheFocusAndEnterListsIt) {
  std::wstring whileAway;
  std::wstring path;
  std::vector<std::wstring> items;
  HWND other = nullptr;
  ShowOpen({
      Do([&](const DialogWindows &w) { TypeIntoPathBox(w, Typed()); }),
      // Once the typing is in, a window of no form takes the activation and the focus; the box lets
      // the focus go within that call. Wine's X11 driver may hand the activation back to the dialog
      // before the next step, so the step looks at the box at once, and tries again until the
      // other window did hold the focus.
      [&](const DialogWindows &w) {
        if (other == nullptr) {
          other = CreateWindowExW(0, L"Static", L"another window", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                  nullptr, nullptr, nullptr);
        }
        SetActiveWindow(other);
        SetFocus(other);
        whileAway = TextOf(w.cboPath);
        return GetFocus() == other;
      },
      Do([&](const DialogWindows &w) {
        DestroyWindow(other);
        SetActiveWindow(w.form);
      }),
      Do([](const DialogWindows &w) {
        SetFocus(EditFieldOf(w.cboPath));
        PressKey(EditFieldOf(w.cboPath), VK_RETURN);
      }),
      Do([&](const DialogWindows &w) {
        path = TextOf(w.cboPath);
        items = ItemTexts(w.LV);
        PressButton(w.cmdCanc);
      }),
  });
  EXPECT_EQ(whileAway, Typed());
  EXPECT_EQ(path, Typed());
  EXPECT_EQ(items, (std::vector<std::wstring>{L"Sub", L"Alpha.ndtyped"}));
}
} // namespace
