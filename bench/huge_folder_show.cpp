#include "bench/huge_folder_show.h"

#include "bench/huge_folder_timing.h"
#include "control/dialog_settings.h"
#include "dialog/frm_cd.h"
#include "tests/support/temp_folder.h"

#include <windows.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr UINT kPollMilliseconds = 10;

// One measurement, run from a timer inside the dialog's modal show, where the window is up and
// painted and its own message loop runs, as when a user opens it.
struct ShowFolderRun {
  std::wstring folder;
  std::shared_ptr<frmCD> form;
  ShowFolderTimes times;
  MemorySample before;
  Stopwatch clock;
  Stopwatch closeClock;
  std::exception_ptr failure;
};

ShowFolderRun *g_run = nullptr;

// Paints whatever waits to be painted, the list included, before returning.
void PaintNow(const frmCD &form) {
  UpdateWindow(form.LV.hWnd());
  RedrawWindow(form.hWnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// A message posted since the last tick means the window still has work left.
bool QueueEmpty() { return (HIWORD(GetQueueStatus(QS_ALLINPUT)) & ~QS_TIMER) == 0; }

void CALLBACK WhenIdle(HWND, UINT, UINT_PTR timer, DWORD);

void StartClose(ShowFolderRun &run) {
  run.closeClock.Restart();
  run.form->UnloadWindow();
}

void Fail(ShowFolderRun &run) {
  run.failure = std::current_exception();
  StartClose(run);
}

// The first tick comes once the window is up and drawn, with its empty list.
void CALLBACK ListWhenShown(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  ShowFolderRun &run = *g_run;
  try {
    frmCD &form = *run.form;
    PaintNow(form);
    run.before = SampleMemory();
    run.clock.Restart();
    form.ShowFolder(run.folder);
    run.times.untilFull = run.clock.Seconds();
    PaintNow(form);
    run.times.untilPainted = run.clock.Seconds();
    run.times.items = static_cast<std::size_t>(form.LV.ListItems().Count());
    // A timer message comes only when nothing else waits, paint included.
    CheckWin32(SetTimer(nullptr, 0, kPollMilliseconds, WhenIdle) != 0, "SetTimer");
  } catch (...) {
    Fail(run);
  }
}

void CALLBACK WhenIdle(HWND, UINT, UINT_PTR timer, DWORD) {
  ShowFolderRun &run = *g_run;
  if (!QueueEmpty())
    return;
  KillTimer(nullptr, timer);
  try {
    run.times.untilIdle = run.clock.Seconds();
    run.times.memory = GrowthBetween(run.before, SampleMemory());
    // The second filter has the first one's pattern, so the full list is cleared and filled
    // again with the same items: the most a filter change can cost.
    frmCD &form = *run.form;
    const Stopwatch relisting;
    form.cboFilter.SetListIndex(1);
    PaintNow(form);
    run.times.relisting = relisting.Seconds();
    if (static_cast<std::size_t>(form.LV.ListItems().Count()) != run.times.items)
      throw std::runtime_error("the listing after the filter change holds other items");
    StartClose(run);
  } catch (...) {
    Fail(run);
  }
}

} // namespace

ShowFolderTimes MeasureShowFolder(const std::wstring &folder) {
  // The window opens on an empty folder; the measured listing is the one that follows.
  const TempFolder emptyFolder;
  const auto store = std::make_shared<DialogSettings>();
  DialogSettings &settings = *store;
  settings.InitDir = emptyFolder.Path();
  settings.FilterNames = std::vector<std::wstring>{L"All Files (*.*)", L"All Files again (*.*)"};
  settings.FilterPatterns = std::vector<std::wstring>{L"*.*", L"*.*"};
  settings.FilterIndex = 0;

  ShowFolderRun run;
  run.folder = folder;
  run.form = std::make_shared<frmCD>(store);
  settings.DialogForm = run.form;
  g_run = &run;
  CheckWin32(SetTimer(nullptr, 0, 0, ListWhenShown) != 0, "SetTimer");
  run.form->ShowModal();
  run.times.close = run.closeClock.Seconds();
  g_run = nullptr;
  if (run.failure)
    std::rethrow_exception(run.failure);
  return run.times;
}
