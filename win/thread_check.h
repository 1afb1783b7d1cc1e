#pragma once
// What only one thread may touch, checked where it is used.

#include <windows.h>

#include <cassert>

// Records the thread that made it (a window's thread, for what that window owns) and asserts, in
// the builds that check, that each use is on that thread: a window's state and what the window
// thread hands a worker and takes back are never reached from another thread, and a change that
// did so fails at the first use rather than as a rare race.
class ThreadCheck {
public:
  ThreadCheck() noexcept : owner_(GetCurrentThreadId()) {}

  bool OnOwningThread() const noexcept { return GetCurrentThreadId() == owner_; }
  void Check() const noexcept { assert(OnOwningThread() && "used off the thread that owns it"); }

private:
  DWORD owner_;
};
