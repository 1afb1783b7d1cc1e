// The owners of system handles: each closes exactly once, moves give the handle away, the value
// that holds nothing is never closed, and closing keeps the thread's last error.
#include "win/scope_exit.h"
#include "win/unique_handle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> closed;

// Closes by recording; like many a close function, it changes the last error.
struct RecordClose {
  static int Invalid() noexcept { return -1; }
  static void Close(int handle) noexcept {
    closed.push_back(handle);
    SetLastError(ERROR_INVALID_HANDLE);
  }
};
using Recorded = UniqueHandle<int, RecordClose>;

class UniqueHandleTest : public testing::Test {
protected:
  void SetUp() override { closed.clear(); }
};

TEST_F(UniqueHandleTest, ClosesOnceAtTheEndAndNeverTheInvalidValue) {
  {
    const Recorded none;
    EXPECT_FALSE(none);
    const Recorded held(7);
    EXPECT_TRUE(held);
    EXPECT_EQ(held.get(), 7);
  }
  EXPECT_EQ(closed, std::vector<int>{7});
}

TEST_F(UniqueHandleTest, MovesGiveTheHandleAwayAndAssignmentClosesTheOldOne) {
  Recorded first(1);
  Recorded second(std::move(first));
  EXPECT_FALSE(first);
  EXPECT_EQ(second.get(), 1);
  Recorded third(3);
  third = std::move(second);
  EXPECT_EQ(closed, std::vector<int>{3});
  EXPECT_EQ(third.get(), 1);
  third = std::move(third);
  EXPECT_EQ(third.get(), 1) << "a move onto itself keeps the handle";
  EXPECT_EQ(closed, std::vector<int>{3});
}

TEST_F(UniqueHandleTest, PutResetAndReleaseHandOverAsTheySay) {
  Recorded held(1);
  *held.put() = 2;
  EXPECT_EQ(closed, std::vector<int>{1}) << "put closes what was held";
  held.reset(3);
  EXPECT_EQ(closed, (std::vector<int>{1, 2}));
  EXPECT_EQ(held.release(), 3);
  EXPECT_FALSE(held);
  held.reset();
  EXPECT_EQ(closed, (std::vector<int>{1, 2})) << "a released handle is the caller's";
}

TEST_F(UniqueHandleTest, ClosingKeepsTheLastErrorOfTheCallBefore) {
  const auto lastErrorAfter = [](auto &&close) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    close();
    return GetLastError();
  };
  Recorded held(1);
  EXPECT_EQ(lastErrorAfter([&] { held.reset(2); }), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(lastErrorAfter([&] { held = Recorded(3); }), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(lastErrorAfter([&] { *held.put() = 4; }), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(lastErrorAfter([&] { const Recorded gone(std::move(held)); }), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(closed, (std::vector<int>{1, 2, 3, 4}));
}

TEST(UniqueFindHandle, TheInvalidHandleValueHoldsNothing) {
  WIN32_FIND_DATAW found;
  const UniqueFindHandle search(FindFirstFileW(L"C:\\no such folder\\*", &found));
  EXPECT_EQ(search.get(), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(search);
  const UniqueFindHandle windows(FindFirstFileW(L"C:\\windows\\*", &found));
  EXPECT_TRUE(windows);
}

TEST(GdiOwners, ADeviceContextABitmapAndASelectionComeBackInOrder) {
  const UniqueDC dc(CreateCompatibleDC(nullptr));
  ASSERT_TRUE(dc);
  UniqueBitmap bitmap(CreateBitmap(4, 4, 1, 32, nullptr));
  ASSERT_TRUE(bitmap);
  const HGDIOBJ before = GetCurrentObject(dc.get(), OBJ_BITMAP);
  {
    const SelectionRestore selected = SelectInto(dc.get(), bitmap.get());
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), bitmap.get());
  }
  EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), before) << "the selection is put back";
  const HBITMAP handle = bitmap.get();
  bitmap.reset();
  EXPECT_EQ(GetObjectType(handle), 0u) << "the bitmap was deleted";
  const UniqueWindowDC screen = WindowDCOf(nullptr);
  EXPECT_TRUE(screen);
}

// A kind that pairs the handle with what it belongs to holds something only with a handle: what a
// failed call gave back must not be "given back" at the end.
TEST(GdiOwners, AFailedGetDCOrSelectionHoldsNothing) {
  const UniqueDC dc(CreateCompatibleDC(nullptr));
  ASSERT_TRUE(dc);
  const SelectionRestore failedSelection = SelectInto(dc.get(), nullptr);
  EXPECT_EQ(failedSelection.get().handle, nullptr);
  EXPECT_FALSE(failedSelection);

  const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  DestroyWindow(window);
  const UniqueWindowDC failedDC = WindowDCOf(window);
  EXPECT_EQ(failedDC.get().handle, nullptr) << "no DC for a window that is gone";
  EXPECT_FALSE(failedDC);
}

// A context made from a manifest file of the test's own, active on this thread only inside the
// activation's scope, and nested activations come off in their reverse order.
TEST(ActivationContextOwners, TheContextIsCurrentOnlyWhileActivated) {
  wchar_t folder[MAX_PATH];
  ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
  const std::wstring path =
      std::wstring(folder) + L"owners-test-" + std::to_wstring(GetCurrentProcessId()) + L".manifest";
  const char manifest[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                          "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">"
                          "<assemblyIdentity type=\"win32\" name=\"Owners.Test\" version=\"1.0.0.0\"/></assembly>";
  {
    UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), manifest, sizeof(manifest) - 1, &written, nullptr));
  }
  const ScopeExit removeFile([&] { DeleteFileW(path.c_str()); });
  ACTCTXW description{};
  description.cbSize = sizeof(description);
  description.lpSource = path.c_str();
  const UniqueActCtx context(CreateActCtxW(&description));
  ASSERT_TRUE(context) << GetLastError();
  EXPECT_FALSE(UniqueActCtx(INVALID_HANDLE_VALUE)) << "the failure value holds nothing";

  auto current = [] {
    HANDLE handle = nullptr;
    GetCurrentActCtx(&handle);
    const UniqueActCtx held(handle == nullptr ? INVALID_HANDLE_VALUE : handle); // a reference of its own
    return handle;
  };
  const HANDLE before = current();
  EXPECT_NE(before, context.get());
  {
    const ActCtxActivation outer = ActivateActCtxOnThread(context.get());
    ASSERT_TRUE(outer);
    EXPECT_EQ(current(), context.get());
    {
      const ActCtxActivation inner = ActivateActCtxOnThread(context.get());
      EXPECT_TRUE(inner);
    }
    EXPECT_EQ(current(), context.get()) << "the outer activation is still in force";
  }
  EXPECT_EQ(current(), before);
}

TEST(ScopeExit, RunsOnceAtTheEndAlsoWhenTheScopeThrows) {
  int runs = 0;
  {
    const ScopeExit count([&] { ++runs; });
    EXPECT_EQ(runs, 0);
  }
  EXPECT_EQ(runs, 1);
  try {
    const ScopeExit count([&] { ++runs; });
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(runs, 2);
}

} // namespace
