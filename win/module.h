#pragma once
// The module that holds the calling code, and the file a module was loaded from.

#include "hresult.h"

#include <windows.h>

#include <string>

// The image base the linker records for every module: the handle the loader passes to the
// module's DllMain (or WinMain), known without a call that could fail.
extern "C" IMAGE_DOS_HEADER __ImageBase;

// The module (the component file, or a program that links this code) that holds the caller's
// code: its resources are loaded from it and its window classes registered with it.
inline HMODULE ThisModule() noexcept { return reinterpret_cast<HMODULE>(&__ImageBase); }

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
