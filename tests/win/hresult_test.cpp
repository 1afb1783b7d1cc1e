// The HRESULT helpers: the macros take only the kind of value they are named for, return the
// right code, and evaluate their expression once; the exception carries the code.
#include "win/hresult.h"

#include <gtest/gtest.h>

namespace {

// A BOOL or a DWORD error given to RETURN_IF_FAILED would read as success; the macros
// reject any value but their own kind at compile time.
static_assert(win_detail::kIsHResult<HRESULT> && win_detail::kIsHResult<const HRESULT &>);
static_assert(!win_detail::kIsHResult<BOOL> && !win_detail::kIsHResult<bool> && !win_detail::kIsHResult<DWORD> &&
              !win_detail::kIsHResult<int>);
static_assert(win_detail::kIsWin32Bool<BOOL> && !win_detail::kIsWin32Bool<bool> && !win_detail::kIsWin32Bool<HRESULT> &&
              !win_detail::kIsWin32Bool<DWORD>);
static_assert(win_detail::kIsCondition<bool> && !win_detail::kIsCondition<BOOL>);
static_assert(std::is_same_v<decltype(E_FAIL), HRESULT> && std::is_same_v<decltype(HRESULT_FROM_WIN32(5)), HRESULT>,
              "the system's HRESULT constants are HRESULTs");

TEST(ReturnIfFailed, ReturnsAFailureOnceEvaluatedAndGoesOnAfterASuccess) {
  int evaluated = 0;
  int reached = 0;
  const auto straightLine = [&](HRESULT first) {
    RETURN_IF_FAILED((++evaluated, first));
    ++reached;
    return S_OK;
  };
  EXPECT_EQ(straightLine(E_OUTOFMEMORY), E_OUTOFMEMORY);
  EXPECT_EQ(straightLine(S_FALSE), S_OK) << "S_FALSE is a success";
  EXPECT_EQ(evaluated, 2);
  EXPECT_EQ(reached, 1);
}

TEST(ReturnLastError, GivesTheLastErrorOfTheFailedCallAndEFailWhenItLeftNone) {
  const auto removeMissing = [] {
    RETURN_IF_WIN32_BOOL_FALSE(SetFileAttributesW(L"C:\\no such folder\\no such file", FILE_ATTRIBUTE_NORMAL));
    return S_OK;
  };
  EXPECT_EQ(removeMissing(), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
  const auto succeeding = [] {
    SetLastError(ERROR_ACCESS_DENIED); // left over from an earlier call: not this one's
    WIN32_FILE_ATTRIBUTE_DATA data;
    RETURN_IF_WIN32_BOOL_FALSE(GetFileAttributesExW(L"C:\\windows", GetFileExInfoStandard, &data));
    return S_FALSE;
  };
  EXPECT_EQ(succeeding(), S_FALSE);

  const auto checked = [](bool failed, DWORD error) {
    SetLastError(error);
    RETURN_LAST_ERROR_IF(failed);
    return S_OK;
  };
  EXPECT_EQ(checked(true, ERROR_FILE_NOT_FOUND), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(checked(true, ERROR_SUCCESS), E_FAIL) << "a failure never reads as success";
  EXPECT_EQ(checked(false, ERROR_FILE_NOT_FOUND), S_OK);
}

TEST(HResultError, ThrowIfFailedAndCheckWin32CarryTheCodeAndNameTheCall) {
  try {
    ThrowIfFailed(E_ACCESSDENIED, "the call");
    FAIL() << "no exception";
  } catch (const HResultError &error) {
    EXPECT_EQ(error.Code(), E_ACCESSDENIED);
    EXPECT_STREQ(error.what(), "the call");
  }
  EXPECT_EQ(ThrowIfFailed(S_FALSE, "a success"), S_FALSE);

  const struct {
    DWORD lastError;
    HRESULT code;
    const char *what;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), "CreateFileW failed, error 2"},
      {ERROR_SUCCESS, E_FAIL, "CreateFileW failed, error 0"},
  };
  for (const auto &c : cases) {
    SetLastError(c.lastError);
    try {
      CheckWin32(false, "CreateFileW");
      FAIL() << "no exception";
    } catch (const HResultError &error) {
      EXPECT_EQ(error.Code(), c.code);
      EXPECT_STREQ(error.what(), c.what);
    }
  }
  EXPECT_NO_THROW(CheckWin32(true, "a success"));
}

TEST(KeepLastError, PutsTheLastErrorBack) {
  SetLastError(ERROR_FILE_NOT_FOUND);
  {
    const KeepLastError kept;
    SetLastError(ERROR_INVALID_HANDLE);
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

} // namespace
