#include "helpers/system_paths.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <bit>
#include <cstddef>
#include <string>
#include <vector>

namespace {

TEST(GetDriveRoots, GivesTheRootsThenEmptyTexts) {
  const DWORD drives = GetLogicalDrives();
  const std::size_t count = static_cast<std::size_t>(std::popcount(drives));
  ASSERT_GT(count, 0u);
  const std::vector<std::wstring> roots = GetDriveRoots();
  ASSERT_EQ(roots.size(), 255 - 3 * count);
  std::size_t next = 0;
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
    if (drives & (1u << (letter - L'A'))) {
      const std::wstring root = {letter, L':', L'\\'};
      EXPECT_EQ(roots[next], root) << next;
      ++next;
    }
  }
  for (; next < roots.size(); ++next)
    EXPECT_EQ(roots[next], L"") << next;
}

} // namespace

// What the path box's Enter asks: a folder, not a file, nothing missing, and nothing longer than
// any path, which some systems answer for once its "." parts are gone.
TEST(FolderExists, FindsFoldersOnlyAndNothingPastTheLongestPath) {
  const TempFolder folder;
  const std::wstring file = folder.AddFile(L"a.txt");
  EXPECT_TRUE(FolderExists(folder.Path()));
  EXPECT_TRUE(FolderExists(folder.Path() + L"\\"));
  EXPECT_FALSE(FolderExists(file));
  EXPECT_FALSE(FolderExists(folder.Path() + L"\\missing"));
  EXPECT_FALSE(FolderExists(folder.Path() + std::wstring(L"\0x", 2)));
  std::wstring padded = folder.Path();
  while (padded.size() < 32768)
    padded += L"\\.";
  EXPECT_FALSE(FolderExists(padded));
}
