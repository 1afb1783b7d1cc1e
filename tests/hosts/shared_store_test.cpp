// The settings belong to the thread, not to a control: instances on one thread share them, a new
// instance resets the caption for all, and a control on another thread starts afresh.
#include "tests/hosts/control_host.h"
#include "tests/hosts/message_box_watcher.h"
#include "tests/hosts/ocx_module.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <thread>

namespace {
// Gives every setting a value other than its initial one.
void SetEverySetting(ControlHost &host) {
  ASSERT_EQ(host.PutText(L"InitDir", L"c:\\windows"), S_OK);
  ASSERT_EQ(host.PutText(L"Filter", L"Text Files|*.txt|All Files|*.*"), S_OK);
  ASSERT_EQ(host.PutLong(L"FilterIndex", 1), S_OK);
  ASSERT_EQ(host.PutLong(L"DialogX", -300), S_OK);
  ASSERT_EQ(host.PutLong(L"DialogY", 450), S_OK);
  ASSERT_EQ(host.PutBool(L"DirectoriesOnly", VARIANT_TRUE), S_OK);
  ASSERT_EQ(host.PutText(L"DialogCaption", L"Pick a file"), S_OK);
}

void ExpectEverySetting(ControlHost &host, const wchar_t *caption) {
  EXPECT_EQ(host.GetText(L"InitDir"), L"C:\\windows");
  EXPECT_EQ(host.GetText(L"Filter"), L"Text Files|*.txt|All Files|*.*");
  EXPECT_EQ(host.GetLong(L"FilterIndex"), 1);
  EXPECT_EQ(host.GetLong(L"DialogX"), -300);
  EXPECT_EQ(host.GetLong(L"DialogY"), 450);
  EXPECT_EQ(host.GetBool(L"DirectoriesOnly"), VARIANT_TRUE);
  EXPECT_EQ(host.GetText(L"DialogCaption"), caption);
}

void ExpectInitialValues(ControlHost &host) {
  EXPECT_EQ(host.GetText(L"InitDir"), L"");
  EXPECT_EQ(host.GetText(L"Filter"), L"");
  EXPECT_EQ(host.GetLong(L"FilterIndex"), 0);
  EXPECT_EQ(host.GetLong(L"DialogX"), 0);
  EXPECT_EQ(host.GetLong(L"DialogY"), 0);
  EXPECT_EQ(host.GetBool(L"DirectoriesOnly"), VARIANT_FALSE);
  EXPECT_EQ(host.GetBool(L"Cancelled"), VARIANT_FALSE);
  EXPECT_EQ(host.GetLong(L"FileCount"), 0);
  EXPECT_EQ(host.GetText(L"DialogCaption"), L"NormDialog");
  EXPECT_EQ(host.Get(L"FileNameArray").errorCode, static_cast<HRESULT>(0x800A0009));
}

// Runs body on a new thread and waits for it; what it throws fails the test instead of ending
// the process.
void RunOnNewThread(const std::function<void()> &body) {
  std::thread thread([&body] {
    try {
      body();
    } catch (const std::exception &error) {
      ADD_FAILURE() << "the thread failed: " << error.what();
    }
  });
  thread.join();
}

class SharedStoreTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(apartment_.Result(), S_OK); }
  void TearDown() override { EXPECT_EQ(boxes_.TakeTexts(), std::vector<std::wstring>{}) << "no value was rejected"; }

  std::unique_ptr<ControlHost> NewControl(Binding binding = Binding::Early) {
    return ControlHost::Make(binding, ocx_.CreateControl());
  }

  ComApartment apartment_;
  OcxModule ocx_;
  MessageBoxWatcher boxes_; // closes a box that a wrongly rejected value would show
};

TEST_F(SharedStoreTest, TwoInstancesOnOneThreadShareEverySetting) {
  auto first = NewControl(Binding::Early);
  auto second = NewControl(Binding::Late);
  SetEverySetting(*first);
  ExpectEverySetting(*second, L"Pick a file");
  ASSERT_EQ(second->PutLong(L"DialogX", 75), S_OK);
  EXPECT_EQ(first->GetLong(L"DialogX"), 75);
}

TEST_F(SharedStoreTest, ANewInstanceKeepsTheSettingsButResetsTheCaptionForAll) {
  auto first = NewControl();
  SetEverySetting(*first);
  auto second = NewControl();
  ExpectEverySetting(*second, L"NormDialog");
  EXPECT_EQ(first->GetText(L"DialogCaption"), L"NormDialog");
}

TEST_F(SharedStoreTest, ReleasingEveryInstanceKeepsTheThreadsSettings) {
  SetEverySetting(*NewControl());
  auto later = NewControl();
  ExpectEverySetting(*later, L"NormDialog");
}

TEST_F(SharedStoreTest, AControlOnASecondApartmentThreadSeesAFreshStore) {
  auto first = NewControl();
  SetEverySetting(*first);

  RunOnNewThread([] {
    const ComApartment apartment;
    ASSERT_EQ(apartment.Result(), S_OK);
    const OcxModule ocx; // its own class factory, as the thread's class lookup would give it
    auto control = ControlHost::Make(Binding::Late, ocx.CreateControl());
    ExpectInitialValues(*control);
    ASSERT_EQ(control->PutLong(L"DialogX", 1234), S_OK);
    ASSERT_EQ(control->PutText(L"DialogCaption", L"Second thread"), S_OK);
  });

  ExpectEverySetting(*first, L"Pick a file");
}

TEST_F(SharedStoreTest, AThreadThatCreatesAControlAgainAfterAnotherThreadEndedStartsAfresh) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(testing::Message() << "thread " << round + 1);
    RunOnNewThread([] {
      const ComApartment apartment;
      const OcxModule ocx;
      auto control = ControlHost::Make(Binding::Early, ocx.CreateControl());
      ExpectInitialValues(*control);
      SetEverySetting(*control);
    });
  }
}
} // namespace
