// The access keys in the real dialog, pressed as the system delivers keys: Alt+I, Alt+N and Alt+T
// take the focus to their boxes wherever the labels stand in the tab order, Alt+O and Alt+C press
// Open and Cancel as a click does, also a key that arrives during a listing; and what screen
// readers read for the boxes and buttons: the labels' names and each shortcut.
#include "tests/dialog_handlers/show_open_fixture.h"
#include "tests/support/test_files.h"

#include "win/automation.h"

#include <oleacc.h>

#include <atomic>
#include <thread>

namespace {

class AccessKeysTest : public ShowOpenTest {
protected:
  void SetUp() override {
    folder_.AddFile(L"a.txt");
    folder_.AddFile(L"b.txt");
    ShowOpenTest::SetUp();
    PutText(&_NormDialog::put_Filter, L"All Files (*.*)|*.*|Text (*.txt)|*.txt");
  }
};

// The control holding the focus: the combo boxes hold it in their edit fields.
HWND FocusedControl(const DialogWindows &w) {
  const HWND focus = GetFocus();
  for (const HWND combo : {w.cboPath, w.cboFilter}) {
    if (focus == EditFieldOf(combo)) {
      return combo;
    }
  }
  return focus;
}

struct FocusKeyCase {
  const char *name;
  UINT key;
  HWND DialogWindows::*from;
  HWND DialogWindows::*to;
};

void PrintTo(const FocusKeyCase &test, std::ostream *out) { *out << test.name; }

class AccessKeyToABox : public AccessKeysTest, public testing::WithParamInterface<FocusKeyCase> {};

// "Look in:" stands after its box in the tab order and just before "Files of Type:": the system's
// rule of the control after the label would take Alt+I to the filter box.
TEST_P(AccessKeyToABox, MovesTheFocusToTheBoxItsLabelNames) {
  const FocusKeyCase &test = GetParam();
  HWND focused = nullptr;
  DWORD selectionEnd = 0;
  std::size_t textLength = 0;
  DialogWindows windows;
  ShowOpen({
      Do([&](const DialogWindows &w) {
        SetFocus(w.*test.from);
        PressAltKey(w.*test.from, test.key);
      }),
      // Once the dialog is active: another program's window on the display may take the
      // activation for a moment, and the dialog gives the focus back to the control that had it.
      [&](const DialogWindows &w) {
        if (GetActiveWindow() != w.form) {
          SetActiveWindow(w.form);
          return false;
        }
        windows = w;
        focused = FocusedControl(w);
        SendMessageW(GetFocus(), EM_GETSEL, 0, reinterpret_cast<LPARAM>(&selectionEnd));
        textLength = TextOf(GetFocus()).size();
        PressButton(w.cmdCanc);
        return true;
      },
  });
  EXPECT_EQ(focused, windows.*test.to);
  if (test.to != &DialogWindows::txtFilename) {
    EXPECT_EQ(selectionEnd, textLength) << "the box's text selected, as Tab selects it";
    EXPECT_GT(textLength, 0u);
  }
  EXPECT_TRUE(boxes_.TakeTexts().empty());
  EXPECT_EQ(Results().cancelled, VARIANT_TRUE) << "only Cancel closed the dialog";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AccessKeyToABox,
    testing::Values(FocusKeyCase{"AltIFromTheList", 'I', &DialogWindows::LV, &DialogWindows::cboPath},
                    FocusKeyCase{"AltIFromTheFilterBox", 'I', &DialogWindows::cboFilter, &DialogWindows::cboPath},
                    FocusKeyCase{"AltNFromThePathBox", 'N', &DialogWindows::cboPath, &DialogWindows::txtFilename},
                    FocusKeyCase{"AltTFromTheFileNameBox", 'T', &DialogWindows::txtFilename, &DialogWindows::cboFilter},
                    FocusKeyCase{"AltTFromAPictureButton", 'T', &DialogWindows::cmdBack, &DialogWindows::cboFilter}),
    [](const testing::TestParamInfo<FocusKeyCase> &info) { return info.param.name; });

TEST_F(AccessKeysTest, AltOPressesOpenAsAClickDoesAndTheButtonIsUpAgain) {
  LRESULT stateAfterMessage = -1;
  ShowOpen({
      // Nothing selected: the message, and the button up afterwards.
      Do([](const DialogWindows &w) { PressAltKey(w.LV, 'O'); }),
      [&](const DialogWindows &w) {
        if (boxes_.TakeTexts() != std::vector<std::wstring>{L"No Files Selected"}) {
          return false;
        }
        stateAfterMessage = SendMessageW(w.cmdOpen, BM_GETCHECK, 0, 0);
        return true;
      },
      Do([](const DialogWindows &w) {
        ClickItem(w.LV, 1);
        PressAltKey(w.LV, 'O');
      }),
  });
  EXPECT_EQ(stateAfterMessage, BST_UNCHECKED);
  const DialogResults results = Results();
  EXPECT_EQ(results.fileCount, 1);
  EXPECT_EQ(results.files, std::vector<std::wstring>{ShownFolder() + L"\\b.txt"});
  EXPECT_EQ(results.cancelled, VARIANT_FALSE);
}

TEST_F(AccessKeysTest, AltCPressesCancelAndEnterAndEscapeStillPressNothing) {
  std::vector<std::wstring> itemsBeforeCancel;
  ShowOpen({
      Do([](const DialogWindows &w) {
        ClickItem(w.LV, 0);
        PressKey(w.LV, VK_ESCAPE);
        SetFocus(w.txtFilename);
        PressKey(w.txtFilename, VK_RETURN);
      }),
      Do([&](const DialogWindows &w) {
        itemsBeforeCancel = ItemTexts(w.LV);
        PressAltKey(w.txtFilename, 'C');
      }),
  });
  EXPECT_EQ(itemsBeforeCancel, (std::vector<std::wstring>{L"A.txt", L"B.txt"}));
  const DialogResults results = Results();
  EXPECT_EQ(results.cancelled, VARIANT_TRUE);
  EXPECT_EQ(results.fileCount, 0);
}

// As in the system's dialogs, a letter alone is an access key where the focus takes no typing (a
// button), and typing where it does: in the list it finds an item.
TEST_F(AccessKeysTest, ALetterAlonePressesOnAButtonAndTypesInTheList) {
  std::vector<int> selectedAfterTyping;
  HWND focusAfterTyping = nullptr;
  DialogWindows windows;
  ShowOpen({
      Do([](const DialogWindows &w) {
        SetFocus(w.LV);
        PressKey(w.LV, 'B');
      }),
      [&](const DialogWindows &w) {
        if (GetActiveWindow() != w.form) {
          SetActiveWindow(w.form);
          return false;
        }
        windows = w;
        selectedAfterTyping = SelectedPositions(w.LV);
        focusAfterTyping = GetFocus();
        SetFocus(w.cmdList);
        PressKey(w.cmdList, 'O');
        return true;
      },
  });
  EXPECT_EQ(selectedAfterTyping, std::vector<int>{1}) << "B went to the list's type-ahead";
  EXPECT_EQ(focusAfterTyping, windows.LV);
  EXPECT_EQ(Results().files, std::vector<std::wstring>{ShownFolder() + L"\\b.txt"}) << "O on a button pressed Open";
}

// A key that comes while a folder is listed waits, as a click does, and is handled once the
// folder is shown: the listing deselected the item, so Open finds nothing selected.
//
// The key is posted from the dialog's own thread at one of the listing's looks at the messages
// sent to it: a window of the test's answers a message that another thread keeps sending, and
// posts the key when it finds the list emptied and not yet filled. A host's code may run a loop of
// its own there (its window procedure answering its worker thread), which takes the key out of
// the queue while the dialog's handlers are off.
constexpr UINT kPostDuringListing = WM_APP + 1;
HWND listToPressIn = nullptr;
bool hostLoopTakesTheKey = false;

LRESULT CALLBACK PostDuringListing(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kPostDuringListing) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (SendMessageW(listToPressIn, LVM_GETITEMCOUNT, 0, 0) != 0) {
    return FALSE;
  }
  PressAltKey(listToPressIn, 'O');
  for (MSG pending; hostLoopTakesTheKey && PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE);) {
    TranslateMessage(&pending);
    DispatchMessageW(&pending);
  }
  return TRUE;
}

class AccessKeyDuringAListing : public AccessKeysTest, public testing::WithParamInterface<bool> {};

TEST_P(AccessKeyDuringAListing, AnAltOThatComesDuringAListingIsHandledAfterIt) {
  hostLoopTakesTheKey = GetParam();
  // 5,000 long names: the listing looks at the messages sent to it between its batches.
  PutText(&_NormDialog::put_InitDir, OddFolder(L"many"));
  WNDCLASSW kind{};
  kind.lpfnWndProc = PostDuringListing;
  kind.hInstance = GetModuleHandleW(nullptr);
  kind.lpszClassName = L"AccessKeysTest.PostDuringListing";
  RegisterClassW(&kind);
  const HWND poster =
      CreateWindowExW(0, kind.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, kind.hInstance, nullptr);
  ASSERT_NE(poster, nullptr);
  std::thread sender;
  std::atomic<bool> posted = false;
  ShowOpen({
      Do([](const DialogWindows &w) { ClickItem(w.LV, 0); }),
      Do([&](const DialogWindows &w) {
        listToPressIn = w.LV;
        PressKey(w.LV, VK_F5);
        sender = std::thread([&] {
          const DWORD started = GetTickCount();
          while (!posted && GetTickCount() - started < 10000) {
            DWORD_PTR reply = FALSE;
            SendMessageTimeoutW(poster, kPostDuringListing, 0, 0, SMTO_NORMAL, 10000, &reply);
            posted = reply != FALSE;
          }
        });
      }),
      [&](const DialogWindows &) { return boxes_.TakeTexts() == std::vector<std::wstring>{L"No Files Selected"}; },
      Do([](const DialogWindows &w) { PressAltKey(w.LV, 'C'); }),
  });
  sender.join();
  DestroyWindow(poster);
  EXPECT_TRUE(posted) << "the key did not come during the listing";
  EXPECT_EQ(Results().cancelled, VARIANT_TRUE) << "Open found nothing selected; Cancel closed";
}

INSTANTIATE_TEST_SUITE_P(Roads, AccessKeyDuringAListing, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                           return info.param ? "TakenByAHostLoop" : "LeftInTheQueue";
                         });

// What the system's accessibility interface gives a client for a window.
struct Announced {
  std::wstring name;
  std::wstring shortcut;
  HRESULT got = E_FAIL;
};

Announced AnnouncedFor(HWND window) {
  Announced announced;
  ComPtr<IAccessible> object;
  // mingw-w64's oleacc import library gives IID_IAccessible as a symbol of the DLL's code, not the
  // interface's identifier: the one from the interface's declaration is taken instead.
  announced.got =
      AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), object.put_void());
  if (FAILED(announced.got)) {
    return announced;
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  UniqueBstr name;
  UniqueBstr shortcut;
  if (object->get_accName(self, name.put()) == S_OK) {
    announced.name = name.view();
  }
  if (object->get_accKeyboardShortcut(self, shortcut.put()) == S_OK) {
    announced.shortcut = shortcut.view();
  }
  return announced;
}

struct AnnouncedCase {
  const char *control;
  HWND (*window)(const DialogWindows &);
  const wchar_t *name;
  const wchar_t *shortcut;
};

const AnnouncedCase kAnnounced[] = {
    {"cboPath", [](const DialogWindows &w) { return w.cboPath; }, L"Look in:", L"Alt+I"},
    {"cboPath's edit field", [](const DialogWindows &w) { return EditFieldOf(w.cboPath); }, L"Look in:", L"Alt+I"},
    {"txtFilename", [](const DialogWindows &w) { return w.txtFilename; }, L"Filename:", L"Alt+N"},
    {"cboFilter", [](const DialogWindows &w) { return w.cboFilter; }, L"Files of Type:", L"Alt+T"},
    {"cboFilter's edit field", [](const DialogWindows &w) { return EditFieldOf(w.cboFilter); }, L"Files of Type:",
     L"Alt+T"},
    {"cmdOpen", [](const DialogWindows &w) { return w.cmdOpen; }, L"Open", L"Alt+O"},
    {"cmdCanc", [](const DialogWindows &w) { return w.cmdCanc; }, L"Cancel", L"Alt+C"},
};

// The names a screen reader reads through oleacc: a box by its label (not by the path or the
// filter it shows), a button by its caption, each with its shortcut.
TEST_F(AccessKeysTest, ScreenReadersReadEachBoxByItsLabelAndEveryShortcut) {
  std::vector<Announced> seen;
  ShowOpen({
      Do([&](const DialogWindows &w) {
        for (const AnnouncedCase &test : kAnnounced) {
          seen.push_back(AnnouncedFor(test.window(w)));
        }
        PressButton(w.cmdCanc);
      }),
  });
  ASSERT_EQ(seen.size(), std::size(kAnnounced));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(kAnnounced[i].control);
    EXPECT_EQ(seen[i].got, S_OK);
    EXPECT_EQ(seen[i].name, kAnnounced[i].name);
    EXPECT_EQ(seen[i].shortcut, kAnnounced[i].shortcut);
  }
}

} // namespace
