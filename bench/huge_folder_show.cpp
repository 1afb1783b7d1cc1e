#include "bench/huge_folder_show.h"

#include "bench/huge_folder_timing.h"
#include "bench/huge_folder_watch.h"
#include "bench/window_painted.h"
#include "dialog/frm_cd.h"
#include "settings/dialog_settings.h"
#include "tests/support/temp_folder.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <atomic>
#include <commctrl.h>
#include <exception>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr UINT kPollMilliseconds = 10;

enum class Step { FirstListing, GoingUp, Navigating, Done };

// One measurement, run from timers inside the dialog's modal show, where the window is up and
// its own message loop runs, as when a user opens it.
struct ShowFolderRun {
  std::wstring folder;
  std::shared_ptr<frmCD> form;
  ThreadWatch *watch = nullptr;
  ShowFolderTimes times;
  MemorySample before;
  Stopwatch clock;
  Stopwatch closeClock;
  Step step = Step::FirstListing;
  std::exception_ptr failure;
};

ShowFolderRun *g_run = nullptr;

// From another thread, polling every millisecond once the dialog's window is activated: the
// moment it first is visible, has nothing left to paint and answers a question about its list
// with the list filled. The timer ticks of the modal loop come 10 ms apart at best; this is the
// finer clock for the first phase. Until the activation the probe waits without a call into the
// system: polling all through the reading would have the dialog share the system with it, which
// the floors it is compared with never do.
class FirstReady {
public:
  explicit FirstReady(const Stopwatch &clock)
      : thread_id_(GetCurrentThreadId()), clock_(clock), activated_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        hook_(SetWindowsHookExW(WH_CBT, WhenActivated, nullptr, thread_id_)) {
    CheckWin32(activated_ && hook_ != nullptr, "FirstReady");
    s_activated = activated_.get();
    thread_ = std::thread([this] { Run(); });
  }
  ~FirstReady() {
    stop_ = true;
    SetEvent(activated_.get());
    thread_.join();
    UnhookWindowsHookEx(hook_);
    s_activated = nullptr;
  }
  FirstReady(const FirstReady &) = delete;
  FirstReady &operator=(const FirstReady &) = delete;
  // Seconds on the clock, or 0 while not seen.
  double Seconds() const { return seconds_; }

private:
  static LRESULT CALLBACK WhenActivated(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && s_activated != nullptr &&
        FindWindowExW(reinterpret_cast<HWND>(wParam), nullptr, WC_LISTVIEWW, nullptr) != nullptr)
      SetEvent(s_activated);
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static BOOL CALLBACK FindVisibleForm(HWND window, LPARAM found) {
    if (!IsWindowVisible(window) || FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr) == nullptr)
      return TRUE;
    *reinterpret_cast<HWND *>(found) = window;
    return FALSE;
  }

  void Run() {
    WaitForSingleObject(activated_.get(), INFINITE);
    while (!stop_) {
      HWND form = nullptr;
      EnumThreadWindows(thread_id_, FindVisibleForm, reinterpret_cast<LPARAM>(&form));
      const HWND list = form != nullptr ? FindWindowExW(form, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
      DWORD_PTR count = 0;
      if (list != nullptr && NothingToPaint(form) &&
          SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 1000, &count) != 0 && count > 0 &&
          NothingToPaint(form)) {
        seconds_ = clock_.Seconds();
        return;
      }
      Sleep(1);
    }
  }

  static inline HANDLE s_activated = nullptr;
  DWORD thread_id_;
  const Stopwatch &clock_;
  UniqueKernelHandle activated_;
  HHOOK hook_;
  std::atomic<double> seconds_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
FirstReady *g_firstReady = nullptr;

// Paints whatever waits to be painted, the list included, before returning.
void PaintNow(const frmCD &form) {
  UpdateWindow(form.LV.hWnd());
  RedrawWindow(form.hWnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// A message posted since the last tick means the window still has work left.
bool QueueEmpty() { return (HIWORD(GetQueueStatus(QS_ALLINPUT)) & ~QS_TIMER) == 0; }

void StartClose(ShowFolderRun &run) {
  run.closeClock.Restart();
  run.form->UnloadWindow();
}

void Fail(ShowFolderRun &run) {
  run.failure = std::current_exception();
  StartClose(run);
}

void EndPhase(ShowFolderRun &run, ListingPhase &phase) {
  phase.untilIdle = run.clock.Seconds();
  phase.longestStretch = run.watch->LongestStretch();
  phase.hungAnswers = run.watch->HungAnswers();
  phase.peakGrowth = static_cast<double>(run.watch->PeakPrivateBytes()) - static_cast<double>(run.before.privateBytes);
}

// Enter in the path box, as the keyboard gives it: the modal loop translates the key into its
// character and hands both to the box.
void PressEnterIn(const ComboBox &box) {
  const HWND edit = FindWindowExW(box.hWnd(), nullptr, L"Edit", nullptr);
  const HWND target = edit != nullptr ? edit : box.hWnd();
  PostMessageW(target, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(target, WM_KEYUP, VK_RETURN, 0xC0000001);
}

void Finish(ShowFolderRun &run) {
  frmCD &form = *run.form;
  run.times.items = static_cast<std::size_t>(form.LV.ListItems().Count());
  run.times.memory = GrowthBetween(run.before, SampleMemory());
  // The second filter has the first one's pattern, so the full list is cleared and filled
  // again with the same items: the most a filter change can cost.
  const Stopwatch relisting;
  form.cboFilter.SetListIndex(1);
  PaintNow(form);
  run.times.relisting = relisting.Seconds();
  if (static_cast<std::size_t>(form.LV.ListItems().Count()) != run.times.items)
    throw std::runtime_error("the listing after the filter change holds other items");
  StartClose(run);
}

// A timer message comes only when nothing else waits, paint included: each tick that finds the
// queue empty ends a step.
void CALLBACK WhenIdle(HWND, UINT, UINT_PTR timer, DWORD) {
  ShowFolderRun &run = *g_run;
  if (!QueueEmpty())
    return;
  try {
    frmCD &form = *run.form;
    switch (run.step) {
    case Step::FirstListing:
      PaintNow(form);
      EndPhase(run, run.times.first);
      if (g_firstReady != nullptr && g_firstReady->Seconds() > 0)
        run.times.first.untilIdle = g_firstReady->Seconds();
      run.step = Step::GoingUp;
      form.cmdBack_Click();
      return;
    case Step::GoingUp:
      form.cboPath.SetText(run.folder);
      run.step = Step::Navigating;
      run.watch->StartPhase();
      run.clock.Restart();
      PressEnterIn(form.cboPath);
      return;
    case Step::Navigating:
      PaintNow(form);
      EndPhase(run, run.times.navigation);
      run.step = Step::Done;
      KillTimer(nullptr, timer);
      Finish(run);
      return;
    case Step::Done:
      KillTimer(nullptr, timer);
      return;
    }
  } catch (...) {
    KillTimer(nullptr, timer);
    Fail(run);
  }
}

} // namespace

ShowFolderTimes MeasureShowFolder(const std::wstring &folder) {
  const auto store = std::make_shared<DialogSettings>();
  DialogSettings &settings = *store;
  settings.InitDir = folder;
  settings.FilterNames = std::vector<std::wstring>{L"All Files (*.*)", L"All Files again (*.*)"};
  settings.FilterPatterns = std::vector<std::wstring>{L"*.*", L"*.*"};
  settings.FilterIndex = 0;

  ThreadWatch watch;
  ShowFolderRun run;
  run.folder = folder;
  run.watch = &watch;
  g_run = &run;
  run.before = SampleMemory();
  run.form = std::make_shared<frmCD>(store);
  settings.DialogForm = run.form;
  // The first tick comes once the window is up, with the list Form_Load filled.
  CheckWin32(SetTimer(nullptr, 0, kPollMilliseconds, WhenIdle) != 0, "SetTimer");
  watch.StartPhase();
  run.clock.Restart();
  {
    FirstReady firstReady(run.clock);
    g_firstReady = &firstReady;
    run.form->ShowModal();
    g_firstReady = nullptr;
  }
  run.times.close = run.closeClock.Seconds();
  g_run = nullptr;
  if (run.failure)
    std::rethrow_exception(run.failure);
  if (run.step != Step::Done)
    throw std::runtime_error("the dialog closed before the measurement ended");
  return run.times;
}
