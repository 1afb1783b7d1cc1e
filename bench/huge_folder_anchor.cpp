#include "bench/huge_folder_anchor.h"

#include "bench/huge_folder_child.h"
#include "bench/huge_folder_memory.h"
#include "bench/huge_folder_timing.h"

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <stdexcept>
#include <string>

namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMilliseconds = 10;

enum class Phase { Filling, WaitingForPaint, WaitingForIdle, Closing };

// What the hook sees of one open dialog. The hook has no context argument of its own to carry it.
struct DialogProbe {
  SystemDialogStyle style = SystemDialogStyle::Explorer;
  std::size_t expectedItems = 0;
  Stopwatch clock;
  MemorySample before;
  HWND dialog = nullptr;
  Phase phase = Phase::Filling;
  std::size_t lastReported = static_cast<std::size_t>(-1);
  double closeStart = 0;
};

DialogProbe *g_probe = nullptr;

// The window that holds the files: the Explorer style's is the list view inside its shell view,
// which it makes again for every folder it shows.
std::size_t ItemsInList(const DialogProbe &probe) {
  if (probe.style == SystemDialogStyle::OldStyle)
    return static_cast<std::size_t>(SendDlgItemMessageW(probe.dialog, lst1, LB_GETCOUNT, 0, 0));
  const HWND shellView = FindWindowExW(probe.dialog, nullptr, L"SHELLDLL_DefView", nullptr);
  const HWND list = shellView != nullptr ? FindWindowExW(shellView, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
  return list != nullptr ? static_cast<std::size_t>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

// A message posted since the last tick means the dialog still has work left.
bool QueueEmpty() { return (HIWORD(GetQueueStatus(QS_ALLINPUT)) & ~QS_TIMER) == 0; }

// Called when the dialog tells the hook it is set up, and then on every timer tick. A timer
// message comes only when nothing else waits, paint included, so the first tick after the list
// is full finds the dialog drawn already.
void Poll(DialogProbe &probe, HWND timerWindow, bool fromTimer) {
  const std::size_t items = ItemsInList(probe);
  if (items != probe.lastReported) {
    ReportValue("seen", static_cast<double>(items));
    probe.lastReported = items;
  }
  if (probe.phase == Phase::Filling) {
    if (items < probe.expectedItems)
      return;
    ReportValue("full", probe.clock.Seconds());
    probe.phase = Phase::WaitingForPaint;
  }
  if (!fromTimer)
    return;
  switch (probe.phase) {
  case Phase::Filling:
    return;
  case Phase::WaitingForPaint:
    if (!IsWindowVisible(probe.dialog))
      return;
    RedrawWindow(probe.dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ReportValue("painted", probe.clock.Seconds());
    probe.phase = Phase::WaitingForIdle;
    return;
  case Phase::WaitingForIdle: {
    if (!QueueEmpty())
      return;
    ReportValue("idle", probe.clock.Seconds());
    const MemoryGrowth growth = GrowthBetween(probe.before, SampleMemory());
    ReportValue("workingSet", growth.workingSet);
    ReportValue("privateBytes", growth.privateBytes);
    ReportValue("heapInUse", growth.heapInUse);
    KillTimer(timerWindow, kPollTimer);
    probe.phase = Phase::Closing;
    probe.closeStart = probe.clock.Seconds();
    PostMessageW(probe.dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(probe.dialog, IDCANCEL)));
    return;
  }
  case Phase::Closing:
    return;
  }
}

void StartPolling(HWND dialog, HWND timerWindow) {
  g_probe->dialog = dialog;
  ReportValue("initDone", g_probe->clock.Seconds());
  Poll(*g_probe, timerWindow, false);
  SetTimer(timerWindow, kPollTimer, kPollMilliseconds, nullptr);
}

// The Explorer style calls the hook for its own child dialog and tells it by CDN_INITDONE that
// the folder is shown; the old style calls it for the dialog itself.
UINT_PTR CALLBACK DialogHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    if (g_probe->style == SystemDialogStyle::OldStyle)
      StartPolling(window, window);
    return TRUE;
  case WM_NOTIFY:
    if (g_probe->style == SystemDialogStyle::Explorer &&
        reinterpret_cast<const NMHDR *>(lParam)->code == static_cast<UINT>(CDN_INITDONE))
      StartPolling(GetParent(window), window);
    return FALSE;
  case WM_TIMER:
    if (wParam == kPollTimer) {
      Poll(*g_probe, window, true);
      return TRUE;
    }
    return FALSE;
  default:
    return FALSE;
  }
}

} // namespace

void MeasureSystemDialog(SystemDialogStyle style, const std::wstring &folder, std::size_t expectedItems) {
  // Loaded before the first sample, so their start-up is not counted as the list's memory.
  LoadLibraryW(L"shell32.dll");
  LoadLibraryW(L"comctl32.dll");
  std::wstring fileName(MAX_PATH, L'\0');
  static const wchar_t kFilter[] = L"All Files (*.*)\0*.*\0";
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = fileName.data();
  dialog.nMaxFile = static_cast<DWORD>(fileName.size());
  dialog.lpstrInitialDir = folder.c_str();
  dialog.Flags =
      OFN_ENABLEHOOK | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | (style == SystemDialogStyle::Explorer ? OFN_EXPLORER : 0);
  dialog.lpfnHook = DialogHook;

  DialogProbe probe;
  probe.style = style;
  probe.expectedItems = expectedItems;
  g_probe = &probe;
  probe.before = SampleMemory();
  probe.clock.Restart();
  const BOOL chosen = GetOpenFileNameW(&dialog);
  const double returned = probe.clock.Seconds();
  g_probe = nullptr;
  if (chosen != FALSE || probe.phase != Phase::Closing)
    throw std::runtime_error("GetOpenFileNameW ended before it was cancelled, error " +
                             std::to_string(CommDlgExtendedError()));
  ReportValue("close", returned - probe.closeStart);
}
