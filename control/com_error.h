#pragma once

#include <windows.h>

#include <string_view>

// The HRESULT by which a Basic run-time error with this number reaches a host: scripts read it
// back as Err.Number.
HRESULT RuntimeErrorResult(int number);

// Sets the thread's error information for a failure of one of the control's members, so
// IDispatch callers get the description in EXCEPINFO.
HRESULT ReportError(HRESULT result, std::wstring_view description) noexcept;
// The same for a failure described by an exception's ASCII text.
HRESULT ReportError(HRESULT result, const char *description) noexcept;

// Runs a member's body, turning what it throws into a failed HRESULT with error information:
// the component's code may throw, the COM edge never does.
template <class Body> HRESULT GuardedCall(Body &&body) noexcept;

#include "control/com_error_inline.h"
