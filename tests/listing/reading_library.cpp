// A library that starts a folder reading and gives it up at once, for the tests to load and free:
// the reading's worker runs this library's code.
#include "listing/folder_read.h"

#include <windows.h>

#include <exception>

extern "C" __declspec(dllexport) BOOL StartAndGiveUpReading(const wchar_t *folder) {
  try {
    const FolderRead read(folder, false, L"*.*");
    Sleep(20); // the worker into its first call
  } catch (const std::exception &) {
    return FALSE;
  }
  return TRUE;
}
