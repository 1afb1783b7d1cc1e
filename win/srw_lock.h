#pragma once
// A lock and a condition that cannot fail: the system's slim reader/writer lock and condition
// variable, in place of std::mutex and std::condition_variable, whose thread library (winpthreads
// under this compiler) allocates on a lock's first use and throws when it cannot, in code that
// may not throw (a thread's top, a destructor, a noexcept function).

#include <windows.h>

#include <chrono>
#include <mutex>

// Usable with std::lock_guard and std::unique_lock.
class SrwLock {
public:
  constexpr SrwLock() noexcept = default;
  SrwLock(const SrwLock &) = delete;
  SrwLock &operator=(const SrwLock &) = delete;

  void lock() noexcept { AcquireSRWLockExclusive(&lock_); }
  bool try_lock() noexcept { return TryAcquireSRWLockExclusive(&lock_) != FALSE; }
  void unlock() noexcept { ReleaseSRWLockExclusive(&lock_); }
  SRWLOCK *native() noexcept { return &lock_; }

private:
  SRWLOCK lock_ = SRWLOCK_INIT;
};

// The waits of std::condition_variable that the code uses, for a std::unique_lock<SrwLock>.
class SrwCondition {
public:
  constexpr SrwCondition() noexcept = default;
  SrwCondition(const SrwCondition &) = delete;
  SrwCondition &operator=(const SrwCondition &) = delete;

  void notify_all() noexcept { WakeAllConditionVariable(&condition_); }
  void notify_one() noexcept { WakeConditionVariable(&condition_); }

  template <class Predicate> void wait(std::unique_lock<SrwLock> &held, Predicate done) {
    while (!done())
      SleepConditionVariableSRW(&condition_, held.mutex()->native(), INFINITE, 0);
  }

  // Waits until done() holds or the time has passed; returns done().
  template <class Rep, class Period, class Predicate>
  bool wait_for(std::unique_lock<SrwLock> &held, std::chrono::duration<Rep, Period> time, Predicate done) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (!done()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0)
        return done();
      SleepConditionVariableSRW(&condition_, held.mutex()->native(), static_cast<DWORD>(left.count()), 0);
    }
    return true;
  }

private:
  CONDITION_VARIABLE condition_ = CONDITION_VARIABLE_INIT;
};
