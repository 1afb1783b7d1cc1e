#pragma once
// A value each thread keeps, in a TLS slot of the module's own.

#include "hresult.h"

#include <windows.h>

#include <atomic>

// One pointer-sized value for each thread, null until the thread sets one. Not a thread_local
// variable: this compiler emulates those with memory its runtime allocates on a thread's first
// use, where a failure ends the process (or spins for ever). Here the slot is made by the first
// Set, whose failure is an exception; reading never fails and never allocates, and a thread
// that set nothing reads null. Meant for objects at namespace scope, which are made before any
// code runs (constant initialisation, no guard); the slot goes with the module.
class ThreadSlot {
public:
  constexpr ThreadSlot() noexcept = default;
  ThreadSlot(const ThreadSlot &) = delete;
  ThreadSlot &operator=(const ThreadSlot &) = delete;
  ~ThreadSlot() { Free(); }

  // The calling thread's value; keeps the thread's last error (TlsGetValue clears it).
  void *Value() const noexcept {
    const DWORD index = index_.load(std::memory_order_acquire);
    if (index == TLS_OUT_OF_INDEXES)
      return nullptr;
    const KeepLastError kept;
    return TlsGetValue(index);
  }

  // Sets the calling thread's value; throws HResultError when the system has no slot, or no room
  // for this thread's value.
  void Set(void *value) {
    if (index_.load(std::memory_order_acquire) == TLS_OUT_OF_INDEXES)
      CheckWin32(InitOnceExecuteOnce(&made_, &ThreadSlot::MakeSlot, this, nullptr) != FALSE, "TlsAlloc");
    CheckWin32(TlsSetValue(index_.load(std::memory_order_acquire), value) != FALSE, "TlsSetValue");
  }

  // Replaces a value the calling thread has set before: the system made room for it then, so a
  // refusal is of the moment, and the value is set again, for a while (a spell's slot left set would
  // hold the thread's events for ever).
  void Replace(void *value) const noexcept {
    const DWORD index = index_.load(std::memory_order_acquire);
    if (index == TLS_OUT_OF_INDEXES)
      return;
    for (int attempt = 0; attempt < 100 && TlsSetValue(index, value) == FALSE; ++attempt)
      Sleep(1);
  }

  // Gives the slot back, every thread's value with it; the next Set makes a new one. Only when no
  // other thread uses the slot (the module's unload, or a test that starts over).
  void Free() noexcept {
    const DWORD index = index_.exchange(TLS_OUT_OF_INDEXES);
    if (index != TLS_OUT_OF_INDEXES)
      TlsFree(index);
    made_ = INIT_ONCE_STATIC_INIT;
  }

private:
  static BOOL CALLBACK MakeSlot(PINIT_ONCE, PVOID slot, PVOID *) noexcept {
    const DWORD index = TlsAlloc();
    static_cast<ThreadSlot *>(slot)->index_.store(index, std::memory_order_release);
    return index != TLS_OUT_OF_INDEXES;
  }

  INIT_ONCE made_ = INIT_ONCE_STATIC_INIT;
  std::atomic<DWORD> index_{TLS_OUT_OF_INDEXES};
};
