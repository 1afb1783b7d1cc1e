#pragma once

#include <string>

// Runs regsvr32 of one bitness silently on a component file and returns its exit code (0 when
// the file's entry point succeeded).
enum class Regsvr32Action { Register, Unregister };
enum class Regsvr32Scope { Machine, User }; // User: /n /i:user, the per-user DllInstall

int RunRegsvr32(bool sixtyFourBit, Regsvr32Action action, Regsvr32Scope scope, const std::wstring &componentFile);
