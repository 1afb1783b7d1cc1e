#include "dialog/navigation_steps.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
struct ParentCase {
  const wchar_t *path;
  const wchar_t *parent;
};

void PrintTo(const ParentCase &test, std::ostream *out) { *out << testing::PrintToString(std::wstring(test.path)); }

class ParentFolderTest : public testing::TestWithParam<ParentCase> {};

TEST_P(ParentFolderTest, DropsTheLastPart) { EXPECT_EQ(ParentFolder(GetParam().path), GetParam().parent); }

INSTANTIATE_TEST_SUITE_P(Paths, ParentFolderTest,
                         testing::Values(ParentCase{L"C:\\Data\\Sub", L"C:\\Data"},
                                         ParentCase{L"C:\\Data\\Sub\\", L"C:\\Data"}, ParentCase{L"C:\\Data", L"C:"},
                                         ParentCase{L"c:\\data", L"c:"}, ParentCase{L"C:\\", L""},
                                         ParentCase{L"C:", L""}, ParentCase{L"", L""}, ParentCase{L"\\", L""},
                                         ParentCase{L"\\\\", L""}, ParentCase{L"\\\\server\\share", L"\\\\server"},
                                         ParentCase{L"Data\\Sub Dir\\", L"Data"}));

struct RoundCase {
  float value;
  std::int32_t rounded;
};

void PrintTo(const RoundCase &test, std::ostream *out) { *out << test.value; }

class RoundHalfToEvenTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfToEvenTest, GoesToTheNearestOrEvenWholeNumber) {
  EXPECT_EQ(RoundHalfToEven(GetParam().value), GetParam().rounded) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Values, RoundHalfToEvenTest,
                         testing::Values(RoundCase{12.5f, 12}, RoundCase{13.5f, 14}, RoundCase{0.5f, 0},
                                         RoundCase{1.5f, 2}, RoundCase{-0.5f, 0}, RoundCase{-1.5f, -2},
                                         RoundCase{-2.5f, -2}, RoundCase{12.49f, 12}, RoundCase{12.51f, 13},
                                         RoundCase{0.0f, 0}, RoundCase{-7.0f, -7},
                                         RoundCase{3e9f, std::numeric_limits<std::int32_t>::max()},
                                         RoundCase{-3e9f, std::numeric_limits<std::int32_t>::min()},
                                         RoundCase{std::numeric_limits<float>::quiet_NaN(), 0}));
} // namespace
