#pragma once

// What a user's system sees of the dialog's thread while it lists: another thread probes the
// thread's form window with SendMessageTimeoutW(SMTO_ABORTIFHUNG) as the system's hung-window
// check does, and samples the process's private bytes for their peak.

#include <windows.h>

#include <atomic>
#include <mutex>
#include <thread>

class ThreadWatch {
public:
  // Watches the top-level windows of the calling thread from now on.
  ThreadWatch();
  ~ThreadWatch();
  ThreadWatch(const ThreadWatch &) = delete;
  ThreadWatch &operator=(const ThreadWatch &) = delete;

  // A phase starts now: its longest stretch and its peak start anew.
  void StartPhase();
  // The longest time, in seconds, between two answered probes (the phase's start and now count
  // as answers) since StartPhase, and the most private bytes seen since then.
  double LongestStretch() const;
  std::size_t PeakPrivateBytes() const;
  // Probes that found the thread hung since StartPhase.
  int HungAnswers() const;

private:
  void Run();
  void NoteAnswer(double now);

  DWORD watched_;
  std::atomic<bool> stop_{false};
  mutable std::mutex lock_;
  double phaseStart_ = 0;
  double lastAnswer_ = 0;
  double longest_ = 0;
  std::size_t peak_ = 0;
  int hung_ = 0;
  LARGE_INTEGER frequency_{};
  LARGE_INTEGER origin_{};
  std::thread thread_;

  double Now() const;
};
