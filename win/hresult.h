#pragma once
// Failures as HRESULTs: an exception that carries one, for code that may throw, and a macro for
// straight-line COM code that returns one.

#include <windows.h>

#include <stdexcept>
#include <string>

// A failure with the HRESULT that describes it; the COM edge returns that code.
class HResultError : public std::runtime_error {
public:
  HResultError(HRESULT code, const std::string &what) : std::runtime_error(what), code_(code) {}
  HRESULT Code() const noexcept { return code_; }

private:
  HRESULT code_;
};

// Throws HResultError when the result is a failure; passes a success code through.
inline HRESULT ThrowIfFailed(HRESULT result, const char *what) {
  if (FAILED(result))
    throw HResultError(result, what);
  return result;
}

// Throws HResultError with the calling thread's last error when ok is false.
inline void ThrowLastErrorIf(bool failed, const char *what) {
  if (failed) {
    const DWORD error = GetLastError();
    throw HResultError(error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error), what);
  }
}

// Returns the expression's HRESULT from the calling function when it is a failure.
#define RETURN_IF_FAILED(expression)                                                                                   \
  do {                                                                                                                 \
    const HRESULT returnIfFailedResult = (expression);                                                                 \
    if (FAILED(returnIfFailedResult))                                                                                  \
      return returnIfFailedResult;                                                                                     \
  } while (false)
