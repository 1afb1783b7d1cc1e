// The one conversion of paths to the extended-length form, and when the file system and the host
// get it.
#include "helpers/extended_path.h"
#include "tests/helpers/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::wstring kCurrent = L"C:\\Work\\Here";

struct PathCase {
  const char *what;
  std::wstring path;
  std::wstring extended;   // ExtendedLengthForm against kCurrent
  std::wstring fileSystem; // FileSystemPath
  std::wstring host;       // HostPath
};

void PrintTo(const PathCase &c, std::ostream *out) { *out << c.what << ": " << Printable(c.path); }

class PathConversion : public testing::TestWithParam<PathCase> {};

TEST_P(PathConversion, GivesTheExtendedFormAndChoosesItOnlyWhenNeeded) {
  const PathCase &c = GetParam();
  EXPECT_EQ(Printable(ExtendedLengthForm(c.path, kCurrent)), Printable(c.extended));
  EXPECT_EQ(Printable(FileSystemPath(c.path, kCurrent)), Printable(c.fileSystem));
  EXPECT_EQ(Printable(HostPath(c.path, kCurrent)), Printable(c.host));
}

const std::wstring kLongFolder = L"C:\\" + std::wstring(200, L'a') + L"\\" + std::wstring(100, L'b');

INSTANTIATE_TEST_SUITE_P(
    Table, PathConversion,
    testing::Values(
        PathCase{"drive path", L"C:\\Data\\a.txt", L"\\\\?\\C:\\Data\\a.txt", L"C:\\Data\\a.txt", L"C:\\Data\\a.txt"},
        PathCase{"drive root", L"C:\\", L"\\\\?\\C:\\", L"C:\\", L"C:\\"},
        PathCase{"trailing backslash kept", L"D:\\Data\\", L"\\\\?\\D:\\Data\\", L"D:\\Data\\", L"D:\\Data\\"},
        PathCase{"share", L"\\\\server\\share\\dir\\f.txt", L"\\\\?\\UNC\\server\\share\\dir\\f.txt",
                 L"\\\\server\\share\\dir\\f.txt", L"\\\\server\\share\\dir\\f.txt"},
        PathCase{"share root", L"\\\\server\\share", L"\\\\?\\UNC\\server\\share", L"\\\\server\\share",
                 L"\\\\server\\share"},
        PathCase{"'..' stops at the share", L"\\\\server\\share\\..\\..\\x.", L"\\\\?\\UNC\\server\\share\\x.",
                 L"\\\\?\\UNC\\server\\share\\x.", L"\\\\?\\UNC\\server\\share\\x."},
        PathCase{"relative", L"sub\\f.txt", L"\\\\?\\C:\\Work\\Here\\sub\\f.txt", L"sub\\f.txt", L"sub\\f.txt"},
        PathCase{"relative to the root", L"\\top\\f.txt", L"\\\\?\\C:\\top\\f.txt", L"\\top\\f.txt", L"\\top\\f.txt"},
        PathCase{"relative on the current drive", L"c:sub", L"\\\\?\\C:\\Work\\Here\\sub", L"c:sub", L"c:sub"},
        PathCase{"relative on another drive", L"D:sub", L"\\\\?\\D:\\sub", L"D:sub", L"D:sub"},
        PathCase{"already extended", L"\\\\?\\C:\\a.\\..\\b", L"\\\\?\\C:\\a.\\..\\b", L"\\\\?\\C:\\a.\\..\\b",
                 L"\\\\?\\C:\\a.\\..\\b"},
        PathCase{"device path", L"\\\\.\\COM1", L"\\\\.\\COM1", L"\\\\.\\COM1", L"\\\\.\\COM1"},
        PathCase{"forward slashes and repeated separators", L"C:/Data//sub/", L"\\\\?\\C:\\Data\\sub\\",
                 L"C:/Data//sub/", L"C:/Data//sub/"},
        PathCase{"'.' and '..' resolved", L"C:\\a\\.\\b\\..\\c", L"\\\\?\\C:\\a\\c", L"C:\\a\\.\\b\\..\\c",
                 L"C:\\a\\.\\b\\..\\c"},
        PathCase{"'..' stops at the root", L"C:\\..\\..\\a", L"\\\\?\\C:\\a", L"C:\\..\\..\\a", L"C:\\..\\..\\a"},
        PathCase{"a name ending in a dot", L"C:\\Data\\notes.", L"\\\\?\\C:\\Data\\notes.", L"\\\\?\\C:\\Data\\notes.",
                 L"\\\\?\\C:\\Data\\notes."},
        PathCase{"a folder ending in a space", L"C:\\Data \\f.txt", L"\\\\?\\C:\\Data \\f.txt",
                 L"\\\\?\\C:\\Data \\f.txt", L"\\\\?\\C:\\Data \\f.txt"},
        PathCase{"a relative name ending in a dot", L"notes.", L"\\\\?\\C:\\Work\\Here\\notes.",
                 L"\\\\?\\C:\\Work\\Here\\notes.", L"\\\\?\\C:\\Work\\Here\\notes."},
        PathCase{"'...' is a name", L"C:\\...\\x", L"\\\\?\\C:\\...\\x", L"\\\\?\\C:\\...\\x", L"\\\\?\\C:\\...\\x"},
        PathCase{"a folder longer than the ordinary form takes", kLongFolder + L"\\f.txt",
                 L"\\\\?\\" + kLongFolder + L"\\f.txt", L"\\\\?\\" + kLongFolder + L"\\f.txt",
                 kLongFolder + L"\\f.txt"},
        PathCase{"empty", L"", L"", L"", L""}));

TEST(PathConversion, TheLongestOrdinaryPathStaysOrdinaryAndOneMoreCharacterDoesNot) {
  const std::wstring longest = L"C:\\" + std::wstring(kLongestOrdinaryPath - 3, L'x');
  ASSERT_EQ(longest.size(), kLongestOrdinaryPath);
  EXPECT_EQ(FileSystemPath(longest, kCurrent), longest);
  EXPECT_EQ(FileSystemPath(longest + L"y", kCurrent), L"\\\\?\\" + longest + L"y");
  // Measured as the full path: a short relative path can be too long once it is made full.
  const std::wstring relative(kLongestOrdinaryPath - kCurrent.size(), L'r');
  EXPECT_EQ(FileSystemPath(relative, kCurrent), L"\\\\?\\" + kCurrent + L"\\" + relative);
}

TEST(PathConversion, OnlyNamesEndingInADotOrASpaceNeedTheExtendedForm) {
  EXPECT_TRUE(HasComponentEndingInDotOrSpace(L"C:\\a.\\b"));
  EXPECT_TRUE(HasComponentEndingInDotOrSpace(L"C:\\a\\b "));
  EXPECT_FALSE(HasComponentEndingInDotOrSpace(L"C:\\a\\.\\..\\b.txt"));
  EXPECT_FALSE(HasComponentEndingInDotOrSpace(L"C:\\a b\\.c"));
  EXPECT_FALSE(HasComponentEndingInDotOrSpace(L""));
}

} // namespace
