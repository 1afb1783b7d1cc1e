#include "tests/support/folder_listing.h"

std::vector<std::wstring> ListFolder(std::wstring_view path, bool foldersOnly, std::wstring_view pattern,
                                     const QueueLook &look, FolderReading reading) {
  const FolderEntries listed = ReadFolder(path, foldersOnly, pattern, EntryArrangement::AsListed, look, reading);
  std::vector<std::wstring> entries;
  entries.reserve(listed.entries.size());
  for (std::size_t i = 0; i < listed.entries.size(); ++i)
    entries.push_back(listed.Text(i));
  return entries;
}
