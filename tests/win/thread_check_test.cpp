#include "win/thread_check.h"

#include <gtest/gtest.h>

#include <thread>

// The check belongs to the thread that made it, whichever thread asks.
TEST(ThreadCheck, KnowsTheThreadThatMadeItFromAnyOther) {
  const ThreadCheck made;
  EXPECT_TRUE(made.OnOwningThread());
  made.Check();
  bool onOwnerFromOther = true;
  bool ownOnOther = false;
  std::thread([&] {
    onOwnerFromOther = made.OnOwningThread();
    const ThreadCheck own;
    ownOnOther = own.OnOwningThread();
  }).join();
  EXPECT_FALSE(onOwnerFromOther);
  EXPECT_TRUE(ownOnOther);
}
