// Lists a folder the way the dialog shows it: folders first, then the files that match the
// pattern, each group in code order, names in proper case.
//   list_folder_demo [folder [pattern]]
#include "control/dialog_settings.h"
#include "demo/console_output.h"
#include "helpers/entry_sort.h"
#include "helpers/folder_listing.h"
#include "helpers/letter_case.h"
#include "helpers/proper_case.h"
#include "helpers/text_helpers.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

std::wstring CurrentFolder() {
  std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
  folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
  return folder;
}

void PrintDriveRoots() {
  std::wstring line = L"Drives:";
  for (const std::wstring &root : GetDriveRoots()) {
    if (root.empty())
      break;
    line += L' ' + UpperCase(root);
  }
  PrintLine(line);
}

void PrintListing(const std::wstring &folder, const std::wstring &pattern) {
  std::vector<std::wstring> entries;
  ListFolder(folder, entries, false, pattern);
  const std::int32_t count = ThreadSettings().EntryCount;
  PrintLine(L"Folder: " + ProperCase(folder) + L"  (pattern " + pattern + L", " + std::to_wstring(count) +
            L" entries)");
  if (count == 0)
    return;
  SortEntries(entries);
  for (const std::wstring &entry : entries) {
    const bool isFolder = entry.front() == L'<';
    const std::wstring path = isFolder ? entry.substr(1, entry.size() - 2) : entry;
    PrintLine((isFolder ? L"  [folder] " : L"           ") + ProperCase(LastPathPart(path)));
  }
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  const std::wstring folder = argc > 1 ? argv[1] : CurrentFolder();
  const std::wstring pattern = argc > 2 ? argv[2] : L"*.*";
  PrintDriveRoots();
  PrintListing(folder, pattern);
  return 0;
}
