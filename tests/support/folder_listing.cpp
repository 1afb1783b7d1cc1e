#include "tests/support/folder_listing.h"

std::vector<std::wstring> ListFolder(std::wstring_view path, bool foldersOnly, std::wstring_view pattern,
                                     FolderReading reading, const std::function<void()> &batchRead) {
  const FolderEntries listed =
      ReadFolder(path, foldersOnly, pattern, EntryArrangement::AsListed, reading, ReadingWatch{{}, nullptr, batchRead});
  std::vector<std::wstring> entries;
  entries.reserve(listed.entries.size());
  for (std::size_t i = 0; i < listed.entries.size(); ++i)
    entries.push_back(listed.Text(i));
  return entries;
}
