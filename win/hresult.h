#pragma once
// Failures as HRESULTs: one exception that carries one, for code that may throw, and macros for
// straight-line COM code that returns one.

#include <windows.h>

#include <stdexcept>
#include <string>
#include <type_traits>

// A failure with the HRESULT that describes it; the COM edge returns that code.
class HResultError : public std::runtime_error {
public:
  HResultError(HRESULT code, const std::string &what) : std::runtime_error(what), code_(code) {}
  HRESULT Code() const noexcept { return code_; }

private:
  HRESULT code_;
};

// A Win32 error code as an HRESULT; E_FAIL for none, as a failed call that left no error is
// still a failure.
inline HRESULT Win32ErrorResult(DWORD error) noexcept {
  return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

// The calling thread's last error as an HRESULT.
inline HRESULT LastErrorResult() noexcept { return Win32ErrorResult(GetLastError()); }

// Throws HResultError when the result is a failure; passes a success code through.
inline HRESULT ThrowIfFailed(HRESULT result, const char *what) {
  if (FAILED(result))
    throw HResultError(result, what);
  return result;
}

// Throws HResultError with the thread's last error, naming the call, when ok is false.
inline void CheckWin32(bool ok, const char *what) {
  if (!ok) {
    const DWORD error = GetLastError();
    throw HResultError(Win32ErrorResult(error), std::string(what) + " failed, error " + std::to_string(error));
  }
}

// Keeps the thread's last error across its lifetime: a clean-up that runs between a failed call
// and the caller's GetLastError (an owner closing its handle, a COM object's last Release) must
// not change what the caller reads.
class KeepLastError {
public:
  KeepLastError() noexcept : error_(GetLastError()) {}
  ~KeepLastError() { SetLastError(error_); }
  KeepLastError(const KeepLastError &) = delete;
  KeepLastError &operator=(const KeepLastError &) = delete;

private:
  DWORD error_;
};

namespace win_detail {
// What the macros below accept, so a value of another kind is a compile error, not a success:
// a BOOL or a DWORD error code is an integer that FAILED() reads as S_OK. (An LSTATUS and the
// ERROR_ constants are LONGs, the very type of HRESULT, and cannot be told apart; turn them
// into an HRESULT with HRESULT_FROM_WIN32 first.)
template <class T> inline constexpr bool kIsHResult = std::is_same_v<std::remove_cvref_t<T>, HRESULT>;
template <class T> inline constexpr bool kIsWin32Bool = std::is_same_v<std::remove_cvref_t<T>, BOOL>;
template <class T> inline constexpr bool kIsCondition = std::is_same_v<std::remove_cvref_t<T>, bool>;
} // namespace win_detail

// Returns the expression's HRESULT from the calling function when it is a failure.
#define RETURN_IF_FAILED(expression)                                                                                   \
  do {                                                                                                                 \
    static_assert(::win_detail::kIsHResult<decltype(expression)>,                                                      \
                  "RETURN_IF_FAILED takes an HRESULT; a BOOL goes to RETURN_IF_WIN32_BOOL_FALSE");                     \
    const HRESULT returnIfFailedResult = (expression);                                                                 \
    if (FAILED(returnIfFailedResult))                                                                                  \
      return returnIfFailedResult;                                                                                     \
  } while (false)

// Returns the thread's last error (LastErrorResult) from the calling function when the condition
// holds.
#define RETURN_LAST_ERROR_IF(condition)                                                                                \
  do {                                                                                                                 \
    static_assert(::win_detail::kIsCondition<decltype(condition)>,                                                     \
                  "RETURN_LAST_ERROR_IF takes a bool; a call's BOOL goes to RETURN_IF_WIN32_BOOL_FALSE");              \
    if (condition)                                                                                                     \
      return ::LastErrorResult();                                                                                      \
  } while (false)

// Returns the thread's last error from the calling function when a call's BOOL is FALSE.
#define RETURN_IF_WIN32_BOOL_FALSE(expression)                                                                         \
  do {                                                                                                                 \
    static_assert(::win_detail::kIsWin32Bool<decltype(expression)>, "RETURN_IF_WIN32_BOOL_FALSE takes a BOOL");        \
    if ((expression) == FALSE)                                                                                         \
      return ::LastErrorResult();                                                                                      \
  } while (false)
