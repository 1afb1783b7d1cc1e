#pragma once
// The module that holds the calling code, and the file a module was loaded from.

#include "hresult.h"

#include <windows.h>

#include <string>

// The module (the component file, or a program that links this code) that holds the caller's
// code: its resources are loaded from it and its window classes registered with it. Every
// module that uses this header has its own copy of the function, so its address lies inside the
// caller's module. Null only if the system cannot tell, which it always can for loaded code.
inline HMODULE ThisModule() noexcept {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

// The full path of the module's file (of the program's for null), however long; throws
// HResultError.
inline std::wstring ModuleFileName(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    CheckWin32(length != 0, "GetModuleFileNameW");
    // A path that does not fit comes back cut to the buffer's length.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}
