// The toolkit's once-per-process set-up from several threads at the same moment: every thread
// finds the form class ready, none fails because another registered it first.
#include "dialog/toolkit/form.h"
#include "tests/support/start_line.h"
#include "win/module.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ToolkitClasses, ThreadsThatRegisterTogetherAllFindTheClassReady) {
  constexpr int kRounds = 25;
  constexpr int kThreads = 4;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    StartLine start(kThreads);
    std::atomic<int> failures{0};
    std::vector<std::string> errors(kThreads);
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index) {
      threads.emplace_back([&, index] {
        start.ArriveAndWait();
        try {
          RegisterFormClass();
          WNDCLASSEXW found{};
          found.cbSize = sizeof(found);
          if (!GetClassInfoExW(ThisModule(), kFormClassName, &found)) {
            throw std::runtime_error("the class is not there");
          }
        } catch (const std::exception &error) {
          errors[static_cast<std::size_t>(index)] = error.what();
          ++failures;
        }
      });
    }
    for (std::thread &thread : threads) {
      thread.join();
    }
    for (const std::string &error : errors) {
      EXPECT_EQ(error, "");
    }
    // The component's unload takes the class away again, and the next load sets it up anew.
    UnregisterFormClass();
    if (failures > 0) {
      break;
    }
  }
}

} // namespace
