#include "bench/huge_folder_watch.h"

#include <psapi.h>

#include <algorithm>

namespace {

constexpr UINT kProbeTimeoutMilliseconds = 200;
constexpr DWORD kPauseMilliseconds = 5;
constexpr wchar_t kFormClass[] = L"Vostrel.NormDialog.Form";

BOOL CALLBACK FindForm(HWND window, LPARAM found) {
  wchar_t name[64];
  if (GetClassNameW(window, name, 64) > 0 && std::wstring_view(name) == kFormClass) {
    *reinterpret_cast<HWND *>(found) = window;
    return FALSE;
  }
  return TRUE;
}

std::size_t PrivateBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return counters.PagefileUsage;
}

} // namespace

ThreadWatch::ThreadWatch() : watched_(GetCurrentThreadId()) {
  QueryPerformanceFrequency(&frequency_);
  QueryPerformanceCounter(&origin_);
  StartPhase();
  thread_ = std::thread([this] { Run(); });
}

ThreadWatch::~ThreadWatch() {
  stop_ = true;
  thread_.join();
}

double ThreadWatch::Now() const {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart - origin_.QuadPart) / static_cast<double>(frequency_.QuadPart);
}

void ThreadWatch::StartPhase() {
  const std::lock_guard guard(lock_);
  phaseStart_ = lastAnswer_ = Now();
  longest_ = 0;
  peak_ = PrivateBytes();
  hung_ = 0;
}

void ThreadWatch::NoteAnswer(double now) {
  longest_ = std::max(longest_, now - lastAnswer_);
  lastAnswer_ = now;
}

double ThreadWatch::LongestStretch() const {
  const std::lock_guard guard(lock_);
  return std::max(longest_, Now() - lastAnswer_);
}

std::size_t ThreadWatch::PeakPrivateBytes() const {
  const std::lock_guard guard(lock_);
  return std::max(peak_, PrivateBytes());
}

int ThreadWatch::HungAnswers() const {
  const std::lock_guard guard(lock_);
  return hung_;
}

void ThreadWatch::Run() {
  while (!stop_) {
    HWND form = nullptr;
    EnumThreadWindows(watched_, FindForm, reinterpret_cast<LPARAM>(&form));
    bool answered = false;
    bool hung = false;
    if (form != nullptr) {
      DWORD_PTR result = 0;
      answered = SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_NORMAL, kProbeTimeoutMilliseconds,
                                     &result) != 0;
      hung = !answered && GetLastError() != ERROR_TIMEOUT && IsWindow(form);
    } else {
      answered = true; // no window yet: nothing to ghost
    }
    const std::size_t bytes = PrivateBytes();
    {
      const std::lock_guard guard(lock_);
      if (answered)
        NoteAnswer(Now());
      if (hung)
        ++hung_;
      peak_ = std::max(peak_, bytes);
    }
    Sleep(kPauseMilliseconds);
  }
}
