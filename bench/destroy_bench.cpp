// The host destroys the dialog while its first listing of a huge folder runs: a worker of the
// host sends its form a message, and the form's handler, run by the listing's wait as it answers
// what other threads send, destroys the dialog's window. Measured, each run in a fresh process
// (a process's first reading of the folder, as a host meets it): how soon after the destroy the
// modal show returns to the host, the longest time the host's thread left a hung-window probe
// unanswered (SendMessageTimeoutW with SMTO_ABORTIFHUNG to the host's form, every 5 ms, from
// the start until the show returned), and how long after the return the dialog's threads were
// all gone.
//   destroy_bench [--runs=N] [--after=SECONDS] FOLDER
#include "bench/huge_folder_child.h"
#include "bench/huge_folder_timing.h"
#include "dialog/frm_cd.h"
#include "settings/dialog_settings.h"

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT kDestroyDialog = WM_APP + 0x31;
constexpr wchar_t kHostClass[] = L"DestroyBenchHost";
constexpr DWORD kProbeTimeoutMilliseconds = 200;
constexpr DWORD kProbePauseMilliseconds = 5;
constexpr double kThreadsEndBudget = 20;

// The threads of this process.
std::size_t ThreadCount() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE)
    return 0;
  std::size_t count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  const DWORD self = GetCurrentProcessId();
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == self)
      ++count;
  }
  CloseHandle(snapshot);
  return count;
}

// Probes a window of this thread from another thread, as the system's hung-window check does,
// and keeps the longest time between two answers (the start and the end count as answers).
class HostProbe {
public:
  explicit HostProbe(HWND window) : window_(window), thread_([this] { Run(); }) {}
  ~HostProbe() { Stop(); }
  HostProbe(const HostProbe &) = delete;
  HostProbe &operator=(const HostProbe &) = delete;

  // Stops probing; the longest stretch, in seconds, until now.
  double Stop() {
    if (thread_.joinable()) {
      stop_ = true;
      thread_.join();
    }
    const std::lock_guard guard(lock_);
    return std::max(longest_, clock_.Seconds() - lastAnswer_);
  }

private:
  void Run() {
    while (!stop_) {
      DWORD_PTR result = 0;
      const bool answered = SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_NORMAL,
                                                kProbeTimeoutMilliseconds, &result) != 0;
      if (answered) {
        const std::lock_guard guard(lock_);
        const double now = clock_.Seconds();
        longest_ = std::max(longest_, now - lastAnswer_);
        lastAnswer_ = now;
      }
      Sleep(kProbePauseMilliseconds);
    }
  }

  HWND window_;
  Stopwatch clock_;
  std::mutex lock_;
  double lastAnswer_ = 0;
  double longest_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct DestroyRun {
  std::shared_ptr<frmCD> form;
  Stopwatch clock;
  double destroyedAt = -1; // seconds from the show's start
  bool wasListing = false; // the list still empty when the window went
};
DestroyRun *g_run = nullptr;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kDestroyDialog && g_run != nullptr && g_run->destroyedAt < 0) {
    DestroyRun &run = *g_run;
    const HWND dialog = run.form->hWnd();
    if (dialog == nullptr)
      return 0; // not made yet: the next message destroys it
    run.wasListing = run.form->LV.ListItems().Count() == 0;
    run.destroyedAt = run.clock.Seconds();
    DestroyWindow(dialog);
    return 1;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeHostForm() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = HostProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kHostClass;
  RegisterClassExW(&windowClass);
  const HWND form = CreateWindowExW(0, kHostClass, L"Host form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                    nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (form == nullptr)
    throw std::runtime_error("cannot make the host's form");
  return form;
}

// One run, in the child: the dialog shown on the folder, destroyed after the given seconds.
void ChildRun(const std::wstring &folder, double after) {
  const HWND hostForm = MakeHostForm();
  const auto store = std::make_shared<DialogSettings>();
  store->InitDir = folder;
  DestroyRun run;
  run.form = std::make_shared<frmCD>(store);
  store->DialogForm = run.form;
  g_run = &run;

  const std::size_t threadsBefore = ThreadCount();
  HostProbe probe(hostForm);
  std::atomic<bool> shown{false};
  std::thread hostWorker([&] {
    Sleep(static_cast<DWORD>(after * 1000));
    // Sent until the form's handler has destroyed the dialog, or the show ended.
    while (!shown) {
      DWORD_PTR destroyed = 0;
      if (SendMessageTimeoutW(hostForm, kDestroyDialog, 0, 0, SMTO_NORMAL, 100, &destroyed) != 0 && destroyed != 0)
        return;
      Sleep(5);
    }
  });
  run.clock.Restart();
  try {
    run.form->ShowModal();
  } catch (const std::exception &) {
    // What the window's going left: the dialog's call returns to the host all the same.
  }
  const double returnedAt = run.clock.Seconds();
  shown = true;
  const double longest = probe.Stop();
  hostWorker.join();
  g_run = nullptr;
  run.form.reset();
  const Stopwatch afterReturn;
  while (ThreadCount() > threadsBefore && afterReturn.Seconds() < kThreadsEndBudget)
    Sleep(5);
  ReportValue("destroyedAt", run.destroyedAt);
  ReportValue("wasListing", run.wasListing ? 1 : 0);
  ReportValue("returnLag", returnedAt - run.destroyedAt);
  ReportValue("longestUnanswered", longest);
  ReportValue("threadsEnd", afterReturn.Seconds());
  ReportValue("threadsLeft", static_cast<double>(ThreadCount()) - static_cast<double>(threadsBefore));
  DestroyWindow(hostForm);
}

std::wstring Quoted(const std::wstring &text) { return L"\"" + text + L"\""; }

int Run(int argc, wchar_t **argv) {
  if (argc == 5 && std::wstring(argv[1]) == L"--child") {
    ChildRun(argv[3], std::wcstod(argv[2], nullptr));
    return 0;
  }
  int runs = 3;
  double after = 0.5;
  std::wstring folder;
  for (int index = 1; index < argc; ++index) {
    const std::wstring argument = argv[index];
    if (argument.starts_with(L"--runs="))
      runs = std::max(1, _wtoi(argument.c_str() + 7));
    else if (argument.starts_with(L"--after="))
      after = std::wcstod(argument.c_str() + 8, nullptr);
    else
      folder = argument;
  }
  if (folder.empty()) {
    std::fprintf(stderr, "usage: destroy_bench [--runs=N] [--after=SECONDS] FOLDER\n");
    return 2;
  }
  std::printf("The host destroys the dialog %.1f s into the first listing of %ls, %d-bit, %d runs\n", after,
              folder.c_str(), static_cast<int>(sizeof(void *) * 8), runs);
  Samples destroyedAt, returnLag, longest, threadsEnd, threadsLeft;
  int listing = 0;
  for (int run = 0; run < runs; ++run) {
    const ::ChildRun child = RunChild(L"--child " + std::to_wstring(after) + L" " + Quoted(folder) + L" x", 600);
    const auto value = [&](const char *name) {
      const auto found = child.values.find(name);
      if (!child.finished || found == child.values.end())
        throw std::runtime_error("a run gave no result: " + child.output);
      return found->second;
    };
    destroyedAt.Add(value("destroyedAt"));
    returnLag.Add(value("returnLag"));
    longest.Add(value("longestUnanswered"));
    threadsEnd.Add(value("threadsEnd"));
    threadsLeft.Add(value("threadsLeft"));
    listing += value("wasListing") != 0 ? 1 : 0;
  }
  std::printf("  %-58s %8s\n", "median over the runs", "seconds");
  std::printf("  %-58s %8.3f\n", "destroyed, from the show's start", destroyedAt.Median());
  std::printf("  %-58s %8.3f   (target: within 0.3)\n", "the show returned, after the destroy", returnLag.Median());
  std::printf("  %-58s %8.3f   (target: under 0.1)\n", "longest unanswered probe of the host's thread",
              longest.Median());
  std::printf("  %-58s %8.3f\n", "the dialog's threads all gone, after the return", threadsEnd.Median());
  std::printf("  %-58s %8.0f\n", "threads left over (count)", threadsLeft.Median());
  std::printf("  runs destroyed while the list was still empty: %d of %d\n", listing, runs);
  return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception &error) {
    std::fprintf(stderr, "destroy_bench: %s\n", error.what());
    return 1;
  }
}
