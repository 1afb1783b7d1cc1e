// Twips, pixels and HIMETRIC at the screen's DPI, the units the form and its controls are laid out in.
#include "dialog/toolkit/twips.h"
#include "win/unique_handle.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {

// The conversions at each DPI the suite runs at (the larger ones by tests/dialog/run_at_dpi.sh):
// 15 twips per pixel at 96, 12 at 120, 10 at 144, 7.5 at 192; a part of a pixel rounds to the
// nearest one, a half away from zero.
struct DpiConversions {
  int dpi;
  int fifteenTwips;       // a pixel at 96 DPI
  int formWidth;          // the window's client area, 6225 twips across
  int formHeight;         // and 3660 twips down
  float fourHundredOnePx; // the list's width at 96 DPI, in twips
  int columnHimetric;     // 10583 HIMETRIC across
};
const DpiConversions kDpiConversions[] = {
    {96, 1, 415, 244, 6015.0f, 400},       {120, 1, 519, 305, 4812.0f, 500}, {144, 2, 623, 366, 4010.0f, 600},
    {168, 2, 726, 427, 3437.142857f, 700}, {192, 2, 830, 488, 3007.5f, 800},
};

// The DPI the run set up (NORMDIALOG_EXPECTED_DPI), else the usual one.
int ExpectedDpi() {
  wchar_t value[16] = {};
  const DWORD length = GetEnvironmentVariableW(L"NORMDIALOG_EXPECTED_DPI", value, 16);
  return length > 0 && length < 16 ? static_cast<int>(std::wcstol(value, nullptr, 10)) : 96;
}

TEST(Twips, ConvertAtTheScreenDpi) {
  const UniqueWindowDC screen = WindowDCOf(nullptr);
  const int dpi = GetDeviceCaps(screen.get().handle, LOGPIXELSX);
  ASSERT_EQ(dpi, ExpectedDpi()) << "the DPI this run was set to did not take";
  ASSERT_EQ(GetDeviceCaps(screen.get().handle, LOGPIXELSY), dpi);
  const auto conversions = std::find_if(std::begin(kDpiConversions), std::end(kDpiConversions),
                                        [dpi](const DpiConversions &entry) { return entry.dpi == dpi; });
  ASSERT_NE(conversions, std::end(kDpiConversions)) << "no expectations for " << dpi << " DPI";
  EXPECT_EQ(LogicalDpi(), dpi);
  EXPECT_EQ(TwipsToPixelsX(1440), dpi);
  EXPECT_EQ(TwipsToPixelsY(1440), dpi);
  EXPECT_EQ(TwipsToPixelsX(15), conversions->fifteenTwips);
  EXPECT_EQ(TwipsToPixelsX(6225), conversions->formWidth);
  EXPECT_EQ(TwipsToPixelsY(3660), conversions->formHeight);
  EXPECT_FLOAT_EQ(PixelsToTwipsX(401), conversions->fourHundredOnePx);
  EXPECT_FLOAT_EQ(PixelsToTwipsY(dpi), 1440.0f);
  EXPECT_EQ(HimetricToPixelsX(10583), conversions->columnHimetric);
}

} // namespace
