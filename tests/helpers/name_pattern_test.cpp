#include "helpers/name_pattern.h"
#include "tests/helpers/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MatchCase {
  std::wstring name;
  std::wstring pattern;
  bool matches;
};

void PrintTo(const MatchCase &c, std::ostream *out) { *out << Printable(c.name) << " ~ " << Printable(c.pattern); }

class MatchesPatternCases : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchesPatternCases, DecidesLikeTheDialog) {
  const MatchCase &c = GetParam();
  EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches);
  // A pattern made once and used for many names decides the same.
  EXPECT_EQ(NamePattern(c.pattern).Matches(c.name), c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MatchesPatternCases,
    ::testing::Values(
        MatchCase{L"README.TXT", L"*.*", true}, MatchCase{L"README", L"*.*", true}, MatchCase{L"A.B.C", L"*.*", true},
        MatchCase{L"", L"*.*", true}, MatchCase{L"readme.txt", L"*.TXT", true},
        MatchCase{L"README.TXT", L"*.txt", true}, MatchCase{L"README", L"*", true},
        MatchCase{L"README.TXT", L"*", false}, MatchCase{L"ABC", L"A?C", true}, MatchCase{L"AXC", L"a?c", true},
        MatchCase{L"AC", L"A?C", false}, MatchCase{L"ABC", L"AB", true}, MatchCase{L"ABCD", L"AB", false},
        MatchCase{L"INDEX.HTML", L"*.HTM", true}, MatchCase{L"SONG.MP3", L"*.MP3", true},
        MatchCase{L"MY.SONG.MP3", L"*.MP3", false}, MatchCase{L"SONG.MP3", L"*.MP3;*.WAV", false},
        MatchCase{L"ABC", L"*C", true}, MatchCase{L"ABC", L"*BC", false}, MatchCase{L"AB", L"AB*", false},
        MatchCase{L"ABC", L"AB*", true}, MatchCase{L"FILE", L"*.", false}, MatchCase{L"FILE.", L"*.", true},
        MatchCase{L"FILE.TXT", L"F*.TXT", true}, MatchCase{L"FILE.TXT", L"*E.TXT", false}, MatchCase{L"A", L"", true},
        MatchCase{L"AB", L"", false}, MatchCase{L"", L"*", false}, MatchCase{L"", L"", true},
        // Only the exact "*.*" matches everything.
        MatchCase{L"README", L"*.* ", false}, MatchCase{L"A.B.C", L"*.* ", false}, MatchCase{L"A.B.C", L"*.*?", true},
        // A list is one pattern holding ";".
        MatchCase{L"PIC.BMP", L"*.BMP;*.GIF", false}, MatchCase{L"PIC.GIF", L"*.BMP;*.GIF", false},
        MatchCase{L"X.BMP;A.GIF", L"*.BMP;*.GIF", true},
        // Letters outside ASCII follow the system's case mapping.
        MatchCase{L"ÉTÉ.txt", L"été.TXT", true}, MatchCase{L"Ωμέγα.doc", L"ΩΜΈΓΑ.DOC", true},
        MatchCase{L"日本語.txt", L"*.TXT", true}, MatchCase{L"日本語.txt", L"日?語.txt", true}));

TEST(MatchesPattern, LongestNamesStayInRange) {
  const std::wstring name = std::wstring(255, L'n') + L".txt"; // 259 characters
  EXPECT_TRUE(MatchesPattern(name, L"*.TXT"));
  EXPECT_TRUE(MatchesPattern(name, std::wstring(255, L'?') + L".txt"));
  EXPECT_FALSE(MatchesPattern(name, std::wstring(256, L'?') + L".txt"));
}

TEST(MatchesPattern, NamesLongerThanAnyFolderEntryStillMatch) {
  const std::wstring name = std::wstring(5000, L'x') + L".log";
  EXPECT_TRUE(MatchesPattern(name, L"*.LOG"));
  EXPECT_FALSE(MatchesPattern(name, L"*.TXT"));
  // Patterns past a 16-bit position go on by the same rules.
  EXPECT_TRUE(MatchesPattern(std::wstring(40000, L'a'), std::wstring(40000, L'?')));
  EXPECT_FALSE(MatchesPattern(std::wstring(40000, L'a'), std::wstring(40002, L'?')));
  EXPECT_FALSE(MatchesPattern(L"a.txt", std::wstring(40000, L'*')));
}

} // namespace
