#include "helpers/runtime_error.h"
#include "helpers/text_helpers.h"
#include "tests/helpers/printable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Elements = std::vector<std::wstring>;

struct SplitCase {
  std::wstring text;
  std::wstring delimiter;
  std::int32_t limit;
  Elements expected;
};

void PrintTo(const SplitCase &c, std::ostream *out) {
  *out << Printable(c.text) << " at " << Printable(c.delimiter) << " limit " << c.limit;
}

class SplitTextCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextCases, GivesTheElements) {
  const SplitCase &c = GetParam();
  EXPECT_EQ(SplitText(c.text, c.delimiter, c.limit, CompareMode::Binary), c.expected);
}

const std::wstring kNul(1, L'\0');

INSTANTIATE_TEST_SUITE_P(Delimiters, SplitTextCases,
                         ::testing::Values(SplitCase{L"a|b|c", L"|", -1, {L"a", L"b", L"c"}},
                                           SplitCase{L"|a", L"|", -1, {L"", L"a"}},         // leading delimiter
                                           SplitCase{L"a||b", L"|", -1, {L"a", L"", L"b"}}, // empty between
                                           SplitCase{L"a|", L"|", -1, {L"a"}},              // none after the last
                                           SplitCase{L"a|b||", L"|", -1, {L"a", L"b", L""}},
                                           SplitCase{L"|", L"|", -1, {L""}}, SplitCase{L"abc", L"|", -1, {L"abc"}},
                                           SplitCase{L"a|b|c", L"|", 2, {L"a", L"b"}},        // rest dropped
                                           SplitCase{L"a|b|c", L"|", -7, {L"a", L"b", L"c"}}, // any negative: no limit
                                           SplitCase{L"a<>b<>c", L"<>", -1, {L"a", L"b", L"c"}}, // skipped as a whole
                                           SplitCase{L"a<><>", L"<>", -1, {L"a", L""}},
                                           SplitCase{L"aXbxc", L"x", -1, {L"aXb", L"c"}}, // exact by default
                                           SplitCase{L"C:\\" + kNul + L"D:\\" + kNul, kNul, -1, {L"C:\\", L"D:\\"}},
                                           SplitCase{L"abc", L"", -1, {L"abc"}})); // empty delimiter

TEST(SplitText, TextModeIgnoresLetterCase) {
  EXPECT_EQ(SplitText(L"aXbxc", L"x", -1, CompareMode::Text), (Elements{L"a", L"b", L"c"}));
  EXPECT_EQ(SplitText(L"ÄéäÉ", L"é", -1, CompareMode::Text), (Elements{L"Ä", L"ä"}));
}

TEST(SplitText, GrowsPastItsFirstHundredSlots) {
  std::wstring text = L"0";
  for (int i = 1; i <= 150; ++i)
    text += L"|" + std::to_wstring(i);
  const Elements elements = SplitText(text, L"|", -1, CompareMode::Binary);
  ASSERT_EQ(elements.size(), 151u);
  for (int i = 0; i <= 150; ++i)
    EXPECT_EQ(elements[i], std::to_wstring(i));
}

TEST(SplitText, DriveBufferGivesRootsThenEmptyTexts) {
  std::wstring buffer = L"A:\\" + kNul + L"C:\\" + kNul + L"D:\\" + kNul;
  buffer.resize(255, L'\0');
  const Elements elements = SplitText(buffer, kNul, -1, CompareMode::Binary);
  ASSERT_EQ(elements.size(), 255u - 3 * 3);
  EXPECT_EQ(elements[0], L"A:\\");
  EXPECT_EQ(elements[2], L"D:\\");
  for (std::size_t i = 3; i < elements.size(); ++i)
    EXPECT_EQ(elements[i], L"") << i;
}

TEST(SplitText, NoElementIsRunTimeErrorNine) {
  for (const auto &[text, limit] : {std::pair<std::wstring, int>{L"", -1}, {L"", 5}, {L"a|b", 0}, {L"", 0}}) {
    try {
      SplitText(text, L"|", limit, CompareMode::Binary);
      ADD_FAILURE() << "no error for limit " << limit;
    } catch (const RuntimeError &error) {
      EXPECT_EQ(error.Number(), 9);
      EXPECT_STREQ(error.what(), "Subscript out of range");
    }
  }
  EXPECT_THROW(SplitText(L"", L"", -1, CompareMode::Binary), RuntimeError);
}

TEST(WithBackslash, EndsInExactlyOneBackslash) {
  EXPECT_EQ(WithBackslash(L"C:\\Data"), L"C:\\Data\\");
  EXPECT_EQ(WithBackslash(L"C:\\Data\\"), L"C:\\Data\\");
  EXPECT_EQ(WithBackslash(L""), L"\\");
  EXPECT_EQ(WithBackslash(L"C:/Data/"), L"C:/Data/\\"); // only the backslash counts
}

TEST(CutAtNul, EndsAtTheFirstNul) {
  EXPECT_EQ(CutAtNul(std::wstring(L"abc\0def", 7)), L"abc");
  EXPECT_EQ(CutAtNul(std::wstring(L"\0abc", 4)), L"");
  EXPECT_EQ(CutAtNul(L"abc"), L"abc");
  EXPECT_EQ(CutAtNul(L""), L"");
}

TEST(LastPathPart, IsTheTextAfterTheLastBackslash) {
  EXPECT_EQ(LastPathPart(L"C:\\Data\\Report.txt"), L"Report.txt");
  EXPECT_EQ(LastPathPart(L"C:\\Data\\Sub"), L"Sub");
  EXPECT_EQ(LastPathPart(L"C:\\Data\\"), L"");
  EXPECT_EQ(LastPathPart(L"C:\\"), L"");
  EXPECT_EQ(LastPathPart(L"Report.txt"), L""); // no backslash: empty, not the whole text
  EXPECT_EQ(LastPathPart(L""), L"");
  EXPECT_EQ(LastPathPart(L"\\\\server\\share\\Ω.txt"), L"Ω.txt");
}

} // namespace
