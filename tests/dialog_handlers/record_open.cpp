// Started by the shell for a test's file association: writes the path it was asked to open
// (its second argument) into the log file named by its first, as UTF-16.
#include "win/unique_handle.h"

#include <windows.h>

#include <string>

int wmain(int argc, wchar_t **argv) {
  if (argc != 3) {
    return 2;
  }
  const std::wstring log = argv[1];
  const std::wstring partial = log + L".partial";
  const std::wstring opened = argv[2];
  UniqueFileHandle file(
      CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    return 1;
  }
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file.get(), opened.data(), static_cast<DWORD>(opened.size() * sizeof(wchar_t)), &written, nullptr);
  file.reset(); // closed before it is renamed
  return ok && MoveFileExW(partial.c_str(), log.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
