#pragma once

#include "helpers/runtime_error.h"

#include <exception>
#include <new>
#include <string>

std::wstring WideFromNarrow(const char *text);

template <class Body> HRESULT GuardedCall(Body &&body) noexcept {
  try {
    return body();
  } catch (const RuntimeError &error) {
    return ReportError(RuntimeErrorResult(error.Number()), WideFromNarrow(error.what()));
  } catch (const std::bad_alloc &) {
    return ReportError(E_OUTOFMEMORY, L"Out of memory");
  } catch (const std::exception &error) {
    return ReportError(E_FAIL, WideFromNarrow(error.what()));
  } catch (...) {
    return ReportError(E_UNEXPECTED, L"Unexpected failure");
  }
}
