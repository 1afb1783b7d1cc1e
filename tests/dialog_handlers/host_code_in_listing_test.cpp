// Host code that runs inside a listing: a worker thread of the host reports to the host's form
// with SendMessage while the dialog lists a folder (an everyday pattern for progress and errors),
// and since the listing answers what other threads send, the host's handler runs in the middle of
// it and acts on the dialog there. Each case ends as the same action outside a listing would, and
// the host's next dialog is an ordinary one.
#include "tests/dialog_handlers/show_open_fixture.h"
#include "tests/hosts/host_window.h"
#include "tests/support/test_files.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <functional>
#include <optional>
#include <thread>

namespace {

// Made from the Linux side when the tests are built: kFiles files f00000.txt..., enough that a
// listing again (F5) waits for the folder's reading a few times, and so looks at its queue,
// whatever the machine's speed.
constexpr int kFiles = 20000;

std::wstring LongListingFolder() { return OddFolder(L"long-listing"); }
constexpr UINT kReport = WM_APP + 0x23;
constexpr DWORD kWorkerDeadlineMs = 30000;

enum class Listing { First, Again }; // the one of the dialog's load, or one that F5 asks for

enum class Action {
  DestroyDialog,
  DestroyDialogThenShowOpen,
  DestroyHostForm,
  DestroyHostFormThenShowOpen,
  ShowOpen,                 // a nested call alone: the listing goes on
  PostCancelThenMessageBox, // input for the dialog that another loop meets
  PostQuit,                 // the host ends its program
};
constexpr int kQuitCode = 42;

struct Case {
  Listing listing;
  Action action;
};

bool Destroys(Action action) {
  return action != Action::ShowOpen && action != Action::PostCancelThenMessageBox && action != Action::PostQuit;
}

// What ends the dialog of itself, with no step that presses Cancel.
bool EndsTheDialog(Action action) {
  return Destroys(action) || action == Action::PostCancelThenMessageBox || action == Action::PostQuit;
}

bool CallsShowOpen(Action action) {
  return action == Action::DestroyDialogThenShowOpen || action == Action::DestroyHostFormThenShowOpen ||
         action == Action::ShowOpen;
}

std::string NameOf(const testing::TestParamInfo<Case> &info) {
  static const char *const actions[] = {
      "DestroyDialog",  "DestroyDialogThenShowOpen",  "DestroyHostForm", "DestroyHostFormThenShowOpen",
      "NestedShowOpen", "PostedCancelThenMessageBox", "PostQuitMessage"};
  return std::string(info.param.listing == Listing::First ? "FirstListing_" : "ListingAgain_") +
         actions[static_cast<int>(info.param.action)];
}

BOOL CALLBACK TakeDialogWindow(HWND window, LPARAM result) {
  wchar_t name[64]{};
  GetClassNameW(window, name, 64);
  if (std::wcscmp(name, L"Vostrel.NormDialog.Form") != 0)
    return TRUE;
  *reinterpret_cast<HWND *>(result) = window;
  return FALSE;
}

// The thread's dialog window, shown or not yet, and its parts.
HWND DialogWindow() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), TakeDialogWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND ChildOf(HWND form, const wchar_t *className, const wchar_t *text = nullptr) {
  return FindWindowExW(form, nullptr, className, text);
}

int ItemCount(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

// Paths in the path box's list that are no drive root.
std::vector<std::wstring> PathsBesideTheRoots(HWND combo) {
  std::vector<std::wstring> paths;
  for (const std::wstring &item : ComboItems(combo)) {
    if (!(item.size() == 3 && item[1] == L':' && item[2] == L'\\'))
      paths.push_back(item);
  }
  return paths;
}

// The host's worker: reports to the form, one report after the other, until the form's handler
// has acted on one (or the deadline passes, which fails the case).
class Worker {
public:
  Worker(HWND form, const std::atomic<bool> &acted)
      : thread_([form, &acted, this] {
          const DWORD start = GetTickCount();
          while (!acted && !stopping_ && GetTickCount() - start < kWorkerDeadlineMs) {
            DWORD_PTR answer = 0;
            if (!SendMessageTimeoutW(form, kReport, 0, 0, SMTO_NORMAL, 1000, &answer) && !IsWindow(form))
              return;
          }
        }) {}
  ~Worker() {
    stopping_ = true;
    thread_.join();
  }
  Worker(const Worker &) = delete;
  Worker &operator=(const Worker &) = delete;

private:
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// The load's listing reads its folder while the window is made, so it may find the reading done
// and look at its queue only once, as it starts. So that the worker's report is there for that
// look whatever the machine's speed, the load's listing is held, as it adds its folder to the path
// list, until a message that another thread sends waits for the thread.
class ReportWaitsForTheFirstListing {
public:
  explicit ReportWaitsForTheFirstListing(const std::wstring &folder) : folder_(folder) {
    self_ = this;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
    EXPECT_NE(hook_, nullptr);
  }
  ~ReportWaitsForTheFirstListing() {
    UnhookWindowsHookEx(hook_);
    self_ = nullptr;
  }
  ReportWaitsForTheFirstListing(const ReportWaitsForTheFirstListing &) = delete;
  ReportWaitsForTheFirstListing &operator=(const ReportWaitsForTheFirstListing &) = delete;

private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto &message = *reinterpret_cast<const CWPSTRUCT *>(lParam);
    if (code == HC_ACTION && self_ != nullptr && !self_->held_ && message.message == CB_ADDSTRING &&
        message.lParam != 0 && self_->folder_ == reinterpret_cast<const wchar_t *>(message.lParam)) {
      self_->held_ = true;
      const DWORD start = GetTickCount();
      while ((HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) == 0 && GetTickCount() - start < 5000)
        Sleep(1);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline ReportWaitsForTheFirstListing *self_ = nullptr;
  std::wstring folder_;
  HHOOK hook_ = nullptr;
  bool held_ = false;
};

class HostCodeInsideAListing : public ShowOpenTest, public testing::WithParamInterface<Case> {
protected:
  void SetUp() override {
    ShowOpenTest::SetUp();
    PutText(&_NormDialog::put_InitDir, LongListingFolder());
  }

  // The dialog shows the folder as the disk spells it, as the test files' folder is given; the
  // host's InitDir reads back in proper case, which differs wherever the path holds a capital.
  const std::wstring shownFolder_ = LongListingFolder();

  // The host's form, whose procedure hands each report to onReport.
  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    if (message == kReport) {
      reinterpret_cast<HostCodeInsideAListing *>(self)->onReport();
      return 0;
    }
    return DefSubclassProc(window, message, wParam, lParam);
  }

  std::function<void()> onReport;
};

TEST_P(HostCodeInsideAListing, EndsTheDialogAsOutsideAListingAndLeavesNothingBehind) {
  const Case c = GetParam();
  auto host = std::make_unique<HostWindow>(L"Host form");
  const HWND hostForm = host->get();
  ASSERT_TRUE(SetWindowSubclass(hostForm, FormProc, 1, reinterpret_cast<DWORD_PTR>(this)));
  SetActiveWindow(hostForm); // the host's form owns the dialog

  std::atomic<bool> acted{false};
  std::atomic<bool> listingAgain{false};
  bool dialogWasListing = false;
  HRESULT nested = S_OK;
  UniqueBstr nestedError;
  onReport = [&] {
    const HWND dialog = DialogWindow();
    if (acted || dialog == nullptr)
      return;
    const HWND list = ChildOf(dialog, WC_LISTVIEWW);
    // Inside the load's listing the dialog is not shown yet and the folder is in its path list;
    // inside F5's the list is empty. Reports that come from the dialog's loop meanwhile wait.
    dialogWasListing = c.listing == Listing::First
                           ? !IsWindowVisible(dialog) && !PathsBesideTheRoots(ChildOf(dialog, L"ComboBox")).empty()
                           : listingAgain && ItemCount(list) == 0;
    if (!dialogWasListing)
      return;
    acted = true;
    switch (c.action) {
    case Action::DestroyDialog:
    case Action::DestroyDialogThenShowOpen:
      DestroyWindow(dialog);
      break;
    case Action::DestroyHostForm:
    case Action::DestroyHostFormThenShowOpen:
      DestroyWindow(hostForm); // the system takes the dialog it owns with it
      break;
    case Action::PostCancelThenMessageBox:
      PostMessageW(ChildOf(dialog, L"Button", L"&Cancel"), BM_CLICK, 0, 0); // C: its access key
      MessageBoxW(nullptr, L"Halfway there", L"Host", MB_OK);               // the watcher presses OK
      break;
    case Action::PostQuit:
      PostQuitMessage(kQuitCode);
      break;
    case Action::ShowOpen:
      break;
    }
    if (CallsShowOpen(c.action)) {
      nested = control_->ShowOpen();
      ComPtr<IErrorInfo> error;
      if (GetErrorInfo(0, error.put()) == S_OK)
        error->GetDescription(nestedError.put());
    }
  };

  std::vector<DialogStep> steps;
  if (c.listing == Listing::Again) {
    steps.push_back([](const DialogWindows &w) { return ItemCount(w.LV) == kFiles; });
    steps.push_back(Do([&](const DialogWindows &w) {
      listingAgain = true;
      PressKey(w.LV, VK_F5);
    }));
  }
  if (!EndsTheDialog(c.action)) {
    steps.push_back([&](const DialogWindows &) { return acted.load(); });
    steps.push_back(Do([](const DialogWindows &w) { PressButton(w.cmdCanc); }));
  }
  HRESULT shown = E_FAIL;
  {
    const Worker worker(hostForm, acted);
    std::optional<ReportWaitsForTheFirstListing> held;
    if (c.listing == Listing::First)
      held.emplace(shownFolder_);
    shown = ShowOpen(std::move(steps));
  }
  MSG quit{};
  const bool quitCame = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
  EXPECT_EQ(quitCame, c.action == Action::PostQuit) << "a quit reaches the host's loop, as posted";
  if (quitCame) {
    EXPECT_EQ(quit.wParam, static_cast<WPARAM>(kQuitCode));
  }
  ASSERT_TRUE(acted) << "the host's handler never ran inside a listing";
  EXPECT_TRUE(dialogWasListing);
  EXPECT_EQ(shown, S_OK) << HresultText(shown);
  if (CallsShowOpen(c.action)) {
    EXPECT_EQ(nested, E_UNEXPECTED) << "a ShowOpen inside the listing is refused: " << HresultText(nested);
    EXPECT_STREQ(nestedError.get() != nullptr ? nestedError.get() : L"", L"The dialog is already open on this thread");
  }
  const DialogResults ended = Results();
  EXPECT_EQ(ended.cancelled, VARIANT_TRUE) << "the dialog ends as cancelled";
  EXPECT_EQ(ended.fileCount, 0);
  EXPECT_EQ(ended.filesRead, static_cast<HRESULT>(0x800A0009)) << "no paths";
  if (c.action == Action::PostCancelThenMessageBox) {
    EXPECT_EQ(boxes_.TakeTexts(), std::vector<std::wstring>{L"Halfway there"});
  }
  if (Destroys(c.action) && c.action != Action::DestroyHostForm && c.action != Action::DestroyHostFormThenShowOpen) {
    EXPECT_TRUE(IsWindowEnabled(hostForm)) << "the host's form takes input again";
  }
  RemoveWindowSubclass(hostForm, FormProc, 1);
  host.reset();

  // The host's next dialog is an ordinary one: a new window that lists the whole folder, with
  // only its own start folder beside the drive roots, and Open returns what was chosen.
  std::vector<std::wstring> pathsNext;
  const HRESULT next = ShowOpen({
      [](const DialogWindows &w) { return ItemCount(w.LV) == kFiles; },
      Do([&](const DialogWindows &w) {
        pathsNext = PathsBesideTheRoots(w.cboPath);
        ClickItem(w.LV, 1);
      }),
      Do([](const DialogWindows &w) { PressButton(w.cmdOpen); }),
  });
  ASSERT_EQ(next, S_OK) << HresultText(next);
  EXPECT_EQ(pathsNext, std::vector<std::wstring>{shownFolder_});
  const DialogResults chosen = Results();
  EXPECT_EQ(chosen.cancelled, VARIANT_FALSE);
  EXPECT_EQ(chosen.files, std::vector<std::wstring>{shownFolder_ + L"\\f00001.txt"});
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostCodeInsideAListing,
                         testing::Values(Case{Listing::First, Action::DestroyDialog},
                                         Case{Listing::First, Action::DestroyDialogThenShowOpen},
                                         Case{Listing::First, Action::DestroyHostForm},
                                         Case{Listing::First, Action::DestroyHostFormThenShowOpen},
                                         Case{Listing::Again, Action::DestroyDialogThenShowOpen},
                                         Case{Listing::Again, Action::DestroyHostForm},
                                         Case{Listing::First, Action::ShowOpen},
                                         Case{Listing::First, Action::PostCancelThenMessageBox},
                                         Case{Listing::Again, Action::PostCancelThenMessageBox},
                                         Case{Listing::First, Action::PostQuit},
                                         Case{Listing::Again, Action::PostQuit}),
                         NameOf);

} // namespace
