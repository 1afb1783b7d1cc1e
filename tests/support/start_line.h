#pragma once

#include <condition_variable>
#include <mutex>

// Lets a number of threads wait for each other and go on together. Not std::latch: with this
// compiler's threads its wait can miss the last arrival and block for ever.
class StartLine {
public:
  explicit StartLine(int threads) : waiting_(threads) {}

  void ArriveAndWait() {
    std::unique_lock lock(mutex_);
    if (--waiting_ == 0) {
      allThere_.notify_all();
      return;
    }
    allThere_.wait(lock, [this] { return waiting_ <= 0; });
  }

private:
  std::mutex mutex_;
  std::condition_variable allThere_;
  int waiting_;
};
