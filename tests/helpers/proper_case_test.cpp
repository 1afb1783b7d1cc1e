#include "helpers/letter_case.h"
#include "helpers/proper_case.h"

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

TEST(ProperCase, OnlyWhiteSpaceAndNulStartWords) {
  EXPECT_EQ(ProperCase(L"C:\\PROGRAM FILES\\APP"), L"C:\\program Files\\app");
  EXPECT_EQ(ProperCase(L"hello world"), L"Hello World");
  EXPECT_EQ(ProperCase(L"a\tb\nc\vd\fe\rf"), L"A\tB\nC\vD\fE\rF");
  EXPECT_EQ(ProperCase(std::wstring(L"ab\0cd", 5)), std::wstring(L"Ab\0Cd", 5));
  EXPECT_EQ(ProperCase(L"x.y-z_w'v:u\\t1s"), L"X.y-z_w'v:u\\t1s");
  EXPECT_EQ(ProperCase(L"  two  spaces"), L"  Two  Spaces");
  EXPECT_EQ(ProperCase(L"README.TXT"), L"Readme.txt");
  EXPECT_EQ(ProperCase(L""), L"");
  EXPECT_EQ(ProperCase(L"1ST PLACE"), L"1st Place");
}

TEST(ProperCase, FollowsTheSystemLetterMapping) {
  EXPECT_EQ(ProperCase(L"ÉCOLE ÜBER ΩΜΕΓΑ"), L"École Über Ωμεγα");
  EXPECT_EQ(ProperCase(L"дом КНИГА"), L"Дом Книга");
  EXPECT_EQ(ProperCase(L"日本語 テキスト"), L"日本語 テキスト");
}

TEST(LetterCase, MapsOneCodeUnitForOne) {
  EXPECT_EQ(UpperCase(L"straße é ω"), L"STRAßE É Ω");
  EXPECT_EQ(LowerCase(L"ÀÉÎ ΣΩ Ж"), L"àéî σω ж");
  // A character beyond the BMP survives unchanged, and the letter after it still maps.
  EXPECT_EQ(UpperCase(L"\U0001F600x"), L"\U0001F600X");
}

#ifdef _WIN32
// ASCII text is mapped without calling the system; it must come out as the system maps it.
TEST(LetterCase, AsciiMapsAsTheSystemMapsIt) {
  std::wstring ascii;
  for (wchar_t c = 1; c < 0x80; ++c) {
    ascii += c;
  }
  for (const DWORD mapping : {DWORD{LCMAP_UPPERCASE}, DWORD{LCMAP_LOWERCASE}}) {
    std::wstring expected(ascii.size(), L'\0');
    ASSERT_EQ(LCMapStringW(LOCALE_SYSTEM_DEFAULT, mapping, ascii.data(), static_cast<int>(ascii.size()),
                           expected.data(), static_cast<int>(expected.size())),
              static_cast<int>(ascii.size()));
    EXPECT_EQ(mapping == LCMAP_UPPERCASE ? UpperCase(ascii) : LowerCase(ascii), expected);
  }
}
#endif

} // namespace
