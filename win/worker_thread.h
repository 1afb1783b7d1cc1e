#pragma once
// A thread of the system's own, in place of std::thread: under this compiler std::thread is the
// thread library's (winpthreads), which starts a thread suspended and never looks whether it
// resumed, and whose join throws when it cannot look at the thread, from destructors that must
// not throw. Here a thread that cannot start is an exception of the constructor, and the join
// cannot fail.

#include "hresult.h"
#include "unique_handle.h"

#include <windows.h>

#include <process.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class WorkerThread {
public:
  WorkerThread() noexcept = default;
  // Runs the work on a new thread; the work must not throw. Throws HResultError when the system
  // starts no thread, and std::bad_alloc.
  explicit WorkerThread(std::function<void()> work) {
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    const auto handle = _beginthreadex(nullptr, 0, &WorkerThread::Start, owned.get(), 0, nullptr);
    if (handle == 0) {
      // The C runtime says why in errno: EAGAIN, no resources for a thread.
      const int error = errno;
      throw HResultError(error == EAGAIN || error == ENOMEM ? E_OUTOFMEMORY : E_FAIL,
                         "_beginthreadex failed, errno " + std::to_string(error));
    }
    static_cast<void>(owned.release()); // the thread owns the work now
    thread_.reset(reinterpret_cast<HANDLE>(handle));
  }
  WorkerThread(WorkerThread &&) noexcept = default;
  WorkerThread &operator=(WorkerThread &&other) noexcept {
    if (this != &other) {
      join();
      thread_ = std::move(other.thread_);
    }
    return *this;
  }
  WorkerThread(const WorkerThread &) = delete;
  WorkerThread &operator=(const WorkerThread &) = delete;
  ~WorkerThread() { join(); }

  // Waits for the work to end; nothing to wait for when no thread runs.
  void join() noexcept {
    if (!thread_)
      return;
    // A wait on a thread's own handle fails only for want of resources of the moment: the thread
    // uses what its owner holds, so the owner waits until it has ended.
    while (WaitForSingleObject(thread_.get(), INFINITE) != WAIT_OBJECT_0)
      Sleep(1);
    thread_.reset();
  }

private:
  static unsigned __stdcall Start(void *work) noexcept {
    const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()> *>(work));
    (*owned)();
    return 0;
  }

  UniqueKernelHandle thread_;
};
