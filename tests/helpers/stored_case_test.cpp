// Paths put into the letter case the disk holds, part by part, and what stays as given.
#include "helpers/letter_case.h"
#include "helpers/stored_case.h"
#include "tests/helpers/printable.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(PathInStoredCase, EachPartTakesTheNameAsStoredAndWhatNamesNothingStaysAsGiven) {
  const TempFolder temp;
  temp.AddFolder(L"Mixed Case");
  temp.AddFile(L"Mixed Case\\Read Me.TXT");
  const std::wstring base = temp.Path(); // as the system spells the temp folder, which is as stored
  struct Row {
    std::wstring given;
    std::wstring expected;
  };
  const Row rows[] = {
      {base + L"\\mixed case", base + L"\\Mixed Case"},
      {UpperCase(base) + L"\\MIXED CASE\\read me.txt", base + L"\\Mixed Case\\Read Me.TXT"},
      {base + L"\\mixed case\\", base + L"\\Mixed Case\\"},
      {base + L"/mixed case/read me.txt", base + L"/Mixed Case/Read Me.TXT"}, // separators as given
      {base + L"\\MIXED CASE\\..\\mixed case", base + L"\\Mixed Case\\..\\Mixed Case"},
      {base + L"\\missing\\mixed case", base + L"\\missing\\mixed case"}, // nothing past a missing part
      {base + L"\\mixed*", base + L"\\mixed*"},                           // a pattern names no one entry
      {L"\\\\?\\" + base + L"\\mixed case", L"\\\\?\\" + base + L"\\Mixed Case"},
      {L"c:\\", L"C:\\"}, // drives as the path list names them
      {L"c:", L"C:"},
      {L"", L""},
      {L"\\\\no-such-server\\Share\\dir", L"\\\\no-such-server\\Share\\dir"},
  };
  for (const Row &row : rows) {
    EXPECT_EQ(PathInStoredCase(row.given), row.expected) << Printable(row.given);
  }
}

// Where case tells two folders apart, the one named exactly is the one meant.
TEST(PathInStoredCase, AFolderNamedExactlyBesideItsLetterCaseTwinIsThatOne) {
  EXPECT_EQ(PathInStoredCase(OddFolder(L"case\\Docs")), OddFolder(L"case\\Docs"));
  EXPECT_EQ(PathInStoredCase(OddFolder(L"case\\docs")), OddFolder(L"case\\docs"));
  const std::wstring either = PathInStoredCase(OddFolder(L"case\\DOCS"));
  EXPECT_TRUE(either == OddFolder(L"case\\Docs") || either == OddFolder(L"case\\docs")) << Printable(either);
}

} // namespace
