// The listing's order from names: the order SortEntries gives the entry texts, whatever the
// names, the prefix and the batches.
#include "listing/entry_collector.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/entry_sort.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::vector<std::wstring> pieces = PiecesOf(UnitsOf(data, size));
  // The first piece is the prefix (a "<" at its start among its cases); the first unit of each
  // name says whether it is a folder and whether a batch ends after it.
  const std::wstring prefix = pieces.front() + L"\\";
  EntryCollector collector(prefix, false, L"*.*", EntryArrangement::Ordered);
  std::vector<std::wstring> expected;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    if (pieces[i].empty())
      continue;
    const wchar_t flags = pieces[i].front();
    const std::wstring name = pieces[i].substr(1);
    const bool folder = (flags & 1) != 0;
    collector.Take(name, folder);
    if (!name.starts_with(L'.'))
      expected.push_back(folder ? L"<" + prefix + name + L">" : prefix + name);
    if ((flags & 2) != 0)
      collector.EndBatch();
  }
  std::sort(expected.begin(), expected.end());
  const FolderEntries listed = std::move(collector).Entries();
  if (listed.entries.size() != expected.size())
    std::abort();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (listed.Text(i) != expected[i])
      std::abort();
  }
  return 0;
}
