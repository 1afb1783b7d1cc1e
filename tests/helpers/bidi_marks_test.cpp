/*
 * Checks that bidirectional control characters are replaced by a visible mark, that names are
 * shown with their real order and letter case, and that right-to-left text is detected. The
 * replacing functions are called with the text's own buffer as their target, so the tests also
 * rely on them working in place and keeping the length.
 */
#include "helpers/bidi_marks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The parameter is a copy that serves as both source and target; its size stays as it was, so the
// result must be as long as the name.
std::wstring Shown(std::wstring name) {
  ShownNameInto(name, name.data());
  return name;
}

TEST(BidiMarks, EveryControlIsShownAsAMarkAndNothingElseChanges) {
  const std::wstring controls = L"\u200E\u200F\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069";
  std::wstring marked = controls;
  MarkBidiControlsInto(marked, marked.data());
  EXPECT_EQ(marked, std::wstring(controls.size(), kBidiControlMark));
  // Their neighbours in the code chart are ordinary characters, shown as they are.
  const std::wstring neighbours = L"\u200D\u2010\u2029\u202F\u2065\u206A abc \u05D0\u0627";
  marked = neighbours;
  MarkBidiControlsInto(marked, marked.data());
  EXPECT_EQ(marked, neighbours);
}

TEST(BidiMarks, ANameThatHidesItsExtensionShowsIt) {
  // Laid out, "invoice<RLO>txt.exe" reads "invoiceexe.txt".
  EXPECT_EQ(Shown(L"invoice\u202Etxt.exe"), L"Invoice\u25CAtxt.exe");
  // The mark does not start a word: "FDP" after it becomes "fdp", while "REPORT" at the start
  // becomes "Report".
  EXPECT_EQ(Shown(L"REPORT \u2067FDP.EXE\u2069.TXT"), L"Report \u25CAfdp.exe\u25CA.txt");
  EXPECT_EQ(Shown(L"plain name.txt"), L"Plain Name.txt");
  EXPECT_EQ(Shown(L""), L"");
}

TEST(BidiMarks, RightToLeftTextIsFoundInEveryBlockThatHoldsIt) {
  EXPECT_TRUE(HoldsRightToLeft(L"C:\\\u05E9\u05DC\u05D5\u05DD.txt")); // Hebrew
  EXPECT_TRUE(HoldsRightToLeft(L"\u0645\u0644\u0641"));               // Arabic
  EXPECT_TRUE(HoldsRightToLeft(L"x\uFB1Dy"));                         // Hebrew presentation forms
  EXPECT_TRUE(HoldsRightToLeft(L"x\uFEFCy"));                         // Arabic presentation forms
  // In UTF-16 this is the surrogate pair D802 DC00, so single units of the BMP ranges are not
  // enough to find it.
  EXPECT_TRUE(HoldsRightToLeft(L"\U00010800"));                       // Cypriot, beyond the BMP
  EXPECT_TRUE(HoldsRightToLeft(L"\U0001E900"));                       // Adlam
  EXPECT_FALSE(HoldsRightToLeft(L"C:\\Data\\\u00C9cole \u0414\u043E\u043C \u65E5\u672C.txt"));
  // The emoji is a surrogate pair too (D83D DE00), so a surrogate alone must not count as
  // right-to-left; U+FEFF lies just past the Arabic forms.
  EXPECT_FALSE(HoldsRightToLeft(L"\U0001F600 \uFEFF"));
  EXPECT_FALSE(HoldsRightToLeft(L""));
}

} // namespace
