#pragma once
// How each function the component imports fails when the system refuses it: the value it
// returns, the last error it leaves and, for the C runtime, errno. A function that cannot fail
// (a string routine, GetLastError, a critical section) has no rule and is never patched.

#include <windows.h>

#include <cstdint>
#include <string_view>

struct FailureRule {
  std::uintptr_t value = 0; // what the call returns
  DWORD lastError = 0;      // left by SetLastError; 0 leaves it alone (HRESULTs, registry codes)
  int errnoValue = 0;       // for the C runtime's functions
  unsigned stackBytes = 0;  // what a 32-bit stdcall function takes off the stack
  // It gives a resource back: when it fails the resource stays, so what it leaves is not the
  // caller's leak.
  bool releases = false;
};

// The rule for the imported function `name`; nullptr when it has none.
const FailureRule *FailureRuleOf(std::string_view name);

// Whether `name` is known not to fail (or to fail only for a caller's mistake the system
// answers otherwise): such functions have no rule and stay unpatched. An import that neither
// has a rule nor is known here is one the harness does not cover yet.
bool CannotFail(std::string_view name);
